// Touch and key delivery through the director's input queue: priority order, drawing
// order, swallowing, claimed touches, several fingers, paused listeners, and listeners
// or nodes that go away while a touch is being delivered.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ManualClock.h"
#include "tests/support/EngineState.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

using Type = InputEvent::Type;

// Puts a running scene under the shared director and offers short helpers: one set queues input
// and runs the frame that delivers it, the other registers listeners that write to log. Tests then
// compare log, or just the names from beganOrder, with the expected order of delivery.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override { resetEngineState(); }
    static Director* director() { return Director::getInstance(); }
    static EventDispatcher& dispatcher() { return director()->getEventDispatcher(); }

    // Queues one input event and runs the frame that delivers it.
    static void send(Type type, int id, Vec2 at = {}) {
        InputEvent e;
        e.type = type;
        e.touchId = id;
        e.location = at;
        director()->queueInput(e);
        // Each call gets a frame of its own, so a press and a release never share a tick unless a
        // test queues the events itself.
        testclock::tickFrames(1);
    }
    static void press(int id, Vec2 at = {}) { send(Type::TouchBegan, id, at); }
    static void move(int id, Vec2 at) { send(Type::TouchMoved, id, at); }
    static void release(int id, Vec2 at = {}) { send(Type::TouchEnded, id, at); }
    static void cancel(int id, Vec2 at = {}) { send(Type::TouchCancelled, id, at); }

    // A listener that logs "<name> <phase> <id>" and claims `began` when told to.
    RefPtr<TouchListener> logger(const std::string& name, bool claim, bool swallow = false) {
        // The callbacks hold the name and the claim by value, because they run long after this
        // call returns. They write to the fixture's log, so the listeners must not be served after
        // the fixture is gone.
        auto l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            log.push_back(name + " began " + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) { log.push_back(name + " moved " + std::to_string(t->getId())); };
        l->onTouchEnded = [this, name](Touch* t, Event*) { log.push_back(name + " ended " + std::to_string(t->getId())); };
        l->onTouchCancelled = [this, name](Touch* t, Event*) {
            log.push_back(name + " cancelled " + std::to_string(t->getId()));
        };
        return l;
    }
    // The returned reference is a second one beside the parent's, so a node that a test keeps
    // survives being taken off the tree.
    RefPtr<Node> child(Node* parent, const std::string& name, int z = 0) {
        auto n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    // A scene-graph logger on `node`.
    RefPtr<TouchListener> on(Node* node, bool claim = false, bool swallow = false) {
        auto l = logger(node->getName(), claim, swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The name carries the priority, so -10 logs as "fixed-10". These listeners have no node, and
    // what happens to the tree does not touch them.
    RefPtr<TouchListener> fixed(int priority, bool claim = false, bool swallow = false) {
        auto l = logger("fixed" + std::to_string(priority), claim, swallow);
        dispatcher().addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    // The names that saw `began`, in order.
    std::vector<std::string> beganOrder() const {
        // Keeps the part before " began", so "a1 began 0" gives "a1". Lines of other phases are
        // passed over.
        std::vector<std::string> names;
        for (const std::string& line : log) {
            const auto space = line.find(" began");
            if (space != std::string::npos) names.push_back(line.substr(0, space));
        }
        return names;
    }

    RefPtr<Scene> scene;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// Negative priorities come first in rising order, then the nodes from the last drawn to the first,
// then positive priorities. Nobody claims the press, so it reaches all ten. Between a1 and a3,
// which share z 2, the later child is drawn later and so is served first.
TEST_F(EventDispatcherTest, FixedPrioritiesThenTheNodeDrawnLastFirst) {
    // Drawing order: a2 (z -1 under a), a, a1, a3, b.
    auto b = child(scene, "b", 1);
    auto a = child(scene, "a", 0);
    auto a1 = child(a, "a1", 2);
    auto a2 = child(a, "a2", -1);
    auto a3 = child(a, "a3", 2);
    // Registered in a scrambled order: registration must not decide.
    fixed(-1);
    on(a2);
    fixed(-10);
    on(a);
    on(b);
    fixed(5);
    fixed(-3);
    on(a3);
    on(a1);
    fixed(-2);
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"fixed-10", "fixed-3", "fixed-2", "fixed-1", "b", "a3", "a1", "a", "a2", "fixed5"}));
}

// At equal z the later child y is on top. Raising x to 3 after registration must count at the next
// press, so an order worked out once may not be kept across such a change.
TEST_F(EventDispatcherTest, OrderFollowsLaterZOrderChanges) {
    auto x = child(scene, "x");
    auto y = child(scene, "y");
    on(x);
    on(y);
    press(0);
    release(0);
    EXPECT_EQ(beganOrder(), (Lines{"y", "x"}));
    log.clear();
    x->setLocalZOrder(3);
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"x", "y"}));
}

// The z order only counts among siblings: the 100 of deep puts it above its parent low, but not
// above high, which beats low by 1 to 0.
TEST_F(EventDispatcherTest, DeeperNodesCountByWhereTheirAncestorsAreDrawn) {
    // A child of a low node is still under a higher sibling of that node.
    auto low = child(scene, "low", 0);
    auto high = child(scene, "high", 1);
    auto deep = child(low, "deep", 100);
    on(deep);
    on(high);
    on(low);
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"high", "deep", "low"}));
}

// One row of the table: what the top listener answers and whether it swallows, then the names that
// hear the press and the full lines that follow it.
struct SwallowCase {
    const char* name;
    bool claim;
    bool swallow;
    Lines began;
    Lines rest;  // after a move and a release
};
void PrintTo(const SwallowCase& c, std::ostream* os) { *os << c.name; }

// Only a claim together with swallowing keeps the touch from the listener underneath. Claiming
// alone shares it, and swallowing without a claim has no effect.
const SwallowCase kSwallowCases[] = {
    {"ClaimAndSwallowStopsTheTouch", true, true, {"top"}, {"top moved 0", "top ended 0"}},
    {"ClaimWithoutSwallowPassesOn", true, false, {"top", "under"},
     {"top moved 0", "under moved 0", "top ended 0", "under ended 0"}},
    {"SwallowWithoutClaimPassesOn", false, true, {"top", "under"}, {"under moved 0", "under ended 0"}},
};

// Adds the table row to the same fixture, so the helpers and the log work here as in the plain
// tests.
class Swallowing : public EventDispatcherTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(Swallowing, DecidesWhoElseSeesTheTouch) {
    const SwallowCase& c = GetParam();
    auto under = child(scene, "under");
    auto top = child(scene, "top");
    // The lower listener claims whenever it is asked, so if it is silent later on, that can only
    // mean the press never reached it.
    on(under, true);
    on(top, c.claim, c.swallow);
    press(0);
    EXPECT_EQ(beganOrder(), c.began);
    // The log is emptied here so that the second comparison covers only the move and the release.
    log.clear();
    move(0, {1, 1});
    release(0, {1, 1});
    EXPECT_EQ(log, c.rest);
}

INSTANTIATE_TEST_SUITE_P(Table, Swallowing, ::testing::ValuesIn(kSwallowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the three positions a touch carries. The start stays at 10,20 throughout, while the
// previous one is the location of the event before: the move to 30,40 reports 15,25. On the press
// all three are equal.
TEST_F(EventDispatcherTest, AClaimedTouchBringsItsMovesAndItsEnd) {
    auto n = child(scene, "n");
    auto l = TouchListener::create();
    std::vector<std::string> seen;
    auto describe = [&](const char* phase, Touch* t) {
        const auto s = [](Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
        seen.push_back(std::string(phase) + " id" + std::to_string(t->getId()) + " at " + s(t->getLocation()) + " prev " +
                       s(t->getPreviousLocation()) + " start " + s(t->getStartLocation()));
    };
    l->onTouchBegan = [&](Touch* t, Event*) {
        describe("began", t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { describe("moved", t); };
    l->onTouchEnded = [&](Touch* t, Event*) { describe("ended", t); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    press(3, {10, 20});
    move(3, {15, 25});
    move(3, {30, 40});
    release(3, {31, 41});
    move(3, {50, 50});  // after the end: nobody hears it
    EXPECT_EQ(seen, (Lines{"began id3 at 10,20 prev 10,20 start 10,20", "moved id3 at 15,25 prev 10,20 start 10,20",
                           "moved id3 at 30,40 prev 15,25 start 10,20", "ended id3 at 31,41 prev 30,40 start 10,20"}));
    // The late move must not bring the finger back as being down.
    EXPECT_FALSE(dispatcher().isTouchDown(3));
}

// The listener underneath hears the press but does not claim it, so it is told neither of the move
// nor of the cancel.
TEST_F(EventDispatcherTest, ACancelledTouchEndsWithCancel) {
    auto n = child(scene, "n");
    auto other = child(scene, "other", -1);
    on(n, true);
    on(other, false);
    press(0);
    move(0, {2, 2});
    cancel(0, {2, 2});
    EXPECT_EQ(log, (Lines{"n began 0", "other began 0", "n moved 0", "n cancelled 0"}));
}

TEST_F(EventDispatcherTest, AListenerThatDidNotClaimHearsNothingMore) {
    auto n = child(scene, "n");
    on(n, false);
    press(0);
    move(0, {1, 1});
    release(0);
    EXPECT_EQ(log, (Lines{"n began 0"}));
}

TEST_F(EventDispatcherTest, TwoFingersAreTrackedApart) {
    // Each side claims only presses on its half of the window.
    auto left = child(scene, "left");
    auto right = child(scene, "right");
    for (Node* n : {left.get(), right.get()}) {
        auto l = logger(n->getName(), true, true);
        const bool isLeft = n == left.get();
        // The original callback is copied before it is replaced, since the new one calls it. A
        // press on the wrong half returns before that call and leaves no line in the log.
        auto logBegan = l->onTouchBegan;
        l->onTouchBegan = [logBegan, isLeft](Touch* t, Event* e) {
            if ((t->getLocation().x < 500) != isLeft) return false;
            return logBegan(t, e);
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    }
    // The right node was added later, so it is asked first. It refuses x = 100, and the press goes
    // on to the left one, which shows that a refused press is not swallowed.
    press(0, {100, 100});
    press(1, {900, 100});
    move(1, {890, 110});
    move(0, {110, 100});
    release(0, {110, 100});
    move(1, {880, 120});
    release(1, {880, 120});
    // Each finger stays with the side that claimed it, even though their moves are mixed and
    // finger 0 lifts while finger 1 is still down.
    EXPECT_EQ(log, (Lines{"left began 0", "right began 1", "right moved 1", "left moved 0", "left ended 0",
                          "right moved 1", "right ended 1"}));
}

// Claims are kept per finger: lifting finger 1 leaves the same listener still holding finger 0.
TEST_F(EventDispatcherTest, OneListenerMayHoldSeveralFingers) {
    auto n = child(scene, "n");
    on(n, true);
    press(0);
    press(1);
    release(1);
    move(0, {1, 1});
    release(0);
    EXPECT_EQ(log, (Lines{"n began 0", "n began 1", "n ended 1", "n moved 0", "n ended 0"}));
}

TEST_F(EventDispatcherTest, APressAgainOfAFingerStillDownCancelsTheOldGesture) {
    // A lost release must not leave the old claimant hanging, nor hearing the next gesture.
    auto n = child(scene, "n");
    auto l = on(n, true);
    press(0);
    // The second press is refused without a log line, so what follows the first "began" can only
    // come from the old gesture: one cancel, and none of the new move or release.
    l->onTouchBegan = [](Touch*, Event*) { return false; };
    press(0, {5, 5});
    move(0, {6, 6});
    release(0, {6, 6});
    EXPECT_EQ(log, (Lines{"n began 0", "n cancelled 0"}));
}

// Covers a node that was never added and one that was taken off. Passing false keeps the listener
// of the removed node, which is why it can hear again later.
TEST_F(EventDispatcherTest, ListenersOfNodesOffTheTreeGetNothing) {
    auto loose = Node::create();
    loose->setName("loose");
    auto removed = child(scene, "removed");
    auto kept = child(scene, "kept");
    on(loose.get(), true);
    on(removed, true);
    on(kept, true);
    removed->removeFromParentAndCleanup(false);
    press(0);
    release(0);
    EXPECT_EQ(beganOrder(), (Lines{"kept"}));

    // Back on the tree, the listener hears again.
    log.clear();
    scene->addChild(removed);
    press(0);
    // Adding the node again puts it after kept among the children, so it is now drawn last and
    // served first.
    EXPECT_EQ(beganOrder(), (Lines{"removed", "kept"}));
}

// The release comes while the node is off the tree and still ends the gesture. Putting the node
// back therefore does not revive the old claim, and the last move finds no one.
TEST_F(EventDispatcherTest, AClaimantTakenOffTheTreeHearsNoMore) {
    auto n = child(scene, "n");
    on(n, true);
    press(0);
    n->removeFromParentAndCleanup(false);
    move(0, {1, 1});
    release(0);
    scene->addChild(n);
    move(0, {2, 2});
    EXPECT_EQ(log, (Lines{"n began 0"}));
}

// The listener stays registered and its node stays in the running scene, so the switch alone keeps
// it silent.
TEST_F(EventDispatcherTest, DisabledListenersAreSkipped) {
    auto n = child(scene, "n");
    auto l = on(n, true);
    l->setEnabled(false);
    press(0);
    EXPECT_TRUE(log.empty());
}

// One listener, served in the middle, changes the listeners while the touch goes round.

class DispatchChanges : public EventDispatcherTest {
protected:
    // first, middle, last are served in that order.
    void build() {
        // The nodes are made from the bottom up with z 0, 1 and 2, which makes the serving order
        // the opposite of the creation order. Call this before middleDoes, which needs lMiddle.
        last = child(scene, "last", 0);
        middle = child(scene, "middle", 1);
        first = child(scene, "first", 2);
        lLast = on(last);
        lMiddle = on(middle);
        lFirst = on(first);
    }
    // Wraps the middle listener's callback so that the change happens after its line is logged but
    // before it returns. The dispatcher is then halfway through its list, with first already
    // served and last still waiting.
    void middleDoes(std::function<void()> change) {
        auto logBegan = lMiddle->onTouchBegan;
        lMiddle->onTouchBegan = [logBegan, change](Touch* t, Event* e) {
            const bool claimed = logBegan(t, e);
            change();
            return claimed;
        };
    }
    RefPtr<Node> first, middle, last;
    RefPtr<TouchListener> lFirst, lMiddle, lLast;
};

// The later listener was due in this same press, so the dispatcher has to look again before it
// serves each one.
TEST_F(DispatchChanges, RemovingALaterListener) {
    build();
    middleDoes([this] { dispatcher().removeEventListener(lLast); });
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle"}));
}

// The last listener must not be skipped because its neighbour left the list. On the second press
// the middle one is gone, so the change does not run again either.
TEST_F(DispatchChanges, RemovingItself) {
    build();
    middleDoes([this] { dispatcher().removeEventListener(lMiddle); });
    press(0);
    release(0);
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle", "last", "first", "last"}));
}

// The first listener has already been served. Taking it out must neither skip the last one nor
// serve the middle one twice.
TEST_F(DispatchChanges, RemovingAnEarlierListener) {
    build();
    middleDoes([this] { dispatcher().removeEventListener(lFirst); });
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle", "last"}));
}

// The node leaves the tree while its own listener is still running, and the press still goes on to
// the last one.
TEST_F(DispatchChanges, RemovingItsOwnNode) {
    build();
    middleDoes([this] { middle->removeFromParent(); });
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle", "last"}));
}

// Same outcome as removing the listener itself: with its node off the tree, the last one is not
// served even in the press already under way.
TEST_F(DispatchChanges, RemovingALaterListenersNode) {
    build();
    middleDoes([this] { last->removeFromParent(); });
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle"}));
}

TEST_F(DispatchChanges, DestroyingTheNodesOfThisAndTheNextListener) {
    // Only the tree holds the nodes: removing them destroys them mid-dispatch.
    build();
    // Plain pointers are taken because the fixture's references would keep the nodes alive. After
    // the resets the tree is the sole holder, so each pointer is good only until its
    // removeFromParent call.
    Node* m = middle.get();
    Node* l = last.get();
    middle.reset();
    last.reset();
    auto untouched = child(scene, "untouched", -1);
    on(untouched);
    middleDoes([m, l] {
        m->removeFromParent();
        l->removeFromParent();
    });
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle", "untouched"}));
    // The fixture still holds both listeners, so they outlive their nodes and can be asked. A
    // destroyed node must take its listeners off the dispatcher.
    EXPECT_FALSE(lMiddle->isRegistered());
    EXPECT_FALSE(lLast->isRegistered());
}

// The listener with a fixed priority has no node, so emptying the scene leaves it in place and it
// is served after the two that were reached.
TEST_F(DispatchChanges, RemovingAllChildrenOfTheScene) {
    build();
    fixed(3);
    middleDoes([this] { scene->removeAllChildren(); });
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle", "fixed3"}));
}

// At z -5 the extra node would be served last, so the first press could still have reached it. Its
// absence there shows that a listener added midway waits for the next press.
TEST_F(DispatchChanges, AddingAListenerTakesEffectNextTouch) {
    build();
    auto extra = child(scene, "extra", -5);
    RefPtr<TouchListener> added;
    bool once = false;
    middleDoes([&] {
        // The middle listener hears the second press too, and the flag keeps it from adding the
        // extra one again.
        if (once) return;
        once = true;
        added = on(extra);
    });
    press(0);
    release(0);
    press(0);
    EXPECT_EQ(beganOrder(), (Lines{"first", "middle", "last", "first", "middle", "last", "extra"}));
}

// Both nodes claim, and neither swallows, so both follow the finger. When the upper one removes
// its node during the move, the lower one must still get that move and the release, and the upper
// one hears nothing more.
TEST_F(EventDispatcherTest, RemovingAClaimantDuringItsMoveStillEndsCleanly) {
    auto a = child(scene, "a", 1);
    auto b = child(scene, "b", 0);
    auto la = on(a, true);
    on(b, true);
    la->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("a moved");
        a->removeFromParent();
    };
    press(0);
    move(0, {1, 1});
    release(0);
    EXPECT_EQ(log, (Lines{"a began 0", "b began 0", "a moved", "b moved 0", "b ended 0"}));
}

TEST_F(EventDispatcherTest, TheBackKeyReachesKeyboardListeners) {
    auto n = child(scene, "n");
    std::vector<std::string> keys;
    auto kl = KeyboardListener::create();
    kl->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back(k == KeyCode::Back ? "back down" : "other down"); };
    kl->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back(k == KeyCode::Back ? "back up" : "other up"); };
    dispatcher().addEventListenerWithSceneGraphPriority(kl, n);
    on(n, true);  // touch listeners ignore keys

    // Both key events wait in the queue and are delivered by a single tick, in the order they were
    // queued.
    InputEvent e;
    e.type = Type::KeyPressed;
    e.key = KeyCode::Back;
    director()->queueInput(e);
    e.type = Type::KeyReleased;
    director()->queueInput(e);
    testclock::tickFrames(1);
    EXPECT_EQ(keys, (Lines{"back down", "back up"}));
    EXPECT_TRUE(log.empty());

    // Paused with its node like touch listeners.
    n->removeFromParentAndCleanup(false);
    // The key is still Back from before, so only the type is set. The count stays at 2 because the
    // node of the listener is off the tree.
    e.type = Type::KeyPressed;
    director()->queueInput(e);
    testclock::tickFrames(1);
    EXPECT_EQ(keys.size(), 2u);
}

// Zero is the dividing point: negative priorities run before the node listeners and positive ones
// after them, so a fixed listener at 0 would have no defined place.
TEST_F(EventDispatcherTest, FixedPriorityZeroIsRefused) {
    auto l = logger("zero", true);
    dispatcher().addEventListenerWithFixedPriority(l, 0);
    EXPECT_FALSE(l->isRegistered());
    press(0);
    EXPECT_TRUE(log.empty());
}

// Queueing must not call any listener by itself. The event leaves its finger id at the default,
// which the log shows to be 0.
TEST_F(EventDispatcherTest, InputWaitsForTheNextTick) {
    auto n = child(scene, "n");
    on(n, true);
    InputEvent e;
    e.type = Type::TouchBegan;
    director()->queueInput(e);
    EXPECT_TRUE(log.empty());
    testclock::tickFrames(1);
    EXPECT_EQ(log, (Lines{"n began 0"}));
}

}  // namespace
