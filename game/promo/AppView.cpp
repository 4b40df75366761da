/*
 * Builds the apps panel from three layouts, fills its slots with the new and the hot apps, and
 * turns touches into a scroll, an opened app page or a close. onRun loads and fills everything
 * before the slide-in starts. Filling gives each shown slot its app's name, and openAppAt later
 * uses that name to find the app under the tap. onTouchBegan records which kind of gesture
 * started, and the move and end handlers read that choice back through getClickNode.
 */
#include "game/promo/AppView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSDKManager.h"
#include "game/promo/PromoLinks.h"
#include "game/promo/PromoSlots.h"

using namespace engine;

namespace {
const std::vector<APP_TYPE>& newApps() { return AppManager::getInstance()->getXinApps(); }
const std::vector<APP_TYPE>& hotApps() { return AppManager::getInstance()->getHuoBaoApps(); }
}  // namespace

Node* AppView::layoutChild(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

Node* AppView::scrollContent() { return layoutChild("gundong"); }

void AppView::onEnter() {
    TovoSDKManager::hideBanner();
    TovoUIView::onEnter();
}

void AppView::onExit() {
    TovoSDKManager::showBanner();
    TovoUIView::onExit();
}

void AppView::onRun() {
    auto background = loadLayout("apps/apps_bj_heng.csb", ALIGN_CENTER, SCALE_BIG);
    auto layout = loadLayout("apps/apps_heng.csb", ALIGN_TOP_CENTER, SCALE_SMALL);
    auto close = loadLayout("apps/apps_heng_close.csb", ALIGN_LEFT_TOP, SCALE_SMALL);
    setUIBgNode(background);
    setUINode(layout);
    closeLayout_ = close.get();
    addChild(background);
    addChild(layout);
    addChild(close);

    addXin();
    addGengDuo();

    const float width = Director::getInstance()->getWinSize().width;
    setPositionX(-width);
    runAction(EaseBackOut::create(MoveTo::create(0.5, {0, 0})));
}

void AppView::addXin() {
    Node* content = scrollContent();
    promoFillSlots(content ? content->getChildByName("xin") : nullptr, newApps(), 0);
}

void AppView::addGengDuo() {
    const int n = static_cast<int>(hotApps().size());
    // An empty list also takes this path: the row's slots are all hidden, and "end" is still
    // placed.
    if (n <= kAppsPerRow) {
        addGengDuo_1ceng();
        return;
    }
    // Rounds up: 12 apps give (12 + 4) / 5 = 3 rows, a top, one middle and a bottom; 6 apps give
    // 2, and the middle loop does not run.
    const int rows = (n + kAppsPerRow - 1) / kAppsPerRow;
    addGengDuo_shang();
    for (int r = 1; r <= rows - 2; ++r) addGengDuo_zhong(r);
    addGengDuo_xia(rows - 1);
}

void AppView::addGengDuo_1ceng() {
    if (Node* row = addRow("apps/apps_1ceng_heng.csb", 0)) endAfter(row, row->getChildByName("gengduo"));
}

void AppView::addGengDuo_shang() { addRow("apps/apps_shang_heng.csb", 0); }

void AppView::addGengDuo_zhong(int row) { addRow("apps/apps_zhong_heng.csb", row); }

void AppView::addGengDuo_xia(int row) {
    if (Node* node = addRow("apps/apps_xia_heng.csb", row)) endAfter(node, node->getChildByName("gengduo"));
}

Node* AppView::addRow(const char* file, int row) {
    Node* content = scrollContent();
    Node* rows = content ? content->getChildByName("gengduo") : nullptr;
    if (!rows) return nullptr;
    auto node = loadLayout(file, ALIGN_NONE, SCALE_NONE);
    rows->addChild(node);
    Node* slots = node->getChildByName("gengduo");
    const float s = slots ? slots->getScaleY() : 1.0f;
    // Rows hang downwards from the container's origin, and the slots' scale also shrinks the step:
    // at scale 0.5, row 2 sits at -241 and starts with app 10.
    node->setPosition(0, -kRowHeight * s * static_cast<float>(row));
    promoFillSlots(slots, hotApps(), static_cast<std::size_t>(kAppsPerRow * row));
    return node;
}

void AppView::endAfter(Node* row, Node* rowSlots) {
    Node* end = layoutChild("end");
    Node* content = scrollContent();
    Node* rows = content ? content->getChildByName("gengduo") : nullptr;
    if (!end || !rows) return;
    const float s = rowSlots ? rowSlots->getScaleY() : 1.0f;
    // "end" is a child of the layout, not of the scrolled content, so it stays put while the
    // content moves. With the container at 500 and scale 1, two rows put it at 500 - 241 - 241 =
    // 18 and nothing scrolls; a third puts it at -223 and scrolling turns on.
    end->setPositionY(rows->getPositionY() + row->getPositionY() - kRowHeight * s);
    if (end->getPositionY() < 0) scrollEnabled_ = true;
}

void AppView::addIcon(Node* slot, const APP_TYPE& app) { promoPlaceApp(slot, app); }

bool AppView::onTouchBegan(Touch* touch, Event*) {
    Node* close = closeLayout_ ? closeLayout_->getChildByName("close") : nullptr;
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
        return true;
    }
    setClickNode(this);
    touchDown_ = touch->getLocation();
    lastTouch_ = touchDown_;
    return true;
}

void AppView::onTouchMoved(Touch* touch, Event*) {
    Node* layout = getUINode();
    Node* content = scrollContent();
    Node* end = layoutChild("end");
    if (getClickNode() != this || !scrollEnabled_ || !layout || !content || !end) return;
    // Both points go through the layout's node space, so the drag keeps pace with the finger
    // whatever the layout's scale.
    const Vec2 now = layout->convertToNodeSpace(touch->getLocation());
    const Vec2 before = layout->convertToNodeSpace(lastTouch_);
    float y = content->getPositionY() + (now.y - before.y);
    y = std::max(y, 0.0f);
    // The content rises at most by the depth of "end" below the layout's origin: with "end" at
    // -223, y stays within 0 to 223. Scrolling needs a negative "end", so this upper bound is
    // above 0.
    y = std::min(y, -end->getPositionY());
    content->setPositionY(y);
    lastTouch_ = touch->getLocation();
}

void AppView::onTouchEnded(Touch* touch, Event*) {
    Node* clicked = getClickNode();
    if (clicked == this) {
        const Vec2 at = touch->getLocation();
        if (std::abs(at.x - touchDown_.x) <= kTapSlop && std::abs(at.y - touchDown_.y) <= kTapSlop) openAppAt(at);
        return;
    }
    if (clicked && clicked->getName() == "close") TovoDialogStack::getInstance()->close(this);
}

void AppView::onCloseDialog() {
    clearEvent(true);
    const float width = Director::getInstance()->getWinSize().width;
    // RemoveSelf comes last so the view stays in the tree until the slide is over.
    runAction(Sequence::create({EaseBackIn::create(MoveTo::create(0.5, {width, 0})), RemoveSelf::create()}));
}

bool AppView::openAppAt(Vec2 point) {
    Node* content = scrollContent();
    if (!content) return false;
    if (Node* xin = content->getChildByName("xin")) {
        for (const auto& slot : xin->getChildren()) {
            if (!getIsClickNode(slot.get(), point)) continue;
            if (const APP_TYPE* app = promoFindApp(newApps(), slot->getName())) promoOpenAppLink(app->appLink);
            // A hit slot ends the search even when no app has its name.
            return true;
        }
    }
    if (Node* rows = content->getChildByName("gengduo")) {
        for (const auto& row : rows->getChildren()) {
            Node* slots = row->getChildByName("gengduo");
            if (!slots) continue;
            for (const auto& slot : slots->getChildren()) {
                if (!getIsClickNode(slot.get(), point)) continue;
                if (const APP_TYPE* app = promoFindApp(hotApps(), slot->getName())) promoOpenAppLink(app->appLink);
                return true;
            }
        }
    }
    return false;
}
