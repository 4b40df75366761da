#pragma once
// What the game gives its code, for the harnesses: the headless platform (a window-less
// director, renderer, text and picture codecs), made once and never torn down, since at
// exit it would tidy caches that as singletons are gone by then. CONE_SOURCE_DIR names the
// repository, for the fixtures' pictures and particles.
#include <cstdlib>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/Platform.h"

#ifndef CONE_SOURCE_DIR
#error "build with -DCONE_SOURCE_DIR=\"<repository>\" so the fixtures are found"
#endif

namespace fuzz {

inline engine::sdl::Platform& headlessPlatform() {
    static auto* p = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto* made = new engine::sdl::Platform;
        engine::sdl::PlatformConfig config;
        config.windowSize = {64, 64};
        config.headless = true;
        std::string error;
        if (!made->init(config, &error)) std::abort();
        engine::FileUtils::getInstance()->setDefaultPath(std::string(CONE_SOURCE_DIR) + "/tests/fixtures");
        return made;
    }();
    return *p;
}

}  // namespace fuzz
