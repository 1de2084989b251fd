// Scenes of the whole game, played headless through the driver with a fixed clock, seed and
// time zone, must draw exactly the pixels whose hashes are committed beside this file, on every
// machine: x86 with its vector rasteriser, x86 with the plain one ARM builds
// (BB_PORTABLE_RASTER), and ARM itself.
// The debug panel is the exception. Dear ImGui's x86 build normalises its line directions with
// the CPU's approximate reciprocal square root (rsqrtss, whose low bits differ between CPU
// makers), so its anti-aliased edges land a fraction of a pixel apart from ARM's: 618 of the
// screen's 2 073 600 pixels differ. Its scene is held to the mean colour of each 60 x 60 block,
// within one level (ARM and x86 differ by 0.06 at most).
// A change of art or layout changes them on purpose:
//   BB_UPDATE_SCENE_HASHES=1 ctest --preset release -R SceneHashes
// writes the new ones (and BB_SCENE_DIR=DIR keeps the screenshots there to look at).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "debug/panel/debug_panel.h"
#include "platform/input/input_router.h"
#include "platform/storage/prefs.h"
#include "sdk/bridge/sdk_time.h"

using namespace bb;
using namespace bb::e2e;

namespace {

// 2027-01-04 10:00:00 UTC, a Monday: what the game's clock starts at.
constexpr std::int64_t kStartUnixMs = 1'798'970'400'000;

constexpr int kBlock = 60;

// A PNG decoded to RGBA; null when it does not decode.
struct Decoded {
    explicit Decoded(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Decoded() { SDL_FreeSurface(rgba); }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    SDL_Surface* rgba = nullptr;
};

// The mean red, green and blue of each kBlock x kBlock block, row by row.
std::vector<double> BlockMeans(const std::string& file) {
    Decoded d(file);
    std::vector<double> means;
    if (!d.rgba)
        return means;
    const SDL_Surface* s = d.rgba;
    for (int by = 0; by + kBlock <= s->h; by += kBlock) {
        for (int bx = 0; bx + kBlock <= s->w; bx += kBlock) {
            double sum[3] = {0, 0, 0};
            for (int y = by; y < by + kBlock; ++y) {
                const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + bx * 4;
                for (int x = 0; x < kBlock; ++x, p += 4)
                    sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
            }
            for (double v : sum)
                means.push_back(v / (kBlock * kBlock));
        }
    }
    return means;
}

// Block means rounded to bytes, as hex.
std::string MeansText(const std::vector<double>& means) {
    std::string text;
    char byte[3];
    for (double v : means) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned>(v + 0.5));
        text += byte;
    }
    return text;
}

// FNV-1a over the size and the RGBA bytes of a PNG as it decodes; empty when it does not.
std::string PixelHash(const std::string& file) {
    Decoded d(file);
    const SDL_Surface* rgba = d.rgba;
    if (!rgba)
        return "";
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 0x100000001b3ull; };
    for (int v : {rgba->w, rgba->h})
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<std::uint8_t>(v >> shift));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int i = 0; i < rgba->w * 4; ++i)
            mix(row[i]);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// "name hash" lines; blank lines and lines starting with # are not read.
std::map<std::string, std::string> ReadHashes(const std::string& file) {
    std::map<std::string, std::string> hashes;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name, hash;
        if (words >> name >> hash)
            hashes[name] = hash;
    }
    return hashes;
}

class SceneHashes : public GameFixture {
  protected:
    void SetUp() override {
        // The local time the game shows and counts down against is the same everywhere.
        setenv("TZ", "UTC", 1);
        tzset();
        sdk_time::SetClockForTests([] { return kStartUnixMs; });
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        sdk_time::SetClockForTests(nullptr);
    }
    // Saves what is on screen as scene `name`.
    void Shoot(const std::string& name) {
        const std::string file = SceneFile(name);
        Must("screenshot " + file);
        drawn.push_back({name, PixelHash(file)});
        EXPECT_FALSE(drawn.back().second.empty()) << name << ": " << IMG_GetError();
    }
    // Saves what is on screen as scene `name`, held to its block means.
    void ShootBlocks(const std::string& name) {
        Shoot(name);
        drawn.pop_back();
        blocks = {name, BlockMeans(SceneFile(name))};
    }
    // Where scene `name` is saved: BB_SCENE_DIR when set, else the run's data directory.
    std::string SceneFile(const std::string& name) {
        const char* keep = std::getenv("BB_SCENE_DIR");
        return ((keep && *keep ? std::filesystem::path(keep) : DataDir()) / (name + ".png"))
            .string();
    }
    std::string Offer() {
        return R"(sdk {"action":"redpacket_config","jsonData":{"code":"0","msg":"","config":{)"
               R"("configId":"scene","value":1.87,"showRedUI":true,"hasExtraRewardv2":true}}})";
    }

    std::vector<std::pair<std::string, std::string>> drawn;
    std::pair<std::string, std::vector<double>> blocks;
};

TEST_F(SceneHashes, EveryBuildDrawsTheCommittedPixels) {
    storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot(7);
    DebugPanel::Instance().Install();
    PlayUntilTappable();
    Must("network on");
    Must("seconds 1");
    Shoot("board");

    ASSERT_GT(TapHintGroup(), 1);
    Must("frames 12");  // balls popping and the rest falling
    Shoot("merge");
    Settle(3);

    Must(Offer());
    Must("until popup:popup_combine_money 5");
    Must("seconds 0.6");
    Shoot("offer_popup");

    Must("click popup_combine_money/btn_reward");
    Must("until popup:popup_money 1");
    Must("seconds 0.5");  // the balance counting up, the packet flying
    Shoot("money_popup");
    Must("until nopopup 5");
    Must("seconds 1");

    const std::int64_t now = Must("clock")["unix_ms"].get<std::int64_t>();
    Must("stub DebugLuckyData " + std::to_string(now + 600'000));
    Must("click window_main_view/luckydraw_progress/hud_luckydraw_progress/root/btn_withdraw");
    Must("until popup:popup_luckydraw 2");
    Must("click popup_luckydraw/btn_play");
    Must("seconds 0.4");  // mid-spin
    Shoot("wheel");
    Must("until popup:popup_luckydraw_result 5");
    Must("seconds 1");
    Shoot("wheel_result");

    InputRouter::Instance().QueueKey(Key::F1);
    Must("frames 3");
    ASSERT_TRUE(DebugPanel::Instance().Showing());
    ShootBlocks("debug_panel");

    std::ostringstream table;
    for (const auto& [name, hash] : drawn)
        table << name << " " << hash << "\n";
    table << blocks.first << " " << MeansText(blocks.second) << "\n";
    const char* update = std::getenv("BB_UPDATE_SCENE_HASHES");
    if (update && std::string(update) == "1") {
        std::ofstream out(BB_SCENE_HASHES);
        out << "# The pixels of each scene of scene_hashes_test.cpp (FNV-1a of the RGBA bytes);\n"
            << "# for the debug panel, the mean colour of each block instead.\n"
            << table.str();
        GTEST_SKIP() << "wrote " << BB_SCENE_HASHES;
    }
    const auto committed = ReadHashes(BB_SCENE_HASHES);
    ASSERT_FALSE(committed.empty()) << "no hashes in " << BB_SCENE_HASHES;
    for (const auto& [name, hash] : drawn)
        EXPECT_EQ(hash, committed.count(name) ? committed.at(name) : "<none>")
            << name << " draws other pixels than the committed ones";
    const std::string wanted = committed.count(blocks.first) ? committed.at(blocks.first) : "";
    ASSERT_EQ(wanted.size(), blocks.second.size() * 2) << blocks.first << ": block means";
    int off = 0;
    double worst = 0;
    for (std::size_t i = 0; i < blocks.second.size(); ++i) {
        const double d =
            std::abs(blocks.second[i] - std::stoi(wanted.substr(i * 2, 2), nullptr, 16));
        worst = std::max(worst, d);
        off += d > 1.0 ? 1 : 0;
    }
    EXPECT_EQ(off, 0) << blocks.first << ": blocks off by more than a level; the worst by "
                      << worst;
    EXPECT_EQ(committed.size(), drawn.size() + 1);
    if (HasFailure())
        ADD_FAILURE() << "this build draws:\n" << table.str();
}

}  // namespace
