/*
 * Tests the debug panel from its vertices up to its behaviour on screen. One test builds a small
 * ImGui window by hand, turns its draw data into a draw list and renders that in software. The
 * others install the shared panel, drive it with queued keys and headless frames, and look at its
 * frame count, area and overlay.
 */
#include "debug/panel/debug_panel.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "debug/panel/imgui_draw.h"
#include "debug/panel/panel_font.h"
#include "platform/input/input_router.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/render/canvas.h"
#include "platform/render/overlay.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/sprite.h"

namespace bb {
namespace {

// Queues the key and runs the frame that handles it, so callers can check the effect at once. That
// frame counts towards FramesRun when the panel is showing.
void Press(Key key) {
    InputRouter::Instance().QueueKey(key);
    HeadlessDriver().RunFrames(1);
}

TEST(ImGuiDrawData, OneClippedBatchPerCommandWithItsOwnVertices) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Turns off ImGui's settings file, so no saved layout is read or written.
    io.IniFilename = nullptr;
    io.DisplaySize = {400, 300};
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels also builds the font atlas, which must exist before the first
    // NewFrame.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // A new window shows from its second frame.
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({10, 20});
        ImGui::SetNextWindowSize({200, 100});
        ImGui::Begin("one");
        ImGui::TextUnformatted("text inside");
        ImGui::BeginChild("clipped", {80, 30}, true);
        ImGui::TextUnformatted("a long line clipped by the child's edge");
        ImGui::EndChild();
        ImGui::End();
        ImGui::Render();
    }
    // ImGui owns this data and keeps it only until the next NewFrame, so it has to be used before
    // then and before the context is destroyed.
    const ImDrawData& data = *ImGui::GetDrawData();

    std::shared_ptr<Bitmap> font = PanelFont::Texture(*io.Fonts);
    ASSERT_EQ(font->Width(), w);
    DrawList list;
    AppendImGuiDrawData(data, font, list);
    std::size_t commands = 0, triangles = 0;
    // The expected counts come from ImGui's own commands. A command without elements must give no
    // batch, and three indices make one triangle, so an ElemCount of 6 adds 2.
    for (int n = 0; n < data.CmdListsCount; ++n) {
        for (const ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) {
            commands += cmd.ElemCount > 0;
            triangles += cmd.ElemCount / 3;
        }
    }
    ASSERT_EQ(list.batches.size(), commands);
    EXPECT_EQ(list.TriangleCount(), triangles);
    bool childClip = false;
    for (const DrawBatch& b : list.batches) {
        EXPECT_EQ(b.texture, font);
        EXPECT_GT(b.clip.width, 0);
        // Indices count from the batch's own first vertex. One still counted from the start of
        // ImGui's shared list could point past the end.
        for (int i : b.indices)
            ASSERT_LT(static_cast<std::size_t>(i), b.vertices.size());
        for (const DrawVertex& v : b.vertices) {
            EXPECT_GE(v.color.a, 0.0f);
            EXPECT_LE(v.color.a, 1.0f);
        }
        // The child is 80 wide and the window 200, so a clip narrower than 100 can be told from
        // the window's.
        childClip = childClip || b.clip.width < 100;
    }
    EXPECT_TRUE(childClip) << "the child window's clip was lost";

    // The triangles land inside the window on the software renderer.
    SoftRenderer r(400, 300);
    r.Draw(list);
    // Four bytes to a pixel and 400 pixels to a row, so (100, 80) starts at (80 * 400 + 100) * 4 =
    // 128400.
    auto red = [&](int x, int y) {
        return r.Pixels()[(static_cast<std::size_t>(y) * 400 + x) * 4];
    };
    // The window covers x 10 to 210 and y 20 to 120, which holds this point but not (300, 250).
    EXPECT_GT(red(100, 80), 5) << "the window's background is missing";
    EXPECT_EQ(red(300, 250), 0) << "drawn outside the window";
    ImGui::DestroyContext(context);
}

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        // The screen is shared and ScalesWithTheScreen changes its size, so each test sets it
        // again.
        Screen::Instance().SetSize(1080, 1920);
        DebugPanel::Instance().Install();
    }
};

TEST_F(PanelTest, HiddenItRunsNothingF1ShowsItAndEscapeHidesIt) {
    DebugPanel& panel = DebugPanel::Instance();
    HeadlessDriver().RunFrames(10);
    EXPECT_FALSE(panel.Showing());
    // Needs a panel that has run no frame yet in this process. The count is a running total: 0
    // while hidden, 1 after F1, 1 + 4 = 5 after four more frames, and still 5 once hidden again.
    EXPECT_EQ(panel.FramesRun(), 0);
    EXPECT_EQ(panel.DrawData(), nullptr);
    DrawList list;
    AppendScreenOverlay(list);
    EXPECT_TRUE(list.batches.empty());

    Press(Key::F1);
    ASSERT_TRUE(panel.Showing());
    EXPECT_EQ(panel.FramesRun(), 1) << "the panel shows in the frame F1 was pressed";
    HeadlessDriver().RunFrames(4);
    EXPECT_EQ(panel.FramesRun(), 5);
    const Rect area = panel.Area();
    EXPECT_GT(area.width, 0);
    EXPECT_GT(area.height, 0);
    EXPECT_LE(area.x + area.width, 1080);
    EXPECT_TRUE(panel.Covers({area.x + 5, area.y + 5}));
    EXPECT_FALSE(panel.Covers({1075, 1915}));
    AppendScreenOverlay(list);
    EXPECT_FALSE(list.batches.empty());

    Press(Key::Escape);
    EXPECT_FALSE(panel.Showing());
    // The panel uses up this Escape; otherwise closing it would also ask the game to quit.
    EXPECT_FALSE(InputRouter::Instance().QuitRequested());
    EXPECT_FALSE(panel.Covers({area.x + 5, area.y + 5}));
    HeadlessDriver().RunFrames(3);
    EXPECT_EQ(panel.FramesRun(), 5);
    // Appending adds to what the list holds, so the batches from the visible panel must go first.
    list.Clear();
    AppendScreenOverlay(list);
    EXPECT_TRUE(list.batches.empty());
    // With the panel hidden Escape is the game's.
    Press(Key::Escape);
    EXPECT_TRUE(InputRouter::Instance().QuitRequested());
}

TEST_F(PanelTest, ScalesWithTheScreen) {
    DebugPanel& panel = DebugPanel::Instance();
    panel.Show(true);
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(panel.FontPixelSize(), DebugPanel::kFontSize);
    const Rect full = panel.Area();
    EXPECT_EQ(full.width, DebugPanel::kWidth);
    // Half of 1080 by 1920 in both directions, so font size, width and margin must halve too. They
    // are read after one more frame, which lets the panel take up the new size.
    Screen::Instance().SetSize(540, 960);
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(panel.FontPixelSize(), DebugPanel::kFontSize / 2);
    EXPECT_EQ(panel.Area().width, DebugPanel::kWidth / 2);
    EXPECT_EQ(panel.Area().x, DebugPanel::kMargin / 2);
    // The atlas holds only what the texts need.
    EXPECT_LE(panel.AtlasWidth() * panel.AtlasHeight(), 512 * 512);
}

}  // namespace
}  // namespace bb
