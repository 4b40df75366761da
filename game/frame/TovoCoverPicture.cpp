/*
 * Places the sprite at the window's centre in the view's own coordinates, so the view must lie
 * unshifted at the window's origin.
 */
#include "game/frame/TovoCoverPicture.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoScreenFit.h"

void addCoverPicture(engine::Node* view, const char* picture) {
    auto sprite = engine::Sprite::create(picture);
    view->addChild(sprite);
    sprite->setScale(TovoScreenFit::bigScale());
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    sprite->setPosition(win.width / 2, win.height / 2);
}
