// The promotion views that the frame opens (game/frame/TovoDialogs.h), and the node
// names the panels look up in their layouts, for the asset check.
#include "game/frame/TovoDialogs.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/PromoAssets.h"
#include "game/promo/TuiChuView.h"

engine::RefPtr<TovoBaseView> tovoMakeExitDialog() { return TovoBaseView::create<TuiChuView>(); }
engine::RefPtr<engine::Node> tovoMakeMoreGamesButton() { return TovoBaseView::create<MoreGamesBtnView>(); }

// Each entry is a layout, the path of a node in it ("" is the root) and the child names looked up
// below that node, so apps_heng.csb has one entry for the root and one for "gundong". A name
// changed in a view's lookup must change here too.
const std::vector<TovoLayoutNodes>& promoLayoutNodes() {
    static const std::vector<TovoLayoutNodes> nodes = {
        {"moregames/moregames.csb", "", {"moregames"}},
        {"moregames/moregames_btn.csb", "", {"moregames"}},
        {"apps/apps_heng.csb", "", {"gundong", "end"}},
        {"apps/apps_heng.csb", "gundong", {"xin", "gengduo"}},
        {"apps/apps_heng_close.csb", "", {"close"}},
        {"apps/apps_1ceng_heng.csb", "", {"gengduo"}},
        {"apps/apps_shang_heng.csb", "", {"gengduo"}},
        {"apps/apps_zhong_heng.csb", "", {"gengduo"}},
        {"apps/apps_xia_heng.csb", "", {"gengduo"}},
        {"apps/tuichu_heng.csb", "", {"gengduo", "close", "tuichu"}},
        {"apps/tuichu_heng_kong.csb", "", {"close", "tuichu"}},
        {"yinsizhengce/yinsizhengce_shuping.csb", "", {"yinsizhengce"}},
    };
    return nodes;
}

// Five matches kAppsPerRow: hot row r starts at app 5 * r, so with 4 slots row 0 would show apps 0
// to 3, row 1 would start at 5, and app 4 would appear nowhere. The exit card's 4 is the length
// kMostApps allows its list.
const std::vector<PromoSlotGroup>& promoSlotGroups() {
    static const std::vector<PromoSlotGroup> groups = {
        {"apps/apps_heng.csb", "gundong/xin", 5},
        {"apps/apps_1ceng_heng.csb", "gengduo", 5},
        {"apps/apps_shang_heng.csb", "gengduo", 5},
        {"apps/apps_zhong_heng.csb", "gengduo", 5},
        {"apps/apps_xia_heng.csb", "gengduo", 5},
        {"apps/tuichu_heng.csb", "gengduo", 4},
    };
    return groups;
}
