#include "game/frame/TovoData.h"

#include "engine/scene/RenderTexture.h"

TovoData* TovoData::getInstance() {
    // Never destroyed: the picture's texture must not outlive the renderer at exit.
    static TovoData* instance = new TovoData();
    return instance;
}

TovoData::TovoData() = default;
TovoData::~TovoData() = default;

void TovoData::reset() { *this = TovoData(); }

void TovoData::setSaveFace(engine::RefPtr<engine::RenderTexture> value) { saveFace_ = std::move(value); }
