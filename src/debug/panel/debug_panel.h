#pragma once
// The debug option panel: every option of DebugOptions on Dear ImGui, one collapsing section
// per category (sliders for ranged numbers, checkboxes for switches, input fields for numbers
// and texts, buttons for actions), in the game's red-and-gold look and scaled with the screen.
// Hidden until F1 (or Show); while it shows the game keeps running, a press that starts over
// the panel reaches the panel only, and Escape or Back closes it before anything else sees the
// key. Hidden, it runs no ImGui frame and costs one pointer check per press. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/input_router.h"
#include "platform/math/vec.h"
#include "platform/render/draw_list.h"

struct ImGuiContext;
struct ImDrawData;

namespace bb {

struct DebugOption;
class DebugOptions;

class DebugPanel {
  public:
    // Design units: the panel's font size and width at the 1080-wide design (scaled with the
    // canvas, like the game's own texts).
    static constexpr float kFontSize = 32;
    static constexpr float kWidth = 700;
    static constexpr float kMargin = 20;
    static constexpr const char* kTitle = "调试选项";
    static constexpr const char* kLoading = "游戏加载中…";

    static DebugPanel& Instance();

    // Takes the keys (F1, Escape, Back) and the pointer over the panel from the input router,
    // and draws over the software renderer's frames. Once; later calls do nothing.
    void Install();
    // Hides the panel and lets go of the keys, the pointer and the software overlay.
    void Uninstall();

    bool Showing() const { return _showing; }
    void Show(bool show);
    void Toggle() { Show(!_showing); }

    // The panel's window in screen pixels (origin top-left) as last laid out; empty while
    // hidden or before its first frame.
    Rect Area() const { return _showing ? _area : Rect{}; }
    bool Covers(Vec2 pixel) const;

    // Pointer input in screen pixels. Presses and releases are applied one per frame (ImGui
    // 1.86 keeps only the current button state), so a press and release queued together still
    // make a click.
    void QueuePointer(PointerAction action, Vec2 pixel);
    void QueueMouseMove(Vec2 pixel);
    void QueueWheel(float steps);

    // Runs one ImGui frame: input, layout, option edits, draw data. The frame loop calls this
    // in LateUpdate while the panel shows.
    void Frame();
    // The last frame's triangles, for the software renderer; nothing while hidden.
    void AppendTo(DrawList& list) const;
    // The last frame's draw data; null while hidden or before the first frame.
    ImDrawData* DrawData() const;

    // The window's ImGui backend: `beforeFrame` runs before every ImGui frame (its NewFrame),
    // `fontChanged` after every atlas rebuild (so it uploads the new texture).
    struct Backend {
        std::function<void()> beforeFrame;
        std::function<void()> fontChanged;
    };
    void SetBackend(Backend backend) { _backend = std::move(backend); }
    // The ImGui context, made on first use.
    ImGuiContext* Context();

    // For tests and figures.
    std::int64_t FramesRun() const { return _framesRun; }
    int AtlasWidth() const;
    int AtlasHeight() const;
    float FontPixelSize() const;
    bool HasChineseFont() const { return _cjk; }

  private:
    DebugPanel();
    struct InputEvent {
        enum class Kind { Move, Button, Wheel } kind;
        Vec2 pixel;
        bool down = false;
        float wheel = 0;
    };
    bool OnKey(Key key);
    void UpdateFont();
    void ApplyInput();
    void Layout(bool& open);
    void OptionRow(const DebugOptions& options, const DebugOption& option);

    bool _installed = false;
    bool _showing = false;
    int _frameHook = 0;
    ImGuiContext* _context = nullptr;
    struct FontState;
    std::unique_ptr<FontState> _font;
    bool _cjk = false;
    Rect _area;
    std::vector<InputEvent> _input;
    bool _mouseDown = false;
    // Texts being typed, by option name: applied on Enter or when the field loses focus.
    std::unordered_map<std::string, std::string> _editing;
    Backend _backend;
    std::int64_t _framesRun = 0;
};

}  // namespace bb
