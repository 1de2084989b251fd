// Validates level tables: levelcheck [FILE...] (default: the three packaged tables). Prints
// one line per problem naming the table, the level id and the row; exits 1 when any is found.
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/levels/builtin_resource.h"
#include "game/flow/levels/level_progression.h"
#include "game/flow/levels/level_validator.h"
#include "platform/storage/files.h"

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::filesystem::path>> tables;
    for (int i = 1; i < argc; ++i) {
        tables.emplace_back(argv[i], argv[i]);
    }
    if (tables.empty()) {
        for (auto address : {bb::LevelProgression::LevelJson1, bb::LevelProgression::LevelJson2,
                             bb::LevelProgression::LevelJson3}) {
            tables.emplace_back(std::string(address), bb::BuiltinResourceFile(address));
        }
    }
    int problems = 0;
    for (const auto& [name, file] : tables) {
        const auto text = bb::storage::ReadFile(file);
        if (!text) {
            std::printf("%s: cannot read %s\n", name.c_str(), file.string().c_str());
            ++problems;
            continue;
        }
        for (const auto& problem : bb::ValidateLevelTableText(name, *text)) {
            std::printf("%s\n", problem.Text().c_str());
            ++problems;
        }
    }
    if (problems == 0) {
        std::printf("levelcheck: %zu tables valid\n", tables.size());
    }
    return problems == 0 ? 0 : 1;
}
