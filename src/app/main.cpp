#include <cstdio>
#include <cstring>

#include "platform/log/log.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: ballbloom [--headless] [--frames N] [--data-dir DIR] [--seed N]");
            return 0;
        }
    }
    bb::log::Info("Ball Bloom starting");
    return 0;
}
