/*
 * Puts avatar pictures on an Image in turn, using one index for the whole run. A picker gets its
 * pictures from the constructor, SetHeaders or the template loader. A cloned picker needs
 * RemapAfterClone before its icon points into the new tree. Prepare then fills a missing icon and
 * shuffles, and each Init shows one picture and moves the index on.
 */
#include "ui/widgets/ui_bullet_head.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/assets/view_template.h"
#include "platform/random/random.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace bb {

// The raw pointer still refers to the source's Image. _headIcon stays empty until RemapAfterClone
// translates it, so the copy doesn't draw on the original's avatar.
UIBulletHead::UIBulletHead(const UIBulletHead& other)
    : Behaviour(other), _headIconRaw(other._headIcon.Get()), _headers(other._headers) {}

// Without a recorded icon _headIcon stays empty, and Prepare later takes the Image on the picker's
// own node.
void UIBulletHead::RemapAfterClone(const CloneMap& map) {
    if (_headIconRaw)
        _headIcon = map.MapAs(_headIconRaw);
    _headIconRaw = nullptr;
}

void UIBulletHead::SetHeadIcon(Image* icon) {
    _headIcon = icon;
}

void UIBulletHead::OnCreate() {
    Prepare();
}

void UIBulletHead::Prepare() {
    if (!_headIcon && GetNode())
        _headIcon = GetNode()->GetComponent<Image>();
    ShuffleHeaders();
}

// The flag is run-wide but the list belongs to this picker, so pickers prepared later keep the
// order they were given. With 5 pictures i takes 0, 1 and 2, the last swap being index 2 with 3 or
// 4. Lists of one or two stay unchanged.
void UIBulletHead::ShuffleHeaders() {
    if (_hasShuffled)
        return;
    _hasShuffled = true;
    const int n = static_cast<int>(_headers.size());
    for (int i = 0; i + 1 < n - 1; ++i) {
        const int r = random::Range(i + 1, n);  // i + 1 .. n - 1
        std::swap(_headers[i], _headers[r]);
    }
}

void UIBulletHead::Init() {
    // A picker on a hidden card is asked before it was ever created.
    Prepare();
    if (_headers.empty())
        return;
    // Lists can differ in length while the index is shared: an index of 6 left by a longer list
    // restarts a list of 4 at picture 0.
    if (_headerIndex >= static_cast<int>(_headers.size()) || _headerIndex < 0)
        _headerIndex = 0;
    if (Image* icon = _headIcon.Get())
        icon->SetSprite(_headers[_headerIndex]);
    ++_headerIndex;
}

void UIBulletHead::Register() {
    static const bool registered = [] {
        ComponentRegistry::Instance().Register<UIBulletHead>("UIBulletHead");
        RegisterComponentLoader(
            "UIBulletHead", [](Component& c, const nlohmann::json& j, TemplateContext& ctx) {
                auto& head = static_cast<UIBulletHead&>(c);
                Node* self = &ctx.Current();
                const std::string iconPath = JsonString(j, "headIcon");
                SpriteList headers;
                if (auto it = j.find("headers"); it != j.end() && it->is_array()) {
                    for (const auto& ref : *it) {
                        if (!ref.is_string()) {
                            ctx.Problem("UIBulletHead: a header that is not a sprite name");
                            continue;
                        }
                        if (auto sprite = ctx.FindSprite(ref.get<std::string>()))
                            headers.push_back(std::move(sprite));
                    }
                }
                head.SetHeaders(std::move(headers));
                // The icon may sit on a node built later in the file.
                ctx.Defer([&head, &ctx, self, iconPath] {
                    // An empty path means the picker's own node; any other path is searched from
                    // that node.
                    Node* target = iconPath.empty() ? self : self->Find(iconPath);
                    Image* icon = target ? target->GetComponent<Image>() : nullptr;
                    if (!icon) {
                        ctx.Problem("UIBulletHead: no Image at '" + iconPath + "'");
                        return;
                    }
                    head._headIconRaw = icon;
                    head._headIcon = icon;
                });
            });
        return true;
    }();
    (void)registered;
}

}  // namespace bb
