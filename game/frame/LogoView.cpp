/*
 * Shows a splash picture, then asks the screen manager for the home scene from a delayed action on
 * the view; a static entry, with the HUD turned off, describes the view to the screen table.
 */
#include "game/frame/LogoView.h"

#include "engine/actions/Actions.h"
#include "game/frame/TovoCoverPicture.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"

void LogoView::onRun() {
    addCoverPicture(this, "logo.png");
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5),
        engine::CallFunc::create([] { TovoScreenManager::getInstance()->changeScene(SCENE_HOME, true); }),
    }));
}

TovoScreen LogoView::screen() {
    TovoScreen s;
    s.scene = SCENE_LOGO;
    s.name = "logo";
    s.makeView = &tovoMakeView<LogoView>;
    s.hud = false;
    s.shots = {{"logo", "wait 0.1\n", true}, {"loading", "wait 0.8\n", true}};
    return s;
}
