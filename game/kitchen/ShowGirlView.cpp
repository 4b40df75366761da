/*
 * Shows the girl as one face layout at a time and keeps her sounds in step with it. The add
 * methods funnel into showFace, which records the face in face_, swaps the layout and then starts
 * or stops sound. The eating loop starts with the eating face and is stopped by the happy or
 * crying face, or by onExit if she is still eating.
 */
#include "game/kitchen/ShowGirlView.h"

#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"

void ShowGirlView::onRun() {
    if (engine::Node* layout = getUINode()) {
        layout->removeFromParent();
        setUINode(nullptr);
    }
    addChan();
}

void ShowGirlView::onExit() {
    // Leaving the scene silences every effect but keeps the loop's record; drop it, so a
    // later meal's loop is the one that "happy" or "crying" stops.
    if (face_ == FACE_CHI) TovoSoundManager::getInstance()->onStopLoopEffect(kEatingLoop);
    TovoBaseView::onExit();
}

void ShowGirlView::addChan() { showFace(FACE_CHAN); }

void ShowGirlView::addChi() {
    if (face_ != FACE_CHI) showFace(FACE_CHI);
}

void ShowGirlView::addXiao() {
    if (face_ != FACE_XIAO) showFace(FACE_XIAO);
}

void ShowGirlView::addKu() {
    if (face_ != FACE_KU) showFace(FACE_KU);
}

void ShowGirlView::showFace(int face) {
    face_ = face;
    if (engine::Node* old = getUINode()) {
        old->removeFromParent();
        setUINode(nullptr);
    }
    // Faces count from 1 but the array from 0, so FACE_KU (4) loads entry 3, "show_girl_ku.csb".
    auto layout = loadAnimation(kFaceLayouts[face - 1], ALIGN_BOTTOM_CENTER, SCALE_SMALL, true);
    setUINode(layout);
    addChild(layout);

    TovoSoundManager* sound = TovoSoundManager::getInstance();
    switch (face) {
        case FACE_CHAN: sound->onPlayEffect("xiao.mp3"); break;
        case FACE_CHI: sound->onPlayLoopEffect(kEatingLoop); break;
        case FACE_XIAO:
            sound->onStopLoopEffect(kEatingLoop);
            sound->onPlayEffect("gaoxing.mp3");
            break;
        case FACE_KU:
            sound->onStopLoopEffect(kEatingLoop);
            sound->onPlayEffect("shengqi.mp3");
            break;
        default: break;
    }
}
