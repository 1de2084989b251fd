#include "ui/popups/popup_focus.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/loop/clock.h"
#include "platform/scene/button.h"
#include "platform/scene/graphic.h"

namespace bb {
namespace {

constexpr const char* kRingSprite = "ui_common/panel";
// Below this the button's own image hides nothing of the halo behind its label.
constexpr float kBarePlateAlpha = 0.5f;
// The glow's brightness moves in steps of this much alpha, not every frame: each step redraws
// the button's area, and a slow glow looks the same in steps this fine. Equal steps of
// brightness, rather than of time, make the largest one smaller (0.1, where six a second
// made 0.125 in the middle of the pulse) with a fifth fewer redraws (4.8 a second).
constexpr float kGlowStep = 0.1f;
// What a mouse player presses, most wanted first.
// The money popups' primary claim is btn_reward (the video), their opening step btn_reward2.
constexpr const char* kDefaultNames[] = {"btn_play",  "btn_get", "btn_reward2",  "btn_reward",
                                         "btn_video", "btn_go",  "btn_continue", "btn_close"};

// Depth first, and an inactive child is skipped with its whole subtree. The ring is left out
// because it sits among the buttons as their sibling. The search goes on below a button, so nested
// buttons are found too.
void CollectButtons(Node* node, std::vector<Node*>& out) {
    for (const auto& child : node->Children()) {
        if (!child->ActiveSelf() || child->Name() == PopupFocus::RING_NAME)
            continue;
        if (child->GetComponent<Button>() != nullptr)
            out.push_back(child.get());
        CollectButtons(child.get(), out);
    }
}

float Luminance(Color c) {
    const auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// The colours a label's rich text shows in: its own and those of its colour tags.
std::vector<Color> ShownColours(const Text& text) {
    std::vector<Color> colours{text.GetColor()};
    if (!text.RichText())
        return colours;
    static const std::regex tag("<(?:color=)?#([0-9A-Fa-f]{6})(?:[0-9A-Fa-f]{2})?>");
    const std::string& s = text.GetText();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), tag); it != std::sregex_iterator();
         ++it) {
        colours.push_back(Color::FromRgb(static_cast<unsigned>(std::stoul((*it)[1], nullptr, 16))));
    }
    return colours;
}

std::string WithoutColourTags(const std::string& text) {
    static const std::regex tags("<(?:color=)?#[0-9A-Fa-f]{6,8}>|</color>");
    return std::regex_replace(text, tags, "");
}

void CollectLabels(Node* node, std::vector<Text*>& out) {
    for (const auto& child : node->Children()) {
        if (auto* text = child->GetComponent<Text>())
            out.push_back(text);
        CollectLabels(child.get(), out);
    }
}

Vec2 Centre(const Node& node) {
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre in world space.
    // That makes buttons under different parents comparable.
    Vec2 c[4];
    node.WorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace

PopupFocus* PopupFocus::Install() {
    UIMan* ui = UIMan::Existing();
    Node* root = ui != nullptr ? ui->GetNode() : nullptr;
    if (root == nullptr)
        return nullptr;
    if (auto* existing = root->GetComponent<PopupFocus>())
        return existing;
    return root->AddComponent<PopupFocus>();
}

void PopupFocus::OnEnable() {
    // The router keeps these listeners outside the component, so they hold it weakly and skip the
    // call once it is destroyed.
    std::weak_ptr<Component> self = weak_from_this();
    auto with = [self](auto call) {
        auto alive = self.lock();
        if (alive != nullptr && !alive->IsDestroyed())
            call(static_cast<PopupFocus*>(alive.get()));
    };
    // Zero stands for "not registered", so enabling twice does not add a second listener.
    if (_keyListener == 0) {
        _keyListener = InputRouter::Instance().AddKeyListener(
            [with](Key key) { with([key](PopupFocus* f) { f->OnKey(key); }); });
    }
    if (_pointerListener == 0) {
        _pointerListener = InputRouter::Instance().AddPointerListener(
            [with] { with([](PopupFocus* f) { f->OnPointer(); }); });
    }
}

void PopupFocus::OnDisable() {
    if (_keyListener != 0)
        InputRouter::Instance().RemoveKeyListener(_keyListener);
    if (_pointerListener != 0)
        InputRouter::Instance().RemovePointerListener(_pointerListener);
    _keyListener = _pointerListener = 0;
    if (Node* ring = _ring.Get())
        ring->SetActive(false);
    KeepLabelsReadable(nullptr);
    _labelsFor = NodeRef();
}

float PopupFocus::Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void PopupFocus::KeepLabelsReadable(Node* button) {
    for (const Recoloured& r : _recoloured) {
        if (Text* text = r.text.Get()) {
            text->SetColor(r.authored);
            // A text the game set meanwhile stays as the game set it.
            if (text->GetText() == r.shownText)
                text->SetText(r.authoredText);
        }
    }
    _recoloured.clear();
    if (button == nullptr)
        return;
    const auto* plate = button->GetComponent<Image>();
    if (plate != nullptr && plate->GetColor().a >= kBarePlateAlpha)
        return;
    std::vector<Text*> labels;
    CollectLabels(button, labels);
    for (Text* text : labels) {
        const std::vector<Color> shown = ShownColours(*text);
        const bool readable = std::all_of(shown.begin(), shown.end(), [](Color c) {
            return Contrast(c, RING_COLOUR) >= MIN_LABEL_CONTRAST;
        });
        if (readable)
            continue;
        const Color authored = text->GetColor();
        std::string authoredText = text->GetText();
        std::string plain = WithoutColourTags(authoredText);
        Color dark = LABEL_ON_RING;
        dark.a = authored.a;
        text->SetColor(dark);
        text->SetText(plain);
        _recoloured.push_back(
            {ComponentRef<Text>(text), authored, std::move(authoredText), std::move(plain)});
    }
}

std::vector<Node*> PopupFocus::Buttons(const PopupBase& popup) {
    std::vector<Node*> buttons;
    if (Node* root = popup.GetNode())
        CollectButtons(root, buttons);
    // Reading order on screen; rows are told apart by more than a few units.
    std::stable_sort(buttons.begin(), buttons.end(), [](Node* a, Node* b) {
        const Vec2 pa = Centre(*a), pb = Centre(*b);
        if (std::fabs(pa.y - pb.y) > 8)
            return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return buttons;
}

Node* PopupFocus::DefaultButton(const std::vector<Node*>& buttons) {
    // The name's rank decides before the position does: with btn_close first on screen and
    // btn_reward below it, btn_reward wins. Without a known name the first button in reading order
    // is taken.
    for (const char* name : kDefaultNames) {
        for (Node* b : buttons) {
            if (b->Name() == name && b->ActiveInHierarchy())
                return b;
        }
    }
    return buttons.empty() ? nullptr : buttons.front();
}

std::shared_ptr<PopupBase> PopupFocus::TopPopup() const {
    UIMan* ui = UIMan::Existing();
    if (ui == nullptr)
        return nullptr;
    const auto& popups = ui->Popups();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        // A toast has nothing to press and never takes the focus from the page under it.
        if (*it != nullptr && dynamic_cast<ToastPopupBase*>(it->get()) == nullptr)
            return *it;
    }
    return nullptr;
}

void PopupFocus::Follow() {
    std::shared_ptr<PopupBase> top = TopPopup();
    Node* focus = _focus.Get();
    // A focus the player moved survives from frame to frame because it is replaced only when one
    // of these tests holds. The popup test matters when a second popup opens over a button that is
    // still active.
    const bool stale = top != _popup.lock() || focus == nullptr || !focus->ActiveInHierarchy();
    if (stale) {
        _popup = top;
        _focus = NodeRef(top != nullptr ? DefaultButton(Buttons(*top)) : nullptr);
    }
    PlaceRing();
}

void PopupFocus::PlaceRing() {
    Node* focus = _focus.Get();
    Node* ring = _ring.Get();
    if (focus == nullptr || !_keyboard) {
        if (ring != nullptr)
            ring->SetActive(false);
        KeepLabelsReadable(nullptr);
        _labelsFor = NodeRef();
        return;
    }
    Node* parent = focus->Parent();
    if (ring == nullptr || ring->Parent() != parent) {
        if (ring != nullptr)
            Destroy(ring);
        std::shared_ptr<Node> made = Node::Create(RING_NAME, parent);
        auto* image = made->AddComponent<Image>();
        image->SetRaycastTarget(false);
        image->SetType(ImageType::Sliced);
        if (auto sprite = AssetStore::Instance().FindSprite(kRingSprite))
            image->SetSprite(std::move(sprite));
        _ring = NodeRef(made);
        ring = made.get();
    }
    // The same rectangle as the button, a margin larger, drawn just behind it: a halo.
    ring->SetAnchors(focus->AnchorMin(), focus->AnchorMax());
    ring->SetPivot(focus->Pivot());
    ring->SetAnchoredPosition(focus->AnchoredPosition());
    ring->SetSizeDelta(focus->SizeDelta() + Vec2{2 * RING_MARGIN, 2 * RING_MARGIN});
    ring->SetLocalScale(focus->LocalScale());
    if (ring->SiblingIndex() + 1 != focus->SiblingIndex()) {
        const int at = focus->SiblingIndex();
        ring->SetSiblingIndex(ring->SiblingIndex() < at ? at - 1 : at);
    }
    if (auto* image = ring->GetComponent<Image>()) {
        // A slow glow, so the eye finds it.
        const float pulse =
            0.5f + 0.5f * std::sin(static_cast<float>(Clock::Instance().Time()) * 5);
        Color c = RING_COLOUR;
        c.a = 0.7f + kGlowStep * std::round(0.3f * pulse / kGlowStep);
        image->SetColor(c);
    }
    ring->SetActive(true);
    if (_labelsFor.Get() != focus) {
        KeepLabelsReadable(focus);
        _labelsFor = NodeRef(focus);
    }
}

bool PopupFocus::RingShown() const {
    Node* ring = _ring.Get();
    return ring != nullptr && ring->ActiveInHierarchy();
}

void PopupFocus::LateUpdate() {
    Follow();
}

void PopupFocus::Move(int step) {
    std::shared_ptr<PopupBase> popup = _popup.lock();
    if (popup == nullptr)
        return;
    // Collected anew for each step, since buttons may have been shown or hidden since the last
    // one.
    const std::vector<Node*> buttons = Buttons(*popup);
    if (buttons.empty())
        return;
    const auto at = std::find(buttons.begin(), buttons.end(), _focus.Get());
    const int n = static_cast<int>(buttons.size());
    const int i = at == buttons.end() ? 0 : static_cast<int>(at - buttons.begin());
    // The remainder of a negative number is negative in C++, hence the added n: from 0 with step
    // -1 and n = 3, (-1 + 3) % 3 gives 2, the last button.
    _focus = NodeRef(buttons[static_cast<std::size_t>(((i + step) % n + n) % n)]);
}

void PopupFocus::OnKey(Key key) {
    if (key == Key::Other)
        return;
    // Any key puts the player back on the keyboard; the back key itself stays with the back
    // handler.
    const bool wasHidden = !_keyboard;
    _keyboard = true;
    Follow();
    if (key == Key::Escape || key == Key::Back || _popup.lock() == nullptr)
        return;
    switch (key) {
        case Key::Tab:
        case Key::Right:
        case Key::Down:
            // While the ring was hidden, the first arrow or Tab only brings it back, so the player
            // sees where the focus is before moving it. Enter and Space press at once even then.
            if (!wasHidden)
                Move(1);
            break;
        case Key::Left:
        case Key::Up:
            if (!wasHidden)
                Move(-1);
            break;
        case Key::Enter:
        case Key::Space:
            if (Node* focus = _focus.Get()) {
                Button* button = focus->GetComponent<Button>();
                if (button != nullptr && focus->ActiveInHierarchy() && button->IsInteractable())
                    button->Click();
            }
            break;
        default:
            break;
    }
    // Follow placed the ring before the move or click, so it is placed again for the focus as it
    // is now.
    PlaceRing();
}

void PopupFocus::OnPointer() {
    _keyboard = false;
    PlaceRing();
}

}  // namespace bb
