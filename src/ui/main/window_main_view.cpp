/*
 * Runs the main window by tying scene nodes to widgets and passing display calls on to them.
 * OnCreateOver looks the nodes up, and Init then mounts the widgets on them, so the lookup has to
 * come first. With business open, Init also starts a polling routine whose beats refresh the
 * withdrawal bubble, the lucky draw progress and the avatar. Most calls check that their node or
 * widget is present, so a layout lacking one loses only that part of the display. Callbacks that
 * can outlive the window hold a weak pointer and do nothing once it is gone.
 */
#include "ui/main/window_main_view.h"

#include "economy/vendor/vendor.h"
#include "framework/ui/g_address.h"
#include "framework/ui/skeletal_animation_util.h"
#include "framework/ui/ui_man.h"
#include "platform/log/log.h"
#include "platform/text/format/format.h"
#include "platform/tween/node_tweens.h"
#include "player/prefs/flow_prefs.h"
#include "player/user_man.h"
#include "ui/level_info/ui_level_info.h"
#include "ui/main/board_sound.h"
#include "ui/main/board_view_factories.h"
#include "ui/main/popup_registry/popup_registry.h"
#include "ui/widgets/hud_parts.h"
#include "ui/widgets/ui_bullet_pop_screen.h"
#include "ui/widgets/ui_entry_vidade.h"
#include "ui/widgets/ui_flower_progress.h"
#include "ui/widgets/ui_lucky_draw_progress.h"
#include "ui/widgets/ui_user_flower_info.h"
#include "ui/widgets/ui_user_money_info.h"
#include "ui/widgets/ui_withdraw_popup.h"

namespace bb {

namespace {

// A node that is missing from the layout or already gone is skipped, so callers need no check of
// their own.
void SetNodeActive(const NodeRef& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

void SetNumber(const ComponentRef<Text>& text, int value) {
    if (Text* t = text.Get())
        t->SetText(FormatInt(value));
}

}  // namespace

WindowMainView::WindowMainView() = default;
// Zero means that Init never registered a listener. The listener sits in FlowPrefs, outside this
// window, so it has to be taken out by its id here or it would stay registered after the window is
// gone.
WindowMainView::~WindowMainView() {
    if (_bulletSwitchListener != 0)
        FlowPrefs::RemoveBulletSwitchListener(_bulletSwitchListener);
}

// Only lookups happen here, and every later method works from these references. The names are the
// node names in the window's layout, so renaming a node there means changing the string here.
void WindowMainView::OnCreateOver() {
    WindowBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _top = FindUI<Node*>("top");
    _tileNode = FindUI<Node*>("tile_node");
    _tileTemplate = FindUI<Node*>("tile_template");
    _scoreTemplate = FindUI<Node*>("score_template");
    _txtScore = FindUI<Text*>("txt_score");
    _scoreNode = FindUI<Node*>("score_node");
    _txtLevel = FindUI<Text*>("txt_level");
    _txtGoal = FindUI<Text*>("txt_goal");
    _tileSprits = FindUI<Node*>("tile_sprits");
    _levelInfoNode = FindUI<Node*>("level_info");
    _mergeInfoNode = FindUI<Node*>("merge_info");
    _withdrawPopup = FindUI<Node*>("withdraw_popup");
    _withdrawPopup2 = FindUI<Node*>("withdraw_popup_2");
    _luckydrawProgress = FindUI<Node*>("luckydraw_progress");
    _txRedbagfly = FindUI<Skeletal*>("tx_redbagfly");
    _userMoneyInfoNode = FindUI<Node*>("user_money_info");
    _btnSettings = FindUI<Button*>("btn_settings");
    _maskNode = FindUI<Node*>("mask_node");
    _userIcon = FindUI<RawImage*>("user_icon");
    _btnTask = FindUI<Button*>("btn_task");
    _taskRedot = FindUI<Node*>("task_redot");
    _bulletPopScreen = FindUI<Node*>("bullet_pop_screen");
    _userFlowerInfoNode = FindUI<Node*>("user_flower_info");
    _flowerProgressNode = FindUI<Node*>("flower_progress");
    _activityNewYear = FindUI<Node*>("activity_new_year");
    _fireworks = FireworksShow(FindUI<Node*>("fireworks"));
    _scorePlaque = FindUI<Node*>("score_plaque");
    _goalStamp = FindUI<Node*>("goal_stamp");
}

// Builds the widgets in dependency order: the money widget comes before the flying packet, whose
// resting place is taken from that widget's icon. The business check comes last because both of
// its branches act on widgets made above it.
void WindowMainView::Init() {
    WindowBase::Init();
    Vendor& vendor = Vendor::Instance();
    if (UIMan* ui = UIMan::Existing(); ui && ui->IsLongScreen()) {
        // A negative y moves the top bar down by the safe height. Without a UI manager, or on a
        // shorter screen, the bar stays where the layout put it.
        if (Node* top = _top.Get())
            top->SetAnchoredPosition({0, -ScreenFitter::SAFE_TOP_HEIGHT});
    }
    _userIconState = ICON_NONE;

    _levelInfo = AddSubUI<UILevelInfo>(_levelInfoNode.Get());
    // The maker is empty when no view module was installed, and then _mergeInfoView stays null.
    // The same happens when the layout has no host node.
    if (const auto& make = BoardViewFactories::Installed().mergeInfo; make && _mergeInfoNode) {
        _mergeInfoView = make(_mergeInfoNode.Get());
    }
    // UIMergeInfo gets a raw pointer to the view, which this window owns. _mergeInfoView is
    // declared before _mergeInfo in the header, so it is destroyed after it and the pointer stays
    // valid for the whole life of _mergeInfo.
    _mergeInfo = std::make_unique<UIMergeInfo>(_mergeInfoView.get(), &SoundManBoardSound::Shared());
    _mergeInfo->Init();
    _luckyDrawProgress = AddSubUI<UILuckyDrawProgress>(
        MountHudPart(_luckydrawProgress.Get(), HudAddress::LuckyDrawProgress));
    _userMoneyInfo = AddSubUI<UIUserMoneyInfo>(
        MountHudPart(_userMoneyInfoNode.Get(), HudAddress::UserMoneyInfo));
    // Init only mounts this widget. Whether it shows is decided by InitBulletScreen, which the
    // listener below calls again on each change of the switch.
    _bulletScreen = AddSubUI<UIBulletPopScreen>(
        MountHudPart(_bulletPopScreen.Get(), HudAddress::BulletPopScreen));
    // The settings switch acts at once: off takes the card away and schedules none; on
    // starts the schedule again from its beginning.
    std::weak_ptr<UIElementBase> self = weak_from_this();
    // The bool passed in is ignored because InitBulletScreen reads the preference itself, so there
    // is one place that decides between Show and Hide.
    _bulletSwitchListener = FlowPrefs::AddBulletSwitchListener([self](bool) {
        if (auto window = std::static_pointer_cast<WindowMainView>(self.lock()))
            window->InitBulletScreen();
    });
    _vidadeEntry =
        AddSubUI<UIEntryVidade>(MountHudPart(_activityNewYear.Get(), HudAddress::EntryVidade));

    InitTileSprites();

    if (Skeletal* fly = _txRedbagfly.Get()) {
        if (_userMoneyInfo)
            fly->GetNode()->SetWorldPosition(_userMoneyInfo->IconPos());
        // The position is read back as a local one after the world move above, so it stays right
        // relative to the parent. Each flight starts from this value and each hide returns to it,
        // so it must be stored before the first ShowRedPacketFlying.
        _redPacketHome = fly->GetNode()->LocalPosition();
        fly->GetNode()->SetActive(false);
    }

    if (vendor.IsBusinessOpen()) {
        UpdateLocalLuckyDraw();
        // The first poll comes a full interval later, so the bubble made by InitFlowerLayout below
        // is in place by then.
        StartHeartBeat();
        DisplayLocalLuckyDraw(vendor.IsLuckyDrawEnable());
        InitFlowerLayout();
    } else {
        // With business closed no heartbeat runs and no flower widgets are made, so
        // _flowerProgress, _userFlowerInfo and _withdrawBubble stay null. Their host nodes are
        // hidden here, since nothing else in Init would do it.
        if (_luckyDrawProgress)
            _luckyDrawProgress->SetActive(false);
        if (_userMoneyInfo)
            _userMoneyInfo->SetActive(false);
        DisplayLocalLuckyDraw(false);
        SetNodeActive(_withdrawPopup, false);
        SetNodeActive(_withdrawPopup2, false);
        SetNodeActive(_userFlowerInfoNode, false);
        SetNodeActive(_flowerProgressNode, false);
    }

    AddButton(_btnSettings.Get(), [] { PopupRegistry::Open(G::Address::PopupSetting); });
    AddButton(_btnTask.Get(), [] { log::Info("------ Open Task ------"); });
    Sound().PlayMusic(SoundMan::GetBGMKey("bgm"));
    if (Button* task = _btnTask.Get())
        task->GetNode()->SetActive(false);
}

// Collects the sprites from the direct children of the library node, in child order. A child
// without an Image, or with an Image that has no sprite, is passed over and leaves no gap, so
// removing one shifts the index of those after it.
void WindowMainView::InitTileSprites() {
    std::vector<TileSprite> sprites;
    if (Node* lib = _tileSprits.Get()) {
        for (const auto& child : lib->Children()) {
            if (auto* image = child->GetComponent<Image>(); image && image->GetSprite()) {
                sprites.push_back(image->GetSprite());
            }
        }
    }
    // An empty set is logged but still handed on, so the window goes on starting up.
    if (sprites.empty())
        log::Error("<color=red>--- WindowMainView: no tile sprites ---</color>");
    _tileSprites.SetSprites(std::move(sprites));
    _tileSprites.Init();
}

// Chooses one of two hosts for the withdrawal bubble. Both are hidden first, so the host that is
// not chosen stays hidden. The flower switch decides: when on, withdraw_popup_2 is used and the
// flower nodes show; when off, withdraw_popup is used and they are hidden.
void WindowMainView::InitFlowerLayout() {
    SetNodeActive(_withdrawPopup, false);
    SetNodeActive(_withdrawPopup2, false);
    _flowerProgress = AddSubUI<UIFlowerProgress>(
        MountHudPart(_flowerProgressNode.Get(), HudAddress::FlowerProgress));
    _userFlowerInfo = AddSubUI<UIUserFlowerInfo>(
        MountHudPart(_userFlowerInfoNode.Get(), HudAddress::UserFlowerInfo));
    if (Vendor::Instance().IsFlowerEnabled()) {
        SetNodeActive(_flowerProgressNode, true);
        SetNodeActive(_userFlowerInfoNode, true);
        _withdrawBubble = AddSubUI<UIWithdrawPopup>(
            MountHudPart(_withdrawPopup2.Get(), HudAddress::WithdrawPopup));
        if (_userFlowerInfo)
            _userFlowerInfo->UpdateInfo();
    } else {
        SetNodeActive(_flowerProgressNode, false);
        SetNodeActive(_userFlowerInfoNode, false);
        _withdrawBubble = AddSubUI<UIWithdrawPopup>(
            MountHudPart(_withdrawPopup.Get(), HudAddress::WithdrawPopupTop));
    }
    // The bubble starts hidden. HeartBeatOnce later passes it the guide text through ShowInfo.
    if (_withdrawBubble)
        _withdrawBubble->SetActive(false);
}

void WindowMainView::SetScore(int score) {
    SetNumber(_txtScore, score);
}

void WindowMainView::SetGoalScore(int goal) {
    SetNumber(_txtGoal, goal);
}

void WindowMainView::SetLevel(int level) {
    SetNumber(_txtLevel, level);
}

// The callback takes exactly one of two ways: it is moved into the banner, or it runs here before
// this method returns. Callers must therefore be ready for it to run inside the call. An empty
// callback is accepted.
void WindowMainView::EnterLevel(int level, int goal, std::function<void()> callback) {
    SetLevel(level);
    SetGoalScore(goal);
    if (Vendor::Instance().IsShowLevelInfo() && _levelInfo) {
        _levelInfo->OpenWithData(level, goal, std::move(callback));
    } else if (callback) {
        callback();
    }
}

void WindowMainView::ShowMergeInfo() {
    if (_mergeInfo)
        _mergeInfo->Show();
}

void WindowMainView::ShowGoalReached() {
    if (Node* plaque = _scorePlaque.Get()) {
        // A second call may come while a pulse is still running. Killing the old one and resetting
        // the scale makes the new pulse start from 1 and not from a half-grown size. The four
        // steps take 0.14 + 0.16 + 0.14 + 0.3 = 0.74 seconds.
        _goalPulse.Kill();
        plaque->SetLocalScale({1, 1, 1});
        _goalPulse = NewSequence();
        _goalPulse.Append(bb::Scale(plaque, kGoalPulseScale, 0.14f).SetEase(Ease::OutQuad))
            .Append(bb::Scale(plaque, 1.0f, 0.16f))
            .Append(bb::Scale(plaque, kGoalPulseScale, 0.14f).SetEase(Ease::OutQuad))
            .Append(bb::Scale(plaque, 1.0f, 0.3f).SetEase(Ease::OutBack));
    }
    Node* stamp = _goalStamp.Get();
    CanvasGroup* group = stamp ? stamp->GetComponent<CanvasGroup>() : nullptr;
    // The stamp needs a CanvasGroup for its fades. Without one it is not shown at all, though the
    // plaque pulse above has already started.
    if (!stamp || !group)
        return;
    _goalStampShow.Kill();
    // The start state is set before the sequence is built: large and fully transparent, so the
    // stamp seems to drop onto the board as it shrinks to 1.
    stamp->SetActive(true);
    stamp->SetLocalScale({2.2f, 2.2f, 1});
    group->SetAlpha(0);
    NodeRef ref(stamp);
    _goalStampShow = NewSequence();
    // Join runs the fade-in beside the shrink, so the first step lasts 0.28 seconds, the longer of
    // the two. With the 2.6 second hold and the 0.4 second fade-out the stamp is gone after 3.28
    // seconds.
    _goalStampShow.Append(bb::Scale(stamp, 1.0f, 0.28f).SetEase(Ease::OutBack))
        .Join(bb::Fade(group, 1, 0.16f))
        .AppendInterval(kGoalStampHold)
        .Append(bb::Fade(group, 0, 0.4f))
        .AppendCallback([ref] {
            if (Node* n = ref.Get())
                n->SetActive(false);
        });
    // Ties the sequence to the stamp node, since its tweens work on that node and its CanvasGroup
    // directly.
    _goalStampShow.SetLifetime(stamp->Weak());
}

void WindowMainView::ShowFireworks() {
    _fireworks.Play();
}

// Starts three things together: the flight path, the skeletal clip and, after kMoneyPopDelay, the
// money widget's pop. The end of the clip closes all of them, by hiding the packet and stopping
// the pop. The node is made active before anything plays on it.
void WindowMainView::ShowRedPacketFlying() {
    Skeletal* fly = _txRedbagfly.Get();
    if (!fly)
        return;
    Node* node = fly->GetNode();
    node->SetActive(true);
    PlayRedPacketPath(node, fly->FindClip(kRedPacketClip));
    std::weak_ptr<UIElementBase> self = weak_from_this();
    SkeletalAnimationUtil::PlayAnim(
        fly, kRedPacketClip,
        [self] {
            auto window = std::static_pointer_cast<WindowMainView>(self.lock());
            if (!window)
                return;
            window->HideRedPacketFlying();
            if (window->_userMoneyInfo)
                window->_userMoneyInfo->StopMoneyPop();
        },
        false, 0);
    if (_userMoneyInfo)
        _userMoneyInfo->StartMoneyPop(kMoneyPopDelay);
}

void WindowMainView::PlayRedPacketPath(Node* node, const SkeletalClip* clip) {
    // The stand-in clip has no bones: its flight is played here, from above the board into the
    // balance icon where Init parked the packet, over the clip's first 70 %.
    _redPacketPath.Kill();
    // The packet is first put back at its home so that the world position read below is the
    // target, even if an earlier flight was cut short. Without a clip it simply stays there.
    node->SetLocalPosition(_redPacketHome);
    if (!clip)
        return;
    // The flight scales with the clip: a clip of 2 seconds gives a flight of 1.4 seconds, and the
    // packet then rests at the icon for the remaining 0.6.
    const float flight = clip->duration * 0.7f;
    const Vec3 home = node->WorldPosition();
    // Without a board node the start equals the target, so only the change of scale is seen.
    Vec3 from = home;
    if (Node* board = _tileNode.Get())
        from = board->WorldPosition();
    node->SetWorldPosition(from);
    node->SetLocalScale({1.8f, 1.8f, 1});
    _redPacketPath = NewSequence();
    _redPacketPath.Append(bb::Move(node, home, flight).SetEase(Ease::OutQuad))
        .Join(bb::Scale(node, 1.0f, flight).SetEase(Ease::OutBack));
}

// The path is killed before the reset, or a running tween would go on moving and scaling the node
// afterwards. Calling this with no flight under way is harmless.
void WindowMainView::HideRedPacketFlying() {
    _redPacketPath.Kill();
    if (Skeletal* fly = _txRedbagfly.Get()) {
        Node* node = fly->GetNode();
        node->SetLocalPosition(_redPacketHome);
        node->SetLocalScale({1, 1, 1});
        node->SetActive(false);
    }
}

// Asks the vendor each time, so a switch that changes during play takes effect at the next
// heartbeat. The progress is refreshed only while the widget is meant to be visible.
void WindowMainView::UpdateLocalLuckyDraw() {
    if (!Vendor::Instance().IsLuckyDrawEnable()) {
        DisplayLocalLuckyDraw(false);
        return;
    }
    DisplayLocalLuckyDraw(true);
    if (_luckyDrawProgress)
        _luckyDrawProgress->UpdateInfo();
}

void WindowMainView::DisplayLocalLuckyDraw(bool flag) {
    // Acts only on a real change, so the repeated calls from the heartbeat do not set the same
    // state again every two seconds.
    if (_luckyDrawProgress && _luckyDrawProgress->Active() != flag)
        _luckyDrawProgress->SetActive(flag);
}

void WindowMainView::UpdateFlowerProgress(float p) {
    if (_flowerProgress)
        _flowerProgress->SetProgress(p);
}

void WindowMainView::InitBulletScreen() {
    if (!_bulletScreen)
        return;
    if (FlowPrefs::BulletScreenSwitch()) {
        _bulletScreen->Show();
    } else {
        _bulletScreen->Hide();
    }
}

// May be called again at any time: the old routine is stopped before the new one starts, so there
// is one poll per interval and its timing begins afresh.
void WindowMainView::StartHeartBeat() {
    if (!Vendor::Instance().IsBusinessOpen())
        return;
    _hasWithdraw = false;
    _heartBeat.Stop();
    _heartBeat = StartRoutine(UpdateHeartBeat(HEART_BEAT_INTERVAL));
}

Routine WindowMainView::UpdateHeartBeat(float hearBeatInterval) {
    // The routine lives on this window's part and stops with it, so `this` stays valid.
    while (true) {
        // The wait comes before the work, so nothing is polled at the moment of starting.
        co_await WaitSeconds(hearBeatInterval);
        HeartBeatOnce();
    }
}

void WindowMainView::HeartBeatOnce() {
    Vendor& vendor = Vendor::Instance();
    _hasWithdraw = vendor.HasWithdraw();
    if (_withdrawBubble)
        _withdrawBubble->ShowInfo(vendor.GetGuideTextData());
    UpdateLocalLuckyDraw();
    UpdateUserIcon();
}

// Moves the avatar through its states, one step per call: none to loading once the account is
// bound, loading to shown when the picture arrives, and shown back to none once the binding is
// gone. Being driven by the heartbeat, it notices a change of binding within about one interval.
void WindowMainView::UpdateUserIcon() {
    Vendor& vendor = Vendor::Instance();
    switch (_userIconState) {
        case ICON_NONE: {
            if (!vendor.IsWXBind())
                return;
            // The state changes before the request goes out. Later beats then find it loading and
            // start no second download, and an answer that came at once would not have its shown
            // state overwritten.
            _userIconState = ICON_LOADING;
            std::weak_ptr<UIElementBase> self = weak_from_this();
            vendor.LoadUserIcon([self](std::shared_ptr<Bitmap> image) {
                auto window = std::static_pointer_cast<WindowMainView>(self.lock());
                // No image: stay in the loading state, so no further download is tried.
                if (!window || !image)
                    return;
                UserMan::Instance().SetUserIcon(image);
                window->_userIconState = ICON_SHOWN;
                window->SetUserIcon(image);
            });
            return;
        }
        case ICON_SHOWN:
            if (vendor.IsWXBind())
                return;
            // The picture is dropped from the user data as well as from the screen. Going back to
            // none lets a later binding load a new one.
            UserMan::Instance().SetUserIcon(nullptr);
            ClearUserIcon();
            _userIconState = ICON_NONE;
            return;
        // While loading, the binding is not looked at. Only the loader's answer leads out of this
        // state.
        default:
            return;
    }
}

// The mask node is switched together with the texture, here and in ClearUserIcon, so the avatar
// frame is visible only while there is a picture to show.
void WindowMainView::SetUserIcon(std::shared_ptr<const Bitmap> image) {
    SetNodeActive(_maskNode, true);
    if (RawImage* icon = _userIcon.Get())
        icon->SetTexture(std::move(image));
}

void WindowMainView::ClearUserIcon() {
    SetNodeActive(_maskNode, false);
    if (RawImage* icon = _userIcon.Get())
        icon->SetTexture(nullptr);
}

}  // namespace bb
