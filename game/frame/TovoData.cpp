/*
 * Holds the one shared record; reset assigns a freshly built one over it, so pointers to it stay
 * valid.
 */
#include "game/frame/TovoData.h"

#include "engine/scene/RenderTexture.h"
#include "game/frame/TovoSingleton.h"

TovoData* TovoData::getInstance() {
    return tovoInstance<TovoData>();
}

TovoData::TovoData() = default;
TovoData::~TovoData() = default;

void TovoData::reset() { *this = TovoData(); }

void TovoData::setSaveFace(engine::RefPtr<engine::RenderTexture> value) { saveFace_ = std::move(value); }
