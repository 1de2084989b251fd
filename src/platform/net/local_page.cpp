/*
 * Rewrites a page so that its stylesheets sit inside it. InlineLocalStylesheets scans the text for
 * link tags, reads their attributes with Attribute and asks ReadSibling for the named file; a tag
 * that resolves is replaced, and everything else is copied unchanged. This is a plain text search,
 * so it matches only lower-case names and double-quoted values.
 */
#include "platform/net/local_page.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace bb::net {
namespace {

// The value of attribute `name` inside one tag's text, in double quotes; none when absent.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    // The leading space keeps a name from matching the tail of a longer one: href is not found in
    // data-href.
    const std::string key = " " + std::string(name) + "=\"";
    const auto at = tag.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto start = at + key.size();
    const auto end = tag.find('"', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return tag.substr(start, end - start);
}

// A stylesheet is small; a bigger file beside a page is not one.
constexpr std::uintmax_t kMaxStylesheetBytes = 256 * 1024;

std::optional<std::string> ReadSibling(std::string_view name, const std::filesystem::path& dir) {
    // Refusing separators, colons and a leading dot keeps the lookup inside dir; a name like
    // ../a.css would step out of it.
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos ||
        name.starts_with("."))
        return std::nullopt;
    const auto file = dir / std::string(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > kMaxStylesheetBytes || ec)
        return std::nullopt;
    // Buffer iterators do not set the stream's end-of-file state, so the test of in below catches
    // a file that failed to open.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text must not close the element early.
    if (!in || text.find("</") != std::string::npos)
        return std::nullopt;
    return text;
}

}  // namespace

std::string InlineLocalStylesheets(const std::string& html, const std::filesystem::path& dir) {
    std::string out;
    // Everything in html before this index is already accounted for in out. Skipped tags do not
    // move it, so the next append carries them along unchanged; a replaced tag from 100 to its
    // closing bracket at 139 moves it to 140.
    std::size_t copied = 0;
    for (auto at = html.find("<link", 0); at != std::string::npos;
         at = html.find("<link", at + 1)) {
        const auto end = html.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string_view tag(html.data() + at, end - at);
        if (Attribute(tag, "rel") != "stylesheet")
            continue;
        const auto href = Attribute(tag, "href");
        const auto css = href ? ReadSibling(*href, dir) : std::nullopt;
        if (!css)
            continue;
        out.append(html, copied, at - copied);
        out += "<style>\n" + *css + "</style>";
        copied = end + 1;
    }
    out.append(html, copied, std::string::npos);
    return out;
}

}  // namespace bb::net
