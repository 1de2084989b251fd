/*
 * Runs the debug options as an ImGui window inside the game's frame loop. Pointer callbacks only
 * queue events, while key callbacks act at once. A late-update hook, registered only while the
 * panel shows, refreshes the font, feeds the queued events to ImGui, lays out the window and
 * leaves draw data that the screen overlay callback later turns into batches. Widgets reread their
 * option on each frame and hand changes to Set or Run, so the panel keeps no copy of a value
 * except text still being typed.
 */
#include "debug/panel/debug_panel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "debug/options/debug_options.h"
#include "debug/panel/imgui_draw.h"
#include "debug/panel/panel_font.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/render/overlay.h"
#include "platform/scene/sprite.h"

namespace bb {
namespace {

// Runs after the game's own late updates, so the panel shows this frame's values.
constexpr int kFrameHookOrder = 1000;

// Takes 0xRRGGBB with alpha apart: 0xFB7E3D has the bytes 251, 126 and 61, which become about
// 0.98, 0.49 and 0.24.
ImVec4 Rgb(int hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
            alpha};
}

// The game's reward palette: red packet red, gold, warm orange and tan on a deep wine card.
ImGuiStyle Theme() {
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 18;
    style.ChildRounding = 12;
    style.FrameRounding = 10;
    style.GrabRounding = 10;
    style.PopupRounding = 10;
    style.ScrollbarRounding = 10;
    style.TabRounding = 10;
    style.WindowBorderSize = 3;
    style.FrameBorderSize = 0;
    style.WindowPadding = {20, 16};
    style.FramePadding = {14, 8};
    style.ItemSpacing = {12, 10};
    style.ItemInnerSpacing = {12, 8};
    style.ScrollbarSize = 18;
    style.GrabMinSize = 24;
    style.WindowTitleAlign = {0.5f, 0.5f};
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = Rgb(0xFFF4D6);
    c[ImGuiCol_TextDisabled] = Rgb(0xC9A27A);
    c[ImGuiCol_WindowBg] = Rgb(0x4A0D16, 0.95f);
    c[ImGuiCol_PopupBg] = Rgb(0x4A0D16, 0.98f);
    c[ImGuiCol_Border] = Rgb(0xF4D405, 0.85f);
    c[ImGuiCol_BorderShadow] = Rgb(0x000000, 0);
    c[ImGuiCol_FrameBg] = Rgb(0x2B060C);
    c[ImGuiCol_FrameBgHovered] = Rgb(0x6B1420);
    c[ImGuiCol_FrameBgActive] = Rgb(0x84202B);
    c[ImGuiCol_TitleBg] = Rgb(0xD52B31);
    c[ImGuiCol_TitleBgActive] = Rgb(0xD52B31);
    c[ImGuiCol_TitleBgCollapsed] = Rgb(0xB3202A);
    c[ImGuiCol_ScrollbarBg] = Rgb(0x2B060C, 0.6f);
    c[ImGuiCol_ScrollbarGrab] = Rgb(0xDB8C4D);
    c[ImGuiCol_ScrollbarGrabHovered] = Rgb(0xFB7E3D);
    c[ImGuiCol_ScrollbarGrabActive] = Rgb(0xF4D405);
    c[ImGuiCol_CheckMark] = Rgb(0xF4D405);
    c[ImGuiCol_SliderGrab] = Rgb(0xF4D405);
    c[ImGuiCol_SliderGrabActive] = Rgb(0xFFFF00);
    c[ImGuiCol_Button] = Rgb(0xFB7E3D);
    c[ImGuiCol_ButtonHovered] = Rgb(0xFF9A5C);
    c[ImGuiCol_ButtonActive] = Rgb(0xDB8C4D);
    c[ImGuiCol_Header] = Rgb(0xB3202A);
    c[ImGuiCol_HeaderHovered] = Rgb(0xD52B31);
    c[ImGuiCol_HeaderActive] = Rgb(0xE8473D);
    c[ImGuiCol_Separator] = Rgb(0xF4D405, 0.5f);
    c[ImGuiCol_TextSelectedBg] = Rgb(0xFB7E3D, 0.5f);
    c[ImGuiCol_NavHighlight] = Rgb(0xF4D405);
    return style;
}

// Gathers the fixed strings the panel draws, for the font build. Option values, such as a text
// already set, are not among them.
std::vector<std::string> PanelTexts(const DebugOptions& options) {
    std::vector<std::string> texts = {DebugPanel::kTitle, DebugPanel::kLoading};
    for (const std::string& category : options.Categories())
        texts.push_back(category);
    for (const DebugOption& option : options.Options())
        texts.push_back(option.label);
    return texts;
}

}  // namespace

// A pixelSize of 0 means no atlas yet. UpdateFont never computes less than 10, so its first call
// always builds one.
struct DebugPanel::FontState {
    PanelFont font;
    float pixelSize = 0;
    float scale = 1;  // pixels per design unit the atlas and style were built for
    std::shared_ptr<Bitmap> texture;
};

// Never deleted, so the `this` captured by the router, overlay and frame hook callbacks stays
// valid even during static destruction at exit.
DebugPanel& DebugPanel::Instance() {
    static DebugPanel* panel = new DebugPanel();
    return *panel;
}

DebugPanel::DebugPanel() : _font(std::make_unique<FontState>()) {}

ImGuiContext* DebugPanel::Context() {
    if (!_context) {
        IMGUI_CHECKVERSION();
        _context = ImGui::CreateContext();
        ImGui::SetCurrentContext(_context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the panel is written to disk
        io.LogFilename = nullptr;
        io.ConfigInputTextCursorBlink = false;
    }
    // ImGui's functions work on one global current context, so it is selected on each call and not
    // just at creation.
    ImGui::SetCurrentContext(_context);
    return _context;
}

void DebugPanel::Install() {
    if (_installed)
        return;
    _installed = true;
    InputRouter::Overlay overlay;
    // The router speaks in world coordinates and the panel in screen pixels, hence the conversion
    // in both pointer callbacks. Testing _showing first skips it while hidden.
    overlay.covers = [this](Vec2 world) {
        return _showing && Covers(Screen::Instance().View().ToPixels(world));
    };
    overlay.deliver = [this](PointerAction action, Vec2 world, int) {
        QueuePointer(action, Screen::Instance().View().ToPixels(world));
    };
    overlay.keys = [this](Key key) { return OnKey(key); };
    InputRouter::Instance().SetOverlay(std::move(overlay));
    SetScreenOverlay([this](DrawList& list) { AppendTo(list); });
}

void DebugPanel::Uninstall() {
    if (!_installed)
        return;
    // Hiding first removes the frame hook. The context and atlas are kept, so a later Install can
    // reuse them.
    Show(false);
    InputRouter::Instance().SetOverlay({});
    SetScreenOverlay({});
    _installed = false;
}

// Returns true when the key is used up. While hidden, Escape and Back return false and stay
// available to the game; F1 is taken in either state.
bool DebugPanel::OnKey(Key key) {
    if (key == Key::F1) {
        Toggle();
        return true;
    }
    if ((key == Key::Escape || key == Key::Back) && _showing) {
        Show(false);
        return true;
    }
    return false;
}

void DebugPanel::Show(bool show) {
    // Without this check a second Show(true) would add another hook and overwrite the handle of
    // the first, which could then no longer be removed.
    if (show == _showing)
        return;
    _showing = show;
    FrameLoop& loop = FrameLoop::Instance();
    if (show) {
        // Makes DrawData return null until a new frame has run, so the picture from the previous
        // showing is not drawn again.
        _framesRun = 0;
        _frameHook = loop.AddPhaseHook(
            Phase::LateUpdate, [this] { Frame(); }, kFrameHookOrder);
        log::Info("debug panel: shown");
    } else {
        loop.RemovePhaseHook(_frameHook);
        _frameHook = 0;
        // Drops pending events and the held button, so the next showing starts with the button up.
        _input.clear();
        _mouseDown = false;
        _editing.clear();
        _area = {};
        log::Info("debug panel: hidden");
    }
}

// Before the first layout the area is empty and nothing is covered, so a press at that moment is
// not claimed by the panel.
bool DebugPanel::Covers(Vec2 pixel) const {
    const Rect area = Area();
    return area.width > 0 && area.height > 0 && area.Contains(pixel);
}

void DebugPanel::QueuePointer(PointerAction action, Vec2 pixel) {
    // A cancelled press lets go of the button too; ImGui only sees no click where it ends.
    _input.push_back({InputEvent::Kind::Button, pixel, action == PointerAction::Down, 0});
}

void DebugPanel::QueueMouseMove(Vec2 pixel) {
    _input.push_back({InputEvent::Kind::Move, pixel, false, 0});
}

void DebugPanel::QueueWheel(float steps) {
    _input.push_back({InputEvent::Kind::Wheel, {}, false, steps});
}

void DebugPanel::UpdateFont() {
    const float fit = Screen::Instance().Fit().scale;
    // A zero, negative or non-finite fit falls back to design size.
    const float scale = fit > 0 && std::isfinite(fit) ? fit : 1.0f;
    // Whole pixels within 10 to 128: a fit of 0.5 gives 16, while 0.1 gives 3.2, rounded to 3 and
    // raised to 10.
    const float pixelSize = std::clamp(std::round(kFontSize * scale), 10.0f, 128.0f);
    // Rebuilding the atlas is costly, so small resizes are absorbed by the rounding: fits of 1.00
    // and 1.01 both give 32.
    if (pixelSize == _font->pixelSize)
        return;
    ImGuiIO& io = ImGui::GetIO();
    _cjk = _font->font.Build(*io.Fonts, pixelSize, PanelTexts(DebugOptions::Instance()));
    _font->texture = PanelFont::Texture(*io.Fonts);
    _font->pixelSize = pixelSize;
    // Derived from the final pixel size, not from the fit, so paddings and widths match the glyphs
    // even after clamping: 10 pixels give 0.3125.
    _font->scale = pixelSize / kFontSize;
    // Starts from an unscaled theme each time because ScaleAllSizes multiplies in place; scaling
    // the live style again would compound the factors.
    ImGuiStyle style = Theme();
    style.ScaleAllSizes(_font->scale);
    ImGui::GetStyle() = style;
    if (_backend.fontChanged)
        _backend.fontChanged();
}

// Applies queued events in order up to the second button change. With move, down, move, up queued,
// this frame takes the first three and the next frame takes the up, so ImGui sees the button held
// for one frame.
void DebugPanel::ApplyInput() {
    ImGuiIO& io = ImGui::GetIO();
    bool buttonApplied = false;
    std::size_t used = 0;
    for (; used < _input.size(); ++used) {
        const InputEvent& e = _input[used];
        if (e.kind == InputEvent::Kind::Button) {
            if (buttonApplied)
                break;  // the next change of the button waits for the next frame
            buttonApplied = true;
            _mouseDown = e.down;
            // The event carries its own position, so a press with no move before it, as from a
            // touch, still lands on the right widget.
            io.MousePos = {e.pixel.x, e.pixel.y};
        } else if (e.kind == InputEvent::Kind::Move) {
            io.MousePos = {e.pixel.x, e.pixel.y};
        } else {
            // Several wheel events in one frame add up; ImGui clears the sum when the frame ends.
            io.MouseWheel += e.wheel;
        }
    }
    _input.erase(_input.begin(), _input.begin() + static_cast<std::ptrdiff_t>(used));
    io.MouseDown[0] = _mouseDown;
}

void DebugPanel::Frame() {
    if (!_showing)
        return;
    // Must come first: UpdateFont and the calls after it reach ImGui through the current context.
    // The font is then updated before NewFrame, since the atlas must not change during a frame.
    Context();
    UpdateFont();
    ImGuiIO& io = ImGui::GetIO();
    const Screen& screen = Screen::Instance();
    io.DisplaySize = {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    // Real time: the panel stays usable at time scale 0.
    io.DeltaTime = std::max(Clock::Instance().UnscaledDeltaTime(), 1e-4f);
    ApplyInput();
    if (_backend.beforeFrame)
        _backend.beforeFrame();
    ImGui::NewFrame();
    // The title bar's close button clears this. It is acted on only after Render, so the ImGui
    // frame is complete before Show removes the hook.
    bool open = true;
    Layout(open);
    ImGui::Render();
    ++_framesRun;
    if (!open)
        Show(false);
}

void DebugPanel::Layout(bool& open) {
    const Screen& screen = Screen::Instance();
    const float s = _font->scale;
    const float margin = kMargin * s;
    // At scale 0.5 on a 540-pixel screen the margin is 10 and the width min(350, 520) = 350. The
    // floor of 100 keeps the size positive on tiny screens.
    const float width = std::max(std::min(kWidth * s, screen.Width() - 2 * margin), 100.0f);
    const float maxHeight = std::max(screen.Height() - 2 * margin, 100.0f);
    ImGui::SetNextWindowPos({margin, margin}, ImGuiCond_Always);
    // Equal minimum and maximum fix the width; the height follows the content up to maxHeight,
    // beyond which the window scrolls.
    ImGui::SetNextWindowSizeConstraints({width, 0}, {width, maxHeight});
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    const bool expanded = ImGui::Begin(kTitle, &open, flags);
    // Read even when collapsed, so the area shrinks to the title bar and presses below it are no
    // longer covered.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    _area = {pos.x, pos.y, size.x, size.y};
    if (expanded) {
        const DebugOptions& options = DebugOptions::Instance();
        if (!DebugOptions::GameLoaded()) {
            ImGui::TextUnformatted(kLoading);
        } else {
            for (const std::string& category : options.Categories()) {
                // A closed section skips its rows before PushID, which keeps PushID and PopID
                // paired.
                if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                    continue;
                ImGui::PushID(category.c_str());
                for (const DebugOption& option : options.Options()) {
                    if (option.category == category)
                        OptionRow(options, option);
                }
                ImGui::PopID();
            }
        }
    }
    // ImGui requires End after Begin whatever Begin returned.
    ImGui::End();
}

// Each option's get must return the alternative matching its kind, or std::get throws. A refused
// value needs no undoing, because the next frame reads the option again.
void DebugPanel::OptionRow(const DebugOptions& options, const DebugOption& option) {
    // ImGui shows only the part before ## but hashes the whole string, so options sharing a label
    // stay distinct widgets.
    const std::string id = option.label + "##" + option.name;
    const float fieldWidth = ImGui::GetContentRegionAvail().x * 0.42f;
    std::string error;
    switch (option.kind) {
        case OptionKind::Action:
            if (ImGui::Button(id.c_str(), {ImGui::GetContentRegionAvail().x, 0}))
                error = options.Run(option.name);
            break;
        case OptionKind::Bool: {
            bool v = std::get<bool>(option.get());
            if (ImGui::Checkbox(id.c_str(), &v))
                error = options.Set(option, v);
            break;
        }
        case OptionKind::Int: {
            int v = std::get<int>(option.get());
            ImGui::SetNextItemWidth(fieldWidth);
            // AlwaysClamp also bounds values typed into the slider with Ctrl+Click.
            const bool changed =
                option.IsRanged() ? ImGui::SliderInt(id.c_str(), &v, static_cast<int>(*option.min),
                                                     static_cast<int>(*option.max), "%d",
                                                     ImGuiSliderFlags_AlwaysClamp)
                                  : ImGui::InputInt(id.c_str(), &v);
            if (changed)
                error = options.Set(option, v);
            break;
        }
        case OptionKind::Float: {
            float v = std::get<float>(option.get());
            ImGui::SetNextItemWidth(fieldWidth);
            const bool changed = option.IsRanged()
                                     ? ImGui::SliderFloat(id.c_str(), &v, *option.min, *option.max,
                                                          "%.2f", ImGuiSliderFlags_AlwaysClamp)
                                     : ImGui::InputFloat(id.c_str(), &v, 0.01f, 0.1f, "%.3f");
            if (changed)
                error = options.Set(option, v);
            break;
        }
        case OptionKind::String: {
            // Half-typed text lives in _editing and never reaches Set until editing ends.
            auto editing = _editing.find(option.name);
            std::string text =
                editing != _editing.end() ? editing->second : std::get<std::string>(option.get());
            ImGui::SetNextItemWidth(fieldWidth);
            ImGui::InputText(id.c_str(), &text);
            // Tested first because the field is no longer active on the frame it is left, and the
            // last branch would discard the text unapplied.
            if (ImGui::IsItemDeactivatedAfterEdit()) {
                error = options.Set(option, text);
                _editing.erase(option.name);
            } else if (ImGui::IsItemActive()) {
                _editing[option.name] = text;
            } else {
                _editing.erase(option.name);
            }
            break;
        }
    }
    if (!error.empty())
        log::Warning("debug panel: {}", error);
}

void DebugPanel::AppendTo(DrawList& list) const {
    if (ImDrawData* data = DrawData())
        AppendImGuiDrawData(*data, _font->texture, list);
}

ImDrawData* DebugPanel::DrawData() const {
    if (!_showing || _framesRun == 0 || !_context)
        return nullptr;
    // Callers may come from outside Frame with another context current, and GetDrawData reads the
    // current one.
    ImGui::SetCurrentContext(_context);
    return ImGui::GetDrawData();
}

int DebugPanel::AtlasWidth() const {
    return _font->texture ? _font->texture->Width() : 0;
}

float DebugPanel::FontPixelSize() const {
    return _font->pixelSize;
}

int DebugPanel::AtlasHeight() const {
    return _font->texture ? _font->texture->Height() : 0;
}

}  // namespace bb
