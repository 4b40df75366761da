#pragma once
// The cone step: open the waffle oven, scoop batter from the bowl and pour it in, close
// the oven and open it again while the wafer is golden. A golden wafer is rolled into the
// chosen cone shape, stood in its holder and given a paper sleeve; a raw or burnt one
// shows the failure panel, whose button starts the filling over.
#include "game/frame/TovoBaseView.h"
#include "game/tools/TovoTargetOutline.h"

struct TovoScreen;
class MakeConeProView;

class MakeConeView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makecone.csb";
    static TovoScreen screen();
    // Where the full spoon shows up after a scoop (layout space): above the open oven,
    // where the scoop animation leaves it.
    static constexpr engine::Vec2 kSpoonAfterScoop{582.9f, 497.2f};
    // The shapes and sleeves the choosers offer (the tags of their items).
    static constexpr int kShapes = 4;
    static constexpr int kSleeves = 3;
    // The sleeve families by cone shape: shapes 1 and 4 are the tall pointed cones.
    static const char* sleevePrefix(int shape);      // "3/1/baozhuang1_" or "3/1/baozhuang2_"
    static const char* sleeveIconPrefix(int shape);  // the sleeve chooser's icons

    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Opens the empty oven and brings the spoon in from the right edge.
    void onAgain();
    // Closing the oven starts the bake: the ticking, the timer and the steam.
    void addPro();
    void removePro();
    // Opens the oven and judges the wafer by the timer's state.
    void onKaoXiangOpen();
    void onSelectCone();
    void onSelectCarton();
    // The oven's next step: open it, scoop, pour, close, open it golden, place the cone;
    // on a chooser or the failure card, its button.
    TovoNextMove getNextMove() override;

    MakeConeProView* getProView() const { return proView_.get(); }
    engine::Vec2 getSpoonHome() const { return spoonHome_; }

private:
    TovoTargetOutline outline_;  // where the ladle or the rolled cone in the hand goes
    engine::Node* part(const char* name);                      // a direct child of the layout
    engine::Node* part(const char* parent, const char* name);  // a child of one of them
    void followFinger(engine::Node* node, engine::Touch* touch);
    void scoopIfOverBowl(engine::Touch* touch);
    void pour();

    engine::Vec2 spoonHome_;
    engine::RefPtr<MakeConeProView> proView_;
};
