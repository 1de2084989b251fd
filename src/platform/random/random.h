#pragma once
// The one process-wide random generator. Seeded from entropy unless the command line or a test
// seeds it.
#include <cstdint>
#include <random>

namespace bb::random {

void Seed(std::uint64_t seed);
// Reseeds from the system's entropy source.
void SeedFromEntropy();

// Uniform over [min, max); min >= max gives min.
int Range(int min, int max);
// Uniform over [min, max], both ends included.
float Range(float min, float max);
double Range(double min, double max);

std::mt19937_64& Engine();

}  // namespace bb::random
