/*
 * Turns an XML property list into a tree of PlistValue and answers typed lookups on it.
 * parsePropertyList loads the text with pugixml, insists on a <plist> root with exactly one
 * element inside, and hands that element to a Reader, which recurses through arrays and
 * dictionaries. A failure travels up as an empty optional, while its message, with the path of the
 * offending value, waits in the Reader until parsePropertyList copies it out. The finished tree
 * owns its strings and bytes, so it outlives the XML document.
 */
#include "engine/io/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>

#include "engine/io/FileUtils.h"

namespace engine {

// A real is not converted, even a whole one: a stored double 3.0 gives nothing here, while
// number() accepts both kinds.
std::optional<std::int64_t> PlistValue::integer() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return *i;
    return std::nullopt;
}

// Integers are widened to double, so magnitudes above 2^53 may lose their last digits; integer()
// keeps them exact.
std::optional<double> PlistValue::number() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    return std::nullopt;
}

std::optional<bool> PlistValue::boolean() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    return std::nullopt;
}

// A linear scan, because Dict is a vector in file order. The pointer leads into this value and is
// good only while the value lives unchanged.
const PlistValue* PlistValue::find(std::string_view key) const {
    const Dict* entries = dict();
    if (entries == nullptr) return nullptr;
    for (const auto& [name, value] : *entries)
        if (name == key) return &value;
    return nullptr;
}

namespace {

// Deeper than any real file; keeps a hostile one from exhausting the stack.
constexpr int kMaxDepth = 64;

// The view points into the caller's characters and must not outlive them. Text of blanks alone
// gives an empty view.
std::string_view trimmed(const char* text) {
    std::string_view s(text);
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Each digit adds six bits, and four digits make three bytes: "TWFu" is 19, 22, 5, 46, which gives
// 0x4D 0x61 0x6E. Blanks are skipped anywhere, a digit after '=' is refused, and empty text is a
// valid empty result.
std::optional<PlistValue::Data> decodeBase64(std::string_view text) {
    PlistValue::Data out;
    std::uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padding) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(digit);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A lone leftover digit holds six bits, too few for a byte.
    if (count == 1) return std::nullopt;
    // Two digits hold 12 bits, the low 4 of them filler: "TQ==" is 19 and 16, so bits is 1232, and
    // 1232 >> 4 is 0x4D.
    if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    if (count == 3) {
        // Three digits hold 18 bits: two bytes and 2 bits of filler.
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return out;
}

// One Reader serves one parse. value() dispatches on the tag, and array() and dict() call it again
// for their children with a longer path and a greater depth.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    std::optional<PlistValue> value(const pugi::xml_node& node, const std::string& where, int depth) {
        // The outermost value has depth 0, so depth 64 still passes and 65 fails. Checking before
        // anything is read bounds the recursion.
        if (depth > kMaxDepth) return fail(where, "nested too deeply");
        const std::string_view tag = node.name();
        const std::string_view text = trimmed(node.child_value());
        // Strings keep their blanks, so the untrimmed text is used; a date stays text and is not
        // parsed.
        if (tag == "string" || tag == "date") return PlistValue(std::string(node.child_value()));
        if (tag == "true") return PlistValue(true);
        if (tag == "false") return PlistValue(false);
        if (tag == "integer") {
            std::int64_t i = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            // from_chars stops at the first character it can't use, so "12px" parses as 12 and
            // only the end test refuses it. A number too big for 64 bits comes back in ec.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                return fail(where, "<integer> holds '" + std::string(text) + "', which is not an integer");
            return PlistValue(i);
        }
        if (tag == "real") {
            double d = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                return fail(where, "<real> holds '" + std::string(text) + "', which is not a number");
            return PlistValue(d);
        }
        if (tag == "data") {
            std::optional<PlistValue::Data> bytes = decodeBase64(node.child_value());
            if (!bytes) return fail(where, "<data> is not valid base64");
            return PlistValue(std::move(*bytes));
        }
        if (tag == "array") return array(node, where, depth);
        if (tag == "dict") return dict(node, where, depth);
        return fail(where, "unknown element <" + std::string(tag) + ">");
    }

    const std::string& error() const { return error_; }

private:
    std::optional<PlistValue> array(const pugi::xml_node& node, const std::string& where, int depth) {
        PlistValue::Array items;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            // The index in the path counts elements only, since items grows only with them; the
            // third item under "frames" is "frames[2]".
            std::optional<PlistValue> item = value(child, where + "[" + std::to_string(items.size()) + "]", depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }

    // Children must alternate between <key> and value; `key` holds a key still waiting for its
    // value. Being an optional, it tells an empty key from none. Duplicate keys are all kept, in
    // file order.
    std::optional<PlistValue> dict(const pugi::xml_node& node, const std::string& where, int depth) {
        PlistValue::Dict entries;
        std::optional<std::string> key;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const bool isKey = std::strcmp(child.name(), "key") == 0;
            if (isKey) {
                if (key) return fail(where, "key '" + *key + "' has no value");
                key = child.child_value();
                continue;
            }
            if (!key) return fail(where, "<" + std::string(child.name()) + "> in a <dict> has no <key> before it");
            const std::string path = where.empty() ? *key : where + "/" + *key;
            std::optional<PlistValue> item = value(child, path, depth + 1);
            if (!item) return std::nullopt;
            // Moving the string out leaves the optional engaged, so the reset is needed: without
            // it the next <key> would be reported as following a key with no value.
            entries.emplace_back(std::move(*key), std::move(*item));
            key.reset();
        }
        if (key) return fail(where, "key '" + *key + "' has no value");
        return PlistValue(std::move(entries));
    }

    // Returns nullopt so that a caller can record the message and leave in one statement.
    std::nullopt_t fail(const std::string& where, const std::string& what) {
        error_ = source_ + ": " + (where.empty() ? "" : "at '" + where + "': ") + what;
        return std::nullopt;
    }

    // A reference, so the source string must outlive the Reader.
    const std::string& source_;
    std::string error_;
};

int lineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::optional<PlistValue> parsePropertyList(std::string_view xml, const std::string& source, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<PlistValue> {
        if (error) *error = source + ": " + what;
        return std::nullopt;
    };
    pugi::xml_document doc;
    // load_buffer parses a copy, so the caller's text stays unchanged and the offset in the result
    // can still be looked up in it.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return fail(std::string("malformed XML (") + parsed.description() + ") at line " +
                    std::to_string(lineAt(xml, parsed.offset)));
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0)
        return fail("the root element is <" + std::string(root.name()) + ">, not <plist>");
    pugi::xml_node first;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (first) return fail("<plist> holds more than one value");
        first = child;
    }
    if (!first) return fail("<plist> holds no value");
    Reader reader(source);
    std::optional<PlistValue> value = reader.value(first, "", 0);
    // The Reader's message already starts with the source name, so it bypasses the local fail,
    // which would add it twice.
    if (!value && error) *error = reader.error();
    return value;
}

std::optional<PlistValue> readPropertyListFile(const std::string& name, std::string* error) {
    const std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(name);
    if (!text) {
        if (error) *error = name + ": file not found or unreadable";
        return std::nullopt;
    }
    return parsePropertyList(*text, name, error);
}

}  // namespace engine
