/*
 * Shows a cover picture and claims each touch, which the base's listener then swallows.
 */
#include "game/frame/LoadingView.h"

#include "game/frame/TovoCoverPicture.h"

void LoadingView::onRun() { addCoverPicture(this, "loading.png"); }
bool LoadingView::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void LoadingView::onTouchEnded(engine::Touch*, engine::Event*) {}
