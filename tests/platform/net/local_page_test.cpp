/*
 * Checks that InlineLocalStylesheets replaces link tags with the text of stylesheets in the page's
 * own folder and leaves the other tags tried here as they were. The fixture builds a small folder
 * tree for each test and removes it afterwards. The tests compare the whole output string, so a
 * change outside the tag fails too.
 */
#include "platform/net/local_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bb::net {
namespace {

namespace fs = std::filesystem;

class LocalPage : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("bb_local_page_" + std::to_string(::getpid()));
        fs::create_directories(_dir / "docs");
        std::ofstream(_dir / "docs" / "page.css") << "body { color: red; }\n";
        // Pasted into a style element, this text would close it early and turn the rest into page
        // markup, so the tag must stay a link.
        std::ofstream(_dir / "docs" / "closing.css") << "</style><script>alert(1)</script>";
        std::ofstream(_dir / "secret.css") << "outside";
        // A directory with a stylesheet's name: the path exists but has no text to inline.
        fs::create_directories(_dir / "docs" / "folder.css");
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path _dir;
};

TEST_F(LocalPage, InlinesOnlyStylesheetsBesideThePage) {
    struct Case {
        const char* tag;
        bool inlined;
    };
    const Case cases[] = {
        {R"(<link rel="stylesheet" href="page.css">)", true},
        {R"(<link href="page.css" rel="stylesheet" />)", true},
        {R"(<link rel="icon" href="page.css">)", false},
        {R"(<link rel="stylesheet" href="../secret.css">)", false},
        {R"(<link rel="stylesheet" href="/etc/passwd">)", false},
        {R"(<link rel="stylesheet" href="https://example.com/page.css">)", false},
        {R"(<link rel="stylesheet" href="missing.css">)", false},
        {R"(<link rel="stylesheet" href="folder.css">)", false},
        {R"(<link rel="stylesheet" href="closing.css">)", false},
        {R"(<link rel="stylesheet" href="page.css)", false},  // the tag never ends
    };
    for (const Case& c : cases) {
        const std::string html = std::string("<head>") + c.tag + "</head><p>x</p>";
        const std::string out = InlineLocalStylesheets(html, _dir / "docs");
        if (c.inlined) {
            // The sheet's text already ends in a newline, so just one stands before the closing
            // tag.
            EXPECT_EQ(out, "<head><style>\nbody { color: red; }\n</style></head><p>x</p>") << c.tag;
        } else {
            EXPECT_EQ(out, html) << c.tag;
        }
    }
}

TEST_F(LocalPage, EveryStylesheetOfAPageIsInlined) {
    // The same sheet appears twice: the scan has to go on after a replacement and keep the
    // paragraph between the tags.
    const std::string html =
        R"(<link rel="stylesheet" href="page.css"><p>a</p><link rel="stylesheet" href="page.css">)";
    EXPECT_EQ(InlineLocalStylesheets(html, _dir / "docs"),
              "<style>\nbody { color: red; }\n</style><p>a</p><style>\nbody { color: red; "
              "}\n</style>");
}

}  // namespace
}  // namespace bb::net
