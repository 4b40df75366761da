// Picture menus: the callback runs only for a press and release on the same item; disabled
// or hidden items let the touch through; the pressed picture shows while the finger is down.
#include "tests/support/ManualClock.h"
#include "engine/scene/Menu.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// Builds a scene with one menu item and a listener behind it, so a test can tell whether a touch
// was claimed by the menu or passed on.
class MenuTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // The three states differ in colour as well as in file name, so a test can check the
        // chosen sprite or the drawn pixel.
        writePicture("btn.png", solid(20, 20, {255, 0, 0, 255}));
        writePicture("btn_down.png", solid(20, 20, {0, 255, 0, 255}));
        writePicture("btn_off.png", solid(20, 20, {80, 80, 80, 255}));
        item = MenuItemImage::create("btn.png", "btn_down.png", "btn_off.png", [this](Ref* sender) {
            ++calls;
            lastSender = sender;
        });
        item->setPosition(50, 40);  // in the menu: covers 40..60 × 30..50
        menu = Menu::create(item);
        menu->setPosition(100, 20);  // in the window: 140..160 × 50..70
        // An extra node between scene and menu, so that a test can hide an ancestor without
        // touching the menu or the item.
        holder = Node::create();
        holder->addChild(menu.get());
        scene->addChild(holder.get());

        // Whatever the menu lets through lands here.
        below = TouchListener::create();
        // Counts presses only, so a tap that passes the menu adds one, not two. Returning true
        // claims the touch.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++reachedBelow;
            return true;
        };
        // The menu is asked before this listener: a press the menu claims leaves reachedBelow at
        // 0.
        director()->getEventDispatcher().addEventListenerWithFixedPriority(below.get(), 1);
    }

    // Queues one event and runs one frame to have it delivered, so its effects can be checked
    // right after the call. Press and release thus fall in separate frames.
    static void touch(InputEvent::Type type, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.location = at;
        director()->queueInput(e);
        testclock::tickFrames(1);
    }

    // These references keep the objects alive even after a test takes them out of the scene.
    RefPtr<MenuItemImage> item;
    RefPtr<Menu> menu;
    RefPtr<Node> holder;
    RefPtr<TouchListener> below;
    int calls = 0;
    int reachedBelow = 0;
    // Kept only to compare addresses with the item; it owns nothing.
    Ref* lastSender = nullptr;
};

TEST_F(MenuTest, CallbackOnlyWhenPressAndReleaseAreOnTheItem) {
    // The item covers 140..160 × 50..70, so the second row presses and lifts on opposite corners:
    // the edges belong to the item, and the two points need not coincide. The point at x = 190 is
    // 30 past the right edge.
    const struct {
        const char* name;
        Vec2 press, release;
        int calls;
    } cases[] = {
        {"tap in the middle", {150, 60}, {150, 60}, 1},
        {"tap on the very edge", {140, 50}, {160, 70}, 1},
        {"pressed on, lifted off", {150, 60}, {190, 60}, 0},
        {"pressed off, lifted on", {190, 60}, {150, 60}, 0},
    };
    for (const auto& c : cases) {
        // The item is shared by all rows, so a press lifted outside must also leave nothing held
        // that the next row could trigger.
        calls = 0;
        touch(InputEvent::Type::TouchBegan, c.press);
        touch(InputEvent::Type::TouchEnded, c.release);
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    EXPECT_EQ(lastSender, item.get());
}

TEST_F(MenuTest, DisabledOrHiddenItemsDoNotClaim) {
    // One switch is turned off per row. In each of those rows the press must reach the listener
    // below instead of being swallowed without effect.
    const struct {
        const char* name;
        bool enabled, itemVisible, ancestorVisible;
        int calls, reachedBelow;
    } cases[] = {
        {"enabled and shown", true, true, true, 1, 0},
        {"disabled", false, true, true, 0, 1},
        {"item hidden", true, false, true, 0, 1},
        {"an ancestor hidden", true, true, false, 0, 1},
    };
    for (const auto& c : cases) {
        calls = 0;
        reachedBelow = 0;
        // All three switches are set in every row, so none carries over from the row before.
        item->setEnabled(c.enabled);
        item->setVisible(c.itemVisible);
        holder->setVisible(c.ancestorVisible);
        touch(InputEvent::Type::TouchBegan, {150, 60});
        touch(InputEvent::Type::TouchEnded, {150, 60});
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(reachedBelow, c.reachedBelow) << c.name;
    }
}

TEST_F(MenuTest, PressedPictureWhileHeldAndNormalAgainOnLeave) {
    // Returns the picture of the first visible sprite among the three states, or "none" if all are
    // hidden.
    auto shown = [&] {
        for (Sprite* s : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
            if (s->isVisible()) return s->getPictureName();
        return std::string("none");
    };
    EXPECT_EQ(shown(), "btn.png");
    EXPECT_EQ(item->getPictureName(), "btn.png");
    touch(InputEvent::Type::TouchBegan, {150, 60});
    EXPECT_EQ(shown(), "btn_down.png");
    // Confirms on the rendered frame what the visibility flags say: the middle of the item is
    // green.
    EXPECT_PRED2(near, at(frame(), 150, 60), (Color4B{0, 255, 0, 255}));
    // The finger is still down here. Leaving the item shows the normal picture, and coming back in
    // the same touch shows the pressed one again.
    touch(InputEvent::Type::TouchMoved, {190, 60});
    EXPECT_EQ(shown(), "btn.png");
    touch(InputEvent::Type::TouchMoved, {151, 61});
    EXPECT_EQ(shown(), "btn_down.png");
    touch(InputEvent::Type::TouchEnded, {151, 61});
    EXPECT_EQ(shown(), "btn.png");
    item->setEnabled(false);
    // Disabling switches the picture at once, with no touch or frame in between.
    EXPECT_EQ(shown(), "btn_off.png");
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Replaces the callback from the set-up with one that detaches the menu while its own release
    // is still being handled. The menu must survive that, and the fixture's reference keeps it
    // valid for the parent check.
    item->setCallback([this](Ref*) {
        ++calls;
        menu->removeFromParent();
    });
    touch(InputEvent::Type::TouchBegan, {150, 60});
    touch(InputEvent::Type::TouchEnded, {150, 60});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(menu->getParent(), nullptr);
    // The same point that the menu claimed before its removal, so the count below goes from 0 to
    // 1.
    touch(InputEvent::Type::TouchBegan, {150, 60});
    EXPECT_EQ(reachedBelow, 1);  // a menu off the tree claims nothing
}

}  // namespace
