// Finding the text face in the page: the subset of the CJK face packaged with it.
#include <filesystem>
#include <future>

#include "platform/log/log.h"
#include "platform/text/font.h"
#include "platform/text/font_search.h"

namespace bb {

std::optional<FontFace> FindTextFace() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(kPackagedFontPath, ec)) {
        log::Error("text: the page holds no font at {}, so no text can be drawn",
                   kPackagedFontPath);
        return std::nullopt;
    }
    return FontFace{kPackagedFontPath, 0, "WenQuanYi Micro Hei"};
}

std::future<std::optional<FontFace>> StartTextFaceSearch() {
    std::promise<std::optional<FontFace>> answer;
    answer.set_value(FindTextFace());
    return answer.get_future();
}

}  // namespace bb
