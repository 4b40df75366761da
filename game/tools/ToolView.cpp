/*
 * Routes one touch through a tool panel. The press records its point and the topmost piece hit as
 * the click node; moves then ask the subclass for a drag until it accepts, and the click node is
 * cleared at that moment. From then on a null click node means a drag is running, so moves and the
 * release go to the drop hooks, while a release with the node still set may be a tap. The home
 * positions recorded on entering feed onInitTool, which also closes the boxes.
 */
#include "game/tools/ToolView.h"

#include <cstdlib>

#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoSoundManager.h"

using engine::Node;

namespace {
constexpr const char* kShadowName = "yingzi";

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::vector<Node*> ToolView::toolGroups() {
    std::vector<Node*> groups;
    Node* layout = getUINode();
    Node* tool = layout ? layout->getChildByName("tool") : nullptr;
    if (!tool) return groups;
    for (const auto& group : tool->getChildren()) groups.push_back(group);
    return groups;
}

void ToolView::onEnter() {
    TovoDropView::onEnter();
    for (Node* group : toolGroups())
        for (const auto& piece : group->getChildren())
            positions_.push_back({group->getName() + piece->getName(), piece->getTag(), piece->getPosition()});
}

bool ToolView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    pressPoint_ = touch->getLocation();
    setClickNode(nullptr);
    for (Node* group : toolGroups()) {
        const auto& pieces = group->getChildren();
        // Pieces are tried from last to first, because a later sibling is drawn over an earlier
        // one and should take the touch.
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            Node* piece = *it;
            if (piece->getName() == "noclick" || piece->getName() == kShadowName) continue;
            if (getIsClickNode(piece, touch->getLocation())) {
                setClickNode(piece);
                return true;
            }
        }
    }
    return false;
}

bool ToolView::mayStartDrag(engine::Touch* touch) {
    const float pull = kPullDistance * TovoScreenFit::smallScale();
    switch (getDropType()) {
        case TOOL_DROP_FREE: return true;
        case TOOL_DROP_PULL:
            // A vertical panel wants a pull towards smaller x, a horizontal one a rise in y. At a
            // small scale of 0.5 the 60 units become 30 points.
            return getIsVertical() ? pressPoint_.x - touch->getLocation().x >= pull
                                   : touch->getLocation().y - pressPoint_.y >= pull;
        default: return false;
    }
}

void ToolView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!getClickNode()) {
        onToolDropMoved(touch);
        return;
    }
    // A press on "bg" holds the touch but leads to neither a drag nor a click.
    if (getClickNode()->getName() == "bg") return;
    if (!mayStartDrag(touch)) return;
    // A refusal keeps the click node, so the next move asks again and a release close by still
    // counts as a tap.
    if (!onToolDropBegan(touch)) return;
    TovoEffectManager::getInstance()->playBigToSmall(getDropingView(), nullptr);
    TovoSoundManager::getInstance()->onPlayEffect("tuozhuai_start.mp3");
    setClickNode(nullptr);
}

void ToolView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Node* clicked = getClickNode();
    if (!clicked) {
        onToolDropEnded(touch);
        return;
    }
    // The cast drops the fraction, so a shift of 50.9 points becomes 50 and is still a tap.
    const int dx = static_cast<int>(touch->getLocation().x - pressPoint_.x);
    const int dy = static_cast<int>(touch->getLocation().y - pressPoint_.y);
    if (std::abs(dx) > kTapTolerance || std::abs(dy) > kTapTolerance) return;
    if (clicked->getName() == "bg") return;
    TovoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    onToolClick(touch);
}

bool ToolView::onToolDropBegan(engine::Touch*) { return false; }
void ToolView::onToolDropMoved(engine::Touch*) {}
void ToolView::onToolDropEnded(engine::Touch*) {}
void ToolView::onToolClick(engine::Touch*) {}
void ToolView::onCloseHeZi(const std::string&) {}

void ToolView::onInitTool() {
    for (Node* group : toolGroups()) {
        for (const auto& piece : group->getChildren()) {
            piece->stopAllActions();
            piece->setVisible(true);
            const std::string key = group->getName() + piece->getName();
            for (const TOOLPOSITION& home : positions_)
                if (home.name == key && home.tag == piece->getTag()) piece->setPosition(home.position);
        }
    }
    // This has to follow the loop, which made every piece visible, the open box nodes included.
    onDecodeHeZiState(nullptr);
}

void ToolView::onDecodeHeZiState(Node* node) {
    std::string base;
    std::string given = node ? node->getName() : "";
    if (given.size() >= 5) {
        // The cut takes the suffix and one separator before it: "box_kai" loses 4 characters and
        // "box_guan" 5, both leaving "box".
        if (endsWith(given, "kai")) base = given.substr(0, given.size() - 4);
        else if (endsWith(given, "guan")) base = given.substr(0, given.size() - 5);
    }
    for (Node* group : toolGroups()) {
        for (const auto& piece : group->getChildren()) {
            const std::string& name = piece->getName();
            if (name.size() < 4) continue;
            if (endsWith(name, "kai")) {
                const std::string pieceBase = name.substr(0, name.size() - 4);
                // Given "box_guan", "box_kai" appears and "box_guan" hides; given "box_kai", the
                // reverse. Other boxes match neither test, so their open node hides and their
                // closed node shows.
                piece->setVisible(pieceBase == base && !endsWith(given, "kai"));
            } else if (endsWith(name, "guan")) {
                const std::string pieceBase = name.substr(0, name.size() - 5);
                piece->setVisible(pieceBase != base || !endsWith(given, "guan"));
            }
        }
    }
}

Node* ToolView::getYingZi(Node* node) {
    if (!node || !node->getParent()) return nullptr;
    for (const auto& sibling : node->getParent()->getChildren())
        if (sibling->getName() == kShadowName && sibling->getTag() == node->getTag()) return sibling;
    return nullptr;
}
