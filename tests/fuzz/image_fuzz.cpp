// Pictures will arrive from downloads: whatever the bytes, decoding either refuses them
// with a reason or gives pixels that match the size it reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/Image.h"
#include "engine/platform/sdl/SdlImageCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::sdl::installImageCodec();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto image = engine::Image::decodeMemory(data, size, &error);
    if (!image) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::size_t expected = static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4;
    if (image->getDataSize() != expected) std::abort();
    (void)image->hasAlpha();
    return 0;
}
