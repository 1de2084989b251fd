#pragma once
// The game's one window: the board with its score, level and goal, and around it the reward
// layer's widgets, the flying red packet and the background music. It holds little logic: it
// binds its parts, creates its widgets, polls the SDK every 2 seconds while the reward layer is
// on, and offers display operations to the level lifecycle.
#include <functional>
#include <memory>

#include "board/merge_info.h"
#include "board/tile_sprites_lib.h"
#include "framework/core/component_ref.h"
#include "framework/ui/window_base.h"
#include "platform/loop/routine.h"
#include "platform/scene/graphic.h"
#include "platform/scene/skeletal.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "ui/main/fireworks_show.h"

namespace bb {

class Bitmap;
class UILevelInfo;
class UILuckyDrawProgress;
class UIUserMoneyInfo;
class UIBulletPopScreen;
class UIEntryVidade;
class UIFlowerProgress;
class UIUserFlowerInfo;
class UIWithdrawPopup;

class WindowMainView : public WindowBase {
  public:
    static constexpr float HEART_BEAT_INTERVAL = 2.0f;  // seconds between SDK polls
    static constexpr const char* kRedPacketClip = "start";
    static constexpr float kMoneyPopDelay = 0.8f;
    static constexpr float kGoalPulseScale = 1.16f;
    static constexpr float kGoalStampHold = 2.6f;  // seconds fully shown: long enough to read

    // Avatar states.
    static constexpr int ICON_NONE = 0;
    static constexpr int ICON_SHOWN = 1;
    static constexpr int ICON_LOADING = 2;

    WindowMainView();
    ~WindowMainView() override;

    void OnCreateOver() override;
    void Init() override;

    // ---- what the level lifecycle uses
    Node* TileRoot() const { return _tileNode.Get(); }
    Node* TileTemplate() const { return _tileTemplate.Get(); }
    Node* ScoreTemplate() const { return _scoreTemplate.Get(); }
    Node* ScoreNode() const { return _scoreNode.Get(); }
    Node* FlowerNode() const { return _flowerProgressNode.Get(); }
    TileSpritesLib& TileSprites() { return _tileSprites; }
    UIMergeInfo* MergeInfo() const { return _mergeInfo.get(); }
    UILevelInfo* LevelInfo() const { return _levelInfo.get(); }

    void SetScore(int score);
    void SetGoalScore(int goal);
    void SetLevel(int level);
    // Shows the level and goal, then the banner (which calls back when it has left), or calls
    // back at once when the SDK hides the banner.
    void EnterLevel(int level, int goal, std::function<void()> callback);
    void ShowMergeInfo();
    // The score first reached the level's goal: the score plaque pulses and the "目标达成"
    // stamp shows for a moment. Nothing else changes.
    void ShowGoalReached();
    Node* GoalStamp() const { return _goalStamp.Get(); }
    // Firework bursts over the board at the level's end.
    void ShowFireworks();
    const FireworksShow& Fireworks() const { return _fireworks; }
    void ShowRedPacketFlying();
    void HideRedPacketFlying();
    void UpdateLocalLuckyDraw();
    void DisplayLocalLuckyDraw(bool flag);
    void UpdateFlowerProgress(float p);
    void InitBulletScreen();
    void StartHeartBeat();
    void UpdateUserIcon();
    void SetUserIcon(std::shared_ptr<const Bitmap> image);
    void ClearUserIcon();

    int UserIconState() const { return _userIconState; }
    bool HeartBeatRunning() const { return _heartBeat.IsRunning(); }
    // Widgets made by Init (null when the reward layer was off or the host is missing).
    UIFlowerProgress* FlowerProgress() const { return _flowerProgress.get(); }
    UIUserFlowerInfo* UserFlowerInfo() const { return _userFlowerInfo.get(); }
    UIWithdrawPopup* WithdrawBubble() const { return _withdrawBubble.get(); }
    UIUserMoneyInfo* UserMoneyInfo() const { return _userMoneyInfo.get(); }
    UIBulletPopScreen* BulletScreen() const { return _bulletScreen.get(); }

  private:
    void InitFlowerLayout();
    void InitTileSprites();
    Routine UpdateHeartBeat(float hearBeatInterval);
    void HeartBeatOnce();
    void PlayRedPacketPath(Node* node, const SkeletalClip* clip);

    NodeRef _root, _top, _tileNode, _tileTemplate, _scoreTemplate, _scoreNode;
    ComponentRef<Text> _txtScore, _txtLevel, _txtGoal;
    NodeRef _tileSprits, _levelInfoNode, _mergeInfoNode, _withdrawPopup, _withdrawPopup2;
    NodeRef _luckydrawProgress;
    ComponentRef<Skeletal> _txRedbagfly;
    NodeRef _userMoneyInfoNode;
    ComponentRef<Button> _btnSettings;
    NodeRef _maskNode;
    ComponentRef<RawImage> _userIcon;
    ComponentRef<Button> _btnTask;
    NodeRef _taskRedot, _bulletPopScreen, _userFlowerInfoNode, _flowerProgressNode;
    NodeRef _activityNewYear;
    NodeRef _scorePlaque, _goalStamp;
    SequenceHandle _goalPulse, _goalStampShow;

    std::shared_ptr<UILevelInfo> _levelInfo;
    std::unique_ptr<IMergeInfoView> _mergeInfoView;
    std::unique_ptr<UIMergeInfo> _mergeInfo;
    std::shared_ptr<UILuckyDrawProgress> _luckyDrawProgress;
    std::shared_ptr<UIUserMoneyInfo> _userMoneyInfo;
    std::shared_ptr<UIBulletPopScreen> _bulletScreen;
    std::shared_ptr<UIEntryVidade> _vidadeEntry;
    std::shared_ptr<UIFlowerProgress> _flowerProgress;
    std::shared_ptr<UIUserFlowerInfo> _userFlowerInfo;
    std::shared_ptr<UIWithdrawPopup> _withdrawBubble;

    TileSpritesLib _tileSprites;
    FireworksShow _fireworks;
    int _userIconState = ICON_NONE;
    bool _hasWithdraw = false;  // the SDK's withdrawal flag at the last poll
    RoutineHandle _heartBeat;
    Vec3 _redPacketHome;  // the packet's place at the balance icon (local)
    SequenceHandle _redPacketPath;
    int _bulletSwitchListener = 0;
};

}  // namespace bb
