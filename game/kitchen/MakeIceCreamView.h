#pragma once
// The soft-serve step, one scene in four stages: open the machine's lid; charge it with
// salt, water and milk (the mix view); lay a fruit on the board and cut it (the fruit
// view), whose slices then drop into the machine; and serve: the cone under the spout,
// a flavour from the popup, the lever, and the soft-serve grows out of the cone.
#include "game/frame/TovoBaseView.h"
#include "game/kitchen/MakeIceCreamFuShiView.h"
#include "game/kitchen/MakeIceCreamShuiGuoView.h"
#include "game/tools/TovoTargetOutline.h"

struct TovoScreen;

class MakeIceCreamView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makeicecream.csb";
    static TovoScreen screen();

    // Flavours are the popup's tags and fruits the fruit view's tags; the soft-serve
    // pictures exist for every pair of them.
    static constexpr int kFlavours = 5;
    static constexpr int kFruits = kKitchenFruitCount;
    // Where the soft-serve starts inside the cone, in the cone's own space.
    static constexpr float kCreamStartY = 95;

    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The stages: the mix view, the fruit view, back to the mix view (the slices drop),
    // and the serving counter.
    void addFuShi();
    void addShuiGuo();
    void addShuiGuoEnd();
    void addZhengShi();
    // The confirmed flavour shows on the machine and the hint moves to the lever.
    void addNaiYouIcon();
    // The lid, then the mix view's and the board's next move, then serving.
    TovoNextMove getNextMove() override;

    MakeIceCreamFuShiView* getFuShiView() const { return fuShiView_.get(); }
    MakeIceCreamShuiGuoView* getShuiGuoView() const { return shuiGuoView_.get(); }

private:
    engine::Node* layoutChild(const char* name);
    void placeCone();
    void pullLever(engine::Node* lever);

    // Both sub-views are children of this view for its whole life; it only shows and hides them.
    engine::RefPtr<MakeIceCreamFuShiView> fuShiView_;
    engine::RefPtr<MakeIceCreamShuiGuoView> shuiGuoView_;
    TovoTargetOutline outline_;  // the cone's place while the cone is in the hand
};
