// The level lifecycle's reward hooks: flower growth and target, lucky draw refresh, the
// first-flower and first-withdrawal prompts, the red packet flight. Flower values are single
// precision throughout, as the reward hub and the save file keep them.
#include <fmt/format.h>

#include "economy/vendor/vendor.h"
#include "game/flow/controller/flow_popups.h"
#include "game/flow/controller/game_controller.h"
#include "platform/log/log.h"
#include "player/user_man.h"
#include "ui/main/window_main_view.h"

namespace bb {

bool GameController::IsFlowerEnabled() const {
    return GetVendor().IsFlowerEnabled();
}

// Readies the growth step and target for a level. With a step of 0.25, a flower standing at its
// target of 0.5 gets a new target of 0.75; one still below its target keeps the old target, so a
// level adds no second step on top of an unreached one.
void GameController::InitFlowerOnLevelStart() {
    if (!IsFlowerEnabled())
        return;
    UserMan& user = User();
    _flowerIncNum = GetVendor().GetFlowerPro();
    if (user.UserFlower() >= user.TargetFlower())
        user.SetTargetFlower(user.TargetFlower() + _flowerIncNum);
    // Capping at exactly 1.0f matters beyond the range: AddFlower copies the target into the
    // flower and then tests it for equality with 1.0f.
    if (user.TargetFlower() >= 1.0f)
        user.SetTargetFlower(1.0f);
    log::Info("--- _flowerIncNum: {:.4f}", _flowerIncNum);
    log::Info("--- User.UserFlower: {:.4f}", user.UserFlower());
    log::Info("--- User.TargetFlower: {:.4f}", user.TargetFlower());
}

void GameController::AddFlower(float p) {
    // Zero asks for growth in proportion to the score: step 0.2, score 150 and goal 100 give 0.3.
    // With no goal set p stays 0, which also avoids dividing by zero.
    if (p == 0.0f && _goalScore > 0) {
        p = _flowerIncNum * static_cast<float>(_score) / static_cast<float>(_goalScore);
    }
    log::Info("--- Add P: {:.4f}", p);
    UserMan& user = User();
    user.SetUserFlower(user.UserFlower() + p);
    // Growth past the target is dropped, so a flower at 0.4 with target 0.5 that gains 0.3 ends at
    // 0.5. Only a target of 1 lets it complete, be reported and start again from 0.
    if (user.UserFlower() >= user.TargetFlower()) {
        user.SetUserFlower(user.TargetFlower());
        if (user.UserFlower() == 1.0f) {
            GetVendor().ReportFlower();
            user.SetUserFlower(0.0f);
            user.SetTargetFlower(_flowerIncNum);
            if (!HasShownFirstFlower())
                OpenFirstFlowerPopup();
        }
    }
    if (WindowMainView* window = Window())
        window->UpdateFlowerProgress(user.UserFlower());
}

void GameController::OpenFirstFlowerPopup() {
    const auto& open = FlowPopups::Installed().firstFlower;
    // The flag is set only inside the callback, so a popup that fails to open is tried again at
    // the next completed flower.
    if (!open || !open([] { SetHasShownFirstFlower(true); })) {
        log::Warning("<color=orange>--- PopupFirstFlower could not open</color>");
    }
}

void GameController::UpdateLuckyScore() {
    if (!GetVendor().IsBusinessOpen())
        return;
    if (WindowMainView* window = Window())
        window->UpdateLocalLuckyDraw();
}

void GameController::CheckWithdrawClaimPopup() {
    Vendor& vendor = GetVendor();
    if (!vendor.IsOpenWithdrawTip() || _levels.CurLevelId() != vendor.Withdraw3Limit() ||
        !vendor.HasWithdraw3() || vendor.HasShownWithdrawClaimPop()) {
        return;
    }
    // Marked before opening, so a failed opening is logged but not repeated.
    vendor.SetHasShownWithdrawClaimPop(true);
    const auto& open = FlowPopups::Installed().firstWithdrawClaim;
    if (!open || !open())
        log::Warning("<color=orange>--- PopupFirstWithdrawClaim could not open</color>");
}

void GameController::ShowRedPacketFlying() {
    if (WindowMainView* window = Window())
        window->ShowRedPacketFlying();
}

}  // namespace bb
