#include "platform/assets/jpeg_decode.h"

// jpeglib.h wants the standard headers' FILE and size_t first.
#include <jpeglib.h>
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <vector>

namespace bb {
namespace {

// Larger pictures are left to the general reader, which has its own limits.
constexpr JDIMENSION kMaxSide = 16384;

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Counts warnings (level -1) without printing them; traces (0 and up) are ignored.
void Quiet(j_common_ptr info, int level) {
    if (level < 0)
        ++info->err->num_warnings;
}

// Only plain data lives here: libjpeg's errors leave it by longjmp. `out` is sized once the
// header is read, through `reserve`, which must not throw past this frame (it reports
// failure instead).
bool Decode(const unsigned char* data, std::size_t size, unsigned denominator,
            bool (*reserve)(void*, JDIMENSION, JDIMENSION, unsigned char**), void* target) {
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    error.manager.emit_message = Quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width > kMaxSide ||
        info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_start_decompress(&info);
    unsigned char* pixels = nullptr;
    if (info.output_components != 4 ||
        !reserve(target, info.output_width, info.output_height, &pixels)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A damaged stream only warns (and decodes grey from there on): the general reader is the
    // one to say what is wrong, so the rest is not decoded here.
    while (info.output_scanline < info.output_height && error.manager.num_warnings == 0) {
        JSAMPROW row =
            pixels + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (error.manager.num_warnings == 0)
        jpeg_finish_decompress(&info);
    const bool clean = error.manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

struct Output {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

bool Reserve(void* target, JDIMENSION width, JDIMENSION height, unsigned char** pixels) {
    auto* out = static_cast<Output*>(target);
    try {
        out->pixels.resize(static_cast<std::size_t>(width) * height * 4);
    } catch (...) {
        return false;
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    *pixels = out->pixels.data();
    return true;
}

}  // namespace

std::shared_ptr<Bitmap> DecodeJpegHalved(std::string_view file, int halvings) {
    if (halvings < 0 || halvings > 3 || file.empty())
        return nullptr;
    Output out;
    if (!Decode(reinterpret_cast<const unsigned char*>(file.data()), file.size(), 1u << halvings,
                &Reserve, &out))
        return nullptr;
    auto bitmap = std::make_shared<Bitmap>(out.width, out.height);
    bitmap->MutablePixels() = std::move(out.pixels);
    bitmap->Touch();
    return bitmap;
}

}  // namespace bb
