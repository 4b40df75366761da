#pragma once

// Start-up: search paths, the one scene and its five layers.
class TovoMain {
public:
    void onRun();
};

// The launch handler the platform calls.
class TovoAppDelegate {
public:
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
