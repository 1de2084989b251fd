// Writes the packaged level tables: levelgen [--seed N] [--out DIR] [--preview]
// (default: the committed seed into assets/levels of the source tree). --preview also prints
// every board as text.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/levelgen/level_generator.h"

namespace {

// Returns the exit status, so main can return the call itself; 2 tells a bad command line from a
// failed write, which gives 1.
int Usage() {
    std::fprintf(stderr, "usage: levelgen [--seed N] [--out DIR] [--preview]\n");
    return 2;
}

void Preview(const bb::levelgen::GeneratedTable& table) {
    // Indexed by cell value: 0 prints a dot, 1 an A, up to 8 for H. The generated tables go up to
    // 6.
    static constexpr char kGlyphs[] = ".ABCDEFGH";
    for (const auto& level : table.levels) {
        std::printf("%s level %d: %d colours, %s, %s\n", table.fileName.c_str(), level.id,
                    level.colors, level.shape.c_str(), level.style.c_str());
        for (const auto& row : level.cells) {
            for (int id : row) {
                std::putchar(kGlyphs[id]);
            }
            std::putchar('\n');
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t seed = bb::levelgen::kDefaultSeed;
    std::filesystem::path out = std::filesystem::path(BB_SOURCE_DIR) / "assets" / "levels";
    bool preview = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but stands last fails this test and ends in the usage
        // message.
        if (arg == "--seed" && i + 1 < argc) {
            // Base 0 lets the seed be written in decimal or, with 0x, in hexadecimal.
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--preview") {
            preview = true;
        } else {
            return Usage();
        }
    }
    std::error_code ec;
    // The error code overload does not throw. A directory that could not be made shows up below as
    // a file that cannot be written.
    std::filesystem::create_directories(out, ec);
    for (const auto& table : bb::levelgen::GenerateTables(seed)) {
        const auto file = out / table.fileName;
        // Binary mode keeps newlines as they are, so the bytes match on every platform.
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << bb::levelgen::ToJsonText(table);
        // Flushing before the test brings out errors still held in the buffer; a failed open is
        // caught here too. Tables written earlier in the loop stay on disk.
        if (!stream.flush()) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("levelgen: %s, %zu levels\n", file.string().c_str(), table.levels.size());
        if (preview) {
            Preview(table);
        }
    }
    return 0;
}
