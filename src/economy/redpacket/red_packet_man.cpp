#include "economy/redpacket/red_packet_man.h"

#include <algorithm>

#include "economy/vendor/vendor.h"
#include "framework/ui/g_address.h"
#include "framework/ui/ui_man.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "player/user_man.h"
#include "sdk/bridge/message_guard.h"

namespace bb {

void RedPacketMan::Init() {
    // The switch is read once, here; if it is off now, no handler is registered until Init is
    // called again.
    if (Vendor::Instance().IsBusinessOpen())
        InitBusi();
}

void RedPacketMan::InitBusi() {
    _busi = true;
    Vendor& vendor = Vendor::Instance();
    vendor.SetGetRedpacketConfigHandle([](std::shared_ptr<RedPacketConfig> config) {
        Instance().GetRedpacketConfig(std::move(config));
    });
    vendor.SetGetRedPacketRewardHandle(
        [](const RedPacketRewardData& data) { Instance().GetRedPacketReward(data); });
}

void RedPacketMan::SetHost(RedPacketHost host) {
    _host = std::move(host);
    // An offer may arrive before any host does: _showWanted remembers it, and the routine starts
    // as soon as a host can run it.
    if (_showWanted)
        StartDisplayRoutine();
}

bool RedPacketMan::IsPlayingState() const {
    return _host.isPlayingState && _host.isPlayingState();
}

// ---- offers

void RedPacketMan::GetRedpacketConfig(std::shared_ptr<RedPacketConfig> config) {
    if (!config)
        return;
    RedpacketData data;
    data.Config = std::move(config);
    log::Info("----- GetRedpacketConfig: {}", "Combine");
    // One offer opens and pays once, however often the SDK sends it.
    if (!_seenOffers.insert(data.Config->configId).second) {
        log::Warning("<color=orange>----- offer {} came before, dropped</color>",
                     ShortForLog(data.Config->configId, 80));
        return;
    }
    const money::Read value = money::FromYuanNumber(data.Config->value);
    if (!value.fen) {
        log::Warning("<color=orange>----- offer {} refused: value {} ({})</color>",
                     ShortForLog(data.Config->configId, 80), data.Config->value, value.why);
        return;
    }
    data.Value = *value.fen;
    if (data.Config->showRedUI || Vendor::Instance().IsOptimizePopupOpen()) {
        data.Type =
            data.Config->huanChongStatus ? RedPacketType::HuanChong : RedPacketType::Combine;
        const RedPacketType type = data.Type;
        _stack.push_back(std::move(data));
        log::Info("----- Add Red To _stack: {}", RedPacketTypeName(type));
    } else {
        log::Info("----- GetRedPacketReward: " + data.Config->configId);
        ClaimWithoutPopup(*data.Config);
    }
    _showWanted = true;
    StartDisplayRoutine();
}

void RedPacketMan::StartDisplayRoutine() {
    // Started once; started again only if its host (the lifecycle) went away meanwhile.
    if (_showRoutine.IsRunning() || !_host.startRoutine)
        return;
    _showRoutine = _host.startRoutine(ShowRedPacket());
}

Routine RedPacketMan::ShowRedPacket() {
    // Runs on the lifecycle's behaviour; the manager lives for the process.
    while (true) {
        if (!_stack.empty()) {
            OpenUI();
            // After each try with entries waiting, the pause is 0.3 s plus the frame below; with
            // an empty queue the check runs every frame.
            co_await WaitSeconds(kRetrySeconds);
        }
        co_await WaitNextFrame();
    }
}

void RedPacketMan::OpenUI() {
    UIMan* ui = UIMan::Existing();
    if (_stack.empty() || !ui || ui->IsPopupShowing() || !IsPlayingState() || !_host.openPopup)
        return;
    RedpacketData data = std::move(_stack.front());
    _stack.pop_front();
    const char* address = nullptr;
    if (data.Type == RedPacketType::HuanChong)
        address = G::Address::PopupHuanChongMoney;
    else if (data.Type == RedPacketType::Combine)
        address = G::Address::PopupCombinMoney;
    std::shared_ptr<PopupBase> opened = address ? _host.openPopup(address) : nullptr;
    if (auto popup = std::dynamic_pointer_cast<RedPacketPopup>(opened)) {
        popup->InitWithData(data);
        return;
    }
    // A popup that cannot show an offer would stand there without one.
    if (opened)
        opened->CloseDirectly();
    // The offer is paid all the same, as one that comes without a popup; kept queued it would
    // fail the same way on every retry.
    if (!data.Config)
        return;
    log::Warning("<color=orange>----- offer {} found no popup, claimed without one</color>",
                 ShortForLog(data.Config->configId, 80));
    ClaimWithoutPopup(*data.Config);
}

// ---- claims

void RedPacketMan::ClaimWithoutPopup(const RedPacketConfig& config) {
    _combineRewardState =
        config.hasExtraRewardv2 ? CombineRewardState::Ad : CombineRewardState::NoUI;
    SendClaim(config.configId, _combineRewardState, false, false);
}

void RedPacketMan::OnComboReceive(const RedpacketData& data, Callback callBack) {
    Claim(data, std::move(callBack), CombineRewardState::Normal, false);
}

void RedPacketMan::OnComboDoubleReceive(const RedpacketData& data, Callback callBack) {
    Claim(data, std::move(callBack), CombineRewardState::Ad, true);
}

void RedPacketMan::Claim(const RedpacketData& data, Callback callBack, CombineRewardState state,
                         bool playVideo) {
    OnComboCallBack = std::move(callBack);
    Vendor& vendor = Vendor::Instance();
    // An offer without its record cannot be claimed either; the player is let go the same way.
    if (!data.Config || !vendor.NetworkEnabled()) {
        if (UIMan* ui = UIMan::Existing())
            ui->Toast(kNetworkFailText);
        InvokeComboCallBack();
        return;
    }
    _combineRewardState = state;
    SendClaim(data.Config->configId, state, playVideo, true);
}

bool RedPacketMan::IsClaimPending() const {
    return std::any_of(_claims.begin(), _claims.end(),
                       [](const SentClaim& c) { return !c.timedOut; });
}

void RedPacketMan::SendClaim(const std::string& configId, CombineRewardState state, bool playVideo,
                             bool watched) {
    // Recorded before the request: an answer may arrive inside it (the offline stub answers
    // so).
    const std::uint64_t serial = ++_claimSerial;
    _claims.push_back(SentClaim{serial, state, false});
    if (watched && _host.startRoutine)
        _host.startRoutine(WatchClaim(serial));
    Vendor::Instance().GetRedPacketReward(configId, playVideo);
}

Routine RedPacketMan::WatchClaim(std::uint64_t claim) {
    // A claim whose answer never comes must not keep the player behind a popup without a close
    // button. Only focused time counts: the SDK's video plays while the game is in the
    // background.
    const auto awaited = [this, claim] {
        return std::find_if(_claims.begin(), _claims.end(),
                            [claim](const SentClaim& c) { return c.serial == claim; });
    };
    double waited = 0;
    while (awaited() != _claims.end()) {
        co_await WaitNextFrame();
        if (_focused && !_paused)
            waited += Clock::Instance().DeltaTimeExact();
        auto it = awaited();
        if (waited >= kClaimAnswerLimit && it != _claims.end()) {
            // The answer may still come and is then credited; the player is told it is being
            // checked, not that it failed.
            it->timedOut = true;
            log::Warning("<color=orange>----- No answer to the red packet claim after {} s</color>",
                         kClaimAnswerLimit);
            if (UIMan* ui = UIMan::Existing())
                ui->Toast(kStillCheckingText);
            InvokeComboCallBack();
            co_return;
        }
    }
}

void RedPacketMan::InvokeComboCallBack() {
    // A copy: what the callback runs (a close, a toast, another claim) may replace the slot.
    if (Callback callBack = OnComboCallBack)
        callBack();
}

// ---- answers

void RedPacketMan::GetRedPacketReward(const RedPacketRewardData& data) {
    if (_claims.empty()) {
        log::Warning(
            "<color=orange>----- red packet answer without a claim awaiting it, "
            "dropped</color>");
        return;
    }
    const SentClaim claim = _claims.front();
    _claims.pop_front();
    bool success = data.Success();
    std::optional<money::Fen> amount;
    if (success) {
        const money::Read read = money::FromYuanNumber(data.amount);
        amount = read.fen;
        if (!read.fen) {
            log::Warning("<color=orange>----- red packet answer amount {} refused ({})</color>",
                         data.amount, read.why);
            // A HuanChong answer without money is its failure popup; any other shows nothing.
            success = data.huanChongStatus;
        }
    }
    if (success) {
        // A claim past its time limit already closed its popup: the callback now belongs to
        // a later claim, if any, and stays untouched.
        if (!claim.timedOut)
            InvokeComboCallBack();
        ShowCredit(data, claim.state, amount);
        if (claim.timedOut) {
            if (UIMan* ui = UIMan::Existing())
                ui->Toast(kLateCreditText);
        }
    } else {
        ShowToast(data);
    }
    if (!claim.timedOut)
        InvokeComboCallBack();
    if (success) {
        log::Info(" App User Exp: <color=#88ff00>{}</color>",
                  UserMan::Instance().GetUserData().userLevelExp);
    }
}

void RedPacketMan::ShowCredit(const RedPacketRewardData& data, CombineRewardState state,
                              std::optional<money::Fen> amount) {
    UIMan* ui = UIMan::Existing();
    if (data.huanChongStatus) {
        if (!amount || *amount <= 0) {
            if (ui)
                ui->OpenPopupHuanChongFail();
        } else if (ui) {
            ui->OpenPopupMoney(money::FormatFen(*amount),
                               static_cast<int>(PopupMoneyType::HuanChong));
        }
        return;
    }
    const money::Fen fen = amount.value_or(0);
    switch (state) {
        case CombineRewardState::NoUI:
            if (ui)
                ui->OpenPopupMoney(money::FormatFen(fen), static_cast<int>(PopupMoneyType::Money));
            break;
        case CombineRewardState::Ad:
            if (ui)
                ui->OpenPopupMoney(money::FormatFen(fen), static_cast<int>(PopupMoneyType::Common));
            break;
        case CombineRewardState::Normal:
            ShowRedpacketFlying();
            break;
    }
}

void RedPacketMan::ShowRedpacketFlying() {
    if (_host.showRedPacketFlying)
        _host.showRedPacketFlying();
}

void RedPacketMan::ShowToast(const RedPacketRewardData& data) {
    // A failure with code "-10" stays silent even when it carries a msg.
    if (data.Success() || data.code == "-10" || data.msg.empty())
        return;
    if (UIMan* ui = UIMan::Existing())
        ui->Toast(data.msg);
}

}  // namespace bb
