// SDL input as the game sees it: the mouse is touch 0, fingers are touches 1 and up, the
// touch screen's mouse echo is ignored, Escape and AC Back are the back key, y is up.
#include <SDL.h>

#include <vector>

#include "tests/support/ManualClock.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// One touch callback as it arrived: 'b' for began, 'm' for moved, 'e' for ended. The location is
// stored by value, so a later move of the same touch leaves earlier entries as they were.
struct Seen {
    char phase;
    int id;
    Vec2 at;
};

class RenderInputTest : public HeadlessFixture {
protected:
    // The base fixture goes first, since the director that takes the listeners is used right after
    // it.
    void SetUp() override {
        HeadlessFixture::SetUp();
        touches = TouchListener::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back({'b', t->getId(), t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { seen.push_back({'m', t->getId(), t->getLocation()}); };
        touches->onTouchEnded = [this](Touch* t, Event*) { seen.push_back({'e', t->getId(), t->getLocation()}); };
        director()->getEventDispatcher().addEventListenerWithFixedPriority(touches.get(), -1);
        keys = KeyboardListener::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { pressed.push_back(k); };
        director()->getEventDispatcher().addEventListenerWithFixedPriority(keys.get(), -1);
        // Pumping first moves what the system still holds into SDL's queue; the flush alone would
        // drop only what is queued already.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing from start-up
    }

    // Tests push a whole sequence and then call this once, so the order of the entries in seen is
    // the order in which one pump handled the events.
    void deliver() {
        platform.pumpEvents();
        testclock::tickFrames(1);
    }
    // Takes window coordinates with y down, as SDL reports them. Passing SDL_TOUCH_MOUSEID as
    // which marks the event as one that SDL made from a finger.
    static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            // Set on each motion, even one sent after the release, so such a motion has to be
            // dropped whatever its mask says.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window with y down: in a 200 x 150 window
    // (0.5, 0.5) is the point (100, 75), and y = 0 is the top edge.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Only the scancode is filled in and the key symbol stays 0, so the mapping to KeyCode has to
    // work from the scancode.
    static void key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }

    RefPtr<TouchListener> touches;
    RefPtr<KeyboardListener> keys;
    std::vector<Seen> seen;
    std::vector<KeyCode> pressed;
};

TEST_F(RenderInputTest, MouseIsTouchZeroWithYUp) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEMOTION, 15, 30);
    mouse(SDL_MOUSEBUTTONUP, 15, 30);
    mouse(SDL_MOUSEMOTION, 50, 50);  // no button held: not a touch
    deliver();
    ASSERT_EQ(seen.size(), 3u);
    const char phases[] = {'b', 'm', 'e'};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].phase, phases[i]);
        EXPECT_EQ(seen[i].id, 0);
    }
    // Window y 20 becomes 150 - 20 = 130.
    EXPECT_EQ(seen[0].at, Vec2(10, kHeight - 20));
    EXPECT_EQ(seen[2].at, Vec2(15, kHeight - 30));
}

// Finger 77 gets id 1 and finger 12 gets id 2; lifting 77 frees id 1 for finger 99. Six events go
// in and four come out, since both echoes are dropped.
TEST_F(RenderInputTest, FingersAreFurtherTouchesAndTheirMouseEchoIsIgnored) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 75, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 12, 0.25f, 0.0f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 100, 75, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 99, 0.0f, 1.0f);  // takes the freed id 1 again
    deliver();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, 1);
    EXPECT_EQ(seen[1].id, 2);
    EXPECT_EQ(seen[2].phase, 'e');
    EXPECT_EQ(seen[2].id, 1);
    EXPECT_EQ(seen[3].id, 1);
    EXPECT_NEAR(seen[0].at.x, 100, 1);
    EXPECT_NEAR(seen[0].at.y, 75, 1);
    EXPECT_NEAR(seen[1].at.y, kHeight, 1);  // top of the window
    EXPECT_NEAR(seen[3].at.y, 0, 1);
}

// The A key between the two is part of the check: the whole list is compared, so a press reported
// for it would fail the test.
TEST_F(RenderInputTest, EscapeAndAndroidBackAreTheBackKey) {
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_A);
    key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
    deliver();
    EXPECT_EQ(pressed, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back}));
}

// No frame is ticked here: pumpEvents itself has to stop and restart the animation.
TEST_F(RenderInputTest, MinimisingStopsTheFrameLoopAndRestoringStartsIt) {
    auto window = [](SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    window(SDL_WINDOWEVENT_MINIMIZED);
    platform.pumpEvents();
    EXPECT_FALSE(director()->isAnimating());
    window(SDL_WINDOWEVENT_RESTORED);
    platform.pumpEvents();
    EXPECT_TRUE(director()->isAnimating());
}

// The event must be queued before runLoop, which would otherwise keep running and hang the test.
TEST_F(RenderInputTest, QuitEventEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    platform.runLoop();  // returns at once
    EXPECT_TRUE(platform.isQuitting());
}

}  // namespace
