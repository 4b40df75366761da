#include "host/web/BrowserPage.h"

#include <emscripten/emscripten.h>

namespace {

// One way to save bytes as a download, for a "photo" and for an e-mail that cannot be shared.
EM_JS(int, coneHost_install, (void), {
    if (typeof document === 'undefined') return 0;
    Module['coneHostSave'] = function(bytes, type, name) {
        if (!document.body) return false;
        var url = URL.createObjectURL(new Blob([bytes], {type: type}));
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.rel = 'noopener';
        link.style.display = 'none';
        document.body.appendChild(link);
        link.click();
        link.remove();
        /* The browser reads the blob after the click returns; let it go once the download surely began. */
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return true;
    };
    return 1;
});

bool installed() {
    static const bool done = coneHost_install() != 0;
    return done;
}

// The bytes are copied before these return: the game's memory may move later.
EM_JS(int, coneHost_download, (const char* name, const char* type, const std::uint8_t* bytes, std::size_t size), {
    return Module['coneHostSave'](HEAPU8.slice(bytes, bytes + size), UTF8ToString(type), UTF8ToString(name)) ? 1 : 0;
});

EM_JS(int, coneHost_share, (const char* name, const char* title, const std::uint8_t* bytes, std::size_t size), {
    if (!document.body) return 0;
    var copy = HEAPU8.slice(bytes, bytes + size);
    var fileName = UTF8ToString(name);
    var saveInstead = function() { Module['coneHostSave'](copy, 'image/png', fileName); };
    var data = null;
    try {
        data = {files: [new File([copy], fileName, {type: 'image/png'})], title: UTF8ToString(title)};
    } catch (e) {
        data = null;
    }
    if (!data || !navigator.share || !navigator.canShare || !navigator.canShare(data)) {
        saveInstead();
        return 1;
    }
    navigator.share(data).catch(function(error) {
        /* A player who closed the share sheet chose not to share. */
        if (error && error.name === 'AbortError') return;
        saveInstead();
    });
    return 1;
});

EM_JS(void, coneHost_openInNewTab, (const char* url), {
    var address = new URL(UTF8ToString(url), document.baseURI).href;
    window.open(address, '_blank', 'noopener');
});

EM_JS(void, coneHost_leave, (void), {
    if (window.history.length > 1) window.history.back();
    else window.close();
});

}  // namespace

namespace host::page {

bool download(const std::string& name, const std::string& mimeType, const std::uint8_t* bytes, std::size_t size) {
    return installed() && coneHost_download(name.c_str(), mimeType.c_str(), bytes, size) != 0;
}

bool shareOrDownload(const std::string& name, const std::string& title, const std::uint8_t* bytes, std::size_t size) {
    return installed() && coneHost_share(name.c_str(), title.c_str(), bytes, size) != 0;
}

void openInNewTab(const std::string& url) { coneHost_openInNewTab(url.c_str()); }

void leave() { coneHost_leave(); }

}  // namespace host::page
