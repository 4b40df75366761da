#pragma once

// Start-up: search paths, the one scene and its five layers.
class TovoMain {
public:
    void onRun();
    // Every singleton of the frame back to how a launch finds it: no screen, the game
    // state at its defaults, sound on, the five layers let go (the next start makes fresh
    // ones). For tests that start the game again in one process.
    static void reset();
};

// The launch handler the platform calls, and what it calls when the game goes out of sight
// and comes back.
class TovoAppDelegate {
public:
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
