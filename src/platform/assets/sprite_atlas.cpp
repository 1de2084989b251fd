#include "platform/assets/sprite_atlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cstring>

#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace bb {

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view spriteName) const {
    for (const auto& sprite : _sprites) {
        if (sprite->name == spriteName)
            return sprite;
    }
    return nullptr;
}

std::shared_ptr<Bitmap> LoadBitmap(const std::filesystem::path& imageFile) {
    SDL_Surface* loaded = IMG_Load(imageFile.string().c_str());
    if (!loaded) {
        log::Warning("<color=orange>--- Image {}: cannot read ({})</color>", imageFile.string(),
                     IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log::Warning("<color=orange>--- Image {}: cannot convert ({})</color>", imageFile.string(),
                     SDL_GetError());
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    auto& pixels = bitmap->MutablePixels();
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    bitmap->Touch();
    return bitmap;
}

namespace {

float Number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}

}  // namespace

std::shared_ptr<const SpriteAtlas> LoadSpriteAtlas(const std::filesystem::path& descriptionFile) {
    using json = nlohmann::json;
    std::string name = descriptionFile.filename().string();
    name = name.substr(0, name.size() - std::strlen(".atlas.json"));
    const auto text = storage::ReadFile(descriptionFile);
    if (!text) {
        log::Warning("<color=orange>--- Atlas {}: cannot read {}</color>", name,
                     descriptionFile.string());
        return nullptr;
    }
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("image") ||
        !doc["image"].is_string()) {
        log::Warning("<color=orange>--- Atlas {}: not an atlas description</color>", name);
        return nullptr;
    }
    std::shared_ptr<const Bitmap> bitmap =
        LoadBitmap(descriptionFile.parent_path() / doc["image"].get<std::string>());
    if (!bitmap)
        return nullptr;

    std::vector<std::shared_ptr<const Sprite>> sprites;
    const json empty = json::array();
    const json& list =
        doc.contains("sprites") && doc["sprites"].is_array() ? doc["sprites"] : empty;
    for (const json& s : list) {
        auto sprite = std::make_shared<Sprite>();
        sprite->bitmap = bitmap;
        if (!s.is_object())
            continue;
        auto nameIt = s.find("name");
        sprite->name = nameIt != s.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
        const float x = Number(s, "x"), y = Number(s, "y");
        const float w = Number(s, "w"), h = Number(s, "h");
        if (sprite->name.empty() || w <= 0 || h <= 0 || x < 0 || y < 0 ||
            x + w > static_cast<float>(bitmap->Width()) ||
            y + h > static_cast<float>(bitmap->Height())) {
            log::Warning("<color=orange>--- Atlas {}: sprite '{}' has a bad rectangle</color>",
                         name, sprite->name);
            continue;
        }
        sprite->rect = {x, y, w, h};
        if (s.contains("border") && s["border"].is_object()) {
            const json& b = s["border"];
            sprite->border = {Number(b, "left"), Number(b, "bottom"), Number(b, "right"),
                              Number(b, "top")};
        }
        sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SpriteAtlas>(std::move(name), std::move(bitmap), std::move(sprites));
}

}  // namespace bb
