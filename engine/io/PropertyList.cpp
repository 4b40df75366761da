/*
 * Turns property-list XML into a tree of PlistValue nodes and answers typed lookups on it.
 * readPropertyListFile loads the text and passes it to parsePropertyList, which checks the root
 * and hands its single child to a Reader. Reader::value picks a conversion by element name and
 * recurses through array and dict, building the tree from the leaves up. The first failure ends
 * the parse: an empty optional travels up the recursion while the message waits in the Reader
 * until parsePropertyList copies it out.
 */
#include "engine/io/PropertyList.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "engine/io/FileUtils.h"
#include "engine/io/XmlDocument.h"

namespace engine {

// A real is not converted, even a whole one: 3.0 gives nothing here, while number() accepts both
// kinds.
std::optional<std::int64_t> PlistValue::integer() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return *i;
    return std::nullopt;
}

std::optional<double> PlistValue::number() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    return std::nullopt;
}

std::optional<bool> PlistValue::boolean() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    return std::nullopt;
}

// The result points into this value's own storage, so it lasts only as long as the tree stays
// alive and unchanged. The parser keeps duplicate keys, and the later ones can be reached only by
// walking dict().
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

// The result is a view into the caller's text, not a copy. Blank text returns early, because there
// is no last character to measure to.
std::string_view trimmed(std::string_view s) {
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

// Each digit adds 6 bits, so four digits fill 24 bits and give three bytes: "TWFu" is 19, 22, 5,
// 46 and becomes 77, 97, 110. The number of '=' signs is not checked, so "TQ" and "TQ==" both give
// the single byte 77.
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
        // After the first '=' only further '=' signs and white space may follow.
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
    // One left-over digit holds 6 bits, too few for a byte. Two hold 12 and three hold 18, so the
    // shifts below drop the lowest 4 or 2 bits.
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return out;
}

// A decimal number as std::from_chars reads one (no sign '+', no spaces, no hexadecimal,
// nothing after it, nothing out of range). Not from_chars itself: the browser build's
// standard library has it for integers only.
std::optional<double> parseReal(std::string_view text) {
    // strtod itself would skip leading spaces and accept '+' and hexadecimal, so these are refused
    // before it runs.
    if (text.empty() || text[0] == '+' || text.find_first_of(" \t\r\nxX") != std::string_view::npos) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod leaves errno alone on success, so an ERANGE from an earlier call would otherwise
    // reject a good number.
    errno = 0;
    const double d = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return d;
}

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // `where` is the path shown in error texts, such as "frames/size[2]". `depth` is 0 for the top
    // value, so a value at depth 64 is still read and one at 65 is refused.
    std::optional<PlistValue> value(const XmlElement& node, const std::string& where, int depth) {
        if (depth > kMaxDepth) return fail(where, "nested too deeply");
        const std::string_view tag = node.name;
        const std::string_view text = trimmed(node.text);
        // Text is kept untrimmed, spaces included, and a date becomes a plain string that type()
        // cannot tell apart from one.
        if (tag == "string" || tag == "date") return PlistValue(node.text);
        if (tag == "true") return PlistValue(true);
        if (tag == "false") return PlistValue(false);
        if (tag == "integer") {
            std::int64_t i = 0;
            // from_chars skips no spaces, hence the trimmed text. It reports overflow through
            // `ec`, and comparing `end` refuses trailing characters as in "12px".
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                return fail(where, "<integer> holds '" + std::string(text) + "', which is not an integer");
            return PlistValue(i);
        }
        if (tag == "real") {
            const std::optional<double> d = parseReal(text);
            if (!d) return fail(where, "<real> holds '" + std::string(text) + "', which is not a number");
            return PlistValue(*d);
        }
        if (tag == "data") {
            // Takes the untrimmed text, since the decoder skips white space wherever it stands.
            std::optional<PlistValue::Data> bytes = decodeBase64(node.text);
            if (!bytes) return fail(where, "<data> is not valid base64");
            return PlistValue(std::move(*bytes));
        }
        if (tag == "array") return array(node, where, depth);
        if (tag == "dict") return dict(node, where, depth);
        return fail(where, "unknown element <" + std::string(tag) + ">");
    }

    const std::string& error() const { return error_; }

private:
    std::optional<PlistValue> array(const XmlElement& node, const std::string& where, int depth) {
        PlistValue::Array items;
        for (const auto& child : node.children) {
            // The number of items read so far is this child's index, so the third child is
            // reported as "[2]".
            std::optional<PlistValue> item = value(*child, where + "[" + std::to_string(items.size()) + "]", depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }

    // Children must alternate between key and value. `key` holds a name still waiting for its
    // value, and being empty means that a <key> must come next.
    std::optional<PlistValue> dict(const XmlElement& node, const std::string& where, int depth) {
        PlistValue::Dict entries;
        std::optional<std::string> key;
        for (const auto& child : node.children) {
            if (child->name == "key") {
                if (key) return fail(where, "key '" + *key + "' has no value");
                key = child->text;
                continue;
            }
            if (!key) return fail(where, "<" + child->name + "> in a <dict> has no <key> before it");
            // Built before `key` is moved from below. A top-level key gets no leading slash: "a",
            // then "a/b".
            const std::string path = where.empty() ? *key : where + "/" + *key;
            std::optional<PlistValue> item = value(*child, path, depth + 1);
            if (!item) return std::nullopt;
            entries.emplace_back(std::move(*key), std::move(*item));
            // Moving the string out leaves the optional engaged, so without the reset the next
            // <key> would be taken for a second one in a row.
            key.reset();
        }
        if (key) return fail(where, "key '" + *key + "' has no value");
        return PlistValue(std::move(entries));
    }

    // Called only where a fault is found. Callers that receive an empty result pass it on without
    // calling this again, so the message keeps the innermost path.
    std::nullopt_t fail(const std::string& where, const std::string& what) {
        error_ = source_ + ": " + (where.empty() ? "" : "at '" + where + "': ") + what;
        return std::nullopt;
    }

    // A reference, not a copy: the source name must outlive the Reader.
    const std::string& source_;
    std::string error_;
};

}  // namespace

std::optional<PlistValue> parsePropertyList(std::string_view xml, const std::string& source, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<PlistValue> {
        if (error) *error = source + ": " + what;
        return std::nullopt;
    };
    XmlError malformed;
    const std::optional<XmlElement> root = parseXml(xml, &malformed);
    if (!root) return fail("malformed XML (" + malformed.what + ") at line " + std::to_string(malformed.line));
    if (root->name != "plist") return fail("the root element is <" + root->name + ">, not <plist>");
    if (root->children.empty()) return fail("<plist> holds no value");
    if (root->children.size() > 1) return fail("<plist> holds more than one value");
    Reader reader(source);
    std::optional<PlistValue> value = reader.value(*root->children.front(), "", 0);
    // `error` is written only on failure; after a success it keeps whatever it held.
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
