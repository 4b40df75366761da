#pragma once
// The scene graph's node: a transform, a look (opacity, colour, visibility) and children
// drawn in z-order. Nodes are reference counted; a parent owns its children.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;

    // --- transform ---
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }

    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }  // the x scale, as for a uniform scale
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- look ---
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    // --- identity ---
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }

    // --- tree ---
    // A child that already has a parent (or is this node) is refused: one log line naming
    // both, and an assertion in debug builds. Null is ignored.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder, const std::string& name);
    // A child just made: `addChild(Sprite::create("a.png"))`; the tree keeps it.
    template <typename T>
    void addChild(RefPtr<T>&& child) { addChild(static_cast<Node*>(child.get())); }
    template <typename T>
    void addChild(RefPtr<T>&& child, int zOrder) { addChild(static_cast<Node*>(child.get()), zOrder); }
    template <typename T>
    void addChild(RefPtr<T>&& child, int zOrder, int tag) { addChild(static_cast<Node*>(child.get()), zOrder, tag); }
    template <typename T>
    void addChild(RefPtr<T>&& child, int zOrder, const std::string& name) {
        addChild(static_cast<Node*>(child.get()), zOrder, name);
    }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    Node* getParent() const { return parent_; }
    // Children in drawing order: z-order, ties in order of arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    // --- space conversion ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect getBoundingBox() const;

    // --- life on the tree ---
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops this node's and its descendants' actions and scheduled callbacks.
    virtual void cleanup();

    // --- pausing ---
    // A paused node's actions and scheduled callbacks, and those of its whole subtree
    // (children added later included), wait where they are until it is resumed. Drawing
    // and touches are not affected.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // True when this node or one of its ancestors is paused.
    bool isPausedInTree() const;

    // --- actions ---
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduled callbacks (paused while the node is off the tree) ---
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Calls `callback` every `interval` seconds (0: every frame), first after `delay`;
    // `repeat` extra times after the first call, or forever.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void scheduleUpdate();  // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // --- drawing ---
    // Draws this node and its subtree; `parentToWorld` maps the parent's space to the
    // surface, `parentOpacity` is the parent's displayed opacity (cascades down).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity);
    // Draws this node alone. Plain nodes draw nothing.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/, std::uint8_t /*opacity*/) {}
    // Whether this node's own draw hides every pixel of `area` (surface points) under it.
    virtual bool hidesArea(const AffineTransform& /*nodeToWorld*/, std::uint8_t /*opacity*/, const Rect& /*area*/) const {
        return false;
    }
    // The last node of this subtree, in drawing order, whose own draw hides all of `area`:
    // what is drawn before it there is never seen. Null when there is none.
    const Node* findLastCover(const Rect& area, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) const;

    // The action list belongs to the node; the action manager steps it.
    std::vector<RefPtr<Action>>& actionsForManager() { return actions_; }

protected:
    void markTransformDirty() { transformDirty_ = true; }

private:
    // False (with the log line) when `child` may not become a child of this node.
    bool mayAdopt(const Node* child) const;
    void insertChild(Node* child, int zOrder);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildren() const;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    int tag_ = -1;
    std::string name_;
    int zOrder_ = 0;
    std::uint64_t arrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenSorted_ = true;
    bool running_ = false;
    bool paused_ = false;

    mutable AffineTransform toParent_;
    mutable bool transformDirty_ = true;

    std::vector<RefPtr<Action>> actions_;
};

}  // namespace engine
