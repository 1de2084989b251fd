// Every amount a player can be shown fits its plate: the widest value each text can be asked to
// show shrinks into the text's box, and the box lies on its plate, so nothing spills out of a
// badge, a bar or a card whatever the SDK reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ui/ui_binder.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/view_template.h"
#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "platform/text/text_raster.h"
#include "ui/widgets/hud_parts.h"

namespace bb {
namespace {

struct AmountPlate {
    const char* part;    // the view part, under the asset folder
    const char* text;    // the amount's text node in it
    const char* plate;   // the node it must stay on
    const char* widest;  // the widest value it can be asked to show
};

// Balances and credits stay below 100000 yuan, counts and scores below ten million.
const AmountPlate kPlates[] = {
    {"ui/hud/hud_user_money_info", "root/canvas_money/txt_money", "root/plate", "99999.99元"},
    {"ui/hud/hud_user_money_info", "root/txt_gain", "root/txt_gain", "+99999.99元"},
    {"ui/hud/hud_entry_vidade", "root/tag/txt_bonus", "root/tag", "88888.88元"},
    {"ui/hud/hud_user_flower_info", "root/txt_flower", "root/plate", "9999999"},
    {"ui/hud/hud_flower_progress", "root/txt_progress", "root/trough", "100%"},
    {"ui/hud/hud_luckydraw_progress", "root/bar/txt_progress", "root/bar/trough", "99999/99999"},
    {"ui/hud/hud_bullet_pop_screen", "root/toast/txt_money", "root/toast/card", "提现99999.99元"},
    {"ui/popup_combo_money/popup_combine_money", "root/txt_money", "root/card", "99999.99元"},
    {"ui/popup_combo_money/popup_combine_money", "root/rest_panel/txt_rest_info", "root/rest_panel",
     "再赚 299.99元\n可提现 300元"},
    {"ui/popup_combine_money/popup_huanchong_money_fail", "root/txt_info", "root/card",
     "已获得99999.99元"},
    {"ui/popup_first_withdraw_claim/popup_first_withdraw_claim", "root/txt_info", "root/card",
     "可立即提现 <color=#D52B31>99999.99元</color>"},
    {"ui/popup_luckydraw/popup_luckydraw_result", "root/amount/txt_num", "root/amount",
     "+99999.99<size=100>元</size>"},
    {"ui/popup_money/popup_money", "root/banner/txt_rewards", "root/banner",
     "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+99999.99元</color>"},
    {"game/window_main_view", "root/info_row/score/txt_score", "root/info_row/score/bg", "9999999"},
    {"game/window_main_view", "root/info_row/goal/txt_goal", "root/info_row/goal/bg", "9999999"},
    {"game/window_main_view", "root/info_row/level/txt_level", "root/info_row/level/bg", "9999999"},
};

// Left, bottom, right, top of a node's rectangle in the part's own space.
struct Box {
    float left, bottom, right, top;
};
Box BoxOf(const Node& node) {
    Vec2 c[4];
    node.WorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// One row of the table; a failed assertion ends only its own row.
void ExpectFits(const AmountPlate& p) {
    {
        const auto asset =
            LoadAssetFile(AssetStore::DefaultRoot() / (std::string(p.part) + ".json"));
        ASSERT_TRUE(asset.has_value());
        const auto view = asset->As<ViewTemplate>();
        ASSERT_NE(view, nullptr);
        const std::shared_ptr<Node> part = view->Instantiate(nullptr);
        ASSERT_NE(part, nullptr);
        Node* textNode = part->Find(p.text);
        Node* plateNode = part->Find(p.plate);
        ASSERT_NE(textNode, nullptr);
        ASSERT_NE(plateNode, nullptr);
        Text* text = textNode->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        text->SetText(p.widest);

        const Box box = BoxOf(*textNode), plate = BoxOf(*plateNode);
        EXPECT_GE(box.left, plate.left);
        EXPECT_LE(box.right, plate.right);
        EXPECT_GE(box.bottom, plate.bottom);
        EXPECT_LE(box.top, plate.top);

        const Vec2 size{box.right - box.left, box.top - box.bottom};
        const TextRaster ink = RasterizeText(RequestFor(*text, size, 1));
        ASSERT_NE(ink.bitmap, nullptr);
        constexpr float kSlack = 1;  // a unit of rounding at either edge
        EXPECT_GE(ink.placement.x, -kSlack);
        EXPECT_LE(ink.placement.x + ink.placement.width, size.x + kSlack)
            << "spills out sideways at size " << text->FontSize();
        EXPECT_GE(ink.placement.y, -kSlack);
        EXPECT_LE(ink.placement.y + ink.placement.height, size.y + kSlack)
            << "spills out above or below";
    }
}

TEST(AmountFit, TheWidestValueOfEveryAmountStaysOnItsPlate) {
    log::SetConsoleEnabled(false);
    RegisterHudComponents();
    for (const AmountPlate& p : kPlates) {
        SCOPED_TRACE(std::string(p.part) + " " + p.text + " \"" + p.widest + "\"");
        ExpectFits(p);
    }
}

}  // namespace
}  // namespace bb
