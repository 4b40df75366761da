#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }
Layer::Layer() { setContentSize(Director::getInstance()->getWinSize()); }

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }
Scene::Scene() { setContentSize(Director::getInstance()->getWinSize()); }

}  // namespace engine
