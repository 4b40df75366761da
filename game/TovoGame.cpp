#include "game/TovoGame.h"

#include "game/frame/TovoMain.h"
#include "game/menus/TovoPrintScreenManager.h"

void tovoResetGame() {
    TovoMain::reset();
    TovoPrintScreenManager::getInstance()->reset();
}
