#pragma once
// Screenshots: captures the background, main and dialog layers into one picture, writes
// it once to the file the host names, and then asks the host to put it into the gallery
// or to send it by e-mail.
#include <cstdint>

#include "engine/scene/RenderTexture.h"

// What the host is asked to do with the written picture.
enum PRINTSCREEN_ACTION {
    PRINTSCREEN_NONE = 0,
    PRINTSCREEN_SAVE = 1,
    PRINTSCREEN_EMAIL = 3,
};

class TovoPrintScreenManager {
public:
    static TovoPrintScreenManager* getInstance();

    // Draws the scene as it is now into the capture texture (made once, at the window's
    // size) and returns it; the new capture is not written yet.
    engine::RenderTexture* printScreen();
    void savePrintScreen();
    void sendEmailPrintScreen();
    // Writes the capture on the next frame unless it is written already, and calls the
    // host 0.3 s later.
    void beginSavePrintScreen();
    // Calls the host for the current action.
    void savePrintScreening();

    engine::RenderTexture* getPrintScreenTexture() const { return texture_.get(); }
    bool getIsSaved() const { return saved_; }
    std::int32_t getAction() const { return action_; }
    // Forgets the capture, for tests that start the game again in one process: the
    // texture belonged to the drawing backend of the run before.
    void reset();

private:
    TovoPrintScreenManager() = default;

    engine::RefPtr<engine::RenderTexture> texture_;
    bool saved_ = false;
    std::int32_t action_ = PRINTSCREEN_NONE;
};
