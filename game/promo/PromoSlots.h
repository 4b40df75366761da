#pragma once
// App slots of the promotion panels: a slot is a layout node with a text child "name".
// Slots are filled by index and never compacted, so an app keeps its place while its
// picture is still on the way.
#include <cstddef>
#include <vector>

#include "engine/scene/Node.h"
#include "game/promo/AppManager.h"

// The app's picture fills the slot exactly (below the slot's own drawing), the label
// shows its name, and the slot takes its name: taps are matched back to apps by it.
void promoPlaceApp(engine::Node* slot, const APP_TYPE& app);
// Slot i of `group` (in child order) shows app `first + i`: hidden past the end of the
// list or while the app has no picture, shown in plain white otherwise.
void promoFillSlots(engine::Node* group, const std::vector<APP_TYPE>& apps, std::size_t first);
// The first app of `apps` named `name`, or null.
const APP_TYPE* promoFindApp(const std::vector<APP_TYPE>& apps, const std::string& name);
