#pragma once
// Steps the actions of every node that runs some, in the order the nodes first ran one,
// so that a frame plays the same way every time. Nodes off the tree or in a paused
// subtree are skipped and resume where they were.
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class ActionManager {
public:
    void addTarget(Node* target);
    void update(double dt);
    std::size_t targetCount() const { return targets_.size(); }
    void clear();

private:
    std::vector<RefPtr<Node>> targets_;
};

}  // namespace engine
