/*
 * Resets the frame's singletons first, then three managers, and last drops the hit-test watcher, a
 * static no single view owns.
 */
#include "game/TovoGame.h"

#include "game/frame/TovoBaseView.h"
#include "game/frame/TovoMain.h"
#include "game/kitchen/TovoEatManager.h"
#include "game/menus/TovoPrintScreenManager.h"
#include "game/promo/AppManager.h"

void tovoResetGame() {
    TovoMain::reset();
    TovoPrintScreenManager::getInstance()->reset();
    AppManager::getInstance()->reset();
    TovoEatManager::getInstance()->reset();
    TovoBaseView::setHitTestWatcher(nullptr);
}
