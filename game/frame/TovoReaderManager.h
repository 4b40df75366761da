#pragma once
// Loads layout documents and fits them to the window: scaled by a SCALETYPE rule and
// pinned by an ALIGNTYPE rule, measured with the design size the caller names.
#include <string>

#include "engine/scene/Node.h"
#include "game/frame/TovoScreenFit.h"

// A fixed underlying type: any int a caller passes is a value of the type (unknown ones act as none).
enum ALIGNTYPE : int {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_LEFT_BOTTOM = 3,
    ALIGN_LEFT_TOP = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_TOP_CENTER = 6,
    ALIGN_RIGHT_BOTTOM = 7,
    ALIGN_RIGHT_TOP = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_BOTTOM_CENTER = 10,
};

enum SCALETYPE : int {
    SCALE_NONE = 1,
    SCALE_BIG = 2,
    SCALE_SMALL = 3,
    SCALE_FULL = 4,
    SCALE_FULL_X = 5,
    SCALE_FULL_Y = 6,
};

// Every rule but the cover measures `area`: the scale fits the layout's design size to
// it and the alignment pins the layout to its edges. A cover (SCALE_BIG) is art that fills
// the window, so it is measured on the whole window whatever the area.
class TovoReaderManager {
public:
    static engine::RefPtr<engine::Node> getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                          float w = kTovoDesignSize.width,
                                                          float h = kTovoDesignSize.height,
                                                          TovoFitArea area = TovoFitArea::WINDOW);
    static engine::RefPtr<engine::Node> getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                                  SCALETYPE scale,
                                                                  TovoFitArea area = TovoFitArea::WINDOW);
    // Loads, fits and plays the document's timeline; a one-shot animation removes its
    // node once it has played.
    static engine::RefPtr<engine::Node> getActionNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                                                SCALETYPE scale, bool loop,
                                                                TovoFitArea area = TovoFitArea::WINDOW);

    // The fitting rules alone, for a root already loaded.
    static void fitNode(engine::Node* root, ALIGNTYPE align, SCALETYPE scale, float w, float h,
                        TovoFitArea area = TovoFitArea::WINDOW);
};
