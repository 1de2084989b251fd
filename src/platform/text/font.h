#pragma once
// Font faces found through fontconfig and opened with SDL_ttf. The game's texts are Chinese, so
// the face must really cover CJK: fontconfig always answers a match, so every candidate is
// checked for U+4E2D before it is taken. Noto Sans CJK SC is preferred when installed. In the
// browser the face is the one packaged with the page (the game's glyphs of the CJK face).
#include <future>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace bb {

struct FontFace {
    std::string file;
    int index = 0;  // face index inside a TTC collection
    std::string family;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

struct FontCandidate {
    FontFace face;
    bool coversCjk = false;
};

// The face to use among fontconfig's candidates (best first): the first Noto Sans CJK SC that
// covers CJK, else the first that covers CJK. None when no candidate covers CJK.
std::optional<FontFace> PickCjkFace(const std::vector<FontCandidate>& candidates);

// Asks fontconfig for a Chinese (zh-cn) face. When none covers CJK, logs once that Chinese
// text cannot be shown and names the Debian package to install, and answers any face that
// fontconfig has (Latin text still shows); none when there is no font at all. In the browser:
// the packaged face, or none (one log line) when the page lacks it.
std::optional<FontFace> FindTextFace();

// Opened fonts by pixel size, process-wide. Main thread only.
class Fonts {
  public:
    static Fonts& Instance();

    // The font at `pixelSize` (clamped to 1..512), bold or not; null when no font could be
    // opened (one log line, the first time).
    TTF_Font* Get(int pixelSize, bool bold = false);
    // The face in use; none before the first Get or when there is no font.
    const std::optional<FontFace>& Face() const { return _face; }
    // Uses `face` instead of asking fontconfig (tests, a bundled font). Drops opened fonts.
    void UseFace(FontFace face);
    // Starts asking fontconfig on a worker thread (its first scan of the installed fonts takes
    // a while), so the window can show its first frame meanwhile. Get waits for the answer.
    // The page has no threads and needs none: its packaged face is found at once.
    void FindInBackground();
    // False while a background search is still running: labels can wait a frame or two
    // instead of the whole frame waiting.
    bool Ready() const;

  private:
    Fonts() = default;
    ~Fonts();
    void Resolve();

    bool _resolved = false;
    std::future<std::optional<FontFace>> _search;
    std::optional<FontFace> _face;
    std::map<std::pair<int, bool>, TTF_Font*> _open;
    bool _openFailedLogged = false;
};

}  // namespace bb
