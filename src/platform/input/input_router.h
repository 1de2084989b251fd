#pragma once
// Pointer and key input. The window (or a test, or the automation driver) queues events; they
// are dispatched in the Input phase of the next frame, on the main thread.
//
// Pointer routing: the hit is the topmost raycast-target graphic under the point (drawing
// order, raised layers first), among active nodes whose groups block raycasts. The event goes
// to the nearest node, from the hit upwards, that has a pointer handler (Button, Clickable,
// ...); all handlers on that node receive it. A click is a press and release that resolve to
// the same handler node. A hit with no handler above it swallows the event, so covered
// buttons get nothing. Buttons check their own and their groups' interactable flags.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/vec.h"

namespace bb {

class Node;

enum class PointerAction { Down, Up, Cancel };
// Keyboard play uses the arrows, Enter, Space and Tab; F1 shows the debug panel; every other
// key is Other.
enum class Key { Escape, Back, Other, Left, Right, Up, Down, Enter, Space, Tab, F1 };

class InputRouter {
  public:
    // Mouse pointer id; touches use their finger index from 0.
    static constexpr int kMousePointer = -1;

    // Hooks dispatch onto the frame loop's Input phase on first use.
    static InputRouter& Instance();

    // `position` in world (design) units.
    void QueuePointer(PointerAction action, Vec2 position, int pointerId = kMousePointer);
    // `pixel` in screen pixels (origin top-left), mapped to world space by the screen's view.
    void QueuePointerPixels(PointerAction action, Vec2 pixel, int pointerId = kMousePointer);
    void QueueKey(Key key);

    // Delivers the queued events now (the Input phase calls this).
    void Dispatch();

    // The node whose graphic takes a hit at `position` (world units), or null.
    Node* HitTest(Vec2 position) const;
    // The node that would handle a press at `position`: the hit or its nearest ancestor with
    // a pointer handler; null when the hit has none or nothing is hit.
    Node* HandlerAt(Vec2 position) const;

    // Escape or Back goes to the back handler first; when there is none, or it returns false
    // (nothing to go back from), the app is asked to quit. The app reads and clears this.
    bool QuitRequested() const { return _quitRequested; }
    // Asks the app to quit (it saves on the way out), as an unhandled back key does.
    void RequestQuit() { _quitRequested = true; }
    void SetBackHandler(std::function<bool()> handler) { _backHandler = std::move(handler); }
    void ClearQuitRequest() { _quitRequested = false; }
    // Called on every key event after the router's own handling.
    void SetKeyListener(std::function<void(Key)> listener) { _keyListener = std::move(listener); }
    // Further key listeners, called after the one above in the order added; returns an id for
    // RemoveKeyListener. A listener removed during a dispatch is not called again.
    int AddKeyListener(std::function<void(Key)> listener);
    void RemoveKeyListener(int id);
    // Called on every pointer press (mouse or touch) before it is routed, in the order added;
    // returns an id for RemovePointerListener. Keyboard helpers hide their rings on it.
    int AddPointerListener(std::function<void()> listener);
    void RemovePointerListener(int id);

    // An overlay drawn over the whole scene (the debug panel). A press that starts where it
    // `covers` goes to `deliver` only, and so do that pointer's later events up to its release;
    // the scene never sees them, and HandlerAt answers null there. Presses that started on the
    // scene stay the scene's. `keys` sees every key first; true consumes it (no back handler,
    // no listeners). One overlay; a new one replaces the old, an empty one removes it.
    struct Overlay {
        std::function<bool(Vec2 world)> covers;
        std::function<void(PointerAction, Vec2 world, int pointerId)> deliver;
        std::function<bool(Key)> keys;
    };
    void SetOverlay(Overlay overlay);

    // Drops queued events and pointer presses in progress (tests, focus loss).
    void Reset();

  private:
    InputRouter();
    struct Event {
        enum class Kind { Pointer, Key } kind;
        PointerAction action;
        Vec2 position;
        int pointerId;
        Key key;
    };
    struct Press {
        int pointerId;
        std::weak_ptr<Node> target;  // the handler node that took the press; may be empty
    };
    void DispatchPointer(const Event& e);
    bool OverlayTakes(const Event& e);
    bool OverlayCovers(Vec2 position) const;
    void DeliverKey(Key key);

    std::vector<Event> _queue;
    std::vector<Press> _presses;
    bool _quitRequested = false;
    std::function<bool()> _backHandler;
    std::function<void(Key)> _keyListener;
    struct KeyListener {
        int id;
        std::function<void(Key)> call;
    };
    std::vector<KeyListener> _keyListeners;
    struct PointerListener {
        int id;
        std::function<void()> call;
    };
    std::vector<PointerListener> _pointerListeners;
    int _nextKeyListenerId = 1;
    Overlay _overlay;
    std::vector<int> _overlayPresses;  // pointer ids whose press went to the overlay
};

}  // namespace bb
