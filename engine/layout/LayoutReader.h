#pragma once
// Reads the game's layout documents (".csb" files: JSON with one node tree and an optional
// timeline; the format is described in assets/layouts/README.md). A malformed document is
// refused with one error naming the file and the node; a missing picture only costs the
// sprite its picture.
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

namespace engine {

struct LayoutDocument {
    RefPtr<Node> root;
    std::optional<Timeline> timeline;
    Size designSize{1024, 680};  // as the document states it; informational
};

class LayoutReader {
public:
    // Finds `file` through the search paths. On failure: nothing, and the error in `error`
    // (or logged, when `error` is null).
    static std::optional<LayoutDocument> load(const std::string& file, std::string* error = nullptr);
    // The same from the document's text; `fileLabel` names it in errors.
    static std::optional<LayoutDocument> parse(const std::string& text, const std::string& fileLabel,
                                               std::string* error = nullptr);
};

}  // namespace engine
