#pragma once
// The avatar picker of a barrage card: a component beside (or above) the avatar image that
// puts the next picture of its list on it. The barrage card adds it at run time from its
// pictures; templates may also carry it once RegisterHudComponents has run. The position in the
// list is shared by every picker of the run, and the list is shuffled once per run, by the first
// picker created.
//
// Template fields: {"type": "UIBulletHead", "headIcon": "path to the Image, '' = this node",
//                   "headers": ["atlas/sprite", ...]}
#include <memory>
#include <vector>

#include "framework/core/component_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/graphic.h"

namespace bb {

class UIBulletHead final : public Behaviour {
  public:
    using SpriteList = std::vector<std::shared_ptr<const Sprite>>;

    UIBulletHead() = default;
    // A picker for the Image on its node, with its pictures known before it is created.
    explicit UIBulletHead(SpriteList headers) : _headers(std::move(headers)) {}
    UIBulletHead(const UIBulletHead& other);
    const char* TypeName() const override { return "UIBulletHead"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<UIBulletHead>(*this);
    }
    void RemapAfterClone(const CloneMap& map) override;

    // Registers the type and its template loader; idempotent.
    static void Register();

    // Only the first call of the run changes the order: swaps index i with a random later
    // index, for i from 0 while i + 1 < n - 1.
    void ShuffleHeaders();
    // Shows picture `_headerIndex` (wrapping to 0 past the end) and advances the index.
    void Init();

    void SetHeadIcon(Image* icon);
    Image* HeadIcon() const { return _headIcon.Get(); }
    void SetHeaders(SpriteList headers) { _headers = std::move(headers); }
    const SpriteList& Headers() const { return _headers; }

    // The run-wide state; tests reset it.
    static int HeaderIndex() { return _headerIndex; }
    static bool HasShuffled() { return _hasShuffled; }
    static void ResetShared() {
        _headerIndex = 0;
        _hasShuffled = false;
    }

  protected:
    void OnCreate() override;

  private:
    // The icon defaults to the Image on the picker's node; shuffles once per run.
    void Prepare();

    ComponentRef<Image> _headIcon;
    Image* _headIconRaw = nullptr;  // template-time reference, remapped on instancing
    SpriteList _headers;

    static inline int _headerIndex = 0;
    static inline bool _hasShuffled = false;
};

}  // namespace bb
