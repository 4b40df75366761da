/*
 * Sizes layers and scenes from the window size that NodeServices reports at the moment they are
 * constructed.
 */
#include "engine/scene/Layer.h"

#include "engine/base/NodeServices.h"

namespace engine {

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }
Layer::Layer() { setContentSize(NodeServices::get().getWinSize()); }

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }
Scene::Scene() { setContentSize(NodeServices::get().getWinSize()); }

}  // namespace engine
