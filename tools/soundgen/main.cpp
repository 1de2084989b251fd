// Writes the synthesised clips as Ogg Vorbis files: bb_soundgen [OUTPUT_DIR] (default
// assets/sounds).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/soundgen/ogg_encode.h"
#include "tools/soundgen/synth.h"

// Clips are encoded and written one at a time, and the first failure ends the run with 1, leaving
// the files already finished in place.
int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : BB_SOURCE_DIR "/assets/sounds";
    std::filesystem::create_directories(dir);
    for (const auto& clip : bb::soundgen::SynthesiseAll()) {
        const auto bytes = bb::soundgen::EncodeOggVorbis(clip);
        const auto path = dir / (clip.name + ".ogg");
        // EncodeOggVorbis signals failure with an empty result. Testing it before the stream opens
        // keeps an existing file from being truncated.
        if (bytes.empty()) {
            std::fprintf(stderr, "soundgen: cannot encode %s\n", clip.name.c_str());
            return 1;
        }
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        // A stream that could not be opened is also in a failed state here, so this covers both
        // cases.
        if (!out) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s  %.2f s, %zu bytes\n", path.c_str(), clip.Length(), bytes.size());
    }
    return 0;
}
