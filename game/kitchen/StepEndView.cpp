/*
 * Sends up balloons in two waves and plays the cheer once; each balloon removes itself when its
 * flight ends, so no later cleanup call is needed here.
 */
#include "game/kitchen/StepEndView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoSoundManager.h"

using namespace engine;

void StepEndView::onRun() {
    const Size win = Director::getInstance()->getWinSize();
    const float scale = 2 * TovoScreenFit::smallScale();
    for (int i = 0; i < kBalloons; ++i) {
        // k runs 1 to 4 and then repeats, choosing both picture and column: balloons 0 and 4 share
        // picture 1 at one fifth of the window's width.
        const int k = i % kBalloonPictures + 1;
        auto balloon = Sprite::create(kBalloonPrefix + std::to_string(k) + ".png");
        addChild(balloon);
        balloon->setScale(scale);
        const float halfHeight = balloon->getContentSize().height * scale / 2;
        const float x = win.width / 5 * static_cast<float>(k);
        const float startY = -halfHeight;
        balloon->setPosition(x, startY);
        // The remainder 0 to 19 plus 10, divided by 10, gives a flight of 1.0 to 2.9 seconds.
        const double flight = (Director::getInstance()->getRandom().next() % 20 + 10) / 10.0;
        std::vector<RefPtr<Action>> steps;
        if (i >= 4) steps.push_back(DelayTime::create(0.8));
        steps.push_back(MoveTo::create(flight, {x, startY + win.height + halfHeight}));
        steps.push_back(RemoveSelf::create());
        balloon->runAction(Sequence::create(std::move(steps)));
    }
    TovoSoundManager::getInstance()->onPlayEffect("hecai.mp3");
}
