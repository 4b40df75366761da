/*
 * Copies the page's address from JavaScript into C++ strings. Each script function returns the
 * bytes it needs, terminator included, and writes only when given a buffer, so read calls it once
 * for the size and again for the text.
 */
#include "app/web/PageText.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace {

EM_JS(int, cone_page_query, (char* out, int size), {
    var text = location.search || "";
    if (out) stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});

EM_JS(int, cone_page_root, (char* out, int size), {
    var address = location.href.split("#")[0].split("?")[0];
    var text = address.substring(0, address.lastIndexOf("/") + 1);
    if (out) stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});

std::string read(int (*from)(char*, int)) {
    const int size = from(nullptr, 0);
    std::vector<char> text(static_cast<std::size_t>(size), '\0');
    from(text.data(), size);
    // Construction stops at the terminator, which keeps it out of the string.
    return std::string(text.data());
}

}  // namespace

namespace page {
std::string query() { return read(&cone_page_query); }
std::string siteRoot() { return read(&cone_page_root); }
}  // namespace page
