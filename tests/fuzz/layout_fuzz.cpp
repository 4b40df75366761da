// A malformed layout document gives an error, never a crash; a well-formed one builds a
// tree whose timeline can be posed at any frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/sdl/Platform.h"

#ifndef CONE_SOURCE_DIR
#error "build with -DCONE_SOURCE_DIR=\"<repository>\" so the fixtures' pictures and particles are found"
#endif

namespace {

// Never destroyed: at exit it would tidy the texture cache, which as a singleton made
// after it is gone by then.
engine::sdl::Platform& platform() {
    static auto* p = new engine::sdl::Platform;
    return *p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::sdl::PlatformConfig config;
    config.windowSize = {64, 64};
    config.headless = true;
    std::string error;
    if (!platform().init(config, &error)) std::abort();
    engine::FileUtils::getInstance()->setDefaultPath(std::string(CONE_SOURCE_DIR) + "/tests/fixtures");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto doc = engine::LayoutReader::parse(text, "fuzz.csb", &error);
    if (!doc) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!doc->root) std::abort();
    if (doc->timeline) {
        const double d = doc->timeline->duration;
        for (double frame : {-1.0, 0.0, 0.5, d / 2, d, d + 1}) doc->timeline->apply(doc->root.get(), frame);
    }
    return 0;
}
