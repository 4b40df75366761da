// How a window's renderer is chosen: what was asked for wins; "auto" takes OpenGL only where
// a GPU can draw it, and a software OpenGL is recognised by its driver's name.
#include <gtest/gtest.h>

#include "engine/platform/sdl/RendererChoice.h"

using engine::sdl::chooseRenderer;
using engine::sdl::RendererKind;
using engine::sdl::RendererProbe;

namespace {

// One row of the choice table. The name becomes the tail of the test's name, so it must be unique
// and made of letters, digits and underscores, which is all GoogleTest accepts there.
struct ChoiceCase {
    const char* name;
    const char* wanted;
    RendererProbe probe;
    RendererKind expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const RendererProbe kGpu{{"/dev/dri/renderD128"}, false};
// An empty device list stands for a machine without a GPU.
const RendererProbe kNoGpu{{}, false};
// A device is listed here too, so the flag alone has to turn "auto" to Software.
const RendererProbe kForcedSoftware{{"/dev/dri/renderD128"}, true};

class RendererChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RendererChoiceTest, ChoosesAsExpected) {
    const ChoiceCase& c = GetParam();
    std::string why;
    EXPECT_EQ(chooseRenderer(c.wanted, c.probe, &why), c.expected);
    // The reason has to be filled in for each row, also when the choice is simply what was asked
    // for.
    EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererChoiceTest,
    ::testing::Values(ChoiceCase{"auto_with_a_gpu", "auto", kGpu, RendererKind::OpenGL},
                      ChoiceCase{"auto_without_a_gpu", "auto", kNoGpu, RendererKind::Software},
                      ChoiceCase{"auto_with_software_gl_forced", "auto", kForcedSoftware, RendererKind::Software},
                      ChoiceCase{"software_asked_with_a_gpu", "software", kGpu, RendererKind::Software},
                      ChoiceCase{"opengl_asked_without_a_gpu", "opengl", kNoGpu, RendererKind::OpenGL},
                      ChoiceCase{"unknown_counts_as_auto", "", kNoGpu, RendererKind::Software}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareOpenGl, CpuRasterisersAreKnownByName) {
    EXPECT_TRUE(engine::sdl::isSoftwareOpenGL("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(engine::sdl::isSoftwareOpenGL("Gallium 0.4 on softpipe"));
    EXPECT_TRUE(engine::sdl::isSoftwareOpenGL("Google SwiftShader"));
    EXPECT_FALSE(engine::sdl::isSoftwareOpenGL("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    // This hardware driver's name contains "LLVM 15.0.6", just as llvmpipe's does, so a match on
    // "LLVM" would wrongly send a real GPU to the software path.
    EXPECT_FALSE(engine::sdl::isSoftwareOpenGL("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_FALSE(engine::sdl::isSoftwareOpenGL(""));
}

}  // namespace
