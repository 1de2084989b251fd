#pragma once
// The red packet manager: takes the SDK's red packet offers from the reward hub, shows them one
// at a time as popups (or claims them at once, as the offer and the SDK's switch say), sends the
// player's claim back through the hub and shows the answer: a timed money popup, the main
// window's flying red packet, the HuanChong failure popup or a toast.
//
// Offers that wait for a popup sit in a first-in first-out queue. A display routine, hosted on
// the level lifecycle's frame loop, tries every 0.3 s and a frame while entries wait and opens
// the oldest one only while the board is in play and no popup (toasts included) is showing.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "economy/vendor/red_packet_type.h"
#include "framework/core/singleton.h"
#include "framework/ui/window_base.h"
#include "platform/loop/routine.h"
#include "platform/money/money.h"
#include "sdk/records/records.h"

namespace bb {

// How the next successful claim answer that is not of the HuanChong kind is shown.
enum class CombineRewardState : std::int32_t {
    Normal = 0,  // the flying red packet, no popup
    Ad = 1,      // money popup of kind Common (thanks for the video)
    NoUI = 2,    // money popup of kind Money (a level reward)
};

// One pending or claimed offer. The offer record is shared with the hub's parse; never copied.
struct RedpacketData {
    RedPacketType Type = RedPacketType::Unknown;
    std::shared_ptr<RedPacketConfig> Config;
    // The offer's value in fen, checked when the offer arrived.
    money::Fen Value = 0;

    RedpacketData() = default;
    explicit RedpacketData(RedPacketType type) : Type(type) {}
};

// A popup that shows one queued offer (the offer popups derive from it).
class RedPacketPopup : public PopupBase {
  public:
    virtual void InitWithData(const RedpacketData& data) = 0;
};

// What the level lifecycle lends the manager. Every member may be empty: the manager then
// treats the board as not in play, shows no flight, keeps its offers queued and cannot start its
// routine yet.
struct RedPacketHost {
    std::function<bool()> isPlayingState;
    std::function<void()> showRedPacketFlying;
    // Opens the popup registered at an address (null when it cannot), so the manager needs no
    // link to the popups above it.
    std::function<std::shared_ptr<PopupBase>(std::string_view address)> openPopup;
    // Starts a routine on the lifecycle's frame loop.
    std::function<RoutineHandle(Routine)> startRoutine;
};

class RedPacketMan : public GSingleton<RedPacketMan> {
    friend class GSingleton<RedPacketMan>;

  public:
    using Callback = std::function<void()>;

    // Seconds to re-check the queue while entries wait (plus a frame).
    static constexpr double kRetrySeconds = 0.3;
    // Seconds of focused game time a claim waits for its answer before the player is let go
    // (the still-checking toast and the popup's close). The answer still counts if it comes.
    static constexpr double kClaimAnswerLimit = 60.0;
    static constexpr const char* kNetworkFailText = "当前网络异常，领取奖励失败";
    static constexpr const char* kStillCheckingText = "奖励确认中，到账后自动存入余额";
    // A claim answered after the limit: its credit is shown and said so.
    static constexpr const char* kLateCreditText = "领取成功，奖励已存入余额";

    // Registers the handlers with the reward hub while the business switch is on; with it
    // off nothing is ever handled.
    void Init();
    bool IsInitialised() const { return _busi; }

    // The level lifecycle lends its state and frame loop; a display routine that waited for a
    // host starts now.
    void SetHost(RedPacketHost host);

    // Entry of every offer the hub parsed (also the way debug tools inject one). An offer id
    // seen before, or a value that is no money, is dropped with one log line.
    void GetRedpacketConfig(std::shared_ptr<RedPacketConfig> config);
    // Opens the oldest queued offer when nothing stands in the way. An offer whose popup does
    // not open (none registered, the host refuses) is claimed as one shown without a popup.
    void OpenUI();
    // The plain claim and the claim after a rewarded video; `callBack` closes the popup.
    void OnComboReceive(const RedpacketData& data, Callback callBack);
    void OnComboDoubleReceive(const RedpacketData& data, Callback callBack);
    // Entry of every claim answer the hub parsed. Answers meet the claims sent in order; one
    // with no claim awaiting it (a duplicate, one never asked for) changes nothing (one line).
    void GetRedPacketReward(const RedPacketRewardData& data);
    void ShowRedpacketFlying();
    void ShowToast(const RedPacketRewardData& data);

    // The app's focus and pause notices: the claim time limit counts only while the app is
    // focused and not paused.
    void SetFocused(bool focused) { _focused = focused; }
    void SetPaused(bool paused) { _paused = paused; }

    CombineRewardState GetCombineRewardState() const { return _combineRewardState; }
    void SetCombineRewardState(CombineRewardState state) { _combineRewardState = state; }
    std::size_t QueuedCount() const { return _stack.size(); }
    const std::deque<RedpacketData>& Queue() const { return _stack; }
    // A claim was sent and neither its answer nor its time limit has come yet.
    bool IsClaimPending() const;
    // Claims sent whose answers have not come, those past their time limit included.
    std::size_t AwaitedAnswerCount() const { return _claims.size(); }

  private:
    RedPacketMan() = default;
    void InitBusi();
    // The claim of an offer shown without a popup: at once, without video.
    void ClaimWithoutPopup(const RedPacketConfig& config);
    void Claim(const RedpacketData& data, Callback callBack, CombineRewardState state,
               bool playVideo);
    void InvokeComboCallBack();
    void StartDisplayRoutine();
    Routine ShowRedPacket();
    Routine WatchClaim(std::uint64_t claim);
    void SendClaim(const std::string& configId, CombineRewardState state, bool playVideo,
                   bool watched);
    void ShowCredit(const RedPacketRewardData& data, CombineRewardState state,
                    std::optional<money::Fen> amount);
    bool IsPlayingState() const;

    bool _busi = false;
    std::deque<RedpacketData> _stack;  // a queue, despite its name
    CombineRewardState _combineRewardState = CombineRewardState::Normal;
    RoutineHandle _showRoutine;
    bool _showWanted = false;  // an offer arrived: the routine runs from now on
    Callback OnComboCallBack;
    RedPacketHost _host;
    bool _focused = true;
    bool _paused = false;
    // A claim sent: how its answer is shown, and whether its time limit has passed.
    struct SentClaim {
        std::uint64_t serial = 0;
        CombineRewardState state = CombineRewardState::Normal;
        bool timedOut = false;
    };
    std::deque<SentClaim> _claims;  // oldest first, as the answers come
    std::set<std::string> _seenOffers;
    std::uint64_t _claimSerial = 0;  // names the claim a watch belongs to
};

}  // namespace bb
