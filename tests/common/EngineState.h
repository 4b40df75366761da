#pragma once
// Puts the engine's process-wide state back as a fresh process has it, so that every test
// binary passes whole and shuffled: fixtures call it when they tear down.
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

inline void resetEngineState() {
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
}
