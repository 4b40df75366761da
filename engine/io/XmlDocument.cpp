/*
 * Turns XML text into a tree of elements in one forward pass. document() deals with what surrounds
 * the root and hands the root itself to element(), which leans on name(), attributes() and
 * reference(). They all move one shared cursor, pos_, and report trouble through fail(), which
 * clears ok_; the loops stop on that flag and document() then turns the recorded failure into a
 * message with its line. A Parser serves one text, since nothing resets this state.
 */
#include "engine/io/XmlDocument.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// XML's four white space characters, tested by hand so that the C locale has no say.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Any byte from 0x80 up is accepted, so names in UTF-8 pass without being decoded. The cast
// matters where char is signed: such bytes would otherwise compare as negative.
bool isNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Writes one to four bytes by the size of `cp`: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
// It checks nothing itself; reference() has already refused surrogates and values past 0x10FFFF.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<XmlElement> document(XmlError* error) {
        std::optional<XmlElement> root;
        // A UTF-8 byte order mark is stepped over; left in place it would count as text outside
        // the root.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        while (ok_) {
            skipSpace();
            if (pos_ >= s_.size()) break;
            if (s_[pos_] != '<') {
                fail("text outside the root element");
                break;
            }
            // These tests must come before the one for `root`, because comments and processing
            // instructions may also follow the root element.
            if (startsWith("<?")) {
                skipPast("?>", "an unclosed processing instruction");
            } else if (startsWith("<!--")) {
                skipPast("-->", "an unclosed comment");
            } else if (startsWith("<!DOCTYPE")) {
                doctype();
            } else if (root) {
                fail("a second root element");
            } else {
                root.emplace();
                element(*root);
            }
        }
        // Reached with ok_ still set when the text is empty or holds only comments and the like.
        if (ok_ && !root) fail("no root element");
        if (!ok_) {
            if (error) *error = {what_, lineAt(failedAt_)};
            return std::nullopt;
        }
        return root;
    }

private:
    // Needs pos_ <= s_.size(), or substr throws. Near the end of the text substr gives a shorter
    // piece, which simply compares unequal.
    bool startsWith(std::string_view prefix) const { return s_.substr(pos_, prefix.size()) == prefix; }

    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }

    void fail(const std::string& what) {
        // The first failure wins. Callers may therefore carry on for a few steps after an error
        // without overwriting its cause or its position.
        if (!ok_) return;
        ok_ = false;
        what_ = what;
        failedAt_ = pos_;
    }

    void skipPast(std::string_view end, const char* unclosed) {
        const auto found = s_.find(end, pos_);
        // pos_ has not moved yet, so the error names the line where the construct opens, not the
        // end of the text.
        if (found == std::string_view::npos) return fail(unclosed);
        pos_ = found + end.size();
    }

    // <!DOCTYPE ...> with an optional internal subset in brackets.
    void doctype() {
        int brackets = 0;
        for (; pos_ < s_.size(); ++pos_) {
            const char c = s_[pos_];
            if (c == '[') ++brackets;
            if (c == ']') --brackets;
            // A '>' inside the brackets ends only an inner declaration. In <!DOCTYPE a [<!ELEMENT
            // a ANY>]> the first '>' is met with brackets at 1 and passed over; the last one, at
            // 0, ends the DOCTYPE.
            if (c == '>' && brackets <= 0) {
                ++pos_;
                return;
            }
        }
        fail("an unclosed DOCTYPE");
    }

    // Returns an empty string on failure, so a caller that uses the result has to look at ok_
    // first.
    std::string name() {
        const std::size_t start = pos_;
        if (pos_ >= s_.size() || !isNameStart(s_[pos_])) {
            fail("a name was expected");
            return {};
        }
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // Attributes are checked for their form and dropped. True when the tag closed itself.
    bool attributes() {
        while (ok_) {
            // Remembered to tell whether any space was skipped. The two tag endings are tested
            // first because they need no space before them, while b="1"c="2" is refused at the c.
            const std::size_t before = pos_;
            skipSpace();
            if (pos_ >= s_.size()) {
                fail("an unclosed start tag");
                return false;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                return false;
            }
            if (startsWith("/>")) {
                pos_ += 2;
                return true;
            }
            if (before == pos_) {
                fail("no space before an attribute");
                return false;
            }
            // The name is read only for its form. If it fails, the steps below may still run, but
            // the first error stands and the loop ends on ok_.
            name();
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') {
                fail("an attribute without a value");
                return false;
            }
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) {
                fail("an attribute value without quotes");
                return false;
            }
            const char quote = s_[pos_++];
            // Only the same kind of quote closes the value, so "it's" is read whole.
            const auto end = s_.find(quote, pos_);
            if (end == std::string_view::npos) {
                fail("an unclosed attribute value");
                return false;
            }
            if (s_.substr(pos_, end - pos_).find('<') != std::string_view::npos) {
                fail("'<' in an attribute value");
                return false;
            }
            pos_ = end + 1;
        }
        // Reached only after a failure; the caller tells this from an ordinary open tag by ok_.
        return false;
    }

    // At '&': the reference's character into `out`. Unknown names are kept as written.
    void reference(std::string& out) {
        const auto semicolon = s_.find(';', pos_);
        // The limit on the distance keeps a stray '&' from pairing with a semicolon much further
        // on. The longest plain form, &#x10FFFF;, has a distance of 9.
        if (semicolon == std::string_view::npos || semicolon - pos_ > 12) return fail("a '&' that starts no reference");
        const std::string_view ref = s_.substr(pos_ + 1, semicolon - pos_ - 1);
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [n, c] : kNamed)
            if (ref == n) {
                out += c;
                pos_ = semicolon + 1;
                return;
            }
        if (!ref.empty() && ref[0] == '#') {
            const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
            // &#65; leaves "65" and &#x41; leaves "41"; both come to 65, the letter A. Leading
            // zeros are fine within the length limit.
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            std::uint32_t cp = 0;
            if (digits.empty()) return fail("an empty character reference");
            for (char c : digits) {
                int d = -1;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                if (d < 0) return fail("a malformed character reference");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                // Checked after each digit, so cp is at most 0x10FFFF before the next
                // multiplication and cannot overflow 32 bits.
                if (cp > 0x10FFFF) return fail("a character reference past Unicode");
            }
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return fail("a character reference to no character");
            appendUtf8(out, cp);
            pos_ = semicolon + 1;
            return;
        }
        // An unknown name such as &nbsp; goes into the text with its '&' and ';', and is not an
        // error.
        out.append(s_.substr(pos_, semicolon + 1 - pos_));
        pos_ = semicolon + 1;
    }

    // At '<' of a start tag; reads through the matching end tag. Iterative, so that depth
    // costs heap, not stack.
    void element(XmlElement& root) {
        // The path from the root to the innermost open element. The pointers stay valid while
        // `children` vectors grow, because each child is a separate heap object held by
        // unique_ptr.
        std::vector<XmlElement*> open;
        auto start = [&](XmlElement& e) {
            ++pos_;
            e.name = name();
            if (!ok_) return;
            // A self-closed element is complete already and is not pushed; for <a/> as the root
            // the loop below never runs.
            if (!attributes()) open.push_back(&e);
            // The root counts as one, so 256 open elements pass and opening a 257th fails.
            if (open.size() > static_cast<std::size_t>(kMaxXmlDepth)) fail("elements nested too deeply");
        };
        start(root);
        while (ok_ && !open.empty()) {
            XmlElement& current = *open.back();
            if (pos_ >= s_.size()) return fail("the element <" + current.name + "> is not closed");
            const char c = s_[pos_];
            if (c == '&') {
                reference(current.text);
            } else if (c != '<') {
                // Copies a whole run of plain text at once. With no '<' or '&' left it takes the
                // rest, and the next round reports the unclosed element.
                const auto next = s_.find_first_of("<&", pos_);
                const std::size_t end = next == std::string_view::npos ? s_.size() : next;
                current.text.append(s_.substr(pos_, end - pos_));
                pos_ = end;
            } else if (startsWith("<!--")) {
                skipPast("-->", "an unclosed comment");
            } else if (startsWith("<![CDATA[")) {
                // Steps over the nine characters of the opening mark. The content is copied raw: a
                // &lt; in it stays four characters.
                const std::size_t from = pos_ + 9;
                const auto end = s_.find("]]>", from);
                if (end == std::string_view::npos) return fail("an unclosed CDATA section");
                current.text.append(s_.substr(from, end - from));
                pos_ = end + 3;
            } else if (startsWith("<?")) {
                skipPast("?>", "an unclosed processing instruction");
            } else if (startsWith("</")) {
                pos_ += 2;
                const std::string closing = name();
                if (!ok_) return;
                // Must match the innermost open element, so overlapping tags such as
                // <a><b></a></b> are refused at </a>.
                if (closing != current.name)
                    return fail("the end tag </" + closing + "> does not match <" + current.name + ">");
                skipSpace();
                if (pos_ >= s_.size() || s_[pos_] != '>') return fail("an unclosed end tag");
                ++pos_;
                open.pop_back();
            } else if (startsWith("<!")) {
                return fail("a declaration inside an element");
            } else {
                // The child is attached to its parent before it is read, so start() fills it in
                // place.
                current.children.push_back(std::make_unique<XmlElement>());
                start(*current.children.back());
            }
        }
    }

    // One plus the newlines before `offset`; "\r\n" counts once. Only run for an error, so good
    // input pays nothing for line counting.
    int lineAt(std::size_t offset) const {
        const std::size_t end = std::min(offset, s_.size());
        return 1 + static_cast<int>(std::count(s_.begin(), s_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }

    // A view, not a copy: the text must outlive the Parser. The finished tree holds its own
    // strings.
    std::string_view s_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    std::string what_;
    // The cursor at the first failure, turned into a line by document().
    std::size_t failedAt_ = 0;
};

}  // namespace

std::optional<XmlElement> parseXml(std::string_view text, XmlError* error) { return Parser(text).document(error); }

}  // namespace engine
