#include "game/promo/PromoSlots.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

void promoPlaceApp(engine::Node* slot, const APP_TYPE& app) {
    if (!slot) return;
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (app.appPicture && !app.appPicture->empty() && renderer) {
        engine::RefPtr<engine::Texture> texture = renderer->createTexture(*app.appPicture);
        engine::RefPtr<engine::Sprite> icon = engine::Sprite::createWithTexture(texture.get());
        slot->addChild(icon, -1);
        const engine::Size box = slot->getContentSize();
        const engine::Size own = icon->getContentSize();
        icon->setPosition(box.width / 2, box.height / 2);
        if (own.width > 0 && own.height > 0) icon->setScale(box.width / own.width, box.height / own.height);
    }
    if (auto* label = dynamic_cast<engine::Label*>(slot->getChildByName("name"))) {
        label->setString(app.appName);
        // A long name shrinks to the slot's width and a little over, never into its neighbours.
        const float room = slot->getContentSize().width * 1.2f;
        const float width = label->getContentSize().width;
        label->setScale(width > room && width > 0 ? room / width : 1.0f);
    }
    slot->setName(app.appName);
}

void promoFillSlots(engine::Node* group, const std::vector<APP_TYPE>& apps, std::size_t first) {
    if (!group) return;
    // A copy of the child list: placing an app adds a child to the slot, not to the group,
    // but the slots are renamed on the way.
    const auto slots = group->getChildren();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Node* slot = slots[i].get();
        const std::size_t k = first + i;
        if (k >= apps.size() || !apps[k].appPicture) {
            slot->setVisible(false);
            continue;
        }
        slot->setVisible(true);
        slot->setColor(engine::Color3B::WHITE);
        promoPlaceApp(slot, apps[k]);
    }
}

const APP_TYPE* promoFindApp(const std::vector<APP_TYPE>& apps, const std::string& name) {
    for (const APP_TYPE& app : apps)
        if (app.appName == name) return &app;
    return nullptr;
}
