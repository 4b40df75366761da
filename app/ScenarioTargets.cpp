/*
 * Resolves a scenario's textual target against the running scene and reports on the nodes found.
 * findNodes chooses a test, by picture or by path, and collect walks the tree with it, so matches
 * come out in drawing order. topmostShown depends on that order when it reads the list from the
 * back. Nothing is cached: a lookup walks the scene as it stands at that moment.
 */
#include "app/ScenarioTargets.h"

#include <functional>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using engine::Node;

namespace scenario {
namespace {

// A trailing slash adds no part, so "a/" gives just "a"; a leading one gives an empty first part,
// so "/a" asks for a parent with an empty name.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/')) parts.push_back(part);
    return parts;
}

// "[N]": the index N; anything else: nothing.
std::optional<std::size_t> childIndex(const std::string& part) {
    // Three characters leave room for at least one digit, so "[]" is compared as a name.
    if (part.size() < 3 || part.front() != '[' || part.back() != ']') return std::nullopt;
    const std::string digits = part.substr(1, part.size() - 2);
    // The limit of six digits keeps stoul from throwing on a huge number; "[1234567]" is compared
    // as a name instead.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return static_cast<std::size_t>(std::stoul(digits));
}

bool matchesPart(const Node* node, const std::string& part) {
    if (part == "*") return true;
    if (auto index = childIndex(part)) {
        const Node* parent = node->getParent();
        // The root has no siblings to count among, so an index never matches it.
        if (!parent) return false;
        const auto& siblings = parent->getChildren();
        // An index past the last child is simply no match.
        return *index < siblings.size() && siblings[*index] == node;
    }
    return node->getName() == part;
}

// The path's last part names the node, the earlier parts its nearest ancestors.
bool matchesPath(const Node* node, const std::vector<std::string>& parts) {
    const Node* n = node;
    // For "a/b" the node must match "b" and its parent "a". Ancestors above the first part are not
    // looked at, so a path may begin anywhere in the tree.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        // A null here means the path has more parts than the node has ancestors.
        if (!n || !matchesPart(n, *it)) return false;
        n = n->getParent();
    }
    return true;
}

void collect(Node* node, const std::function<bool(const Node*)>& matches, std::vector<Node*>& out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children with a negative z-order are drawn before their parent. The loop stops at the first
    // other child, so it needs the children sorted: with orders -1, 0, 2 the result is child -1,
    // the node, child 0, child 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], matches, out);
    if (matches(node)) out.push_back(node);
    for (; i < children.size(); ++i) collect(children[i], matches, out);
}

}  // namespace

const std::string& pictureShown(const Node* node) {
    // The function returns a reference, so the empty answer must outlive the call.
    static const std::string none;
    if (const auto* item = dynamic_cast<const engine::MenuItemImage*>(node)) return item->getPictureName();
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || dynamic_cast<const engine::MenuItemImage*>(sprite->getParent())) return none;
    return sprite->getPictureName();
}

std::vector<Node*> findNodes(const std::string& target) {
    std::vector<Node*> found;
    Node* root = engine::Director::getInstance()->getRunningScene();
    if (!root || target.empty()) return found;
    if (target[0] == '@') {
        const std::string picture = target.substr(1);
        collect(root, [&](const Node* n) { return pictureShown(n) == picture; }, found);
    } else {
        const std::vector<std::string> parts = splitPath(target);
        collect(root, [&](const Node* n) { return matchesPath(n, parts); }, found);
    }
    return found;
}

bool isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

engine::Rect boxOnScreen(const Node* node) {
    const engine::Rect box = node->getBoundingBox();
    // The bounding box is in the parent's coordinates, so the parent's transform applies, not the
    // node's own.
    return node->getParent() ? node->getParent()->getNodeToWorldTransform().applyToRect(box) : box;
}

engine::Vec2 centreOnScreen(const Node* node) {
    const engine::Rect world = boxOnScreen(node);
    return {world.getMidX(), world.getMidY()};
}

Node* topmostShown(const std::string& target) {
    const std::vector<Node*> found = findNodes(target);
    // Hidden matches are passed over, even when they lie above a visible one.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (isShown(*it)) return *it;
    return nullptr;
}

std::string describe(const Node* node) {
    if (!node) return "nothing";
    std::ostringstream out;
    out << '"' << node->getName() << "\" at (" << node->getPositionX() << ", " << node->getPositionY() << ")"
        << (isShown(node) ? " visible" : " hidden") << " opacity " << int(node->getOpacity());
    return out.str();
}

std::optional<std::string> textOf(const Node* node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    if (const auto* label = dynamic_cast<const engine::BitmapLabel*>(node)) return label->getString();
    return std::nullopt;
}

}  // namespace scenario
