// The scene graph: transforms and conversions, bounding boxes, containment, z-order,
// enter/exit order, cleanup on removal, and trees that change while they are walked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ManualClock.h"
#include "tests/support/NullRenderer.h"
#include "tests/support/EngineState.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

// Keeps a scene running for each test, so that a node added to it enters at once and its actions
// and schedules can be looked at under real conditions.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { resetEngineState(); }
    static void tick(int frames = 1) {
        testclock::tickFrames(frames);
    }
    RefPtr<Scene> scene;
};

// Gives the node its own z-order, which addChild takes when the call passes none.
RefPtr<Node> named(const std::string& name, int z = 0) {
    auto n = Node::create();
    n->setName(name);
    n->setLocalZOrder(z);
    return n;
}

// Lists the children in their stored order, which is what the sorting tests compare.
std::vector<std::string> childNames(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& c : parent.getChildren()) names.push_back(c->getName());
    return names;
}

// Compares with a tolerance, because sine and cosine of a right angle leave small float errors.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// --- transforms ---

struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect box;     // in the parent's space, for a 100 × 50 content size
    Vec2 local;   // a point in the node ...
    Vec2 world;   // ... and where it lands (the parent is the scene, at the origin)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TransformCase; failures then print the case name instead of raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

// Worked through for ScaleXY: the anchor is at (50, 25) in the node, so the local point (100, 50)
// lies (50, 25) from it. Scaling by 2 and 0.5 makes that (100, 12.5), and adding the position
// gives (200, 112.5). A rotation is applied to the scaled offset in the same way: in
// Rotate90Scaled, (0, 50) keeps its length along y and turns to (50, 0).
const TransformCase kTransformCases[] = {
    {"AnchorBottomLeft", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 100, 50}, {100, 50}, {110, 70}},
    {"AnchorCentre", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, {50, 75, 100, 50}, {50, 25}, {100, 100}},
    {"AnchorTopRight", {100, 100}, {1, 1}, 1, 1, 0, {0, 50, 100, 50}, {0, 0}, {0, 50}},
    {"UniformScale", {100, 100}, {0.5f, 0.5f}, 2, 2, 0, {0, 50, 200, 100}, {0, 0}, {0, 50}},
    {"ScaleXY", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {0, 87.5f, 200, 25}, {100, 50}, {200, 112.5f}},
    {"Flipped", {0, 0}, {0, 0}, -1, 1, 0, {-100, 0, 100, 50}, {100, 0}, {-100, 0}},
    // Clockwise with y up: the node's +x axis turns to point down.
    {"Rotate90AnchorBottomLeft", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}, {100, 0}, {0, -100}},
    {"Rotate90AnchorCentre", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, {75, 50, 50, 100}, {100, 25}, {100, 50}},
    {"Rotate90AnchorTopRight", {0, 0}, {1, 1}, 1, 1, 90, {-50, 0, 50, 100}, {0, 50}, {0, 100}},
    {"Rotate90Scaled", {0, 0}, {0, 0}, 2, 1, 90, {0, -200, 50, 200}, {0, 50}, {50, 0}},
    {"Rotate180", {0, 0}, {0.5f, 0.5f}, 1, 1, 180, {-50, -25, 100, 50}, {100, 50}, {-50, -25}},
    {"RotateMinus90", {0, 0}, {0, 0}, 1, 1, -90, {-50, 0, 50, 100}, {100, 0}, {0, 100}},
};

class Transforms : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(Transforms, BoundingBoxAndConversions) {
    const TransformCase& c = GetParam();
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    scene->addChild(n);

    // The box is aligned to the parent's axes and keeps a positive size: the flipped node covers x
    // from -100 to 0, so its minimum is -100 and its width still 100.
    const Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), c.box.getMinX(), 1e-3);
    EXPECT_NEAR(box.getMinY(), c.box.getMinY(), 1e-3);
    EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3);

    // The same pair of points is checked in both directions, so the inverse has to undo exactly
    // what the forward transform does.
    expectNear(n->convertToWorldSpace(c.local), c.world, "to world");
    expectNear(n->convertToNodeSpace(c.world), c.local, "to node");
    // The anchor point always lands on the position.
    expectNear(n->convertToWorldSpace(n->getAnchorPointInPoints()), c.position, "anchor");
}

// The case names become part of the test names, so they must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Transforms, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, ConversionsComposeThroughParents) {
    auto parent = Node::create();
    parent->setPosition(200, 100);
    parent->setRotation(90);
    parent->setScale(0.5f);
    auto child = Node::create();
    child->setPosition(10, 0);
    child->setContentSize({20, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(child);
    scene->addChild(parent);

    // The child's centre sits at (10, 0) in the parent: half size, turned down.
    expectNear(child->convertToWorldSpace({10, 10}), {200, 95}, "centre");
    expectNear(child->convertToNodeSpace({200, 95}), {10, 10}, "back");
    // The child's centre is its anchor point here, so going out to the world and back into the
    // parent has to end at the child's position.
    expectNear(parent->convertToNodeSpace(child->convertToWorldSpace({10, 10})), child->getPosition(), "in parent");

    // The cached transform follows later changes of every ancestor.
    parent->setPosition(0, 0);
    // With the parent back at the origin, unturned and at full size, the child's own position is
    // all that remains. The earlier conversions have already filled any cache, so a stale one
    // would show here.
    parent->setRotation(0);
    parent->setScale(1);
    expectNear(child->convertToWorldSpace({10, 10}), {10, 0}, "after change");
    child->setScale(3);
    // The corner lies (-10, -10) from the anchor; scaled by 3 that is (-30, -30), and the position
    // (10, 0) moves it to (-20, -30).
    expectNear(child->convertToWorldSpace({0, 0}), {-20, -30}, "scaled child");
}

// A scale of 0 flattens the node to a point and its transform has no inverse. The test asks just
// for finite numbers, not for a particular point, as no answer would be the right one.
TEST_F(NodeTest, ZeroScaleConvertsWithoutBlowingUp) {
    auto n = Node::create();
    n->setScale(0);
    scene->addChild(n);
    const Vec2 p = n->convertToNodeSpace({5, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// --- containment ---

struct ContainCase {
    Vec2 point;
    bool inside;
};

TEST(RectContainment, EdgesCountAsInside) {
    // Covers x from 10 to 110 and y from 20 to 70, with the border included on all four sides.
    const Rect r(10, 20, 100, 50);
    const ContainCase cases[] = {
        {{10, 20}, true},     {{110, 70}, true},      {{10, 70}, true},       {{110, 20}, true},
        {{60, 20}, true},     {{60, 45}, true},       {{9.99f, 20}, false},   {{110.01f, 70}, false},
        {{60, 19.99f}, false}, {{60, 70.01f}, false}, {{-60, -45}, false},
    };
    for (const ContainCase& c : cases)
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << "(" << c.point.x << ", " << c.point.y << ")";
    // Since the edges count, a rectangle without any size still holds the one point it sits on.
    EXPECT_TRUE(Rect(5, 5, 0, 0).containsPoint({5, 5}));
}

// --- z-order and lookup ---

TEST_F(NodeTest, ZOrderTiesKeepTheirOrderOfArrival) {
    auto parent = Node::create();
    parent->addChild(named("a"), 0);
    parent->addChild(named("b"), 1);
    parent->addChild(named("c"), 0);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 1);
    parent->addChild(named("f", 1));  // no z given: the child's own
    parent->addChild(named("g"), 0);
    // Sorted by z first, then by arrival: d at -1, then a, c, g at 0, then b, e, f at 1.
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "a", "c", "g", "b", "e", "f"}));

    // A changed z-order sorts again; the mover goes after the ties already there.
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "c", "g", "b", "e", "f", "a"}));
}

TEST_F(NodeTest, ManyTiesStayInArrivalOrder) {
    auto parent = Node::create();
    std::vector<std::string> expected;
    // The z-order alternates between 0 and 1, so each group gathers 20 ties that arrive
    // interleaved. A sort that isn't stable may still keep a handful of ties in order, which is
    // why the list is long.
    for (int i = 0; i < 40; ++i) {
        const std::string name = std::to_string(i);
        parent->addChild(named(name), i % 2);
        if (i % 2 == 0) expected.push_back(name);
    }
    // The even names were collected in the loop above; the odd ones, at z 1, follow them.
    for (int i = 1; i < 40; i += 2) expected.push_back(std::to_string(i));
    EXPECT_EQ(childNames(*parent), expected);
}

TEST_F(NodeTest, ChildByNameAndTagLookOnlyAtDirectChildren) {
    auto parent = Node::create();
    auto child = named("lid");
    auto grandchild = named("spoon");
    grandchild->setTag(9);
    child->addChild(grandchild);
    // The integer in third place is a tag, unlike the string in the call further down, which sets
    // a name.
    parent->addChild(child, 0, 4);
    EXPECT_EQ(parent->getChildByName("lid"), child.get());
    EXPECT_EQ(parent->getChildByName("spoon"), nullptr);
    EXPECT_EQ(parent->getChildByTag(4), child.get());
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    EXPECT_EQ(child->getParent(), parent.get());

    auto other = Node::create();
    parent->addChild(other, 2, std::string("cup"));
    EXPECT_EQ(parent->getChildByName("cup"), other.get());
    EXPECT_EQ(other->getLocalZOrder(), 2);
}

// Runs `add`, which the tree must refuse loudly: in debug builds its assertion ends the
// process (checked in a death test), in optimised builds the log line says what happened.
void expectRefused(const std::function<void()>& add, const std::string& logged) {
#ifdef NDEBUG
    ::testing::internal::CaptureStderr();
    // An optimised build carries on after the refusal, so the call runs in this process and its
    // message is picked up from standard error.
    add();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(logged), std::string::npos) << log;
#else
    // The call runs in a child process that is expected to die, so the tree in this process stays
    // as it was. Here the text is matched as a regular expression, while the other branch searches
    // for it literally; expected messages should therefore hold no special characters.
    EXPECT_DEATH(add(), logged);
#endif
}

TEST_F(NodeTest, AChildHasOneParentAndAnotherParentIsRefusedLoudly) {
    auto a = named("a");
    auto b = named("b");
    auto child = named("cup");
    a->addChild(child);
    expectRefused([&] { b->addChild(child); }, "node \"cup\" already has a parent \"a\"; not added to \"b\"");
    expectRefused([&] { b->addChild(child, 3, std::string("renamed")); }, "already has a parent");
    // With NDEBUG the refused calls really ran on these nodes, so parent, name and counts show
    // that a refusal happens before anything is altered.
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(child->getName(), "cup");  // a refused add changes nothing
    EXPECT_EQ(b->getChildrenCount(), 0u);
    expectRefused([&] { a->addChild(a); }, "node \"a\" cannot be its own child");
    EXPECT_EQ(a->getChildrenCount(), 1u);
    // Leaving the first parent is what makes the second add legitimate.
    child->removeFromParent();
    b->addChild(child);
    EXPECT_EQ(child->getParent(), b.get());
}

// --- enter and exit ---

// Counts its enters and exits and runs a hook at either, as game views do.
class Probe : public Node {
public:
    // A null log is allowed: the probe then just counts. The log isn't owned and has to outlive
    // the probe, since exits write to it too.
    explicit Probe(std::string name, std::vector<std::string>* log = nullptr) : log_(log) { setName(std::move(name)); }
    void onEnter() override {
        ++enters;
        // Noted before the base call, so it tells the parent's state at the moment this node
        // starts to enter.
        parentWasRunning = getParent() && getParent()->isRunning();
        if (log_) log_->push_back("enter " + getName());
        // Logged ahead of the base call, so this entry stands before any that the base call sets
        // off.
        Node::onEnter();
        // Comes last, because the hook may take this node or its parent out of the tree; nothing
        // in the method touches the node afterwards. The tests hold their own references, which
        // keeps the probe alive while its hook runs.
        if (enterHook) enterHook(this);
    }
    void onExit() override {
        ++exits;
        if (log_) log_->push_back("exit " + getName());
        Node::onExit();
        if (exitHook) exitHook(this);
    }
    int enters = 0;
    int exits = 0;
    bool parentWasRunning = false;
    std::function<void(Probe*)> enterHook;
    std::function<void(Probe*)> exitHook;

private:
    std::vector<std::string>* log_;
};

TEST_F(NodeTest, ParentsEnterBeforeTheirChildren) {
    std::vector<std::string> log;
    auto root = makeRef<Probe>("root", &log);
    auto a = makeRef<Probe>("a", &log);
    auto a1 = makeRef<Probe>("a1", &log);
    auto a2 = makeRef<Probe>("a2", &log);
    auto b = makeRef<Probe>("b", &log);
    // The z-orders are the reverse of the order of adding, so the log shows which of the two the
    // entering follows.
    a->addChild(a1, 1);
    a->addChild(a2, -1);
    root->addChild(a);
    root->addChild(b);
    // Building a tree away from the running scene enters nothing; that waits until its root is
    // attached.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(root->isRunning());

    scene->addChild(root);
    // Depth first: a node, then its children by z-order, so a2 at -1 comes before a1 at 1, and the
    // whole of a comes before b.
    EXPECT_EQ(log, (std::vector<std::string>{"enter root", "enter a", "enter a2", "enter a1", "enter b"}));
    for (Probe* p : {root.get(), a.get(), a1.get(), a2.get(), b.get()}) {
        EXPECT_TRUE(p->isRunning()) << p->getName();
        EXPECT_TRUE(p->parentWasRunning) << p->getName();
    }

    log.clear();
    root->removeFromParent();
    // Five entries and one exit for each probe; apart from root being first, the order of the
    // exits is left open.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(log.front(), "exit root");
    for (Probe* p : {root.get(), a.get(), a1.get(), a2.get(), b.get()}) {
        EXPECT_FALSE(p->isRunning()) << p->getName();
        EXPECT_EQ(p->exits, 1) << p->getName();
    }
}

TEST_F(NodeTest, ANodeAddedToARunningParentEntersAtOnce) {
    auto p = makeRef<Probe>("late");
    scene->addChild(p);
    // No frame has been ticked, so the entering must have happened inside addChild.
    EXPECT_EQ(p->enters, 1);
    EXPECT_TRUE(p->isRunning());
}

// The tree is parent P (on the scene) with children c0..c3; one child's hook changes it
// while P enters or exits.
struct WalkCase {
    const char* name;
    bool duringEnter;  // otherwise during P's exit
    int hooked;        // which child's hook runs
    // Receives the vector by reference, so that a change can add a probe of its own to the ones
    // checked at the end.
    std::function<void(Probe* self, Probe* parent, std::vector<RefPtr<Probe>>& kids)> change;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// Each change upsets a plain walk by index in its own way. With EnterRemovesEarlierSibling, c0
// goes while c2 enters, so c3 slips from index 3 to 2 and a walk moving on to 3 would miss it.
// Removing a later sibling or all children leaves a walk with fewer nodes than it started with,
// and adding one risks entering the newcomer twice.
const WalkCase kWalkCases[] = {
    {"EnterRemovesItself", true, 1, [](Probe* self, Probe*, auto&) { self->removeFromParent(); }},
    {"EnterRemovesEarlierSibling", true, 2, [](Probe*, Probe*, auto& k) { k[0]->removeFromParent(); }},
    {"EnterRemovesLaterSibling", true, 1, [](Probe*, Probe*, auto& k) { k[3]->removeFromParent(); }},
    {"EnterRemovesAllChildren", true, 1, [](Probe*, Probe* p, auto&) { p->removeAllChildren(); }},
    {"EnterRemovesTheParent", true, 1, [](Probe*, Probe* p, auto&) { p->removeFromParent(); }},
    {"EnterAddsAChild", true, 1, [](Probe*, Probe* p, auto& k) {
         // Stored before it is added, so the test holds a reference and includes the new probe in
         // its final checks.
         k.push_back(makeRef<Probe>("new"));
         p->addChild(k.back());
     }},
    {"ExitRemovesItself", false, 1, [](Probe* self, Probe*, auto&) { self->removeFromParent(); }},
    {"ExitRemovesLaterSibling", false, 1, [](Probe*, Probe*, auto& k) { k[3]->removeFromParent(); }},
    {"ExitRemovesAllChildren", false, 0, [](Probe*, Probe* p, auto&) { p->removeAllChildren(); }},
};

class TreeWalk : public NodeTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TreeWalk, ChangesDuringEnterOrExitNeitherSkipNorRepeat) {
    const WalkCase& c = GetParam();
    auto parent = makeRef<Probe>("P");
    std::vector<RefPtr<Probe>> kids;
    for (int i = 0; i < 4; ++i) {
        // Appended, not "c" + ...: g++ 12's -O3 inlining of that operator+ warns falsely here.
        std::string name = "c";
        name += std::to_string(i);
        kids.push_back(makeRef<Probe>(name));
        parent->addChild(kids.back());
    }
    bool fired = false;
    auto hook = [&](Probe* self) {
        // The change can set off more enters or exits; this keeps it to a single run whatever
        // follows.
        if (fired) return;
        fired = true;
        c.change(self, parent.get(), kids);
    };
    // An enter hook has to be in place before the parent joins the scene, since that is when the
    // children enter. An exit hook is set once the tree is running, and the removal then triggers
    // it.
    if (c.duringEnter) {
        kids[static_cast<std::size_t>(c.hooked)]->enterHook = hook;
        scene->addChild(parent);
    } else {
        scene->addChild(parent);
        kids[static_cast<std::size_t>(c.hooked)]->exitHook = hook;
        parent->removeFromParent();
    }
    EXPECT_TRUE(fired);

    // Running exactly when on the running tree; entered at most once, and a node that is
    // running has entered once more than it exited.
    std::vector<Probe*> all{parent.get()};
    // Gathered after the walk, so a probe created by the change is checked as well.
    for (auto& k : kids) all.push_back(k.get());
    for (Probe* p : all) {
        bool onTree = false;
        // Climbs to the root to find out whether the node hangs on the running scene, without
        // relying on the flag under test.
        for (const Node* n = p; n; n = n->getParent())
            if (n == scene.get()) onTree = true;
        EXPECT_EQ(p->isRunning(), onTree) << p->getName();
        EXPECT_LE(p->enters, 1) << p->getName();
        EXPECT_LE(p->exits, 1) << p->getName();
        // Allows for either outcome where a node leaves early: in EnterRemovesTheParent, c3 may
        // have entered and exited once or done neither, but never just one of the two.
        EXPECT_EQ(p->enters - p->exits, p->isRunning() ? 1 : 0) << p->getName();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TreeWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- cleanup ---

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesOfTheSubtree) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // Parent and child both get an action and a schedule, because the removal is asked of the
    // parent alone and has to reach the child.
    for (Node* n : {parent.get(), child.get()}) {
        n->runAction(MoveBy::create(1, {1, 0}));
        n->schedule([](float) {}, 0.1f, "tick");
    }
    parent->removeFromParent();
    for (Node* n : {parent.get(), child.get()}) {
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(n->isScheduled("tick"));
    }
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsThem) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {1, 0}));
    n->schedule([](float) {}, 0.1f, "tick");
    // Without cleanup the node still exits, so it stops running, yet its action and its schedule
    // stay registered.
    n->removeFromParentAndCleanup(false);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(n->isScheduled("tick"));
    EXPECT_FALSE(n->isRunning());
}

TEST_F(NodeTest, RemoveAllChildrenLeavesThemDetached) {
    std::vector<RefPtr<Probe>> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(makeRef<Probe>("k"));
        scene->addChild(kids.back());
        kids.back()->runAction(MoveBy::create(1, {1, 0}));
    }
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The vector's references keep the children alive after the scene has let go of them, so their
    // state can still be read.
    for (auto& k : kids) {
        EXPECT_EQ(k->getParent(), nullptr);
        EXPECT_FALSE(k->isRunning());
        EXPECT_EQ(k->exits, 1);
        EXPECT_EQ(k->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(NodeTest, AChildOutlivingItsParentForgetsIt) {
    auto child = Node::create();
    {
        auto parent = Node::create();
        parent->addChild(child);
    }
    // The parent died at the end of the block. The child must not keep a pointer to it, and a
    // count of 1 shows that the parent's reference was given back.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

// --- drawing order and cascading opacity ---


struct Drawn {
    std::string name;
    int opacity;
    // Lets EXPECT_EQ compare whole vectors of draws, names and opacities together.
    bool operator==(const Drawn&) const = default;
};

class DrawProbe : public Node {
public:
    DrawProbe(std::string name, std::vector<Drawn>* log) : log_(log) { setName(std::move(name)); }
    // Records the opacity handed in by the visit, which already includes that of the ancestors.
    void draw(Renderer&, const AffineTransform&, std::uint8_t opacity) override { log_->push_back({getName(), opacity}); }

private:
    std::vector<Drawn>* log_;
};

TEST_F(NodeTest, DrawingFollowsZOrderAndOpacityCascades) {
    std::vector<Drawn> log;
    auto root = makeRef<DrawProbe>("root", &log);
    auto front = makeRef<DrawProbe>("front", &log);
    auto back = makeRef<DrawProbe>("back", &log);
    auto hidden = makeRef<DrawProbe>("hidden", &log);
    auto underHidden = makeRef<DrawProbe>("underHidden", &log);
    root->setOpacity(128);
    front->setOpacity(128);
    hidden->setVisible(false);
    hidden->addChild(underHidden);
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(hidden, 0);
    NullRenderer renderer;
    root->visit(renderer, AffineTransform::identity(), 255);
    // The child at z -1 is drawn before its parent, the one at 1 after it, and an invisible node
    // takes its children with it. The root's 128 passes on unchanged to the opaque child, while
    // the other gets 128 * 128 / 255, about 64.
    EXPECT_EQ(log, (std::vector<Drawn>{{"back", 128}, {"root", 128}, {"front", 64}}));
}

TEST_F(NodeTest, LayerAndSceneFillTheWindow) {
    // Set before the nodes are created, as their size is read straight after creation with no
    // layout step between.
    Director::getInstance()->setWinSize({320, 200});
    EXPECT_EQ(Layer::create()->getContentSize(), Size(320, 200));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(320, 200));
}

}  // namespace
