/*
 * Keeps a tree of reference-counted nodes and carries entering, leaving, cleanup and drawing down
 * through it. Adding or removing a child ends in onEnter or onExit when the tree is running, and
 * since those callbacks may edit the tree, the walks that make them hold their own references to
 * the children. Child order and the local transform are cached behind dirty flags and rebuilt on
 * the next read. Drawing passes the combined transform and opacity from parent to child.
 * Scheduling and event listeners are handed to NodeServices, while the action list lives in the
 * node.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/NodeServices.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Numbers start at 1 and grow across all nodes, so comparing two siblings' numbers tells which one
// took its place later.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing: detach them so they don't keep a dangling parent.
    for (auto& child : children_) child->parent_ = nullptr;
    // Listeners are registered against this node's address, so they must go before the address
    // becomes invalid.
    NodeServices::get().getEventDispatcher().removeEventListenersForTarget(this);
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    transformDirty_ = true;
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    transformDirty_ = true;
}
void Node::setContentSize(Size s) {
    size_ = s;
    transformDirty_ = true;
}
void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}
void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// --- tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }
void Node::addChild(Node* child, int zOrder) { insertChild(child, zOrder); }
void Node::addChild(Node* child, int zOrder, int tag) {
    // Checked before the tag is written, so a refused child keeps its old tag. insertChild repeats
    // the check for callers that come to it directly.
    if (!mayAdopt(child)) return;
    child->tag_ = tag;
    insertChild(child, zOrder);
}
void Node::addChild(Node* child, int zOrder, const std::string& name) {
    if (!mayAdopt(child)) return;
    child->name_ = name;
    insertChild(child, zOrder);
}

namespace {
std::string describe(const Node* node) { return node->getName().empty() ? "(unnamed)" : "\"" + node->getName() + "\""; }
}  // namespace

bool Node::mayAdopt(const Node* child) const {
    if (!child) return false;
    if (child == this) {
        logLine("addChild: node " + describe(this) + " cannot be its own child; not added");
        assert(!"a node added to itself");
        return false;
    }
    if (child->parent_) {
        // Silently ignoring this hid mistakes: the node stays where it was, and the caller
        // goes on as if it had moved.
        logLine("addChild: node " + describe(child) + " already has a parent " + describe(child->parent_) +
                "; not added to " + describe(this));
        assert(!"a node added while it has a parent");
        return false;
    }
    return true;
}

void Node::insertChild(Node* child, int zOrder) {
    if (!mayAdopt(child)) return;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    children_.emplace_back(child);
    childrenSorted_ = false;
    // Comes last because onEnter may look at its parent or siblings: by now the link, the order
    // and the list entry are all in place. If this node is not running, the child enters later,
    // with it.
    if (running_) child->onEnter();
}

void Node::setLocalZOrder(int z) {
    // Setting the same value keeps the node's place among its equals. A real change takes a new
    // arrival number: a node moved from 0 to 1 is drawn after siblings already at 1.
    if (z == zOrder_) return;
    zOrder_ = z;
    arrival_ = nextArrival();
    if (parent_) parent_->childrenSorted_ = false;
}

// Runs on the first read after a change, so adding many children in a row costs one sort. It is
// const because only the mutable list and its flag change.
void Node::sortChildren() const {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

// The reference is to the live list, which adding, removing or sorting changes. Copy it before
// running code that may touch the tree.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::detachChild(std::size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];  // keeps it alive through onExit
    // Ask the child, not this node: while this node is mid-enter or mid-exit, some
    // children have not caught up yet.
    if (child->running_) child->onExit();
    // Exit and cleanup both run while the parent link is still set, so their overrides can still
    // reach the parent.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // onExit callbacks may have changed the list: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
    // Another node's child is ignored here, so a stale call cannot pull it out of its present
    // parent.
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Take the list first: exit callbacks may add or remove children meanwhile.
    std::vector<RefPtr<Node>> old;
    // During the loop below the old children still name this node as parent, but the list no
    // longer holds them. A removeChild call for one of them from a callback therefore finds
    // nothing and returns. Children added meanwhile go into the new list and stay.
    old.swap(children_);
    childrenSorted_ = true;
    for (auto& child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

// Looks at direct children only; when several share the name, the first in drawing order is
// returned.
Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : getChildren())
        if (child->name_ == name) return child.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : getChildren())
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

// --- space conversion ---

AffineTransform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Clockwise rotation with y up, applied after the scale.
        AffineTransform t{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
        const Vec2 anchorPoints = getAnchorPointInPoints();
        // The translation is chosen so that the anchor point lands exactly on position_. With size
        // 100x50, anchor (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor is
        // (50, 25) in points, so tx = 200 - 100 = 100 and ty = 100 - 50 = 50.
        t.tx = position_.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
        t.ty = position_.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
        toParent_ = t;
        transformDirty_ = false;
    }
    return toParent_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left because its transform applies after those nearer the node.
    // Nothing is cached here, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

// --- life on the tree ---

void Node::onEnter() {
    // Set before the children are visited, so a child added by a callback enters at once through
    // insertChild. The checks in the loop then keep a child from entering twice, or after it has
    // moved elsewhere.
    running_ = true;
    std::vector<RefPtr<Node>> snapshot = getChildren();
    for (auto& child : snapshot) {
        if (!running_) break;  // an earlier child's onEnter took this node off the tree
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added by an exit callback is not entered into a tree that is being
    // left.
    running_ = false;
    std::vector<RefPtr<Node>> snapshot = getChildren();
    for (auto& child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
}

bool Node::isPausedInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->paused_) return true;
    return false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // The copy keeps each child alive and the loop valid even if an overridden cleanup changes the
    // list.
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot) child->cleanup();
}

// --- actions ---

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) return nullptr;
    // Running an action that already runs here restarts it instead of stepping it twice.
    auto running = std::find(actions_.begin(), actions_.end(), action);
    // The parameter holds its own reference, so the action survives this erase and is appended
    // again at the end.
    if (running != actions_.end()) actions_.erase(running);
    action->startWithTarget(this);
    actions_.push_back(action);
    NodeServices::get().stepActionsOf(this);
    return action.get();
}

void Node::stopAllActions() {
    for (auto& a : actions_) a->cancel();
    actions_.clear();
}

void Node::stopAction(Action* action) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) return;
    (*it)->cancel();
    actions_.erase(it);
}

void Node::stopActionByTag(int tag) {
    // Stops one action at most: the earliest in the list with this tag that has not been
    // cancelled.
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [tag](const RefPtr<Action>& a) { return a->getTag() == tag && !a->isCancelled(); });
    if (it == actions_.end()) return;
    (*it)->cancel();
    actions_.erase(it);
}

Action* Node::getActionByTag(int tag) const {
    // An action that ended this frame stays listed until the frame's update is through.
    for (const auto& a : actions_)
        if (a->getTag() == tag && !a->isCancelled()) return a.get();
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](const RefPtr<Action>& a) { return !a->isCancelled(); }));
}

// --- scheduling ---

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    NodeServices::get().scheduleFor(this, key, std::move(callback), interval, repeat, delay);
}
void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}
void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Interval 0 with repeat 0 means one call after the delay and no more.
    schedule(std::move(callback), 0, 0, delay, key);
}
void Node::unschedule(const std::string& key) { NodeServices::get().unscheduleFor(this, key); }
bool Node::isScheduled(const std::string& key) const {
    return NodeServices::get().isScheduledFor(this, key);
}
void Node::unscheduleAllCallbacks() { NodeServices::get().unscheduleAllFor(this); }

// Shares the key space of the caller's own callbacks: unscheduling this key by hand also stops
// update().
static const char* const kUpdateKey = "__update";
void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, 0, kUpdateKey);
}
void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // Opacity multiplies down the tree: 128 under a parent shown at 128 gives 64. An invisible
    // node returned above, so its whole subtree is skipped.
    const auto opacity = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    sortChildren();
    std::size_t i = 0;
    // Children below zero are drawn behind this node, the rest in front. With z-orders -1, 0 and 2
    // this loop draws the first, then the node draws itself, and the later loop goes on from the
    // same index. This relies on the sort just done.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld, opacity);
    renderer.reach(this);
    draw(renderer, toWorld, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld, opacity);
}

// In the order visit() draws, with the same transforms and opacities.
const Node* Node::findLastCover(const Rect& area, const AffineTransform& parentToWorld,
                                std::uint8_t parentOpacity) const {
    // The order, transforms and opacity here must change together with visit(), or the answer
    // would name a node that is not drawn last.
    if (!visible_) return nullptr;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const auto opacity = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    sortChildren();
    const Node* last = nullptr;
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        if (const Node* found = children_[i]->findLastCover(area, toWorld, opacity)) last = found;
    // Replaces any cover found among the children behind, since this node is drawn over them. A
    // cover found in the loop below replaces this one in turn, so the last assignment wins.
    if (hidesArea(toWorld, opacity, area)) last = this;
    for (; i < children_.size(); ++i)
        if (const Node* found = children_[i]->findLastCover(area, toWorld, opacity)) last = found;
    return last;
}

}  // namespace engine
