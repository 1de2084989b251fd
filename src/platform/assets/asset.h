#pragma once
// One loaded asset: a name (the file's stem, unique within its key) and one of the kinds the
// store knows. Assets are immutable once loaded and shared by everyone who looks them up.
#include <memory>
#include <string>
#include <variant>

#include "platform/audio/audio_clip.h"

namespace bb {

class ViewTemplate;
class SpriteAtlas;

// A text resource (a level table, for example): the file's bytes as UTF-8 text.
struct TextAsset {
    std::string name;
    std::string text;
};

enum class AssetKind { Template, SpriteAtlas, AudioClip, Text };

const char* AssetKindName(AssetKind kind);

class Asset {
  public:
    using Payload =
        std::variant<std::shared_ptr<const ViewTemplate>, std::shared_ptr<const SpriteAtlas>,
                     AudioClipPtr, std::shared_ptr<const TextAsset>>;

    Asset(std::string name, Payload payload)
        : _name(std::move(name)), _payload(std::move(payload)) {}

    const std::string& Name() const { return _name; }
    AssetKind Kind() const { return static_cast<AssetKind>(_payload.index()); }

    // The payload as T (ViewTemplate, SpriteAtlas, AudioClip or TextAsset); null when the asset
    // is of another kind.
    template <class T>
    std::shared_ptr<const T> As() const {
        if (auto* p = std::get_if<std::shared_ptr<const T>>(&_payload))
            return *p;
        return nullptr;
    }

  private:
    std::string _name;
    Payload _payload;
};

}  // namespace bb
