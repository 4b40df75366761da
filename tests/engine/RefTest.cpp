// Ownership: what RefPtr lets out, and weak handles to objects owned elsewhere.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// A raw pointer from a temporary would dangle at the end of the statement.
static_assert(!std::is_convertible_v<RefPtr<Node>&&, Node*>, "Node* n = Node::create(); must not compile");
static_assert(!std::is_convertible_v<const RefPtr<Node>&&, Node*>);
// A RefPtr that lives on still lends its pointer.
static_assert(std::is_convertible_v<RefPtr<Node>&, Node*>);
static_assert(std::is_convertible_v<const RefPtr<Node>&, Node*>);

class Probe : public Ref {
public:
    explicit Probe(bool* gone) : gone_(gone) {}
    ~Probe() override { *gone_ = true; }

private:
    bool* gone_;
};

TEST(WeakPtr, AnswersNullOnceTheObjectIsDestroyedAndNeverKeepsItAlive) {
    bool gone = false;
    RefPtr<Probe> owner = makeRef<Probe>(&gone);
    WeakPtr<Probe> weak(owner);
    WeakPtr<Probe> copy = weak;
    EXPECT_EQ(weak.get(), owner.get());
    EXPECT_EQ(owner->getReferenceCount(), 1u);
    owner.reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(weak);
}

TEST(WeakPtr, LockKeepsTheObjectForItsCaller) {
    bool gone = false;
    RefPtr<Probe> owner = makeRef<Probe>(&gone);
    WeakPtr<Probe> weak(owner.get());
    RefPtr<Probe> held = weak.lock();
    owner.reset();
    EXPECT_FALSE(gone);
    EXPECT_EQ(weak.get(), held.get());
    held.reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(weak.lock(), nullptr);
}

TEST(WeakPtr, OfANodeGoneWithItsTree) {
    auto parent = Node::create();
    WeakPtr<Node> child;
    {
        auto made = Node::create();
        parent->addChild(made);
        child = made.get();
    }
    ASSERT_NE(child.get(), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(child.get(), nullptr);
}

}  // namespace
