#pragma once
// Some drop targets are drawn invisibly (opacity 1, still touchable). While the tool that
// goes there is in the child's hand, the target shows faintly, so a drop has somewhere to
// aim; let go, it is put back as it was, unless the drop has changed it meanwhile.
#include <cstdint>

#include "engine/scene/Node.h"

class TovoTargetOutline {
public:
    static constexpr std::uint8_t kOpacity = 110;
    static constexpr std::uint8_t kInvisibleAtMost = 1;

    // Shows `target` when it is shown but invisible; any other target is left alone.
    void show(engine::Node* target);
    void hide();
    engine::Node* getTarget() const { return target_.get(); }

private:
    engine::WeakPtr<engine::Node> target_;
    std::uint8_t before_ = 0;
};
