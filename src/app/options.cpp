/*
 * Reads the command line against a table of flags and writes the help text. ParseOptions walks the
 * arguments from left to right, looks each name up in Flags(), asks RefusedToPlayers in the
 * players' edition, then lets the entry's apply function check the value and store it in Options.
 * The first error ends the walk, and checks that span several flags run only after it. The table
 * and the text in Usage are separate, so a new flag needs an edit in both.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/device/app_info/app_info.h"
#include "platform/loop/clock.h"

namespace bb::app {
namespace {

// Succeeds only when the whole text is one number: from_chars skips no leading space and takes no
// plus sign, and it has to stop at the end, so "12x" fails although out then already holds 12. A
// value too large for T fails through ec, as does a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first 'x': "1280x720" gives {1280, 720}, while in "1x2x3" the height text "2x3"
// fails to parse. Both limits are inclusive, and out is written only on success.
bool ParseSize(const std::string& text, std::pair<int, int>& out) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h))
        return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192)
        return false;
    out = {w, h};
    return true;
}

// takesValue decides whether ParseOptions consumes the next argument; a flag without a value gets
// an empty string in apply.
struct Flag {
    bool takesValue;
    // Applies the value; returns an error text, empty when fine.
    std::function<std::string(Options&, const std::string&)> apply;
};

// Built on the first call and then shared. The keys include the dashes, and the functions capture
// nothing, so a parse leaves its traces only in the Options it is given.
const std::map<std::string, Flag>& Flags() {
    static const std::map<std::string, Flag> flags = {
        {"--help",
         {false,
          [](Options& o, const std::string&) {
              o.help = true;
              return std::string();
          }}},
        {"--version",
         {false,
          [](Options& o, const std::string&) {
              o.version = true;
              return std::string();
          }}},
        {"--debug-panel",
         {false,
          [](Options& o, const std::string&) {
              o.debugPanel = true;
              return std::string();
          }}},
        {"--headless",
         {false,
          [](Options& o, const std::string&) {
              o.headless = true;
              return std::string();
          }}},
        {"--frames",
         {true,
          [](Options& o, const std::string& v) {
              // Zero is refused because a frames value of 0 already means "no limit given" in
              // Options.
              return ParseNumber(v, o.frames) && o.frames > 0
                         ? std::string()
                         : "--frames needs a whole number above 0";
          }}},
        {"--screenshot",
         {true,
          [](Options& o, const std::string& v) {
              o.screenshot = v;
              // The size test refuses a bare ".png", and the comparison is case-sensitive, so
              // "a.PNG" is refused too.
              return v.size() > 4 && v.substr(v.size() - 4) == ".png"
                         ? std::string()
                         : "--screenshot needs a FILE.png";
          }}},
        {"--window",
         {true,
          [](Options& o, const std::string& v) {
              std::pair<int, int> size;
              if (!ParseSize(v, size))
                  return std::string("--window needs WxH, each 64..8192");
              o.window = size;
              return std::string();
          }}},
        {"--data-dir",
         {true,
          [](Options& o, const std::string& v) {
              o.dataDir = v;
              // An empty path would silently fall back to the home data directory.
              return v.empty() ? std::string("--data-dir needs a directory") : std::string();
          }}},
        {"--seed",
         {true,
          [](Options& o, const std::string& v) {
              // Parsed into a local first, so o.seed stays empty unless a valid number was given.
              std::uint64_t seed = 0;
              if (!ParseNumber(v, seed))
                  return std::string("--seed needs a whole number");
              o.seed = seed;
              return std::string();
          }}},
        {"--time-scale",
         {true,
          [](Options& o, const std::string& v) {
              // 0 freezes game time; a positive scale below 0.01 would make every wait for
              // game time last for ever in practice.
              float scale = 0;
              // from_chars accepts "inf" and "nan" for a float. NaN would pass both range
              // comparisons, since each is false for it, so the isfinite test has to stay.
              if (!ParseNumber(v, scale) || !std::isfinite(scale) ||
                  (scale != 0 && (scale < Clock::kMinTimeScale || scale > Clock::kMaxTimeScale))) {
                  return std::string("--time-scale needs 0 or a number from 0.01 to 100");
              }
              o.timeScale = scale;
              return std::string();
          }}},
        {"--script",
         {true,
          [](Options& o, const std::string& v) {
              o.script = v;
              return v.empty() ? std::string("--script needs a FILE or -") : std::string();
          }}},
        {"--sdk",
         {true,
          [](Options& o, const std::string& v) {
              o.sdk = v;
              return v == "stub" || v == "ios" || v == "android"
                         ? std::string()
                         : std::string("--sdk needs stub, ios or android");
          }}},
        {"--renderer",
         {true,
          [](Options& o, const std::string& v) {
              o.renderer = v;
              return v == "auto" || v == "gpu" || v == "soft"
                         ? std::string()
                         : std::string("--renderer needs auto, gpu or soft");
          }}},
    };
    return flags;
}

// What the players' game does not take, and why; empty when `name` `value` is fine there.
std::string RefusedToPlayers(const std::string& name, const std::string& value) {
    // Refused by name alone; --sdk below is judged by its value. An unknown backend name is also
    // caught there, so the players' message never offers android.
    if (name == "--debug-panel")
        return "--debug-panel: the debug panel is not in the player's game";
    // The Android backends need the SDK's classes and a Java VM, which only a phone brings.
    if (name == "--sdk" && value != "stub" && value != "ios")
        return "--sdk needs stub or ios";
    return {};
}

}  // namespace

std::string VersionText() {
    return "ballbloom " + app_info::VersionName() + "\n";
}

// A repeated flag overwrites the earlier one: "--seed 1 --seed 2" leaves 2. After an error the
// options hold whatever was read so far, so callers check ok() first.
ParseResult ParseOptions(const std::vector<std::string>& args, Edition edition) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only the first '=' splits: "--data-dir=a=b" gives the value "a=b". "--seed=" counts as
        // an inline empty value, which apply then refuses.
        if (const auto eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const auto flag = Flags().find(name);
        if (flag == Flags().end()) {
            result.error = "unknown option " + name;
            return result;
        }
        if (flag->second.takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // The next argument is taken as it stands, even with leading dashes: "--data-dir
            // --help" names a directory "--help" and shows no help.
            value = args[++i];
        } else if (!flag->second.takesValue && inlineValue) {
            result.error = name + " takes no value";
            return result;
        }
        // Runs before apply, so a refused flag never reaches the options.
        if (edition == Edition::Player)
            result.error = RefusedToPlayers(name, value);
        if (result.ok())
            result.error = flag->second.apply(result.options, value);
        if (!result.ok())
            return result;
    }
    const Options& o = result.options;
    // Help and version skip the combination checks, so "--headless --help" still prints the help.
    if (o.help || o.version)
        return result;
    // A headless run needs something to end it, either a frame count or a script. A screenshot is
    // taken after the last frame, so it needs the count even with a script.
    if (o.headless && o.frames == 0 && o.script.empty()) {
        result.error = "--headless needs --frames N";
    } else if (!o.screenshot.empty() && o.frames == 0) {
        result.error = "--screenshot needs --frames N";
    }
    return result;
}

std::string Usage(Edition edition) {
    const bool player = edition == Edition::Player;
    std::string text =
        "usage: ballbloom [options]\n"
        "  --headless            no window and no sound; fixed 1/60 s frames\n"
        "  --frames N            run N frames, then exit\n"
        "  --screenshot FILE.png after the last frame, save what is on screen\n"
        "  --window WxH          window (or headless screen) size in pixels\n"
        "  --data-dir DIR        where the save file and settings live\n"
        "  --seed N              seed the random generator\n"
        "  --time-scale X        game speed factor: 1 is normal, 0.01 to 100, or 0 (frozen)\n"
        "  --script FILE|-       run automation commands (one a line, JSON answers on\n"
        "                        stdout); frames advance only as the script says\n";
    text += player ? "  --sdk stub|ios        the SDK backend (default stub)\n"
                   : "  --sdk stub|ios|android  the SDK backend (default stub)\n";
    text +=
        "  --renderer auto|gpu|soft  how the window draws (auto: our software renderer\n"
        "                        where OpenGL has no GPU, else SDL's GPU renderer)\n";
    if (!player)
        text +=
            "  --debug-panel         show the debug option panel from the start (F1 toggles it)\n";
    text +=
        "  --version             the game's version\n"
        "  --help                this text\n";
    return text;
}

}  // namespace bb::app
