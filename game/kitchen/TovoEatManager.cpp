#include "game/kitchen/TovoEatManager.h"

#include "engine/core/Director.h"
#include "game/frame/TovoSingleton.h"

using engine::Vec2;

TovoEatManager* TovoEatManager::getInstance() {
    return tovoInstance<TovoEatManager>();
}

void TovoEatManager::release(engine::Sprite* sprite) {
    if (sprite_.get() != sprite) return;
    sprite_ = nullptr;
    picture_ = engine::Image();
}

void TovoEatManager::onClick(engine::Touch* touch, int radius) {
    if (touch) onClickAt(touch->getLocation(), radius);
}

void TovoEatManager::onClickAt(Vec2 world, int radius) {
    engine::Sprite* sprite = sprite_.get();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!sprite || picture_.empty() || !renderer) return;
    // Sprite points to picture pixels: one to one today, but a picture drawn at another
    // density than the window's must still lose the pixels under the finger.
    const engine::Size content = sprite->getContentSize();
    if (content.width <= 0 || content.height <= 0) return;
    const Vec2 local = sprite->convertToNodeSpace(world);
    const Vec2 p{local.x * picture_.getWidth() / content.width, local.y * picture_.getHeight() / content.height};
    biteDisc(picture_, p, radius);
    // The old texture goes first: the upload then reuses its memory instead of holding two
    // window-sized pictures at once, which made a bite take 1.7 times a bare upload.
    sprite->setTexture(static_cast<engine::Texture*>(nullptr));
    engine::RefPtr<engine::Texture> texture = renderer->createTexture(picture_);
    sprite->setTexture(texture.get());
}

int TovoEatManager::biteDisc(engine::Image& picture, Vec2 p, int radius) {
    const int w = picture.getWidth();
    const int h = picture.getHeight();
    if (radius <= 0 || w <= 0 || h <= 0) return 0;
    std::uint8_t* pixels = picture.getData();
    const float r = static_cast<float>(radius);
    const float rr = r * r;
    // Nothing to do for a disc wholly beside the picture (or a point that is not a number).
    if (!(p.x + r >= 0 && p.x - r < static_cast<float>(w) && p.y + r >= 0 && p.y - r <= static_cast<float>(h)))
        return 0;
    int cleared = 0;
    // A hard edge, strictly inside; rows are counted from the top, so sprite row y is
    // picture row h - y, and y = 0 lies just below the picture. Row by row, so that the
    // pixels of one row are visited in memory order.
    for (int y = static_cast<int>(p.y - r); static_cast<float>(y) <= p.y + r; ++y) {
        const int row = h - y;
        if (row < 0 || row >= h) continue;
        const float dy = static_cast<float>(y) - p.y;
        std::uint8_t* rowPixels = pixels + static_cast<std::size_t>(row) * w * 4;
        for (int x = static_cast<int>(p.x - r); static_cast<float>(x) <= p.x + r; ++x) {
            if (x < 0 || x >= w) continue;
            const float dx = static_cast<float>(x) - p.x;
            if (dx * dx + dy * dy >= rr) continue;
            std::uint8_t& alpha = rowPixels[static_cast<std::size_t>(x) * 4 + 3];
            if (alpha != 0) ++cleared;
            alpha = 0;
        }
    }
    return cleared;
}
