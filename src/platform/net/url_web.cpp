// Web addresses in the page: links open in a new browser tab through window.open, and a page
// packaged with the game opens from the page's own file system as a blob address.
#include <emscripten/emscripten.h>

#include <fstream>
#include <iterator>

#include "platform/log/log.h"
#include "platform/net/local_page.h"
#include "platform/net/url.h"
#include "platform/net/web_address.h"

namespace bb::net {
namespace {

// The page's tab for the link; opener cut so the new page cannot reach back into the game.
// 0 when the browser blocked the new tab (no user gesture close enough) or threw.
// clang-format off
EM_JS(int, bb_open_in_new_tab, (const char* url), {
    try {
        var tab = window.open(UTF8ToString(url), "_blank");
        if (!tab) return 0;
        tab.opener = null;
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, bb_open_html_in_new_tab, (const char* bytes, int size), {
    try {
        var html = HEAPU8.slice(bytes, bytes + size);
        var address = URL.createObjectURL(new Blob([html], {type: "text/html;charset=utf-8"}));
        var tab = window.open(address, "_blank");
        // The tab has loaded what it needs long before this; the address is only held by us.
        setTimeout(function() { URL.revokeObjectURL(address); }, 60000);
        if (!tab) return 0;
        tab.opener = null;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// A packaged page is a short legal text; anything bigger is not one of ours.
constexpr std::streamoff kMaxPageBytes = 1 << 20;

}  // namespace

bool IsWebUrl(std::string_view url) {
    return IsPlainWebUrl(url);
}

bool OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) {
        log::Warning("open url refused, not an http(s) address: \"{}\"", url.substr(0, 200));
        return false;
    }
    const std::string address(url);
    if (!bb_open_in_new_tab(address.c_str())) {
        log::Warning("open url: the browser did not open a tab for \"{}\"", address.substr(0, 200));
        return false;
    }
    return true;
}

namespace {

bool OpenPageInTab(const std::filesystem::path& file) {
    const std::string text = file.string();
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (HasUnsafeUrlCharacter(text) || !in || ec || !std::filesystem::is_regular_file(file, ec) ||
        static_cast<std::streamoff>(size) > kMaxPageBytes) {
        log::Warning("open page refused, no such packaged page: \"{}\"", text.substr(0, 200));
        return false;
    }
    // A blob address has no folder, so the page's own stylesheet travels inside it.
    const std::string html = InlineLocalStylesheets(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
        file.parent_path());
    if (!bb_open_html_in_new_tab(html.data(), static_cast<int>(html.size()))) {
        log::Warning("open page: the browser did not open a tab for \"{}\"", text.substr(0, 200));
        return false;
    }
    return true;
}

}  // namespace

bool OpenLocalPage(const std::filesystem::path& file, std::function<void()> notOpened) {
    const bool opened = OpenPageInTab(file);
    if (!opened && notOpened)
        notOpened();
    return opened;
}

// A page has no opener program: links always go to the browser itself.
void SetUrlOpenerProgram(std::string) {}

}  // namespace bb::net
