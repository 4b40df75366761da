#pragma once
// Screenshots: captures the background, main and dialog layers into one picture, writes
// it once to the file the host names, and then asks the host to put it into the gallery
// or to send it by e-mail. How that went is its notice, which the dialog shows: a picture
// saved, or in one short line what failed (a picture that could not be written is not
// handed to the host at all; what the host could not do it reports itself).
#include <cstdint>
#include <string>

#include "engine/scene/RenderTexture.h"
#include "game/frame/TovoSingleton.h"

// What the host is asked to do with the written picture.
enum PRINTSCREEN_ACTION {
    PRINTSCREEN_NONE = 0,
    PRINTSCREEN_SAVE = 1,
    PRINTSCREEN_EMAIL = 3,
};

// What the dialog tells the player about the latest request.
struct PrintScreenNotice {
    enum Kind { NONE, SAVED, FAILED };
    Kind kind = NONE;
    std::string text;       // one line a parent can read
    std::uint32_t serial = 0;  // a new notice, even of the same text, has a new number
};

class TovoPrintScreenManager {
public:
    static TovoPrintScreenManager* getInstance();

    // Draws the scene as it is now into the capture texture (made once, at the window's
    // size, and again when the drawing backend it lived on has closed) and returns it; the
    // new capture is not written yet.
    engine::RenderTexture* printScreen();
    void savePrintScreen();
    void sendEmailPrintScreen();
    // Writes the capture on the next frame unless it is written already, and calls the
    // host 0.3 s later.
    void beginSavePrintScreen();
    // Calls the host for the current action, unless the picture could not be written;
    // either way the notice says how it went.
    void savePrintScreening();
    // Takes what the host reported failing since (a helper that ended badly is told late)
    // into the notice; the open dialog calls it every frame.
    void collectHostFailures();
    const PrintScreenNotice& getNotice() const { return notice_; }

    engine::RenderTexture* getPrintScreenTexture() const { return texture_.get(); }
    bool getIsSaved() const { return saved_; }
    std::int32_t getAction() const { return action_; }
    // Forgets the capture, for tests that start the game again in one process: the
    // texture belonged to the drawing backend of the run before.
    void reset();

    static constexpr const char* kSavedText = "The photo is saved.";

private:
    friend class TovoSingleton<TovoPrintScreenManager>;
    TovoPrintScreenManager() = default;
    void writeCapture(const std::string& path);
    void setNotice(PrintScreenNotice::Kind kind, const std::string& text);

    engine::RefPtr<engine::RenderTexture> texture_;
    bool saved_ = false;
    std::int32_t action_ = PRINTSCREEN_NONE;
    // Set when the capture's file could not be written: the line the dialog shows.
    std::string writeProblem_;
    PrintScreenNotice notice_;
};
