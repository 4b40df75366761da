#include "game/frame/LogoView.h"

#include "engine/actions/Actions.h"
#include "game/frame/TovoCoverPicture.h"
#include "game/frame/TovoScreenManager.h"

void LogoView::onRun() {
    addCoverPicture(this, "logo.png");
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5),
        engine::CallFunc::create([] { TovoScreenManager::getInstance()->changeScene(SCENE_HOME, true); }),
    }));
}
