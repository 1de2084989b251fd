#pragma once
// The cash popups of the red packet loop. Each is created fresh when opened and destroyed after
// its close transition.
//
//   PopupCombineMoneyLite    a red packet offer: btn_receive claims it plainly, btn_reward after
//                            a rewarded video; no close button, the red packet manager closes
//                            it once the claim is answered (or the network fails). The root
//                            grows in with out-back.
//   PopupHuanChongMoney      a HuanChong offer: btn_skip claims plainly, btn_reward and
//                            btn_reward2 with a video, btn_close drops the offer (or leaves
//                            a claim under way, whose answer still credits); its bar
//                            shows the balance towards 300 yuan.
//   PopupHuanChongMoneyFail  a HuanChong claim that brought nothing: the balance so far and its
//                            bar towards 300 yuan; btn_continue (and btn_close) close it. The
//                            root grows in with out-bounce.
//   PopupMoney               the timed confirmation of a credited amount: its text by kind, the
//                            flying red packet after 0.1 s (not for Guide), OnPopupMoneyClosed
//                            at 90 % of its time, then it closes itself.
// A claim button works once; the close the offer popups hand to the manager closes them once
// and does nothing when the popup is already closing or gone, so the manager may call it again.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/redpacket/red_packet_man.h"
#include "framework/core/component_ref.h"
#include "framework/ui/popup_money_type.h"
#include "framework/ui/ui_man.h"
#include "platform/scene/button.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace bb {

// What the offer popups share: the offer, a claim that is sent once, a close that runs once.
class OfferPopup : public RedPacketPopup {
  public:
    void InitWithData(const RedpacketData& data) override;
    const RedpacketData& Data() const { return _redpacketData; }
    bool IsClosing() const { return _closing; }
    bool HasClaimed() const { return _claimed; }
    // The close handed to the red packet manager: lapses with this popup.
    RedPacketMan::Callback CloseCallback();
    void Dispose() override;

  protected:
    // Plain or video claim through the manager; false when a claim was already made.
    bool Claim(bool withVideo);
    // Starts the animated close once; false when it had started already.
    bool CloseOnce();
    // The pressed claim button while its answer is out: greyed, not pressable, its label
    // saying the claim is working.
    void ShowClaiming(Button* pressed);
    static constexpr const char* kClaimingText = "领取中…";
    static constexpr Color kClaimingTint{0.6f, 0.6f, 0.6f, 1.0f};
    // The open growth of `root`: from scale 0 to 1 in 0.5 s with `ease`.
    void GrowRoot(Node* root, Ease ease);

    RedpacketData _redpacketData;
    TweenHandle _grow;

  private:
    bool _claimed = false;
    bool _closing = false;
};

class PopupCombineMoneyLite : public OfferPopup {
  public:
    static constexpr const char* FMT_REST_MONEY_INFO = "再赚 {0}元\n可提现 {1}元";
    // The rest text for a balance and an offer; empty when the offer reaches the 300 yuan.
    // Both in fen.
    static std::string RestInfo(money::Fen userMoney, money::Fen value);

    void OnCreateOver() override;
    void Init() override;
    void OnOpen() override;
    void InitWithData(const RedpacketData& data) override;
    // btn_receive and btn_reward.
    void OnReceive();
    void OnReward();

    NodeRef root;
    ComponentRef<Text> txtMoney;
    ComponentRef<Text> txtRestInfo;
    // The dark plate behind the rest line: it shows only with the line.
    NodeRef restPanel;
    ComponentRef<Button> btnReward;
    ComponentRef<Button> btnReceive;
    NodeRef antiAddictive;

  private:
    void ShowRestPanelWithItsLine();
};

class PopupHuanChongMoney : public OfferPopup {
  public:
    void OnCreateOver() override;
    // Also fills the bar of money_progress with the balance towards 300 yuan.
    void InitWithData(const RedpacketData& data) override;
    void Init() override;
    // btn_close, btn_skip, btn_reward and btn_reward2.
    void OnCloseButton();
    void OnSkip();
    void OnReward();

    NodeRef root;
    ComponentRef<Button> btnClose;
    ComponentRef<Button> btnSkip;
    ComponentRef<Button> btnReward;
    ComponentRef<Button> btnReward2;
    NodeRef moneyProgress;
    NodeRef center;
};

class PopupHuanChongMoneyFail : public PopupBase {
  public:
    static std::string InfoText(money::Fen userMoney);
    // The bar's fill for a balance: towards 300 yuan, never drawn full.
    static float ProgressFill(money::Fen userMoney);

    void OnCreateOver() override;
    void Init() override;
    void OnOpen() override;
    void Dispose() override;
    // btn_continue and btn_close.
    void OnContinue();

    NodeRef root;
    ComponentRef<Button> btnClose;
    ComponentRef<Text> txtInfo;
    ComponentRef<Image> progressBar;
    ComponentRef<Button> btnContinue;

  private:
    TweenHandle _grow;
    bool _closing = false;
};

class PopupMoney : public MoneyPopupBase {
  public:
    static constexpr float DEFAULT_DISPLAY_TIME = 2.0f;
    static constexpr float GUIDE_DISPLAY_TIME = 1.5f;
    static constexpr float FLY_DELAY = 0.1f;
    // The text and the time on screen for a kind (the guide count is raised to at least 1).
    static std::string Describe(const std::string& moneyNum, PopupMoneyType type,
                                const std::vector<std::any>& paraments);
    static float DisplayTime(PopupMoneyType type);

    void OnCreateOver() override;
    void InitData(const std::string& moneyNum, int type,
                  const std::vector<std::any>& paraments) override;

    std::string describe;
    float displayTime = DEFAULT_DISPLAY_TIME;
    ComponentRef<Text> txtRewards;
};

// Registers the four popups by their addresses with the popup registry (and so with the UI
// manager); idempotent.
void InstallMoneyPopups();

}  // namespace bb
