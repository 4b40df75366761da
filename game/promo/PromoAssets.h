#pragma once
// What the promotion panels need of their layouts, for the asset check: the nodes they
// look up, and their groups of app slots with the fewest slots each must hold.
#include <string>
#include <vector>

#include "game/frame/TovoScreenTable.h"

struct PromoSlotGroup {
    std::string layout;
    std::string path;  // names from the root, "a/b"
    int minimumSlots = 0;
};

const std::vector<TovoLayoutNodes>& promoLayoutNodes();
const std::vector<PromoSlotGroup>& promoSlotGroups();
