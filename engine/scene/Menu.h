#pragma once
// Picture buttons. A menu is placed like any node (its position is where its items'
// coordinates are measured from); its items are its children. The menu claims a touch that
// begins on an enabled item that is shown (it and all its ancestors visible) and swallows
// it; the item's callback runs when that touch is lifted on the same item.
#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    MenuItem();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // Pressed look while a touch is held on the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback.
    virtual void activate();
    // The item's rectangle in its parent's space, edges included.
    Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    // `pressed` and `disabled` may be "" (the normal picture is shown then).
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                        const std::string& disabled, Callback callback);
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& pressed, Callback callback);
    MenuItemImage();

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return pressed_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }
    // The normal picture's file name.
    const std::string& getPictureName() const;
    void setNormalImage(const std::string& file);

private:
    void updateLook();

    RefPtr<Sprite> normal_, pressed_, disabled_;
};

class Menu : public Node {
public:
    static RefPtr<Menu> create();
    // Items as raw pointers or RefPtrs of any item type.
    template <typename First, typename... Rest>
    static RefPtr<Menu> create(const First& first, const Rest&... rest) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(first), static_cast<MenuItem*>(rest)...});
    }
    static RefPtr<Menu> createWithArray(const std::vector<MenuItem*>& items);
    static RefPtr<Menu> createWithArray(const std::vector<RefPtr<MenuItem>>& items);
    Menu();

    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;

private:
    MenuItem* itemForTouch(Vec2 world) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();

    RefPtr<TouchListener> listener_;
    RefPtr<MenuItem> active_;
    int activeTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace engine
