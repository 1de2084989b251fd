/*
 * Covers how a typeface for Chinese text is chosen, opened and cached. The choice is tested as a
 * pure function over candidate lists, then through fontconfig on the machine's own fonts, so some
 * tests need a Chinese font installed. The shared font store opens the chosen face by size, and
 * its failures show up as null fonts and counted log lines.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/text/font.h"

using namespace bb;

TEST(FontPick, PrefersNotoThenAnyFaceThatReallyCoversCjk) {
    const FontFace dejavu{"DejaVuSans.ttf", 0, "DejaVu Sans"};
    const FontFace wqy{"wqy-microhei.ttc", 0, "WenQuanYi Micro Hei"};
    const FontFace notoJp{"NotoSansCJK-Regular.ttc", 0, "Noto Sans CJK JP"};
    // Same file as the Japanese face: the index selects the face within the collection, so both
    // parts matter.
    const FontFace notoSc{"NotoSansCJK-Regular.ttc", 2, "Noto Sans CJK SC"};
    struct Case {
        std::vector<FontCandidate> candidates;
        std::optional<FontFace> expected;
    };
    // Each flag tells whether the face covers CJK. Among covering faces Noto SC wins wherever it
    // stands in the list, then another Noto CJK face, then what is left; a preferred name without
    // coverage loses to wqy.
    const Case cases[] = {
        {{}, std::nullopt},
        // fontconfig always answers: a Latin-only best match must not be taken
        {{{dejavu, false}}, std::nullopt},
        {{{dejavu, false}, {wqy, true}}, wqy},
        {{{wqy, true}, {notoJp, true}, {notoSc, true}}, notoSc},
        {{{notoJp, true}, {wqy, true}}, notoJp},
        {{{notoSc, false}, {wqy, true}}, wqy},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickCjkFace(c.candidates), c.expected);
    }
}

TEST(Fonts, FindsAChineseFaceThatHasTheGlyphs) {
    log::Capture capture;
    const auto face = FindTextFace();
    ASSERT_TRUE(face) << "no font at all";
    // The package hint is logged when no Chinese face is found, so its absence shows this is no
    // Latin fallback.
    EXPECT_FALSE(capture.Contains("fonts-wqy-microhei")) << face->family;
    TTF_Font* font = Fonts::Instance().Get(32);
    ASSERT_NE(font, nullptr);
    for (Uint32 ch : {0x4E2Du, 0x60A8u, 0x5143u, 0x41u}) {  // 中 您 元 A
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << std::hex << ch;
    }
    EXPECT_EQ(Fonts::Instance().Get(32), font);  // cached per size
    EXPECT_NE(Fonts::Instance().Get(33), font);
}

TEST(Fonts, MissingChineseFontNamesThePackageToInstall) {
    // A fontconfig configuration with no font directories stands for a bare system.
    const auto dir =
        std::filesystem::temp_directory_path() / ("bb_fc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The cache goes in the same directory, so it is removed with it at the end.
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig><cachedir>"
                                      << (dir / "cache").string() << "</cachedir></fontconfig>";
    ::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    log::Capture capture;
    EXPECT_FALSE(FindTextFace());
    EXPECT_EQ(capture.CountContaining("fonts-wqy-microhei"), 1u);
    EXPECT_EQ(Fonts::Instance().Get(20), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(Fonts, UnopenableFaceLogsOnceAndDrawsNothing) {
    Fonts::Instance().UseFace({"/nonexistent/font.ttf", 0, "Gone"});
    log::Capture capture;
    EXPECT_EQ(Fonts::Instance().Get(20), nullptr);
    EXPECT_EQ(Fonts::Instance().Get(24), nullptr);
    // Two sizes but one line: the failure is reported per face, not per request.
    EXPECT_EQ(capture.Count(), 1u);
}

TEST(Fonts, ABackgroundSearchFindsTheSameFaceAsAskingOnTheSpot) {
    // Searched directly first, to have something to compare the background result with.
    const auto direct = FindTextFace();
    ASSERT_TRUE(direct);
    Fonts& fonts = Fonts::Instance();
    fonts.FindInBackground();
    fonts.FindInBackground();  // a second call starts nothing new
    EXPECT_NE(fonts.Get(24), nullptr);  // waits for the search
    EXPECT_TRUE(fonts.Ready());
    ASSERT_TRUE(fonts.Face());
    EXPECT_EQ(*fonts.Face(), *direct);
}
