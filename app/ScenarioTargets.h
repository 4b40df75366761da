#pragma once
// What a scenario's TARGET names: nodes on screen by name, by path ("a/b/c", "*" any one
// node, "[N]" the N-th child of the node before it) or by the picture they show
// ("@folder/picture.png").
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

namespace scenario {
// Matches in drawing order: the last one is drawn topmost.
std::vector<engine::Node*> findNodes(const std::string& target);
// The picture a target "@picture.png" finds this node by (a menu item shows its normal
// picture, and its own picture sprites then do not count twice); empty for other nodes.
const std::string& pictureShown(const engine::Node* node);
// The node and all its ancestors are visible.
bool isShown(const engine::Node* node);
// The centre of the node's bounding box, in window points.
engine::Vec2 centreOnScreen(const engine::Node* node);
// The node's bounding box in window points.
engine::Rect boxOnScreen(const engine::Node* node);
// The visible match drawn topmost, or null.
engine::Node* topmostShown(const std::string& target);
// One line for a failure report.
std::string describe(const engine::Node* node);
// A label's text; nothing for other nodes.
std::optional<std::string> textOf(const engine::Node* node);
}  // namespace scenario
