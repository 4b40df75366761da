/*
 * Turns a JSON layout document into a tree of scene nodes and, if the document has one, a
 * timeline. LayoutReader::load fetches the text and passes it to parse, which lets nlohmann json
 * read it and a DocumentParser check and build it. The nodes come first, because each timeline
 * track is looked up in the finished tree. The first mistake ends the work: its message stays in
 * the parser while null or empty results pass up, and report then gives it to the caller or,
 * without an error string, to the log.
 */
#include "engine/layout/LayoutReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Used for a label whose "font" is absent or empty; a bmlabel has no default and must name its
// font.
constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
constexpr float kDefaultFontSize = 24;
// Deeper trees are a mistake in a hand-written document, and would only exhaust the stack.
constexpr int kMaxDepth = 64;

// A new type also needs an entry in kTypeNames, a case in createNode, a look at kTypedKeys and at
// the centred types in applyCommon, and its name in the message that buildNode writes out by hand.
enum class NodeType { Node, Sprite, Label, BmLabel, Particle };

struct TypeName {
    NodeType type;
    const char* name;
};
constexpr TypeName kTypeNames[] = {{NodeType::Node, "node"},
                                   {NodeType::Sprite, "sprite"},
                                   {NodeType::Label, "label"},
                                   {NodeType::BmLabel, "bmlabel"},
                                   {NodeType::Particle, "particle"}};

// Keys that mean something only for some node types; elsewhere they are a slip of the author.
struct TypedKey {
    const char* key;
    const char* needs;  // for the message
    // Tells whether a node of this type may carry the key.
    bool (*applies)(NodeType);
};
// buildNode tests only for presence, so a listed key on the wrong type is refused even if its
// value is empty or null.
constexpr TypedKey kTypedKeys[] = {
    {"picture", "\"sprite\"", [](NodeType t) { return t == NodeType::Sprite; }},
    {"text", "\"label\" or \"bmlabel\"", [](NodeType t) { return t == NodeType::Label || t == NodeType::BmLabel; }},
    {"font", "\"label\" or \"bmlabel\"", [](NodeType t) { return t == NodeType::Label || t == NodeType::BmLabel; }},
    {"fontSize", "\"label\"", [](NodeType t) { return t == NodeType::Label; }},
    {"file", "\"particle\"", [](NodeType t) { return t == NodeType::Particle; }},
};

// Null means the key is absent. A key with the JSON value null gives a valid pointer, so it goes
// on to the type checks and fails there instead of counting as left out. The pointer leads into
// the document.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool isPair(const json& j) { return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(); }
// Call only after isPair has accepted the value: indexing and get check nothing that could be
// reported to the author.
Vec2 pairOf(const json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

// Accepts a whole number however it is written, so 3 and 3.0 both give 3, while 2.5 and 1e10 give
// nothing. The range test must come before the cast, since casting a double that doesn't fit an
// int is undefined.
std::optional<int> integerOf(const json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

// Takes exactly "#rrggbb", in either case of letters. For "#ff8000" the pairs start at characters
// 1, 3 and 5 and give 255, 128 and 0.
std::optional<Color3B> colorOf(const json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    std::uint8_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = s[1 + 2 * i + k];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return std::nullopt;
            v = v * 16 + digit;
        }
        parts[i] = static_cast<std::uint8_t>(v);
    }
    return Color3B{parts[0], parts[1], parts[2]};
}

// Walks one parsed document and keeps the first error. Its get calls throw on a wrong JSON type
// and nothing here catches that, so each value's type must be tested before it is read.
class DocumentParser {
public:
    explicit DocumentParser(std::string label) : label_(std::move(label)) {}

    std::optional<LayoutDocument> run(const json& doc) {
        if (!doc.is_object()) return failed("", "the document must be a JSON object");
        LayoutDocument out;
        // A missing version is accepted. An empty optional also differs from 1, so a version that
        // is text or a fraction fails here too.
        if (const json* v = member(doc, "version"); v && integerOf(*v) != 1)
            return failed("", "\"version\" must be 1");
        if (const json* v = member(doc, "designSize")) {
            if (!isPair(*v)) return failed("", "\"designSize\" must be [w, h]");
            const Vec2 s = pairOf(*v);
            out.designSize = {s.x, s.y};
        }
        const json* root = member(doc, "root");
        if (!root) return failed("", "\"root\" is missing");
        // The empty parent path marks the root, so the index 0 never shows in a message.
        out.root = buildNode(*root, "", 0, 0);
        if (!out.root) return std::nullopt;
        if (const json* t = member(doc, "timeline")) {
            // Needs the finished tree, because buildTrack looks up its node by path.
            out.timeline = buildTimeline(*t, out.root);
            if (!out.timeline) return std::nullopt;
        }
        return out;
    }

    const std::string& error() const { return error_; }

private:
    // Only the first message is kept, so an outer failure can't replace the more exact inner one.
    // The three variants differ just in what they return, so that bool, optional and node builders
    // can each fail in one return statement.
    bool fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = label_ + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }
    std::nullopt_t failed(const std::string& where, const std::string& what) {
        fail(where, what);
        return std::nullopt;
    }
    RefPtr<Node> failedNode(const std::string& where, const std::string& what) {
        failed(where, what);
        return nullptr;
    }

    // --- nodes ---

    RefPtr<Node> buildNode(const json& j, const std::string& parentPath, std::size_t index, int depth) {
        // The path serves messages only. Until the name is read, a node goes by its index, such as
        // "hud/[2]"; a non-empty name then replaces that, giving "hud/score".
        std::string path = parentPath.empty() ? "(root)" : parentPath + "/[" + std::to_string(index) + "]";
        if (!j.is_object()) return failedNode(path, "a node must be an object");
        std::string name;
        if (const json* v = member(j, "name")) {
            if (!v->is_string()) return failedNode(path, "\"name\" must be a string");
            name = v->get<std::string>();
            if (!name.empty()) path = parentPath.empty() ? name : parentPath + "/" + name;
        }
        // The root has depth 0, so 64 levels are allowed. The test follows the name so that the
        // message can use it, and precedes the children so that the recursion is bounded.
        if (depth >= kMaxDepth) return failedNode(path, "nodes nest deeper than " + std::to_string(kMaxDepth));

        // A node without "type" is a plain node.
        NodeType type = NodeType::Node;
        if (const json* v = member(j, "type")) {
            const TypeName* found = nullptr;
            for (const TypeName& t : kTypeNames)
                if (v->is_string() && v->get_ref<const std::string&>() == t.name) found = &t;
            if (!found)
                return failedNode(path, "\"type\" must be one of \"node\", \"sprite\", \"label\", \"bmlabel\", \"particle\"");
            type = found->type;
        }
        // Runs before createNode, so a misplaced key is reported instead of being quietly ignored.
        for (const TypedKey& k : kTypedKeys)
            if (member(j, k.key) && !k.applies(type))
                return failedNode(path, std::string("\"") + k.key + "\" needs \"type\": " + k.needs);

        RefPtr<Node> node = createNode(j, type, path);
        if (!node) return nullptr;
        node->setName(name);
        if (!applyCommon(j, type, *node, path)) return nullptr;

        if (const json* v = member(j, "children")) {
            if (!v->is_array()) return failedNode(path, "\"children\" must be an array of nodes");
            for (std::size_t i = 0; i < v->size(); ++i) {
                const json& childJson = (*v)[i];
                // The child is built with its whole subtree before it is attached, and one bad
                // descendant drops the entire tree.
                RefPtr<Node> child = buildNode(childJson, path, i, depth + 1);
                if (!child) return nullptr;
                int z = 0;
                // Dereferencing without a test relies on the buildNode call above: its applyCommon
                // has already refused a "z" that is not an integer. Keep this after that call.
                if (const json* zv = childJson.is_object() ? member(childJson, "z") : nullptr) z = *integerOf(*zv);
                node->addChild(child, z);
            }
        }
        return node;
    }

    // An absent key is a success and leaves `out` as it was, so createNode can't tell it from an
    // empty string and treats both alike.
    bool readString(const json& j, const char* key, const std::string& path, std::string& out) {
        const json* v = member(j, key);
        if (!v) return true;
        if (!v->is_string()) return fail(path, std::string("\"") + key + "\" must be a string");
        out = v->get<std::string>();
        return true;
    }

    RefPtr<Node> createNode(const json& j, NodeType type, const std::string& path) {
        std::string picture, text, font, file;
        // All four are read whatever the type; kTypedKeys has already refused those that don't
        // belong, so they are simply empty here.
        if (!readString(j, "picture", path, picture) || !readString(j, "text", path, text) ||
            !readString(j, "font", path, font) || !readString(j, "file", path, file))
            return nullptr;
        switch (type) {
            case NodeType::Node: return Node::create();
            // A sprite may start without a picture, for example when a timeline track supplies it.
            case NodeType::Sprite: return picture.empty() ? Sprite::create() : Sprite::create(picture);
            case NodeType::Label: {
                float size = kDefaultFontSize;
                if (const json* v = member(j, "fontSize")) {
                    if (!v->is_number() || v->get<float>() <= 0)
                        return failedNode(path, "\"fontSize\" must be a positive number");
                    size = v->get<float>();
                }
                return Label::createWithTTF(text, font.empty() ? kDefaultFont : font, size);
            }
            case NodeType::BmLabel:
                if (font.empty()) return failedNode(path, "a bmlabel needs \"font\" (a .fnt file)");
                return BitmapLabel::create(text, font);
            case NodeType::Particle:
                if (file.empty()) return failedNode(path, "a particle needs \"file\" (a .plist file)");
                return ParticleSystem::create(file);
        }
        // Reached only if `type` is none of the enumerators, as every case returns.
        return nullptr;
    }

    // Applies the keys that any type may carry. An absent key leaves what the node was created
    // with, except for the anchor, which is always set. On failure the node may be half
    // configured; buildNode then drops it.
    bool applyCommon(const json& j, NodeType type, Node& node, const std::string& path) {
        const bool centred = type == NodeType::Sprite || type == NodeType::Label || type == NodeType::BmLabel;
        // Types with content of their own are anchored at the centre, the others at the origin
        // corner. This must precede "anchor", which overrides it.
        node.setAnchorPoint(centred ? Vec2{0.5f, 0.5f} : Vec2{0, 0});
        if (const json* v = member(j, "tag")) {
            auto tag = integerOf(*v);
            if (!tag) return fail(path, "\"tag\" must be an integer");
            node.setTag(*tag);
        }
        // Only checked here: the order is an argument of addChild, so buildNode applies it once
        // the child is complete.
        if (const json* v = member(j, "z"); v && !integerOf(*v)) return fail(path, "\"z\" must be an integer");
        if (const json* v = member(j, "anchor")) {
            if (!isPair(*v)) return fail(path, "\"anchor\" must be [ax, ay]");
            node.setAnchorPoint(pairOf(*v));
        }
        if (const json* v = member(j, "size")) {
            // Zero is allowed; a negative side is refused.
            if (!isPair(*v) || pairOf(*v).x < 0 || pairOf(*v).y < 0)
                return fail(path, "\"size\" must be [w, h] with w, h >= 0");
            const Vec2 s = pairOf(*v);
            node.setContentSize({s.x, s.y});
        }
        if (const json* v = member(j, "position")) {
            if (!isPair(*v)) return fail(path, "\"position\" must be [x, y]");
            node.setPosition(pairOf(*v));
        }
        if (const json* v = member(j, "scale")) {
            // One number scales both axes; a pair sets them separately.
            if (v->is_number()) {
                node.setScale(v->get<float>());
            } else if (isPair(*v)) {
                node.setScale(pairOf(*v).x, pairOf(*v).y);
            } else {
                return fail(path, "\"scale\" must be a number or [sx, sy]");
            }
        }
        if (const json* v = member(j, "rotation")) {
            if (!v->is_number()) return fail(path, "\"rotation\" must be a number");
            node.setRotation(v->get<float>());
        }
        if (const json* v = member(j, "opacity")) {
            if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > 255)
                return fail(path, "\"opacity\" must be a number from 0 to 255");
            // Rounds to the nearest step, so 127.6 becomes 128, where the cast alone would cut it
            // to 127. The range test above guarantees that the result fits in a byte.
            node.setOpacity(static_cast<std::uint8_t>(std::lround(v->get<double>())));
        }
        if (const json* v = member(j, "visible")) {
            if (!v->is_boolean()) return fail(path, "\"visible\" must be true or false");
            node.setVisible(v->get<bool>());
        }
        if (const json* v = member(j, "color")) {
            auto c = colorOf(*v);
            if (!c) return fail(path, "\"color\" must be \"#rrggbb\"");
            node.setColor(*c);
        }
        return true;
    }

    // --- timeline ---

    std::optional<Timeline> buildTimeline(const json& j, Node* root) {
        if (!j.is_object()) return failed("timeline", "must be an object");
        Timeline timeline;
        const json* d = member(j, "duration");
        // Leaves duration empty both for a missing key and for a value that isn't whole, so one
        // test covers both. Zero frames is valid.
        const auto duration = d ? integerOf(*d) : std::nullopt;
        if (!duration || *duration < 0) return failed("timeline", "\"duration\" must be a whole number of frames >= 0");
        timeline.duration = *duration;
        const json* tracks = member(j, "tracks");
        // A timeline may have a length and no tracks.
        if (!tracks) return timeline;
        if (!tracks->is_array()) return failed("timeline", "\"tracks\" must be an array");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            // The duration goes along so that each key's frame can be checked against it.
            auto track = buildTrack((*tracks)[i], i, timeline.duration, root);
            if (!track) return std::nullopt;
            timeline.tracks.push_back(std::move(*track));
        }
        return timeline;
    }

    std::optional<TimelineTrack> buildTrack(const json& j, std::size_t index, int duration, Node* root) {
        // Starts with the index alone; once node and property are known they are added, as in
        // "timeline track 0 (hud/score opacity)".
        std::string where = "timeline track " + std::to_string(index);
        if (!j.is_object()) return failed(where, "must be an object");
        TimelineTrack track;
        const json* node = member(j, "node");
        if (!node || !node->is_string()) return failed(where, "\"node\" must be a path of names (\"\" for the root)");
        track.node = node->get<std::string>();
        const json* property = member(j, "property");
        // A missing property, one that isn't text and an unknown name all end as an empty
        // optional, with a single message for the three.
        auto prop = property && property->is_string() ? timelinePropertyFromName(property->get<std::string>())
                                                      : std::nullopt;
        if (!prop)
            return failed(where, "\"property\" must be one of \"position\", \"scale\", \"rotation\", \"opacity\", "
                                 "\"visible\", \"picture\"");
        track.property = *prop;
        where += " (" + (track.node.empty() ? std::string("root") : track.node) + " " +
                 timelinePropertyName(track.property) + ")";

        // The lookup is a check: the track stores the path, not the node. It catches a misspelt
        // name at load time.
        Node* target = findNodeByPath(root, track.node);
        if (!target) return failed(where, "no node at \"" + track.node + "\"");
        // Only a Sprite can show a picture, so the actual class of the target decides.
        if (track.property == TimelineProperty::Picture && !dynamic_cast<Sprite*>(target))
            return failed(where, "a picture track needs a sprite");

        const json* keys = member(j, "keys");
        if (!keys || !keys->is_array() || keys->empty()) return failed(where, "\"keys\" must be a non-empty array");
        for (std::size_t k = 0; k < keys->size(); ++k) {
            auto key = buildKey((*keys)[k], track.property, duration, where + " key " + std::to_string(k));
            if (!key) return std::nullopt;
            // Strictly increasing, so frames 0, 10, 10 are refused. Neighbouring keys are thus at
            // least one frame apart, and the finished list is in order without sorting.
            if (!track.keys.empty() && key->frame <= track.keys.back().frame)
                return failed(where + " key " + std::to_string(k), "frames must increase from key to key");
            track.keys.push_back(std::move(*key));
        }
        return track;
    }

    std::optional<TimelineKey> buildKey(const json& j, TimelineProperty property, int duration, const std::string& where) {
        if (!j.is_object()) return failed(where, "must be an object");
        TimelineKey key;
        const json* frame = member(j, "frame");
        const auto f = frame ? integerOf(*frame) : std::nullopt;
        // Both ends are included: with a duration of 60, frames 0 and 60 are valid and 61 is not.
        if (!f || *f < 0 || *f > duration)
            return failed(where, "\"frame\" must be a whole number from 0 to the duration (" + std::to_string(duration) + ")");
        key.frame = *f;
        if (const json* ease = member(j, "ease")) {
            // Comparing JSON with text is false for any other type, so a number here ends in the
            // error below. Without "ease" the key keeps the default of TimelineKey.
            if (*ease == "easeInOut") {
                key.ease = TimelineEase::EaseInOut;
            } else if (*ease != "linear") {
                return failed(where, "\"ease\" must be \"linear\" or \"easeInOut\"");
            }
        }
        const json* value = member(j, "value");
        if (!value) return failed(where, "\"value\" is missing");
        // readKeyValue only says yes or no; valueRule words the matching message. The two switches
        // must change together.
        if (!readKeyValue(*value, property, key.value)) return failed(where, valueRule(property));
        return key;
    }

    // Fills just the field of TimelineValue that the property uses: `vec` for position and scale,
    // `vec.x` alone for rotation and opacity, `flag` for visible and `picture` for pictures. A
    // reader of the key must pick the field by the track's property.
    static bool readKeyValue(const json& v, TimelineProperty property, TimelineValue& out) {
        switch (property) {
            case TimelineProperty::Position:
                if (!isPair(v)) return false;
                out.vec = pairOf(v);
                return true;
            case TimelineProperty::Scale:
                if (v.is_number()) {
                    // A single number stands for both axes, so 2 is stored as (2, 2), the same as
                    // [2, 2].
                    out.vec = {v.get<float>(), v.get<float>()};
                    return true;
                }
                if (!isPair(v)) return false;
                out.vec = pairOf(v);
                return true;
            case TimelineProperty::Rotation:
                if (!v.is_number()) return false;
                out.vec.x = v.get<float>();
                return true;
            case TimelineProperty::Opacity:
                if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 255) return false;
                // Kept as a float and not rounded, unlike a node's own opacity.
                out.vec.x = v.get<float>();
                return true;
            case TimelineProperty::Visible:
                if (!v.is_boolean()) return false;
                out.flag = v.get<bool>();
                return true;
            case TimelineProperty::Picture:
                if (!v.is_string()) return false;
                out.picture = v.get<std::string>();
                return true;
        }
        return false;
    }

    static std::string valueRule(TimelineProperty property) {
        switch (property) {
            case TimelineProperty::Position: return "\"value\" must be [x, y]";
            case TimelineProperty::Scale: return "\"value\" must be a number or [sx, sy]";
            case TimelineProperty::Rotation: return "\"value\" must be a number";
            case TimelineProperty::Opacity: return "\"value\" must be a number from 0 to 255";
            case TimelineProperty::Visible: return "\"value\" must be true or false";
            case TimelineProperty::Picture: return "\"value\" must be a picture file name";
        }
        return "bad \"value\"";
    }

    std::string label_;
    // Empty until the first failure; fail relies on that to keep the earliest message.
    std::string error_;
};

// Gives the message to the caller or to the log, not both, and returns nullopt so that parse and
// load can end with it.
std::optional<LayoutDocument> report(std::string* error, const std::string& message) {
    if (error)
        *error = message;
    else
        logLine(message);
    return std::nullopt;
}

}  // namespace

// `fileLabel` only names the document in messages; nothing is opened under that name.
std::optional<LayoutDocument> LayoutReader::parse(const std::string& text, const std::string& fileLabel,
                                                  std::string* error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // The library's message starts with its own error code in brackets; the reader
        // needs the line and column that follow. A number too big for a double is not a
        // parse error to the library, but to the author it is the same slip.
        std::string what = e.what();
        // The prefix is cut only if the text starts with "[json" and has a closing bracket;
        // otherwise the message is passed on whole.
        if (const auto close = what.find("] "); what.rfind("[json", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        return report(error, fileLabel + ": " + what);
    }
    DocumentParser parser(fileLabel);
    // Runs outside the try block, so only errors from reading the text are caught; the parser
    // reports its own through error().
    auto out = parser.run(doc);
    if (!out) return report(error, parser.error());
    return out;
}

// The file name doubles as the label, so messages from parse name the file too.
std::optional<LayoutDocument> LayoutReader::load(const std::string& file, std::string* error) {
    auto text = FileUtils::getInstance()->getStringFromFile(file);
    if (!text) return report(error, file + ": not found in the search paths");
    return parse(*text, file, error);
}

}  // namespace engine
