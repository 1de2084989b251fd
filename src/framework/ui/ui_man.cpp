/*
 * Builds the UI root on first use and runs what is shown in it. Instance stores the manager and
 * then binds it; binding resolves the layer nodes in OnCreateOver and resets the open lists in
 * Init. Toast, money and plain popups all pass through OpenPopupWith, which clones the view into
 * the popup layer, binds, opens, records and announces it, and CloseWindow takes the record out
 * again. The loading screen gives up its art when hidden and finds it again by address when shown.
 */
#include "framework/ui/ui_man.h"

#include <algorithm>
#include <map>

#include "framework/ui/canvas_scaler.h"
#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/text/format/format.h"

namespace bb {

namespace {

std::shared_ptr<UIMan>& Holder() {
    // The pointer is never deleted, so the manager is not torn down during static destruction,
    // when other statics it uses may already be gone. It stays empty until Instance fills it,
    // which is how Existing can return null.
    static auto* holder = new std::shared_ptr<UIMan>();  // lives as long as the process
    return *holder;
}

// A bare UI root for when the built-in template is missing: the game still runs, unstyled.
std::shared_ptr<Node> MakeFallbackRoot() {
    auto uiRoot = Node::Create("UIRoot");
    uiRoot->AddComponent<CanvasScaler>();
    // Only a raw pointer is kept here and below, which relies on the parent node holding its
    // child.
    auto* rootNode = Node::Create("root", uiRoot.get()).get();
    // OnCreateOver finds these nodes by path, since this root has no named references: "popup" is
    // reached as "root/popup". The order matters too, as later layers draw over earlier ones.
    for (const char* layer : {"content", "popup", "toast", "top", "tutorial"}) {
        Node* n = Node::Create(layer, rootNode).get();
        // Anchors at opposite corners with a zero size delta stretch the layer over its whole
        // parent, whatever the screen size.
        n->SetAnchors({0, 0}, {1, 1});
        n->SetSizeDelta({0, 0});
    }
    rootNode->SetAnchors({0, 0}, {1, 1});
    rootNode->SetSizeDelta({0, 0});
    Node* load = Node::Create("loading", uiRoot.get()).get();
    load->SetAnchors({0, 0}, {1, 1});
    load->SetSizeDelta({0, 0});
    Node* bar = Node::Create("loading_bar", load).get();
    auto* image = bar->AddComponent<Image>();
    // SetLoadingProgress moves the bar through its fill amount, so the image must be of the filled
    // type: 0.25 shows a quarter of its width.
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    load->SetActive(false);
    return uiRoot;
}

}  // namespace

UIMan& UIMan::Instance() {
    auto& holder = Holder();
    if (holder)
        return *holder;
    RegisterUiComponents();
    ResMan::Instance();  // installs the built-in template loader of GSingletonComponent
    // Stored before binding, so code run during binding that asks for the instance gets it.
    holder = std::make_shared<UIMan>();
    std::shared_ptr<Node> uiRoot;
    if (auto view = AssetStore::Instance().BuiltinTemplate("UIRoot")) {
        uiRoot = view->Instantiate(nullptr);
    } else {
        log::Error("<color=red>--- UIRoot is missing; using a bare UI root</color>");
        uiRoot = MakeFallbackRoot();
    }
    uiRoot->SetName("UIRoot");
    holder->BindView(uiRoot.get());
    return *holder;
}

UIMan* UIMan::Existing() {
    return Holder().get();
}

void UIMan::OnCreateOver() {
    ViewBase::OnCreateOver();
    // Named references first; the conventional paths when the root template lacks them.
    auto byRef = [this](const char* name, const char* path) {
        // FindUI raises WrongVariableKind when the name exists but is not a node; the path is
        // tried only when the reference is absent or null.
        Node* n = FindUI<Node*>(name);
        return NodeRef(n ? n : Find(path));
    };
    uiCamera = byRef("ui_camera", "ui_camera");
    root = byRef("root", "root");
    content = byRef("content", "root/content");
    popup = byRef("popup", "root/popup");
    toast = byRef("toast", "root/toast");
    top = byRef("top", "root/top");
    tutorial = byRef("tutorial", "root/tutorial");
    loading = byRef("loading", "loading");
    Image* bar = FindUI<Image*>("loading_bar");
    if (!bar)
        bar = Find<Image>("loading/loading_bar");
    loadingBar = ComponentRef<Image>(bar);
}

void UIMan::Init() {
    _popups.clear();
    _windows.clear();
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    // BindView calls Init after OnCreateOver, so root is already resolved here. The scaler is null
    // when the UI root carries no CanvasScaler.
    _screenFitter.Init(root.Get(), scaler);
}

Node* UIMan::GetRootNode(UILayer layer) {
    // Asking for a layer creates the manager if there is none yet, and with it the whole UI root.
    UIMan& ui = Instance();
    switch (layer) {
        case UILayer::Popup:
            return ui.popup.Get();
        case UILayer::Toast:
            return ui.toast.Get();
        case UILayer::Top:
            return ui.top.Get();
        case UILayer::Tutorial:
            return ui.tutorial.Get();
        // Covers Content and any value outside the enum.
        default:
            return ui.content.Get();
    }
}

std::shared_ptr<PopupBase> UIMan::OpenPopupWith(
    std::string_view address, const std::function<std::shared_ptr<PopupBase>()>& make,
    bool autoOpen) {
    auto node = ResMan::Clone(address, GetRootNode(UILayer::Popup));
    if (!node) {
        ResMan::LogCreateUIFail(address);
        return nullptr;
    }
    std::shared_ptr<PopupBase> popupElement = make ? make() : nullptr;
    if (!popupElement) {
        log::Error("<color=red>--- OpenPopup {}: no element to bind</color>", address);
        // The clone already hangs in the popup layer, so it has to be destroyed explicitly or it
        // would stay there with no element behind it.
        bb::Destroy(node.get());
        return nullptr;
    }
    popupElement->BindView(node.get());
    // A toast on screen stays readable over a popup opened after it, instead of sitting
    // under that popup's dim.
    if (dynamic_cast<ToastPopupBase*>(popupElement.get()) == nullptr) {
        for (const auto& p : _popups) {
            // GetNode is null for a toast whose part is already destroyed. The parent check keeps
            // the move among siblings: with four children, the toast goes to index 3 and draws
            // last.
            Node* toast = dynamic_cast<ToastPopupBase*>(p.get()) ? p->GetNode() : nullptr;
            if (toast != nullptr && toast->Parent() == node->Parent())
                toast->SetSiblingIndex(static_cast<int>(toast->Parent()->ChildCount()) - 1);
        }
    }
    // The popup joins _popups only after Open returns, so FindPopup does not see it while it is
    // opening.
    if (autoOpen)
        popupElement->Open();
    _popups.push_back(popupElement);
    SendEvent(Events::OpenPopup, popupElement);
    return popupElement;
}

void UIMan::CloseWindow(const WindowBase* window) {
    // Entries are matched by address. Erasing one may release the last shared_ptr, so a caller
    // must not use the window afterwards unless it holds its own.
    auto drop = [window](auto& list) {
        auto it = std::find_if(list.begin(), list.end(),
                               [window](const auto& w) { return w.get() == window; });
        if (it != list.end())
            list.erase(it);
    };
    // The dynamic type picks the list, even when a popup is passed as a plain window. A null
    // window falls to the window list and matches nothing.
    if (dynamic_cast<const PopupBase*>(window)) {
        drop(_popups);
    } else {
        drop(_windows);
    }
}

void UIMan::CloseAllWindows() {
    // The loop walks a copy because CloseWindow erases from _windows, which would invalidate the
    // iteration if Close leads there. The copy also keeps each window alive until the loop ends.
    auto windows = _windows;
    for (const auto& w : windows) {
        // One window that throws does not keep the rest from closing; it is still dropped from the
        // list by the clear below.
        try {
            w->Close();
        } catch (const std::exception& e) {
            log::Error("<color=red>--- Close window {} failed: {}</color>", w->Name(), e.what());
        }
    }
    _windows.clear();
}

void UIMan::CloseAllPopups() {
    // Copied for the same reason as in CloseAllWindows.
    auto popups = _popups;
    for (const auto& p : popups)
        p->Close();
    _popups.clear();
}

void UIMan::RegisterPopupFactory(const std::string& address, PopupFactory factory) {
    // Registering an address again replaces its factory.
    _factories[address] = std::move(factory);
}

std::shared_ptr<ToastPopupBase> UIMan::Toast(const std::string& msg, float startY, float delay,
                                             std::function<void()> callback) {
    if (msg.empty()) {
        if (callback)
            callback();
        return nullptr;
    }
    auto factory = _factories.find(G::Address::PopupToast);
    if (factory == _factories.end()) {
        log::Warning("<color=orange>--- Toast: no toast popup registered: {}</color>", msg);
        return nullptr;
    }
    // One toast at a time: two at once draw their texts over each other, so the newer one
    // takes the place of the one on screen.
    const auto open = _popups;
    // Reached only when a factory exists, so a missing one leaves the current toast alone. The
    // list is copied since closing a toast may remove it from _popups.
    for (const auto& p : open) {
        if (auto shown = std::dynamic_pointer_cast<ToastPopupBase>(p))
            shown->CloseDirectly(false);
    }
    auto toastPopup = std::dynamic_pointer_cast<ToastPopupBase>(
        OpenPopupWith(G::Address::PopupToast, factory->second));
    // Show runs after OpenPopupWith has returned, so listeners to OpenPopup meet the toast before
    // its text is set.
    if (toastPopup)
        toastPopup->Show(msg, startY, std::move(callback), delay);
    return toastPopup;
}

std::shared_ptr<MoneyPopupBase> UIMan::OpenPopupMoney(double number, int type,
                                                      const std::vector<std::any>& extra) {
    // The amount becomes text with two decimals, so 12.5 is passed on as "12.50".
    return OpenPopupMoney(FormatF2(number), type, extra);
}

std::shared_ptr<MoneyPopupBase> UIMan::OpenPopupMoney(const std::string& number, int type,
                                                      const std::vector<std::any>& extra) {
    auto factory = _factories.find(G::Address::PopupMoney);
    if (factory == _factories.end()) {
        log::Warning("<color=orange>--- OpenPopupMoney: no money popup registered</color>");
        return nullptr;
    }
    auto money = std::dynamic_pointer_cast<MoneyPopupBase>(
        OpenPopupWith(G::Address::PopupMoney, factory->second));
    // InitData comes after Open, so code run while the popup opens cannot rely on the amount.
    if (money)
        money->InitData(number, type, extra);
    return money;
}

std::shared_ptr<PopupBase> UIMan::OpenPopupHuanChongFail() {
    auto factory = _factories.find(G::Address::PopupHuanChongMoneyFail);
    if (factory != _factories.end()) {
        return OpenPopupWith(G::Address::PopupHuanChongMoneyFail, factory->second);
    }
    // With no factory registered the view is bound to a plain PopupBase, which gives it the base
    // behaviour only.
    return OpenPopup<PopupBase>(G::Address::PopupHuanChongMoneyFail);
}

namespace {

void CollectImages(Node* node, std::vector<Image*>& out) {
    // Walks the node itself and then its descendants. The cast also accepts classes derived from
    // Image.
    for (const auto& c : node->Components()) {
        if (auto* image = dynamic_cast<Image*>(c.get()))
            out.push_back(image);
    }
    for (const auto& child : node->Children())
        CollectImages(child.get(), out);
}

}  // namespace

void UIMan::ShowLoadNode() {
    // Puts back the sprites HideLoadNode took away. Images destroyed since then resolve to null
    // and are skipped.
    for (auto& [image, address] : _droppedLoadingArt) {
        if (Image* i = image.Get())
            i->SetSprite(AssetStore::Instance().FindSprite(address));
    }
    _droppedLoadingArt.clear();
    // The bar is reset while the node is still hidden, so the fill of the previous run does not
    // flash up.
    SetLoadingProgress(0, true);
    if (Node* n = loading.Get())
        n->SetActive(true);
}

void UIMan::HideLoadNode() {
    Node* n = loading.Get();
    if (!n)
        return;
    n->SetActive(false);
    // Its art is a full-screen picture and the bar: let the built-in atlases go until the
    // loading screen shows again.
    std::vector<Image*> images;
    CollectImages(n, images);
    // The UI root's template is built once; its prototype would hold the art too.
    AssetStore::Instance().ForgetBuiltinTemplate("UIRoot");
    // The atlas name returned by the first call is kept per picture, so three sprites on one atlas
    // forget it once and all get the same name.
    std::map<const Bitmap*, std::string> forgotten;  // sprites of one atlas share its picture
    for (Image* image : images) {
        const auto sprite = image->GetSprite();
        if (!sprite || !sprite->bitmap)
            continue;
        auto known = forgotten.find(sprite->bitmap.get());
        if (known == forgotten.end()) {
            known = forgotten
                        .emplace(sprite->bitmap.get(),
                                 AssetStore::Instance().ForgetBuiltinAtlasOf(*sprite))
                        .first;
        }
        const std::string& atlas = known->second;
        // Without an atlas name there would be no address to restore from, so the image keeps its
        // sprite.
        if (atlas.empty())
            continue;
        // The address joins atlas and sprite name: atlas "ui/load" and sprite "bar" give
        // "ui/load/bar". Clearing the sprite afterwards ends the image's own hold on the art, and
        // makes a second HideLoadNode skip it, so nothing is recorded twice.
        _droppedLoadingArt.push_back({ComponentRef<Image>(image), atlas + "/" + sprite->name});
        image->SetSprite(nullptr);
    }
}

void UIMan::SetLoadingProgress(float progress, bool immediately) {
    // NaN is tested first because std::clamp would let it through. 1.7 becomes 1, -0.2 becomes 0
    // and NaN becomes 0.
    progress = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    Image* bar = loadingBar.Get();
    if (!bar)
        return;
    // An earlier move must stop before either path below, or it would go on overwriting the new
    // value.
    _loadingTween.Kill();
    if (immediately) {
        bar->SetFillAmount(progress);
        return;
    }
    // The tween can outlast the bar, so its lambdas hold a reference they check at each step.
    ComponentRef<Image> ref(bar);
    // The duration is fixed, not the speed: going from 0.2 to 0.4 takes as long as going from 0 to
    // 1.
    _loadingTween = To<float>([ref] { return ref ? ref->FillAmount() : 0.0f; },
                              [ref](float v) {
                                  if (ref)
                                      ref->SetFillAmount(v);
                              },
                              progress, kLoadingMoveSeconds)
                        .SetEase(Ease::Linear)
                        .SetTarget(bar);
}

float UIMan::LoadingProgress() const {
    Image* bar = loadingBar.Get();
    // During a move this is the fill shown at the moment, not the value being moved to.
    return bar ? bar->FillAmount() : 0.0f;
}

Vec2 UIMan::ScreenSize() const {
    return {static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

Vec2 UIMan::FitScreenSize() const {
    // Screen pixels times the UI scale: 1080 x 1920 at a scale of 0.5 gives 540 x 960.
    return ScreenSize() * UIScale();
}

Vec2 UIMan::Size() const {
    // Measures the UI root node itself, not the screen, and is zero once that node is gone.
    Node* n = GetNode();
    return n ? n->Size() : Vec2{};
}

}  // namespace bb
