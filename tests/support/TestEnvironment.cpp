// Every test process finds the asset tree, the fixtures and the sources, and draws
// offscreen without a sound device, however it was started (ctest or by hand).
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("CONE_ASSETS", CONE_TEST_ASSETS, 0);
        setenv("CONE_FIXTURES", CONE_TEST_FIXTURES, 0);
        setenv("CONE_SOURCE_DIR", CONE_TEST_SOURCE_DIR, 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};
const TestEnvironment environment;
}  // namespace
