/*
 * Shows one picture, waits half a second and asks the screen manager for the home scene; its table
 * entry keeps the HUD off and supplies the factory that builds the view.
 */
#include "game/frame/LogoView.h"

#include "engine/actions/Actions.h"
#include "game/frame/TovoCoverPicture.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"

void LogoView::onRun() {
    addCoverPicture(this, "logo.png");
    // Queued during init, before the view can have a parent.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5),
        engine::CallFunc::create([] { TovoScreenManager::getInstance()->changeScene(SCENE_HOME, true); }),
    }));
}

TovoScreen LogoView::screen() {
    return {.scene = SCENE_LOGO,
            .name = "logo",
            .makeView = &tovoMakeView<LogoView>,
            .hud = false,
            .shots = {{"logo", true}, {"loading", true}},
            .pictures = {"logo.png"}};
}
