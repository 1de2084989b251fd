#pragma once
// The process's own costs, for figures: CPU time used and the peak resident set.
#include <cstdint>

namespace bb::automation {

// CPU seconds used by the process so far (all threads).
double ProcessCpuSeconds();
// CPU seconds used by the calling thread so far.
double ThreadCpuSeconds();
// Peak resident set size in KiB.
std::int64_t PeakRssKiB();

}  // namespace bb::automation
