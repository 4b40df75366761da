#pragma once
// The screens the switcher can build, by id.
enum CURRENTSCENE {
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_MAP = 3,
    SCENE_SELECT = 4,
    SCENE_BATTER = 5,
    SCENE_CONE = 6,
    SCENE_ICECREAM = 7,
    SCENE_DRESSUP = 8,
    SCENE_SHOW = 9,
    SCENE_TROPHY = 10,
};
