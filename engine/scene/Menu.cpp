/*
 * Follows one touch at a time from press to release and turns it into a button press. While the
 * menu is on the tree it holds a touch listener: a press picks the topmost item under it, moves
 * switch that item's pressed look on and off, and a lift over the same item runs its callback.
 * active_ and activeTouch_ are set and cleared together and identify the press being followed.
 * Image items keep their pictures as child sprites and show one according to the enabled and
 * selected flags.
 */
#include "engine/scene/Menu.h"

#include "engine/base/NodeServices.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
namespace {

// Shown on screen: the node and every ancestor visible.
bool isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

// --- MenuItem ---

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> self(this);  // the callback may remove the item
    // Called through a copy, because the callback may call setCallback on this item and so replace
    // the function while it is running.
    Callback cb = callback_;
    cb(this);
}

// --- MenuItemImage ---

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                            const std::string& disabled, Callback callback) {
    auto item = makeRef<MenuItemImage>();
    item->setNormalImage(normal);
    if (!pressed.empty()) {
        item->pressed_ = Sprite::create(pressed);
        item->pressed_->setAnchorPoint({0, 0});
        item->addChild(item->pressed_.get());
    }
    if (!disabled.empty()) {
        item->disabled_ = Sprite::create(disabled);
        item->disabled_->setAnchorPoint({0, 0});
        item->addChild(item->disabled_.get());
    }
    item->setCallback(std::move(callback));
    // setNormalImage updated the look before the pressed and disabled sprites were added, so their
    // visibility is set here.
    item->updateLook();
    return item;
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed, Callback callback) {
    return create(normal, pressed, "", std::move(callback));
}

MenuItemImage::MenuItemImage() = default;

void MenuItemImage::setNormalImage(const std::string& file) {
    if (!normal_) {
        normal_ = Sprite::create();
        normal_->setAnchorPoint({0, 0});
        addChild(normal_.get());
    }
    normal_->setTexture(file);
    // The item takes the normal picture's size, so the touch area stays the same whichever picture
    // is shown.
    setContentSize(normal_->getContentSize());
    updateLook();
}

const std::string& MenuItemImage::getPictureName() const {
    static const std::string none;
    return normal_ ? normal_->getPictureName() : none;
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLook();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateLook();
}

// The enabled flag is tested first: an item disabled while held shows its disabled or normal
// picture, not the pressed one, even though selected_ is still true.
void MenuItemImage::updateLook() {
    // One picture at a time; a missing pressed or disabled picture falls back to the normal one.
    Sprite* shown = normal_.get();
    if (!isEnabled() && disabled_) shown = disabled_.get();
    else if (isEnabled() && isSelected() && pressed_) shown = pressed_.get();
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
        if (s) s->setVisible(s == shown);
}

// --- Menu ---

RefPtr<Menu> Menu::create() { return makeRef<Menu>(); }

RefPtr<Menu> Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto menu = makeRef<Menu>();
    for (MenuItem* item : items)
        if (item) menu->addItem(item);
    return menu;
}

RefPtr<Menu> Menu::createWithArray(const std::vector<RefPtr<MenuItem>>& items) {
    auto menu = makeRef<Menu>();
    for (const auto& item : items)
        if (item) menu->addItem(item.get());
    return menu;
}

Menu::Menu() {
    setAnchorPoint({0, 0});
    setContentSize(NodeServices::get().getWinSize());
}

void Menu::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    NodeServices::get().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onExit() {
    // The listener's callbacks hold a bare pointer to this menu, so it is removed as the menu
    // leaves the tree.
    if (listener_) {
        NodeServices::get().getEventDispatcher().removeEventListener(listener_.get());
        listener_.reset();
    }
    // Without this, a menu removed during a press would come back with activeTouch_ still set, and
    // onTouchBegan would refuse new touches.
    onTouchCancelled();
    Node::onExit();
}

MenuItem* Menu::itemForTouch(Vec2 world) const {
    const auto& children = getChildren();
    // Topmost first: the item drawn last wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isEnabled() || !isShown(item)) continue;
        // rect() is in the item's parent space, which is this menu's space, so the touch is
        // converted with the menu's transform and not the item's.
        const Vec2 local = convertToNodeSpace(world);
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // An activeTouch_ of -1 means no press is being followed; a second finger is refused until the
    // first is lifted or cancelled.
    if (!enabled_ || activeTouch_ != -1 || !isShown(this)) return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    active_ = item;
    activeTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!active_ || touch->getId() != activeTouch_) return;
    // The full search is repeated, so an item that has since been hidden, disabled or covered by
    // another item no longer counts as touched.
    const bool over = itemForTouch(touch->getLocation()) == active_.get();
    if (over && !active_->isSelected()) active_->selected();
    if (!over && active_->isSelected()) active_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!active_ || touch->getId() != activeTouch_) return;
    // Both fields are cleared before the callback runs, so a callback that takes the menu off the
    // tree finds no press to cancel. The local pointer keeps the item alive until the end.
    RefPtr<MenuItem> item = std::move(active_);
    activeTouch_ = -1;
    const bool over = itemForTouch(touch->getLocation()) == item.get();
    item->unselected();
    if (over) item->activate();
}

void Menu::onTouchCancelled() {
    if (active_) active_->unselected();
    active_.reset();
    activeTouch_ = -1;
}

}  // namespace engine
