/*
 * Steps a sprite through a list of pictures by two routes that meet in showFrame(): advance()
 * works from elapsed seconds, update() from a progress fraction. startWithTarget() has to run
 * first, as it saves the look that restore() puts back and resets current_. With a target that is
 * not a Sprite, time still passes but no picture is set.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {
double totalDuration(std::size_t frames, float delay, unsigned loops) {
    return static_cast<double>(frames) * (delay > 0 ? delay : 0) * loops;
}
}  // namespace

RefPtr<Animate> Animate::create(std::vector<std::string> pictures, float delayPerFrame, unsigned loops,
                                bool restoreOriginalFrame) {
    return makeRef<Animate>(std::move(pictures), delayPerFrame, loops, restoreOriginalFrame);
}

// The base is initialized before the members, so pictures.size() is read before the vector is
// moved from.
Animate::Animate(std::vector<std::string> pictures, float delayPerFrame, unsigned loops, bool restoreOriginalFrame)
    : Action(totalDuration(pictures.size(), delayPerFrame, loops)),
      pictures_(std::move(pictures)),
      delay_(delayPerFrame > 0 ? delayPerFrame : 0),
      loops_(loops),
      restore_(restoreOriginalFrame) {}

void Animate::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite) {
        originalTexture_ = sprite->getTexture();
        originalPicture_ = sprite->getPictureName();
    }
    // The list is filled on the first start only; a restart finds it filled and skips the loading.
    if (textures_.empty())
        for (const std::string& name : pictures_) textures_.push_back(TextureCache::getInstance()->addImage(name));
}

double Animate::advance(double dt) {
    if (isDone()) return dt;
    // Worked from the time itself: an endless animation's duration is too long for a progress fraction.
    elapsed_ += dt;
    if (pictures_.empty() || delay_ <= 0 || reachedEnd()) {
        update(1.0f);
        return finish();
    }
    // kEpsilon lets a time summed a hair short of a frame boundary count as the next frame. With 4
    // pictures at 0.25 s, 1.5 s gives frame 6, shown as index 2.
    const auto frame = static_cast<std::uint64_t>((elapsed_ + kEpsilon) / delay_);
    showFrame(static_cast<int>(frame % pictures_.size()));
    return 0;
}

void Animate::update(float t) {
    if (pictures_.empty()) return;
    if (t >= 1.0f) {
        if (restore_)
            restore();
        else
            showFrame(static_cast<int>(pictures_.size()) - 1);
        return;
    }
    // Progress over the whole run (all loops), as when eased by a wrapper.
    const double frames = static_cast<double>(pictures_.size()) * loops_;
    // With 4 pictures and 2 loops, t = 0.6 gives 4.8 of 8 frames, so frame 4, which wraps to index
    // 0.
    const auto frame = static_cast<std::uint64_t>(std::floor(t * frames));
    showFrame(static_cast<int>(frame % pictures_.size()));
}

void Animate::showFrame(int index) {
    if (index == current_) return;
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite) return;
    current_ = index;
    // Keeps the picture's name on the sprite, so tests and scenarios can tell the frame.
    sprite->setTexture(pictures_[static_cast<std::size_t>(index)]);
}

void Animate::restore() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite) return;
    // No index equals -1, so the next showFrame() sets its picture even if it was the last one
    // shown.
    current_ = -1;
    if (!originalPicture_.empty())
        sprite->setTexture(originalPicture_);
    else
        sprite->setTexture(originalTexture_.get());
}

}  // namespace engine
