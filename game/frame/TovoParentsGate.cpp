#include "game/frame/TovoParentsGate.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoSoundManager.h"

using engine::Event;
using engine::Node;
using engine::Touch;

namespace {
// The room right of the picture, in layout units.
constexpr float kWidestCode = 490;
}  // namespace

bool TovoParentsGate::ask(std::function<void()> onPassed) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    engine::RefPtr<TovoParentsGate> gate = TovoBaseView::create<TovoParentsGate>();
    if (!gate) return false;
    gate->onPassed_ = std::move(onPassed);
    gate->setName(kName);
    return TovoDialogStack::getInstance()->openOver(gate, scene, kZOrder);
}

const char* TovoParentsGate::numberWord(int digit) {
    static const char* const kWords[] = {"zero", "one", "two", "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    return digit >= 0 && digit <= 9 ? kWords[digit] : "";
}

Node* TovoParentsGate::layoutChild(const std::string& name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

void TovoParentsGate::onEnter() {
    // The node's own entry only: the dialog stack serves the gate's touches.
    Node::onEnter();
}

void TovoParentsGate::onRun() {
    addGrayLayer();
    auto layout = loadLayout(kLayout, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    engine::Random& random = engine::Director::getInstance()->getRandom();
    std::string words;
    for (int i = 0; i < kCodeLength; ++i) {
        code_.push_back(random.next() % 10);
        words += (i ? ", " : "") + std::string(numberWord(code_.back()));
    }
    if (auto* code = dynamic_cast<engine::Label*>(layoutChild("code"))) {
        code->setString(words);
        // Long names ("seven, three, eight, seven, three") shrink to the card's right half.
        const float width = code->getContentSize().width;
        if (width > kWidestCode) code->setScale(kWidestCode / width);
    }
    showProgress();
}

void TovoParentsGate::showProgress() {
    auto* dots = dynamic_cast<engine::Label*>(layoutChild("dots"));
    if (!dots) return;
    std::string text;
    for (int i = 0; i < kCodeLength; ++i) text += std::string(i ? " " : "") + (i < tapped_ ? "\u25cf" : "\u25cb");
    dots->setString(text);
}

bool TovoParentsGate::onTouchBegan(Touch* touch, Event*) {
    if (tapped_ >= kCodeLength) return true;
    Node* key = layoutChild("key" + std::to_string(code_[static_cast<std::size_t>(tapped_)]));
    if (!getIsClickNode(key, touch->getLocation())) {
        // A wrong key, or anywhere else: the gate goes without a word.
        TovoDialogStack::getInstance()->close(this);
        return true;
    }
    ++tapped_;
    showProgress();
    TovoSoundManager::getInstance()->playClickTool();
    // The keys stand at scale 1 in the layout; a quick press shows the tap was taken.
    key->stopAllActions();
    key->setScale(1);
    key->runAction(engine::Sequence::create({engine::ScaleTo::create(0.06, 0.9f), engine::ScaleTo::create(0.06, 1)}));
    if (tapped_ == kCodeLength) pass();
    return true;
}

void TovoParentsGate::pass() {
    // Gone before the way out opens: what it opens may be a dialog of its own.
    const engine::RefPtr<TovoParentsGate> keepAlive(this);
    std::function<void()> passed = std::move(onPassed_);
    onPassed_ = nullptr;
    TovoDialogStack::getInstance()->close(this);
    if (passed) passed();
}
