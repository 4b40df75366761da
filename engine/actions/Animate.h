#pragma once
// Frame animation on a sprite: shows the pictures in turn, `delayPerFrame` seconds each,
// the list played `loops` times (kForever: without end).
#include <climits>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Animate : public Action {
public:
    static constexpr unsigned kForever = UINT_MAX;

    static RefPtr<Animate> create(std::vector<std::string> pictures, float delayPerFrame, unsigned loops,
                                  bool restoreOriginalFrame);
    Animate(std::vector<std::string> pictures, float delayPerFrame, unsigned loops, bool restoreOriginalFrame);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void update(float t) override;

    const std::vector<std::string>& getPictures() const { return pictures_; }
    float getDelayPerFrame() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    // The frame shown now (index into the pictures), -1 before the first step.
    int getCurrentFrame() const { return current_; }

private:
    void showFrame(int index);
    void restore();

    std::vector<std::string> pictures_;
    std::vector<RefPtr<Texture>> textures_;
    float delay_;
    unsigned loops_;
    bool restore_;
    int current_ = -1;
    RefPtr<Texture> originalTexture_;
    std::string originalPicture_;
};

}  // namespace engine
