// Property lists and the particle emitters built from them: a hostile file is refused,
// and whatever is accepted runs for a second without crashing or growing past its limit.
// The emitter is a node: it is given the director and renderer the game gives it (without
// them every accepted emitter stopped the run at once, so none was really fuzzed).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/io/PropertyList.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void touch(const engine::PlistValue& v, int depth) {
    (void)v.string(), (void)v.integer(), (void)v.number(), (void)v.boolean(), (void)v.data();
    (void)v.find("maxParticles");
    if (depth > 100) std::abort();  // the reader promised a depth limit
    if (const auto* a = v.array())
        for (const auto& item : *a) touch(item, depth + 1);
    if (const auto* d = v.dict())
        for (const auto& [key, item] : *d) touch(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::headlessPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto plist = engine::parsePropertyList(xml, "fuzz.plist", &error);
    if (!plist) {
        if (error.empty()) std::abort();
        return 0;
    }
    touch(*plist, 0);
    auto config = engine::ParticleConfig::fromPlist(*plist, "fuzz.plist", &error);
    if (!config) {
        if (error.empty()) std::abort();
        return 0;
    }
    config->texture.clear();  // the file system is not under test
    auto system = engine::ParticleSystem::createWithConfig(*config);
    for (int frame = 0; frame < 60; ++frame) {
        system->update(1.0f / 60);
        if (system->getParticleCount() > static_cast<std::size_t>(config->maxParticles)) std::abort();
    }
    return 0;
}
