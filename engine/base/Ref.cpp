#include "engine/base/Ref.h"

namespace engine {

Ref::~Ref() { markGone(); }

std::shared_ptr<const bool> Ref::aliveFlag() const {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

void Ref::markGone() const {
    if (alive_) *alive_ = false;
}

void Ref::destroy() const {
    // Weak handles see the object gone before any destructor runs.
    markGone();
    delete this;
}

}  // namespace engine
