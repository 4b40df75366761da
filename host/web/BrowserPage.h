#pragma once
// What the host asks of the page around the game: downloads, the share sheet, new tabs.
// Each call returns at once; the browser finishes the work in its own time.
#include <cstddef>
#include <cstdint>
#include <string>

namespace host::page {

// Hands the bytes to the browser as a download of that name; false when the page has no
// document to start one from.
bool download(const std::string& name, const std::string& mimeType, const std::uint8_t* bytes, std::size_t size);
// Offers the picture to the device's share sheet where the browser can share files, and
// downloads it where it cannot or when sharing fails (a player who closes the sheet has
// chosen not to share: nothing more happens then). False as for download.
bool shareOrDownload(const std::string& name, const std::string& title, const std::uint8_t* bytes, std::size_t size);
// Opens the address in a new tab that cannot reach back into the game's page. A relative
// address is taken from the game's page's address.
void openInNewTab(const std::string& url);
// Leaves the game's page: back to the page before it, or closes a tab a script opened.
void leave();

}  // namespace host::page
