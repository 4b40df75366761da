#pragma once
// Puts the engine's process-wide state back as a fresh process has it, so that every test
// binary passes whole and shuffled: fixtures call it when they tear down.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/render/TextureCache.h"

inline void resetEngineState() {
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    // Requests still on their way, and the client's delivery on the director's frame,
    // would reach the next test.
    engine::HttpClient* http = engine::HttpClient::getInstance();
    http->shutdown();
    http->detachFromFrame();
    http->setSettings(engine::HttpClient::Settings{});
    // A backend installs its picture codec when it starts and leaves it behind; a fresh
    // process has none until one starts.
    engine::setImageCodec({});
    engine::Image::limits() = engine::Image::Limits{};
    engine::setVerboseLogging(false);
}
