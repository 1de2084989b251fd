#include "platform/assets/sprite_atlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/assets/jpeg_decode.h"
#include "platform/assets/png_decode.h"
#include "platform/log/log.h"
#include "platform/scene/version.h"
#include "platform/storage/files.h"

namespace bb {

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view spriteName) const {
    for (const auto& sprite : _sprites) {
        if (sprite->name == spriteName)
            return sprite;
    }
    return nullptr;
}

namespace {

void CopyRows(const SDL_Surface& rgba, std::uint8_t* out) {
    const auto rowBytes = static_cast<std::size_t>(rgba.w) * 4;
    for (int y = 0; y < rgba.h; ++y)
        std::memcpy(out + y * rowBytes, static_cast<const Uint8*>(rgba.pixels) + y * rgba.pitch,
                    rowBytes);
}

// The decoded picture as RGBA into `out` (w x h x 4 bytes). Other plain pixel formats (a
// JPEG's RGB) are converted straight into it: a picture the size of the screen is not copied
// twice on its way in. Palettes and colour keys take SDL's surface conversion, which knows them.
bool CopyAsRgba(SDL_Surface& image, std::uint8_t* out) {
    if (SDL_ISPIXELFORMAT_INDEXED(image.format->format) || SDL_HasColorKey(&image)) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&image, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba)
            return false;
        SDL_LockSurface(rgba);
        CopyRows(*rgba, out);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return true;
    }
    SDL_LockSurface(&image);
    bool ok = true;
    if (image.format->format == SDL_PIXELFORMAT_RGBA32)
        CopyRows(image, out);
    else
        ok = SDL_ConvertPixels(image.w, image.h, image.format->format, image.pixels, image.pitch,
                               SDL_PIXELFORMAT_RGBA32, out, image.w * 4) == 0;
    SDL_UnlockSurface(&image);
    return ok;
}

}  // namespace

std::shared_ptr<Bitmap> LoadBitmap(const std::filesystem::path& imageFile) {
    if (imageFile.extension() == ".png") {
        if (const auto bytes = storage::ReadFile(imageFile)) {
            if (auto bitmap = DecodePlainPng(*bytes))
                return bitmap;
        }
    }
    SDL_Surface* loaded = IMG_Load(imageFile.string().c_str());
    if (!loaded) {
        log::Warning("<color=orange>--- Image {}: cannot read ({})</color>", imageFile.string(),
                     IMG_GetError());
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>(loaded->w, loaded->h);
    const bool copied = CopyAsRgba(*loaded, bitmap->MutablePixels().data());
    SDL_FreeSurface(loaded);
    if (!copied) {
        log::Warning("<color=orange>--- Image {}: cannot convert ({})</color>", imageFile.string(),
                     SDL_GetError());
        return nullptr;
    }
    bitmap->Touch();
    return bitmap;
}

namespace {

std::atomic<float> g_displayScale{1.0f};

// How many times an atlas may be halved and still have a texel per screen pixel.
int Halvings() {
    int n = 0;
    for (float s = g_displayScale.load(); s <= 0.5f + 1e-4f && n < 3; s *= 2)
        ++n;
    return n;
}

}  // namespace

void SetAtlasDisplayScale(float pixelsPerUnit) {
    g_displayScale = pixelsPerUnit > 0 && pixelsPerUnit < 1 ? pixelsPerUnit : 1.0f;
}

float AtlasDisplayScale() {
    return g_displayScale.load();
}

std::shared_ptr<Bitmap> HalveBitmap(const Bitmap& source) {
    const int w = source.Width(), h = source.Height();
    auto out = std::make_shared<Bitmap>((w + 1) / 2, (h + 1) / 2);
    const std::uint8_t* in = source.Pixels().data();
    std::uint8_t* dst = out->MutablePixels().data();
    for (int y = 0; y < out->Height(); ++y) {
        // An odd last row or column counts its texels twice.
        const std::uint8_t* row0 = in + static_cast<std::size_t>(2 * y) * w * 4;
        const std::uint8_t* row1 =
            in + static_cast<std::size_t>(std::min(2 * y + 1, h - 1)) * w * 4;
        std::uint8_t* q = dst + static_cast<std::size_t>(y) * out->Width() * 4;
        for (int x = 0; x < out->Width(); ++x, q += 4) {
            const int x0 = 2 * x * 4, x1 = std::min(2 * x + 1, w - 1) * 4;
            const std::uint8_t* p[4] = {row0 + x0, row0 + x1, row1 + x0, row1 + x1};
            const unsigned alpha = p[0][3] + p[1][3] + p[2][3] + p[3][3];
            q[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
            if (alpha == 0) {
                q[0] = q[1] = q[2] = 0;
            } else if (alpha == 4 * 255) {
                // All opaque: the alpha-weighted mean is the plain one, without a division.
                for (int c = 0; c < 3; ++c)
                    q[c] =
                        static_cast<std::uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
            } else {
                for (int c = 0; c < 3; ++c) {
                    const unsigned sum = p[0][c] * p[0][3] + p[1][c] * p[1][3] + p[2][c] * p[2][3] +
                                         p[3][c] * p[3][3];
                    q[c] = static_cast<std::uint8_t>((sum + alpha / 2) / alpha);
                }
            }
        }
    }
    out->Touch();
    return out;
}

namespace {

// A number of the description; 0 when absent or not a number, and NaN (refused by every
// check) when out of the range of a float, where narrowing it would be undefined.
float Number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        return 0.0f;
    const double value = it->get<double>();
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(value);
}

// The image must be a plain file name in the atlas's own folder.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

}  // namespace

namespace {

// One reading of an atlas at a number of halvings.
struct AtlasReading {
    std::string name;
    std::shared_ptr<const Bitmap> bitmap;
    std::vector<std::shared_ptr<const Sprite>> sprites;
};

// Atlases only later screens draw (the lucky draw, the reward popups) say so in their
// description: their image is decoded when first drawn, not at the start.
bool DecodesWhenDrawn(const nlohmann::json& doc) {
    const auto it = doc.find("decode_when_drawn");
    return it != doc.end() && it->is_boolean() && it->get<bool>();
}

// The picture of a deferred atlas at `halvings`, sized from its description. None and one
// log line when the sizes are unusable or the image is missing now; an image that turns out
// unreadable when drawn is one log line and a transparent picture.
std::shared_ptr<Bitmap> DeferredBitmap(const std::string& atlas, const std::filesystem::path& image,
                                       const nlohmann::json& doc, int halvings) {
    const float w = Number(doc, "width"), h = Number(doc, "height");
    if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384)) {
        log::Warning(
            "<color=orange>--- Atlas {}: a deferred image needs its width and height</color>",
            atlas);
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(image, ec)) {
        log::Warning("<color=orange>--- Image {}: cannot read (missing)</color>", image.string());
        return nullptr;
    }
    int width = static_cast<int>(w), height = static_cast<int>(h);
    for (int i = 0; i < halvings; ++i) {
        width = (width + 1) / 2;
        height = (height + 1) / 2;
    }
    const int packagedW = static_cast<int>(w), packagedH = static_cast<int>(h);
    return std::make_shared<Bitmap>(width, height, [=]() -> std::vector<std::uint8_t> {
        std::shared_ptr<Bitmap> decoded = LoadBitmap(image);
        if (!decoded)
            return {};
        if (decoded->Width() != packagedW || decoded->Height() != packagedH) {
            log::Warning(
                "<color=orange>--- Atlas {}: image is {}x{}, not the {}x{} described</color>",
                atlas, decoded->Width(), decoded->Height(), packagedW, packagedH);
            return {};
        }
        for (int i = 0; i < halvings; ++i)
            decoded = HalveBitmap(*decoded);
        return std::move(decoded->MutablePixels());
    });
}

// A JPEG atlas read straight at `halvings` when its description gives the packaged size it
// must have (the sprites' rectangles are in those pixels); none otherwise, or when the fast
// reader does not take the file, and it is read whole and halved.
std::shared_ptr<Bitmap> HalvedJpeg(const std::string& atlas, const std::filesystem::path& image,
                                   const nlohmann::json& doc, int halvings) {
    const std::string extension = image.extension().string();
    if (halvings == 0 || (extension != ".jpg" && extension != ".jpeg"))
        return nullptr;
    const float w = Number(doc, "width"), h = Number(doc, "height");
    if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384))
        return nullptr;
    const auto bytes = storage::ReadFile(image);
    if (!bytes)
        return nullptr;
    auto bitmap = DecodeJpegHalved(*bytes, halvings);
    int width = static_cast<int>(w), height = static_cast<int>(h);
    for (int i = 0; i < halvings; ++i) {
        width = (width + 1) / 2;
        height = (height + 1) / 2;
    }
    if (bitmap && (bitmap->Width() != width || bitmap->Height() != height)) {
        log::Warning(
            "<color=orange>--- Atlas {}: image is not the {}x{} described; read it whole</color>",
            atlas, static_cast<int>(w), static_cast<int>(h));
        return nullptr;
    }
    return bitmap;
}

std::optional<AtlasReading> ReadAtlas(const std::filesystem::path& descriptionFile, int halvings) {
    using json = nlohmann::json;
    std::string name = descriptionFile.filename().string();
    name = name.substr(0, name.size() - std::strlen(".atlas.json"));
    const auto text = storage::ReadFile(descriptionFile);
    if (!text) {
        log::Warning("<color=orange>--- Atlas {}: cannot read {}</color>", name,
                     descriptionFile.string());
        return std::nullopt;
    }
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("image") ||
        !doc["image"].is_string() || !PlainFileName(doc["image"].get<std::string>())) {
        log::Warning("<color=orange>--- Atlas {}: not an atlas description</color>", name);
        return std::nullopt;
    }
    const std::filesystem::path imageFile =
        descriptionFile.parent_path() / doc["image"].get<std::string>();
    const bool deferred = DecodesWhenDrawn(doc);
    // A deferred picture is made at its halved size, and so is a JPEG the fast reader takes;
    // any other is read whole and halved below.
    std::shared_ptr<Bitmap> packaged = deferred ? DeferredBitmap(name, imageFile, doc, halvings)
                                                : HalvedJpeg(name, imageFile, doc, halvings);
    const bool halved = packaged != nullptr;
    if (!packaged && !deferred)
        packaged = LoadBitmap(imageFile);
    if (!packaged)
        return std::nullopt;
    // Rectangles are checked against the packaged image, then follow it when it is halved
    // (a deferred one or a JPEG is made at its halved size).
    const float packagedW = halved ? Number(doc, "width") : static_cast<float>(packaged->Width());
    const float packagedH = halved ? Number(doc, "height") : static_cast<float>(packaged->Height());
    float unitScale = 1;
    for (int i = halvings; i > 0; --i) {
        if (!halved)
            packaged = HalveBitmap(*packaged);
        unitScale *= 0.5f;
    }
    const float sx = static_cast<float>(packaged->Width()) / packagedW;
    const float sy = static_cast<float>(packaged->Height()) / packagedH;
    packaged->Freeze();
    AtlasReading reading;
    reading.name = std::move(name);
    reading.bitmap = std::move(packaged);

    const json empty = json::array();
    const json& list =
        doc.contains("sprites") && doc["sprites"].is_array() ? doc["sprites"] : empty;
    for (const json& s : list) {
        auto sprite = std::make_shared<Sprite>();
        sprite->bitmap = reading.bitmap;
        if (!s.is_object())
            continue;
        auto nameIt = s.find("name");
        sprite->name = nameIt != s.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
        const float x = Number(s, "x"), y = Number(s, "y");
        const float w = Number(s, "w"), h = Number(s, "h");
        // Written so that NaN fails: every comparison with it is false.
        const bool inside =
            w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= packagedW && y + h <= packagedH;
        if (sprite->name.empty() || !inside) {
            log::Warning("<color=orange>--- Atlas {}: sprite '{}' has a bad rectangle</color>",
                         reading.name, sprite->name);
            continue;
        }
        sprite->rect = {x * sx, y * sy, w * sx, h * sy};
        sprite->pixelsPerUnit = unitScale;
        if (s.contains("border") && s["border"].is_object()) {
            const json& b = s["border"];
            // A border is drawn as given; an unusable value is no border on that side.
            const auto edge = [&b](const char* key) {
                const float v = Number(b, key);
                return std::isfinite(v) && v > 0 ? v : 0.0f;
            };
            sprite->border = {edge("left") * sx, edge("bottom") * sy, edge("right") * sx,
                              edge("top") * sy};
        }
        reading.sprites.push_back(std::move(sprite));
    }
    return reading;
}

// Every atlas loaded and still alive, with the file it came from and how often it was halved,
// so that a larger window can have it read again at more pixels.
struct LiveAtlas {
    std::weak_ptr<SpriteAtlas> atlas;
    std::filesystem::path file;
    int halvings = 0;
};
std::mutex g_liveMutex;
std::vector<LiveAtlas> g_live;

}  // namespace

std::shared_ptr<const SpriteAtlas> LoadSpriteAtlas(const std::filesystem::path& descriptionFile) {
    const int halvings = Halvings();
    auto reading = ReadAtlas(descriptionFile, halvings);
    if (!reading)
        return nullptr;
    auto atlas = std::make_shared<SpriteAtlas>(std::move(reading->name), std::move(reading->bitmap),
                                               std::move(reading->sprites));
    if (halvings > 0) {
        const std::lock_guard lock(g_liveMutex);
        std::erase_if(g_live, [](const LiveAtlas& a) { return a.atlas.expired(); });
        g_live.push_back({atlas, descriptionFile, halvings});
    }
    return atlas;
}

int SharpenAtlases() {
    const int wanted = Halvings();
    std::vector<std::pair<std::shared_ptr<SpriteAtlas>, std::filesystem::path>> blurry;
    {
        const std::lock_guard lock(g_liveMutex);
        std::erase_if(g_live, [](const LiveAtlas& a) { return a.atlas.expired(); });
        for (LiveAtlas& a : g_live) {
            if (a.halvings <= wanted)
                continue;
            // Marked first: an atlas that cannot be read again is not retried at this scale.
            a.halvings = wanted;
            if (auto atlas = a.atlas.lock())
                blurry.emplace_back(std::move(atlas), a.file);
        }
        std::erase_if(g_live, [](const LiveAtlas& a) { return a.halvings == 0; });
    }
    int sharpened = 0;
    for (auto& [atlas, file] : blurry) {
        auto reading = ReadAtlas(file, wanted);
        if (!reading) {
            log::Warning("<color=orange>--- Atlas {}: keeps its smaller pixels</color>",
                         atlas->Name());
            continue;
        }
        atlas->Replace(reading->bitmap, reading->sprites);
        ++sharpened;
    }
    if (sharpened > 0)
        MarkSceneDirty();
    return sharpened;
}

void SpriteAtlas::Replace(std::shared_ptr<const Bitmap> bitmap,
                          const std::vector<std::shared_ptr<const Sprite>>& sprites) {
    // The sprites are updated in place: images everywhere hold them, not the atlas. Each one
    // is a Sprite made by the loader, so writing through it is sound. A sprite the new reading
    // lacks keeps the old picture, which then lives on through it.
    for (const auto& mine : _sprites) {
        auto it = std::find_if(sprites.begin(), sprites.end(),
                               [&](const auto& s) { return s->name == mine->name; });
        if (it != sprites.end()) {
            auto& target = const_cast<Sprite&>(*mine);
            target.bitmap = (*it)->bitmap;
            target.rect = (*it)->rect;
            target.border = (*it)->border;
            target.pixelsPerUnit = (*it)->pixelsPerUnit;
        }
    }
    _bitmap = std::move(bitmap);
}

}  // namespace bb
