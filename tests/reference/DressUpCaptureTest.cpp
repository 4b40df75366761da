// The saved picture itself, read back from its render texture, against a reference: an
// ice cream made of other choices than the start values (a pink wafer cup in a striped
// sleeve, chocolate soft-serve with kiwi, white chocolate sauce, a cherry and sprinkles).
// CONE_GOLDEN_UPDATE=1 rewrites the reference.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/RenderTexture.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/DressUpView.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GoldenCompare.h"

using engine::Node;

namespace {

TovoData* data() { return TovoData::getInstance(); }

class DressUpCaptureTest : public GameFixture {
protected:
    static void tapChild(Node* parent, const char* name, int tag) {
        for (const auto& child : parent->getChildren()) {
            if (child->getName() != name || child->getTag() != tag) continue;
            const engine::Rect box = child->getBoundingBox();
            tap(parent->convertToWorldSpace({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}));
            tickSeconds(0.5);
            return;
        }
        ADD_FAILURE() << "no " << name << " " << tag;
    }
};

TEST_F(DressUpCaptureTest, TheSavedPictureMatchesItsReference) {
    data()->setDanTongNum(3);
    data()->setDanTongZhiNum(2);
    data()->setNaiYouNum(3);
    data()->setShuiGuoNum(4);
    TovoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
    auto* view = dynamic_cast<DressUpView*>(TovoMainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    Node* layout = view->getUINode();
    Node* tools = view->getToolView()->getUINode()->getChildByName("tool")->getChildByName("g1");
    for (const char* category : {"qiaokeli", "shuiguo", "tangguo"}) {
        const std::string panel = std::string("dress") + category;
        tapChild(tools, panel.c_str(), tools->getChildByName(panel)->getTag());
        tapChild(layout->getChildByName(panel), category, 1);
    }
    TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    ASSERT_TRUE(data()->getSaveFace());
    const engine::Image actual = data()->getSaveFace()->newImage();
    ASSERT_EQ(actual.getWidth(), 1024);

    golden::expectMatchesReference(actual, "dressup-capture", 1024, 680);
}

}  // namespace
