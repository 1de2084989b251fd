/*
 * Implements the money popups: two offers that pay through the red packet manager, a failure
 * notice with the balance, and a message that closes itself. An offer keeps its data from
 * InitWithData, and a button press goes through Claim, which hands that data to the manager along
 * with a callback that closes the popup. The flags _claimed and _closing keep an offer from being
 * claimed or closed twice. InstallMoneyPopups registers the popups by address and has to run
 * before any of them can be opened that way.
 */
#include "ui/popups/money/money_popups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "economy/vendor/vendor.h"
#include "framework/core/event_bus.h"
#include "framework/core/events.h"
#include "framework/ui/g_address.h"
#include "platform/log/log.h"
#include "platform/text/format/format.h"
#include "platform/tween/node_tweens.h"
#include "player/user_man.h"
#include "ui/main/popup_registry/popup_registry.h"

namespace bb {
namespace {

constexpr float kGrowSeconds = 0.5f;

// A handler that reaches the popup only while it is alive.
template <class T>
std::function<void()> Call(T* popup, void (T::*method)()) {
    // The popup must already be owned by a shared_ptr here, so handlers are made in Init and not
    // in a constructor. The lock in the handler also keeps the popup alive until the method
    // returns, even if that method closes it.
    std::weak_ptr<UIElementBase> self = popup->weak_from_this();
    return [self, method] {
        if (auto alive = self.lock())
            (static_cast<T*>(alive.get())->*method)();
    };
}

void SetInteractable(const ComponentRef<Button>& button, bool on) {
    if (Button* b = button.Get())
        b->SetInteractable(on);
}

// A loosely typed count: any integer or floating kind; 0 for anything else.
std::int64_t CountOf(const std::any& value) {
    // std::any_cast matches only the exact stored type and converts nothing, so each kind needs
    // its own test. Fractions are cut off: 2.9 gives 2.
    if (const int* v = std::any_cast<int>(&value))
        return *v;
    if (const long* v = std::any_cast<long>(&value))
        return *v;
    if (const long long* v = std::any_cast<long long>(&value))
        return *v;
    if (const float* v = std::any_cast<float>(&value))
        return static_cast<std::int64_t>(*v);
    if (const double* v = std::any_cast<double>(&value))
        return static_cast<std::int64_t>(*v);
    return 0;
}

}  // namespace

// ---- OfferPopup

void OfferPopup::InitWithData(const RedpacketData& data) {
    _redpacketData = data;
}

// The manager may answer long after the popup was closed by hand. The weak pointer makes a late
// answer do nothing, and CloseOnce covers a popup that is still alive but already closing.
RedPacketMan::Callback OfferPopup::CloseCallback() {
    std::weak_ptr<UIElementBase> self = weak_from_this();
    return [self] {
        if (auto alive = std::static_pointer_cast<OfferPopup>(self.lock()))
            alive->CloseOnce();
    };
}

// Returns true for the first accepted press only, and callers change their buttons only then.
// _claimed is not reset here, so one popup object can make one claim.
bool OfferPopup::Claim(bool withVideo) {
    if (_claimed || _closing)
        return false;
    // Set before the manager is called, so that a press arriving during that call is already
    // refused.
    _claimed = true;
    PlayButtonSound();
    // The popup waits for the answer; the manager closes it.
    RedPacketMan& redPacket = RedPacketMan::Instance();
    if (withVideo)
        redPacket.OnComboDoubleReceive(_redpacketData, CloseCallback());
    else
        redPacket.OnComboReceive(_redpacketData, CloseCallback());
    return true;
}

void OfferPopup::ShowClaiming(Button* pressed) {
    // If the manager answered inside Claim, the popup is closing by now and its buttons are left
    // as they are. A null button is accepted too, for layouts that lack one.
    if (!pressed || _closing)
        return;
    pressed->SetInteractable(false);
    if (Image* image = pressed->GetNode()->GetComponent<Image>())
        image->SetColor(kClaimingTint);
    // The label is found by node name under the button. A button without such a child still gets
    // the tint and is disabled.
    if (Node* label = pressed->GetNode()->Find("txt_label")) {
        if (Text* text = label->GetComponent<Text>())
            text->SetText(kClaimingText);
    }
}

// Both the manager's callback and the close button come through here. The flag is raised before
// Close, so a call made from within Close returns false and does not close again.
bool OfferPopup::CloseOnce() {
    if (_closing)
        return false;
    _closing = true;
    Close();
    return true;
}

void OfferPopup::GrowRoot(Node* node, Ease ease) {
    if (!node)
        return;
    // A growth still running is stopped first, or two tweens would write the same scale.
    _grow.Kill();
    node->SetLocalScale({0, 0, 1});
    _grow = bb::Scale(node, 1.0f, kGrowSeconds).SetEase(ease);
}

// The tween works on a node of this popup, so it is ended before the base class takes the popup
// down.
void OfferPopup::Dispose() {
    _grow.Kill();
    RedPacketPopup::Dispose();
}

// ---- PopupCombineMoneyLite

std::string PopupCombineMoneyLite::RestInfo(money::Fen userMoney, money::Fen value) {
    // The offered value counts as if it were already in the balance. If the limit were 1000 fen, a
    // balance of 700 and an offer of 200 would leave 100 to earn. When nothing is left the text is
    // empty, which the caller takes as the sign to hide the line.
    const money::Fen limit = Vendor::WITHDRAWAL_LIMIT_FEN;
    const money::Fen rest = limit - userMoney - value;
    if (rest <= 0)
        return {};
    return "再赚 " + money::FormatFenGeneral(rest) + "元\n可提现 " +
           money::FormatFenGeneral(limit) + "元";
}

void PopupCombineMoneyLite::OnCreateOver() {
    OfferPopup::OnCreateOver();
    root = FindUI<Node*>("root");
    txtMoney = FindUI<Text*>("txt_money");
    txtRestInfo = FindUI<Text*>("txt_rest_info");
    restPanel = FindUI<Node*>("rest_panel");
    btnReward = FindUI<Button*>("btn_reward");
    btnReceive = FindUI<Button*>("btn_receive");
    antiAddictive = FindUI<Node*>("anti_addictive");
}

void PopupCombineMoneyLite::Init() {
    AddButton(btnReceive.Get(), Call(this, &PopupCombineMoneyLite::OnReceive));
    AddButton(btnReward.Get(), Call(this, &PopupCombineMoneyLite::OnReward));
}

void PopupCombineMoneyLite::OnOpen() {
    OfferPopup::OnOpen();
    GrowRoot(root.Get(), Ease::OutBack);
}

void PopupCombineMoneyLite::InitWithData(const RedpacketData& data) {
    OfferPopup::InitWithData(data);
    // Stands in when the data has no config. It has to be a named local, because the reference
    // below may be bound to it until the end of the method.
    const RedPacketConfig empty;
    const RedPacketConfig& config = data.Config ? *data.Config : empty;
    if (Text* text = txtMoney.Get())
        text->SetText(money::FormatFen(data.Value) + "元");
    const std::string rest = RestInfo(UserMan::Instance().UserMoney(), data.Value);
    if (Text* info = txtRestInfo.Get()) {
        info->SetText(rest);
        info->GetNode()->SetActive(!rest.empty());
    }
    if (Node* anti = antiAddictive.Get())
        anti->SetActive(config.antiMode);
    // Must come after the line's active flag is set above, because the panel copies that flag.
    ShowRestPanelWithItsLine();
}

void PopupCombineMoneyLite::ShowRestPanelWithItsLine() {
    Node* panel = restPanel.Get();
    Text* info = txtRestInfo.Get();
    // Reads the line's own flag and not its visibility on screen, so a panel that is hidden at the
    // moment can still be switched on. If either node is missing, the panel keeps its state.
    if (panel && info)
        panel->SetActive(info->GetNode()->ActiveSelf());
}

void PopupCombineMoneyLite::OnReceive() {
    // The order matters: the other button is disabled only once the claim is accepted, so a
    // refused press leaves both buttons unchanged. The false asks for the plain reward, while
    // OnReward asks for the one with a video.
    if (Claim(false)) {
        SetInteractable(btnReward, false);
        ShowClaiming(btnReceive.Get());
    }
}

void PopupCombineMoneyLite::OnReward() {
    if (Claim(true)) {
        SetInteractable(btnReceive, false);
        ShowClaiming(btnReward.Get());
    }
}

// ---- PopupHuanChongMoney

void PopupHuanChongMoney::OnCreateOver() {
    OfferPopup::OnCreateOver();
    root = FindUI<Node*>("root");
    btnClose = FindUI<Button*>("btn_close");
    btnSkip = FindUI<Button*>("btn_skip");
    btnReward = FindUI<Button*>("btn_reward");
    btnReward2 = FindUI<Button*>("btn_reward2");
    moneyProgress = FindUI<Node*>("money_progress");
    center = FindUI<Node*>("center");
}

void PopupHuanChongMoney::InitWithData(const RedpacketData& data) {
    OfferPopup::InitWithData(data);
    // The bar shows the real way to the withdrawal, as the failure popup does.
    Node* progress = moneyProgress.Get();
    // Any missing link, be it the bar node, its fill child or the fill's Image, ends in a null and
    // leaves the bar as the layout has it.
    Node* fill = progress ? progress->Find("bar_fill") : nullptr;
    if (Image* bar = fill ? fill->GetComponent<Image>() : nullptr)
        bar->SetFillAmount(PopupHuanChongMoneyFail::ProgressFill(UserMan::Instance().UserMoney()));
}

void PopupHuanChongMoney::Init() {
    AddButton(btnClose.Get(), Call(this, &PopupHuanChongMoney::OnCloseButton));
    AddButton(btnSkip.Get(), Call(this, &PopupHuanChongMoney::OnSkip));
    // Both reward buttons lead to the same handler. It cannot tell which was pressed, so OnReward
    // marks the two of them as claiming.
    AddButton(btnReward.Get(), Call(this, &PopupHuanChongMoney::OnReward));
    AddButton(btnReward2.Get(), Call(this, &PopupHuanChongMoney::OnReward));
}

void PopupHuanChongMoney::OnCloseButton() {
    // Also while a claim is under way: its answer is credited and shown when it comes.
    if (!IsClosing())
        PlayButtonSound();
    // Needs no check of its own, since CloseOnce ignores a second call. The test above only keeps
    // the button sound from playing again.
    CloseOnce();
}

void PopupHuanChongMoney::OnSkip() {
    // Skipping still claims the reward, without the video. The other buttons stay enabled: a later
    // press on a reward button is refused by Claim, while the close button goes on working.
    if (Claim(false))
        ShowClaiming(btnSkip.Get());
}

void PopupHuanChongMoney::OnReward() {
    if (Claim(true)) {
        ShowClaiming(btnReward.Get());
        ShowClaiming(btnReward2.Get());
    }
}

// ---- PopupHuanChongMoneyFail

std::string PopupHuanChongMoneyFail::InfoText(money::Fen userMoney) {
    return "已获得" + money::FormatFen(userMoney) + "元";
}

float PopupHuanChongMoneyFail::ProgressFill(money::Fen userMoney) {
    // The cast to double keeps the division from being cut to a whole number. A balance at half
    // the limit gives 0.5, a negative one gives 0, and one at or above the limit gives 0.97, so
    // the bar is never drawn full.
    const double fill = static_cast<double>(userMoney) / Vendor::WITHDRAWAL_LIMIT_FEN;
    return static_cast<float>(std::clamp(fill, 0.0, 0.97));
}

void PopupHuanChongMoneyFail::OnCreateOver() {
    PopupBase::OnCreateOver();
    root = FindUI<Node*>("root");
    btnClose = FindUI<Button*>("btn_close");
    txtInfo = FindUI<Text*>("txt_info");
    progressBar = FindUI<Image*>("progress_bar");
    btnContinue = FindUI<Button*>("btn_continue");
    // This popup takes no data from its caller. The balance is read once, when the view is
    // created, so the text and the bar agree with each other but do not follow later changes.
    const money::Fen balance = UserMan::Instance().UserMoney();
    if (Text* info = txtInfo.Get())
        info->SetText(InfoText(balance));
    if (Image* bar = progressBar.Get())
        bar->SetFillAmount(ProgressFill(balance));
}

void PopupHuanChongMoneyFail::Init() {
    AddButton(btnContinue.Get(), Call(this, &PopupHuanChongMoneyFail::OnContinue));
    // Closing and continuing are the same action here, as there is nothing to claim.
    AddButton(btnClose.Get(), Call(this, &PopupHuanChongMoneyFail::OnContinue));
}

void PopupHuanChongMoneyFail::OnOpen() {
    PopupBase::OnOpen();
    if (Node* node = root.Get()) {
        _grow.Kill();
        node->SetLocalScale({0, 0, 1});
        _grow = bb::Scale(node, 1.0f, kGrowSeconds).SetEase(Ease::OutBounce);
    }
}

void PopupHuanChongMoneyFail::Dispose() {
    _grow.Kill();
    PopupBase::Dispose();
}

void PopupHuanChongMoneyFail::OnContinue() {
    // This popup derives from PopupBase and not OfferPopup, so it keeps its own guard: a second
    // press plays no sound and does not call Close again.
    if (_closing)
        return;
    _closing = true;
    PlayButtonSound();
    Close();
}

// ---- PopupMoney

std::string PopupMoney::Describe(const std::string& moneyNum, PopupMoneyType type,
                                 const std::vector<std::any>& paraments) {
    switch (type) {
        case PopupMoneyType::Common:
            return "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+" + moneyNum + "元</color>";
        case PopupMoneyType::Guide: {
            // The count is at least 1: with no parameters, or with 0 or -3 as the first one, the
            // text still asks for one ball. A first parameter of 5 is shown as 5.
            const std::int64_t count =
                std::max<std::int64_t>(paraments.empty() ? 0 : CountOf(paraments[0]), 1);
            return "再合成任意" + FormatInt(count) + "个球球\r\n即可提现<#F4D405>" + moneyNum +
                   "元</color>";
        }
        case PopupMoneyType::Money:
        case PopupMoneyType::HuanChong:
            return "闯关辛苦啦\r\n<#F4D405>恭喜获得奖励+" + moneyNum + "元</color>";
        // An unknown type gives an empty text. As InitData casts a plain int to the enum, such
        // values can get this far.
        default:
            return {};
    }
}

float PopupMoney::DisplayTime(PopupMoneyType type) {
    return type == PopupMoneyType::Guide ? GUIDE_DISPLAY_TIME : DEFAULT_DISPLAY_TIME;
}

void PopupMoney::OnCreateOver() {
    MoneyPopupBase::OnCreateOver();
    txtRewards = FindUI<Text*>("txt_rewards");
}

// Sets the text and starts all the timers, so the popup needs no button to leave. It is meant to
// be called once per opening, since each call adds its own set of delays.
void PopupMoney::InitData(const std::string& moneyNum, int type,
                          const std::vector<std::any>& paraments) {
    const auto kind = static_cast<PopupMoneyType>(type);
    displayTime = DisplayTime(kind);
    describe = Describe(moneyNum, kind, paraments);
    // The guide message announces a reward still to be earned, so no packet flies for it. For the
    // other types the flight starts after FLY_DELAY.
    if (kind != PopupMoneyType::Guide)
        Delay(FLY_DELAY, [] { RedPacketMan::Instance().ShowRedpacketFlying(); });
    if (Text* text = txtRewards.Get())
        text->SetText(describe);
    // Delays run on this popup and are dropped with it.
    Delay(0.9f * displayTime, [] { GEvent::Send(Events::OnPopupMoneyClosed); });
    std::weak_ptr<UIElementBase> self = weak_from_this();
    Delay(displayTime, [self] {
        if (auto alive = std::static_pointer_cast<PopupMoney>(self.lock()))
            alive->Close();
    });
}

// ---- registration

void InstallMoneyPopups() {
    // Each factory makes a new popup through make_shared, which the weak_from_this calls above
    // depend on. Running this again is harmless, as a later registration replaces the earlier one.
    PopupRegistry::Register(G::Address::PopupCombinMoney,
                            [] { return std::make_shared<PopupCombineMoneyLite>(); });
    PopupRegistry::Register(G::Address::PopupHuanChongMoney,
                            [] { return std::make_shared<PopupHuanChongMoney>(); });
    PopupRegistry::Register(G::Address::PopupHuanChongMoneyFail,
                            [] { return std::make_shared<PopupHuanChongMoneyFail>(); });
    PopupRegistry::Register(G::Address::PopupMoney, [] { return std::make_shared<PopupMoney>(); });
}

}  // namespace bb
