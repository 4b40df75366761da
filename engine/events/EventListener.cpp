/*
 * Searches the finger ids that the dispatcher recorded as claimed presses.
 */
#include "engine/events/EventListener.h"

#include <algorithm>

namespace engine {

bool TouchListener::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

}  // namespace engine
