/*
 * Turns the numbers kept in TovoData into sprites under the node "cream", then draws that node
 * into a texture kept there too. The add methods each read their numbers, build a picture path and
 * pass both to rebuildSlot, which does the actual swap. onSaveFace draws whatever the slots hold
 * at that moment, so they have to be filled before it is called.
 */
#include "game/kitchen/SaveFaceView.h"

#include <initializer_list>

#include "engine/core/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"

using engine::Node;

namespace {
// "prefix" + the numbers joined by "_" + ".png".
std::string picture(const char* prefix, std::initializer_list<int> numbers) {
    // No separator goes between prefix and first number: "5/2/naiyou" with {2, 3} gives
    // "5/2/naiyou2_3.png".
    std::string name = prefix;
    bool first = true;
    for (int n : numbers) {
        if (!first) name += "_";
        name += std::to_string(n);
        first = false;
    }
    return name + ".png";
}

TovoData* data() { return TovoData::getInstance(); }
}  // namespace

void SaveFaceView::rebuildSlot(const char* slot, int number, const std::string& file, bool celebrate) {
    Node* layout = getUINode();
    Node* cream = layout ? layout->getChildByName(kCream) : nullptr;
    Node* holder = cream ? cream->getChildByName(slot) : nullptr;
    if (!holder) return;
    // Clearing comes before the number check, so a choice that went back to 0 also loses its old
    // sprite.
    holder->removeAllChildren();
    if (number < 1) return;
    holder->addChild(engine::Sprite::create(file));
    if (!celebrate) return;
    TovoEffectLayer::getInstance()->addParticle("sanhua.plist", holder);
    TovoSoundManager::getInstance()->onPlayEffect("lingling.mp3");
}

void SaveFaceView::addDanTong() {
    const int cone = data()->getDanTongNum();
    rebuildSlot("dantong", cone, picture("5/2/danting", {cone}), false);
}

void SaveFaceView::addDanTongZhi() {
    const int sleeve = data()->getDanTongZhiNum();
    // The file depends on the cone as well: cone 2 with sleeve 3 loads "5/2/baozhuang2_3.png".
    // After a change of cone this slot must be rebuilt too, or the sleeve keeps the old cone's
    // picture.
    rebuildSlot("dantongzhi", sleeve, picture("5/2/baozhuang", {data()->getDanTongNum(), sleeve}), false);
}

void SaveFaceView::addNaiYou() {
    const int flavour = data()->getNaiYouNum();
    rebuildSlot("naiyou", flavour, picture("5/2/naiyou", {flavour, data()->getShuiGuoNum()}), false);
}

void SaveFaceView::addTangGuo(bool celebrate) {
    const int sweets = data()->getDressTangGuoNum();
    rebuildSlot("tangguo", sweets, picture("5/1/tangguo", {sweets}), celebrate);
}

void SaveFaceView::addShuiGuo(bool celebrate) {
    const int fruit = data()->getDressShuiGuoNum();
    rebuildSlot("shuiguo", fruit, picture("5/1/shuiguo", {fruit}), celebrate);
}

void SaveFaceView::addQiaoKeLi(bool celebrate) {
    const int chocolate = data()->getDressQiaoKeLiNum();
    // The flavour comes first in the file name, but only the chocolate number decides whether the
    // slot stays empty.
    rebuildSlot("qiaokeli", chocolate, picture("5/1/qiaokeli", {data()->getNaiYouNum(), chocolate}), celebrate);
}

void SaveFaceView::onSaveFace() {
    Node* layout = getUINode();
    Node* cream = layout ? layout->getChildByName(kCream) : nullptr;
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    if (!cream || !renderer) return;

    // Only one saved picture at a time: an earlier capture by this view goes with it.
    if (const auto& previous = data()->getSaveFace()) {
        // The earlier capture may hang under another view or under none, so it is detached only
        // when this view is its parent.
        if (previous->getParent() == this) removeChild(previous);
        data()->setSaveFace(nullptr);
    }

    const engine::Size window = director->getWinSize();
    auto face = engine::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!face) return;
    data()->setSaveFace(face);

    // Drawn where it stands on screen, so that the anchor below points at it in the picture.
    Node* parent = cream->getParent();
    face->beginWithClear(0, 0, 0, 0);
    cream->visit(*renderer, parent->getNodeToWorldTransform(), 255);
    face->end();

    const engine::Vec2 world = parent->convertToWorldSpace(cream->getPosition());
    // With a 1000 by 600 window and "cream" at (500, 150), the anchor becomes (0.5, 0.25).
    face->getSprite()->setAnchorPoint({world.x / window.width, world.y / window.height});
    const engine::Size size = cream->getContentSize();
    const TovoScreenManager* screens = TovoScreenManager::getInstance();
    // A node 300 wide shown at scale 0.8 is recorded as 240 wide, although the texture itself is
    // as large as the window.
    face->setContentSize({size.width * screens->getScreenNodeScaleX(cream), size.height * screens->getScreenNodeScaleY(cream)});
    addChild(face);
}
