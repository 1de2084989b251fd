// A page that exercises the browser backends for the Chromium check (browser_check.js): Web
// Audio through the OpenAL device (suspended until the first gesture, then music and sound
// effects), fetch() with the body cap, and opening links and packaged pages in new tabs. Its
// state is published on Module.bbStatus every frame; the check drives it through the exported
// functions.
#include <emscripten/emscripten.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/openal/openal_device.h"
#include "platform/net/http.h"
#include "platform/net/url.h"

namespace {

std::unique_ptr<bb::OpenAlDevice> audio;
bb::AudioClipPtr tone;
int voicesMade = 0;
int voiceTries = 0;
int frame = 0;
std::string okBody;
std::string okError;
std::string bigError;

bb::AudioClipPtr Tone(double seconds, double hz) {
    auto clip = std::make_shared<bb::AudioClip>();
    clip->name = "tone";
    const int frames = static_cast<int>(seconds * clip->sampleRate);
    clip->samples.resize(frames);
    for (int i = 0; i < frames; ++i)
        clip->samples[i] = static_cast<std::int16_t>(
            3000 * std::sin(2 * M_PI * hz * i / static_cast<double>(clip->sampleRate)));
    return clip;
}

// clang-format off
EM_JS(char*, bb_page_origin, (), {
    var text = window.location.origin;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, bb_publish, (int voicesMade, int voiceTries, int musicPlaying, double musicPosition,
                         const char* okBody, const char* okError, const char* bigError), {
    var ctx = typeof AL !== "undefined" && AL.currentCtx;
    Module.bbStatus = {
        audioState: ctx && ctx.audioCtx ? ctx.audioCtx.state : "none",
        voicesMade: voicesMade,
        voiceTries: voiceTries,
        musicPlaying: !!musicPlaying,
        musicPosition: musicPosition,
        okBody: UTF8ToString(okBody),
        okError: UTF8ToString(okError),
        bigError: UTF8ToString(bigError),
    };
});
// clang-format on

void Frame() {
    ++frame;
    bb::net::DeliverCompleted();
    if (audio) {
        audio->Update(1.0 / 60);
        if (frame % 10 == 0) {
            ++voiceTries;
            voicesMade += audio->PlayVoice(tone, 1.0f, 0.2f, 0) != 0 ? 1 : 0;
        }
    }
    bb_publish(voicesMade, voiceTries, audio && audio->IsMusicPlaying(),
               audio ? audio->MusicPosition() : 0.0, okBody.c_str(), okError.c_str(),
               bigError.c_str());
}

}  // namespace

extern "C" {

// 1 when the link opened a tab.
EMSCRIPTEN_KEEPALIVE int bb_check_open_url(int which) {
    char* origin = bb_page_origin();
    const std::string base = origin;
    std::free(origin);
    switch (which) {
        case 0:
            return bb::net::OpenUrl(base + "/opened") ? 1 : 0;
        case 1:
            return bb::net::OpenUrl("javascript:alert(1)") ? 1 : 0;
        default:
            return bb::net::OpenLocalPage("/pages/privacy.html") ? 1 : 0;
    }
}
}

int main() {
    audio = bb::OpenAlDevice::Open();
    tone = Tone(0.1, 660);
    if (audio) {
        audio->SetMusicClip(Tone(1.0, 440));
        audio->SetMusicLooping(true);
        audio->SetMusicVolume(0.2f);
        audio->PlayMusic(0);
    }
    char* origin = bb_page_origin();
    const std::string base = origin;
    std::free(origin);
    bb::net::HttpGet(base + "/ok", [](const bb::net::HttpResult& r) {
        okBody = r.ok ? r.body : "";
        okError = r.ok ? "none" : r.error;
    });
    bb::net::HttpGet(base + "/big",
                     [](const bb::net::HttpResult& r) { bigError = r.ok ? "none" : r.error; },
                     {1 << 20, std::chrono::milliseconds(5000)});
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
