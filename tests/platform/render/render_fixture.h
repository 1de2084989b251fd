#pragma once
// A 1080 x 1920 software-rendered scene (one pixel per design unit, origin at the centre) and
// pixel probes.
#include <gtest/gtest.h>

#include "platform/render/canvas.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace bb::render_test {

struct Rgba {
    int r, g, b, a;
    friend bool operator==(Rgba, Rgba) = default;
};

inline std::ostream& operator<<(std::ostream& os, Rgba c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

class RenderTest : public ::testing::Test {
  protected:
    static constexpr int kW = 1080, kH = 1920;

    void SetUp() override {
        fit = FitCanvas({kW, kH}, {kW, kH}, 0);
        drawer.SetClearColor({0, 0, 0, 1});
        root = Node::Create("root");
        root->SetSizeDelta({kW, kH});
    }
    void TearDown() override { Scene::Instance().Clear(); }

    // A child of the root centred at (x, y) design units from the canvas centre.
    Node* Place(const char* name, float x, float y, float w, float h, Node* parent = nullptr) {
        auto node = Node::Create(name, parent ? parent : root.get());
        node->SetAnchoredPosition({x, y});
        node->SetSizeDelta({w, h});
        return node.get();
    }
    void Render() {
        drawer.Build(MakeView(fit, WorldSpace::DesignCentred), fit.scale, list);
        renderer.Draw(list);
    }
    // The pixel at design point (x, y) (y up, centre origin).
    Rgba At(float x, float y) const {
        const Vec2 p = fit.ToPixels({x, y});
        const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
        const auto* d = &renderer.Pixels()[(static_cast<std::size_t>(py) * kW + px) * 4];
        return {d[0], d[1], d[2], d[3]};
    }
    // Pixels in the design rectangle centred at (x, y) that differ from `background`.
    int CountNot(Rgba background, float x, float y, float w, float h) const {
        int n = 0;
        for (float yy = y - h / 2 + 0.5f; yy < y + h / 2; yy += 1) {
            for (float xx = x - w / 2 + 0.5f; xx < x + w / 2; xx += 1) {
                n += At(xx, yy) == background ? 0 : 1;
            }
        }
        return n;
    }

    CanvasFit fit;
    SceneDrawer drawer;
    DrawList list;
    SoftRenderer renderer{kW, kH};
    std::shared_ptr<Node> root;
};

inline std::shared_ptr<Bitmap> SolidBitmap(int w, int h, Rgba c) {
    auto bitmap = std::make_shared<Bitmap>(w, h);
    auto& px = bitmap->MutablePixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    }
    bitmap->Touch();
    return bitmap;
}

}  // namespace bb::render_test
