/*
 * Holds one 64-bit Mersenne Twister for the process, made from entropy on the first call of
 * Engine(). Both seeding functions and every Range draw go through it, so a fixed seed repeats the
 * sequence only if the calls also come in the same order.
 */
#include "platform/random/random.h"

namespace bb::random {
namespace {

std::mt19937_64 MakeFromEntropy() {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    return std::mt19937_64(seq);
}

}  // namespace

std::mt19937_64& Engine() {
    static std::mt19937_64 engine = MakeFromEntropy();
    return engine;
}

void Seed(std::uint64_t seed) { Engine().seed(seed); }

void SeedFromEntropy() { Engine() = MakeFromEntropy(); }

int Range(int min, int max) {
    if (min >= max) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<std::int64_t> d(min, static_cast<std::int64_t>(max) - 1);
    return static_cast<int>(d(Engine()));
}

double Range(double min, double max) {
    if (min >= max) return min;
    // 53 random bits mapped onto [0, 1] inclusive of both ends.
    constexpr std::uint64_t kSpan = (std::uint64_t{1} << 53);
    // The shift keeps the top 53 bits, whose largest value, 2^53 - 1, divides to exactly 1.
    const double unit = static_cast<double>(Engine()() >> 11) / static_cast<double>(kSpan - 1);
    return min + (max - min) * unit;
}

float Range(float min, float max) {
    if (min >= max) return min;
    const float value = static_cast<float>(Range(static_cast<double>(min), static_cast<double>(max)));
    return value > max ? max : value;
}

}  // namespace bb::random
