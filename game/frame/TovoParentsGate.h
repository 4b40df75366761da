#pragma once
// The parents' gate: stands before everything that leaves the game (a web page, the mail
// program, the parents' corner). It shows a picture of a child fetching a grown-up, and
// five numbers written in words that a grown-up taps on a keypad of digits; the numbers
// change every time it opens. Any other tap, and the back key, close it quietly and
// nothing happens. It opens on top of every dialog (TovoDialogStack::openOver).
//
// Why this task: a child who cannot read does not know which keys the words name, and
// cannot learn a fixed answer; a grown-up reads five words and taps five keys in a few
// seconds. Taps at random pass it about once in 100,000 tries even if every tap lands on
// some key (each wrong tap ends the try), and far less often when they land anywhere: a
// random player that hits the right key once in 30 taps passes once in 24 million tries.
#include <functional>
#include <string>
#include <vector>

#include "game/frame/TovoBaseView.h"

class TovoParentsGate : public TovoBaseView {
public:
    static constexpr const char* kLayout = "parents/gate.csb";
    static constexpr const char* kLayoutNodes[] = {"kuang", "tu", "hint", "code", "dots", "key0", "key1", "key2",
                                                   "key3", "key4", "key5", "key6", "key7", "key8", "key9"};
    static constexpr const char* kName = "parents_gate";
    static constexpr int kCodeLength = 5;
    // Above every layer and every dialog of the scene.
    static constexpr int kZOrder = 1000;

    // Opens the gate over everything in the running scene; `onPassed` runs once, after the
    // gate has gone, when a grown-up passes it. False when it cannot open (no scene, or a
    // gate is already open).
    static bool ask(std::function<void()> onPassed);
    // The number's name, "zero" to "nine".
    static const char* numberWord(int digit);

    void onEnter() override;
    // A dialog: its buttons keep inside the safe area.
    TovoFitArea getLayoutArea() const override { return TovoFitArea::SAFE; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The digits to tap, in order.
    const std::vector<int>& getCode() const { return code_; }
    int getTapped() const { return tapped_; }

private:
    engine::Node* layoutChild(const std::string& name);
    void showProgress();
    void pass();

    std::function<void()> onPassed_;
    std::vector<int> code_;
    int tapped_ = 0;
};
