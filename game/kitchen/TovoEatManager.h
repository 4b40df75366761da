#pragma once
// Bites holes in the ice cream: keeps the pixels of the picture being eaten and clears
// the alpha of a disc at every bite, then shows the whole picture again as a new texture.
// The show scene hands it a fresh picture for every try and takes it back when it ends.
#include "engine/events/Touch.h"
#include "engine/io/Image.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoSingleton.h"

class TovoEatManager {
public:
    static TovoEatManager* getInstance();

    // The picture being eaten (RGBA, rows from the top); a new one lets go of the old one.
    virtual void setPicture(engine::Image picture) { picture_ = std::move(picture); }
    virtual engine::Image& getPicture() { return picture_; }
    // The sprite that shows the picture; held until the next picture or release.
    virtual void setSprite(engine::Sprite* sprite) { sprite_ = sprite; }
    virtual engine::Sprite* getSprite() const { return sprite_.get(); }
    // The scene that showed `sprite` is ending: drop the picture and the sprite, unless a
    // newer scene has handed over its own already.
    void release(engine::Sprite* sprite);
    // No picture and no sprite, as at launch (a game started afresh in one process).
    void reset() {
        sprite_ = nullptr;
        picture_ = engine::Image();
    }

    // A bite of radius `radius` picture pixels at the touch location.
    void onClick(engine::Touch* touch, int radius);
    void onClickAt(engine::Vec2 world, int radius);

    // Clears the alpha of every pixel strictly inside the disc around `p` (picture pixels,
    // origin at the bottom-left corner, y up); colours stay. Returns the pixels it cleared
    // that were not transparent yet.
    static int biteDisc(engine::Image& picture, engine::Vec2 p, int radius);

protected:
    friend class TovoSingleton<TovoEatManager>;
    TovoEatManager() = default;
    virtual ~TovoEatManager() = default;

private:
    engine::Image picture_;
    engine::RefPtr<engine::Sprite> sprite_;
};
