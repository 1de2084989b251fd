// The popups drawn by the software renderer over a bright backdrop: the mask dims the screen,
// the card sits in the middle, and the claim's amount shows in red packet red. The pictures go
// to $BB_SCREENSHOT_DIR (or the temp folder) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/canvas.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/graphic.h"
#include "popups_fixture.h"

namespace bb::test {
namespace {

struct Rgb {
    int r, g, b;
};

class PopupsScreenshotTest : public PopupsTest {
  protected:
    void SetUp() override {
        PopupsTest::SetUp();
        // A plain light backdrop in the content layer, so dimming is easy to see.
        Node* content = UIMan::GetRootNode(UILayer::Content);
        ASSERT_NE(content, nullptr);
        Node* backdrop = Node::Create("backdrop", content).get();
        backdrop->SetAnchors({0, 0}, {1, 1});
        backdrop->SetSizeDelta({0, 0});
        backdrop->AddComponent<Image>()->SetColor({0.85f, 0.9f, 1.0f, 1});
    }
    void Render(const std::string& name) {
        drawer.Build(list);
        renderer.Draw(list);
        const char* dir = std::getenv("BB_SCREENSHOT_DIR");
        auto shot = renderer.Capture();
        ASSERT_NE(shot, nullptr);
        SavePng(*shot, std::filesystem::path(dir != nullptr ? dir : BB_DEFAULT_SHOT_DIR) /
                           (name + ".png"));
    }
    // The pixel at a point given in design units from the screen centre (y up).
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(renderer.Width() / 2 + x);
        const int py = static_cast<int>(renderer.Height() / 2 - y);
        const auto* d =
            &renderer.Pixels()[(static_cast<std::size_t>(py) * renderer.Width() + px) * 4];
        return {d[0], d[1], d[2]};
    }
    // Pixels near red packet red (#D52B31) in a design rectangle centred at (x, y).
    int RedPixels(float x, float y, float w, float h) const {
        int n = 0;
        for (float yy = y - h / 2; yy < y + h / 2; yy += 1) {
            for (float xx = x - w / 2; xx < x + w / 2; xx += 1) {
                const Rgb c = At(xx, yy);
                n +=
                    std::abs(c.r - 0xD5) + std::abs(c.g - 0x2B) + std::abs(c.b - 0x31) < 60 ? 1 : 0;
            }
        }
        return n;
    }

    SceneDrawer drawer;
    DrawList list;
    SoftRenderer renderer{1080, 1920};
};

TEST_F(PopupsScreenshotTest, OpenPopupsDimTheScreenAndShowTheirCard) {
    Render("popup_none");
    const Rgb corner = At(-500, 900);
    ASSERT_GT(corner.r + corner.g + corner.b, 600);

    const std::vector<std::pair<std::string, std::function<std::shared_ptr<PopupBase>()>>> popups =
        {
            {"popup_guide_money", [] { return OpenPopupGuideMoney(nullptr); }},
            {"popup_first_flower", [] { return OpenPopupFirstFlower(nullptr); }},
            {"popup_first_withdraw_claim", [] { return OpenPopupFirstWithdrawClaim(); }},
        };
    for (const auto& [name, open] : popups) {
        auto popup = open();
        ASSERT_NE(popup, nullptr) << name;
        Settle();
        Render(name);
        const Rgb dimmed = At(-500, 900);
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 200) << name << ": the mask dims the screen";
        const Rgb card = At(-300, -100);
        EXPECT_GT(
            std::abs(card.r - dimmed.r) + std::abs(card.g - dimmed.g) + std::abs(card.b - dimmed.b),
            100)
            << name << ": the card covers the middle";
        if (name == "popup_first_withdraw_claim")
            EXPECT_GT(RedPixels(0, 10, 700, 110), 300) << "the amount in red packet red";
        popup->CloseDirectly();
    }
}

}  // namespace
}  // namespace bb::test
