/*
 * Checks how Vendor loads the user's icon, against a small HTTP server inside the test. The
 * fixture binds an account and lowers the download limits; Load then puts an address into the
 * stub, starts the request and pumps the network layer until nothing is in flight, so results can
 * be checked as soon as it returns. Three outcomes are told apart: a decoded bitmap, a handler
 * called with null because no account is bound, and a handler that is not called at all. The
 * failing downloads must also leave exactly one log line.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "economy/vendor/vendor.h"
#include "loopback_http_server.h"
#include "platform/log/log.h"
#include "platform/net/http.h"
#include "platform/scene/sprite.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"

namespace bb {
namespace {

namespace fs = std::filesystem;
using bb::testing::HttpReply;
using bb::testing::LoopbackHttpServer;
using Stub = TamselBusiSDKStub;

// A 3 x 2 PNG whose top-left pixel is (200, 40, 10, 255), written by SDL_image itself.
std::string MakePng() {
    // RGBA32 names the order of the bytes in memory on any machine, which is the order in which
    // the test later compares them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // Blue everywhere and one reddish corner: two different neighbours would expose swapped
    // channels or a mirrored row.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 200, 40, 10, 255));
    // The process id keeps test processes running side by side from sharing the file.
    fs::path file =
        fs::temp_directory_path() / ("bb_avatar_" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fs::remove(file);
    return bytes.str();
}

// A PNG signature and header chunk announcing 65536 x 1 pixels, nothing more.
std::string HugePngHeader() {
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,
                                   0,    13,  'I', 'H', 'D',  'R',  0,    1,    0, 0,
                                   0,    0,   0,   1,   8,    6,    0,    0,    0};
    // The length is given explicitly because the bytes contain zeros, at the first of which a
    // plain C string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class Avatar : public ::testing::Test {
  protected:
    void SetUp() override {
        png = MakePng();
        // A PNG is longer than its 8-byte signature; an empty string here means that SDL_image
        // wrote nothing.
        ASSERT_GT(png.size(), 8u);
        TamselSDK::Init();
        Vendor::Instance().Init();
        Stub::DebugWXBind = true;
        // The first limit caps a download at 64 KiB, small enough for the failure cases to exceed
        // it with little data.
        Vendor::Instance().SetIconLimits({64 * 1024, 300});
    }

    // Starts the download and delivers completions until nothing is in flight.
    void Load(const std::string& url) {
        Stub::WX_USER_ICON = url;
        Vendor::Instance().LoadUserIcon([this](std::shared_ptr<Bitmap> image) {
            // The parameter hides the member of the same name, hence `this->`.
            ++calls;
            this->image = std::move(image);
        });
        // Each round waits up to 30 s for a request to finish and then delivers it. When an
        // address starts no request the loop is not entered, and Load returns at once.
        while (net::ActiveRequests() > 0) {
            net::WaitForCompletion(std::chrono::seconds(30));
            net::DeliverCompleted();
        }
    }

    std::string png;
    // Tells a handler called with null from one not called, since `image` is null in both cases.
    int calls = 0;
    std::shared_ptr<Bitmap> image;
};

TEST_F(Avatar, PngIsDeliveredAndDecoded) {
    LoopbackHttpServer server({{"/a.png", HttpReply(200, png)}});
    Load(server.Url("/a.png"));
    ASSERT_EQ(calls, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 2);
    const auto& p = image->Pixels();
    // Four bytes a pixel: bytes 0 to 3 are the corner, 4 to 7 its blue right-hand neighbour.
    EXPECT_EQ(std::vector<int>(p.begin(), p.begin() + 4), (std::vector<int>{200, 40, 10, 255}));
    EXPECT_EQ(std::vector<int>(p.begin() + 4, p.begin() + 8), (std::vector<int>{0, 0, 255, 255}));
}

struct FailureCase {
    const char* name;
    HttpReply reply;
    const char* fragment;  // in the one log line
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class AvatarFailure : public Avatar, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AvatarFailure, CallsNoHandlerAndLogsOneLine) {
    LoopbackHttpServer server({{"/a.png", GetParam().reply}});
    // Captured from just before the load, so the count of one covers the load and not the
    // fixture's set-up.
    log::Capture capture;
    Load(server.Url("/a.png"));
    EXPECT_EQ(calls, 0);
    // Must hold before the first line is read below.
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_NE(capture.Lines()[0].text.find(GetParam().fragment), std::string::npos)
        << capture.Lines()[0].text;
}

// The replies fail at different stages. 65 KiB is just over the 64 KiB cap; the 200 KiB body
// without a declared length can be found too large only as it arrives. "CorruptPng" has the right
// signature with garbage after it, while the HTML text fails on the signature already.
INSTANTIATE_TEST_SUITE_P(
    Replies, AvatarFailure,
    ::testing::Values(
        FailureCase{"NotFound", HttpReply(404, "missing"), "HTTP status 404"},
        FailureCase{"OverTheCap", HttpReply(200, std::string(65 * 1024, 'x')), "larger than"},
        FailureCase{"OverTheCapWithoutLength",
                    HttpReply(200, std::string(200 * 1024, 'x')).WithoutLength(), "larger than"},
        FailureCase{"Stalls", HttpReply().Stalling(), "timed out"},
        FailureCase{"CorruptPng", HttpReply(200, std::string("\x89PNG\r\n\x1a\n", 8) + "garbage"),
                    "corrupt PNG"},
        FailureCase{"NotAnImage", HttpReply(200, "<html>hello</html>"), "not a PNG or JPEG"},
        FailureCase{"HugeDimensions", HttpReply(200, HugePngHeader()), "refused"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Avatar, TruncatedPngCallsNoHandler) {
    // Half of a genuine PNG still begins like one, so it passes the check of the file type and
    // fails in decoding, with another message than the garbage above.
    LoopbackHttpServer server({{"/a.png", HttpReply(200, png.substr(0, png.size() / 2))}});
    log::Capture capture;
    Load(server.Url("/a.png"));
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_NE(capture.Lines()[0].text.find("decode failed"), std::string::npos);
}

TEST_F(Avatar, RefusedConnectionCallsNoHandler) {
    log::Capture capture;
    // Nothing listens on this port, so the connection itself fails and there is no HTTP status to
    // report.
    Load("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/a.png");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(Avatar, OnlyWebAddressesAreFetched) {
    log::Capture capture;
    // The address comes from the SDK, so a file scheme must not turn the avatar loader into a
    // reader of local files; it is turned down with one log line.
    Load("file:///etc/passwd");
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_NE(capture.Lines()[0].text.find("not an http(s) address"), std::string::npos);
}

TEST_F(Avatar, EmptyAddressNeverCallsTheHandler) {
    // Differs from the unbound account below: with an empty address the handler is not called, not
    // even with null.
    Load("");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(net::ActiveRequests(), 0u);
}

TEST_F(Avatar, WithoutABoundAccountTheHandlerGetsNone) {
    // Undoes the fixture's binding. A valid address and picture are on offer all the same, so the
    // empty request list shows that the binding is checked before the network is used.
    Stub::DebugWXBind = false;
    LoopbackHttpServer server({{"/a.png", HttpReply(200, png)}});
    Load(server.Url("/a.png"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace bb
