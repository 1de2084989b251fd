#pragma once
// Images fetched over HTTP: the body is decoded (PNG or JPEG only) into a Bitmap on the main
// thread when the download completes.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/http.h"

namespace bb {
class Bitmap;
}

namespace bb::net {

// Larger pictures are refused before decoding, so a small file cannot expand into gigabytes.
inline constexpr int kMaxImageSide = 4096;

// The picture in `bytes` (PNG or JPEG), or null with `error` set.
std::shared_ptr<Bitmap> DecodeImage(std::string_view bytes, std::string* error = nullptr);

// The picture or null, and why it is null.
using ImageCallback = std::function<void(std::shared_ptr<Bitmap> image, const std::string& error)>;

// GET `url` and decode it; `done` runs once on the main thread (see HttpGet). Returns the
// request id for CancelRequest.
int DownloadImage(std::string url, ImageCallback done, HttpLimits limits = {});

}  // namespace bb::net
