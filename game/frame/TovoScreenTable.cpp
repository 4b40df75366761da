/*
 * Finds a screen by scanning the table; the pointer refers to the table's own entry, not a copy.
 */
#include "game/frame/TovoScreenTable.h"

const TovoScreen* tovoFindScreen(int scene) {
    for (const TovoScreen& screen : tovoScreens())
        if (screen.scene == scene) return &screen;
    return nullptr;
}
