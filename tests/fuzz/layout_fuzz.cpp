// A malformed layout document gives an error, never a crash; a well-formed one builds a
// tree whose timeline can be posed at any frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/layout/LayoutReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::headlessPlatform();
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
