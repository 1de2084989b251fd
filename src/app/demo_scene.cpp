/*
 * Builds a whole scene in code, without image files. The paint functions map a point of the unit
 * square to a colour, Painted samples them into sprites, and BuildDemoScene hangs images and
 * labels below one canvas root. Two callbacks then keep it moving: an Update hook fills the bar
 * from the clock and the button's listener toggles the toast. Both hold weak references, so they
 * neither keep a node alive nor use one that is gone.
 */
#include "app/demo_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/scene/button.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace bb::app {
namespace {

std::shared_ptr<Sprite> Painted(const char* name, int w, int h, Color (*paint)(float, float)) {
    auto bitmap = std::make_shared<Bitmap>(w, h);
    auto& px = bitmap->MutablePixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres: with w = 4, u is 0.125, 0.375, 0.625 and 0.875, never 0 or 1.
            const Color c = paint((x + 0.5f) / w, (y + 0.5f) / h);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // The clamp is needed because Ball returns channels above 1, which would not fit a
            // byte. Adding 0.5 rounds to the nearest value, so 0.5 becomes 128.
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
        }
    }
    bitmap->Touch();
    return MakeSprite(name, bitmap);
}

// The colour depends on v alone, so a bitmap 4 pixels wide is enough. It runs from (0.10, 0.07,
// 0.28) at v = 0 to (0.22, 0.12, 0.20) at v = 1.
Color Sky(float, float v) {
    return {0.10f + 0.12f * v, 0.07f + 0.05f * v, 0.28f - 0.08f * v, 1};
}

// A white glossy sphere (tinted by the image colour): shading, a highlight, a soft rim.
Color Ball(float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    // Doubled so that 1 is the circle touching the square's sides; a corner is about 1.41 and
    // stays transparent.
    const float r = std::sqrt(dx * dx + dy * dy) * 2;
    if (r > 1)
        return {1, 1, 1, 0};
    // Alpha fades over the last 1/24 of the radius, which is 2 pixels on the 96 pixel bitmap.
    const float edge = std::clamp((1 - r) * 24, 0.0f, 1.0f);
    // The root is the height of a unit sphere at r, giving 1 in the centre and 0.55 at the rim.
    // The dy term lightens the upper half and darkens the lower.
    const float shade = 0.55f + 0.45f * std::sqrt(std::max(0.0f, 1 - r * r)) - 0.15f * dy;
    const float hx = u - 0.36f, hy = v - 0.32f;
    const float highlight = std::exp(-(hx * hx + hy * hy) * 60);
    const float k = std::min(1.0f, shade + highlight * 0.8f);
    return {k + highlight * 0.5f, k + highlight * 0.5f, k + highlight * 0.5f, edge};
}

// A rounded white card (for the button and the toast), alpha-edged.
Color Card(float u, float v) {
    const float r = 0.2f;
    // Zero in the middle band, rising to 1 at the edge, so d counts in corner radii. At u = 0.99,
    // v = 0.5, x is 0.95 and alpha (1 - 0.95) * 12 = 0.6.
    const float x = std::max({r - u, 0.0f, u - (1 - r)}) / r;
    const float y = std::max({r - v, 0.0f, v - (1 - r)}) / r;
    const float d = std::sqrt(x * x + y * y);
    return {1, 1, 1, std::clamp((1 - d) * 12, 0.0f, 1.0f)};
}

// The local shared_ptr ends on return, so the raw pointer is good only while the parent keeps the
// child.
Node* Child(Node* parent, const char* name, Vec2 at, Vec2 size) {
    auto node = Node::Create(name, parent);
    node->SetAnchoredPosition(at);
    node->SetSizeDelta(size);
    return node.get();
}

Text* Label(Node* parent, const char* name, Vec2 at, Vec2 size, const char* text, int fontSize) {
    auto* label = Child(parent, name, at, size)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // Otherwise a label lying over a button could take the press meant for it.
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

std::shared_ptr<Node> BuildDemoScene() {
    auto root = Node::Create("demo");
    Screen::Instance().AttachCanvasRoot(root.get());
    Node* canvas = root.get();

    auto* sky = Child(canvas, "sky", {0, 0}, {0, 0})->AddComponent<Image>();
    sky->GetNode()->SetAnchors({0, 0}, {1, 1});
    sky->SetSprite(Painted("sky", 4, 64, Sky));
    sky->SetRaycastTarget(false);

    Label(canvas, "title", {0, 620}, {1000, 160}, "Ball <color=#F4D405>Bloom</color>", 120);
    Label(canvas, "subtitle", {0, 480}, {1000, 80},
          "点击<color=#FB7E3D>两个以上</color>相同颜色的球", 52);

    const auto ball = Painted("ball", 96, 96, Ball);
    const unsigned hues[] = {0xE8413C, 0xF4A91E, 0xF4D405, 0x4CC35A,
                             0x2FB7E0, 0x3D6BE8, 0x9B51E0, 0xF25CA8};
    // Centres run from -420 to 420 in steps of 120, so the row is centred and 110 wide balls leave
    // gaps of 10.
    for (int i = 0; i < 8; ++i) {
        auto* image =
            Child(canvas, "ball", {-420.0f + i * 120, 200}, {110, 110})->AddComponent<Image>();
        image->SetSprite(ball);
        image->SetColor(Color::FromRgb(hues[i]));
    }

    auto card = Painted("card", 64, 64, Card);
    // The card's corners are 0.2 * 64 = 12.8 pixels, so a border of 14 keeps them whole when the
    // middle is stretched.
    card->border = {14, 14, 14, 14};
    auto* track = Child(canvas, "bar_bg", {0, -300}, {800, 36})->AddComponent<Image>();
    track->SetColor({1, 1, 1, 0.18f});
    auto* fill = Child(track->GetNode(), "bar_fill", {0, 0}, {800, 36})->AddComponent<Image>();
    fill->SetColor(Color::FromRgb(0xF4D405));
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillAmount(0);
    std::weak_ptr<Node> fillNode = fill->GetNode()->Weak();
    FrameLoop::Instance().AddPhaseHook(Phase::Update, [fillNode] {
        if (auto node = fillNode.lock(); node && !node->IsDestroyed()) {
            // This is the clock's time, not the scene's age: the bar is a quarter full at 0.5 s
            // and stays full from 2 s on.
            const double t = Clock::Instance().Time();
            node->GetComponent<Image>()->SetFillAmount(static_cast<float>(std::min(1.0, t / 2.0)));
        }
    });
    Label(canvas, "loading", {0, -360}, {800, 60}, "加载中…", 40);

    Node* buttonNode = Child(canvas, "btn_start", {0, -560}, {460, 140});
    auto* buttonImage = buttonNode->AddComponent<Image>();
    buttonImage->SetSprite(card);
    buttonImage->SetType(ImageType::Sliced);
    buttonImage->SetColor(Color::FromRgb(0xD52B31));
    auto* button = buttonNode->AddComponent<Button>();
    button->SetPressFeedback(true);
    Label(buttonNode, "txt", {0, 0}, {440, 120}, "开始游戏", 60);

    Node* toast = Child(canvas, "popup_toast", {0, -120}, {760, 120});
    auto* toastImage = toast->AddComponent<Image>();
    toastImage->SetSprite(card);
    toastImage->SetType(ImageType::Sliced);
    toastImage->SetColor({0, 0, 0, 0.7f});
    Label(toast, "txt_content", {0, 0}, {720, 100}, "您还未登录账号", 48);
    toast->SetActive(false);
    std::weak_ptr<Node> toastRef = toast->Weak();
    button->AddListener([toastRef] {
        if (auto t = toastRef.lock())
            t->SetActive(!t->ActiveSelf());
    });
    return root;
}

}  // namespace bb::app
