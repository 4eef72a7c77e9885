#pragma once
// What the benchmarks report of the samples they time.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kavrit::bench {

// The sample at fraction q (0 to 1) of the samples in ascending order (at index q times their
// count, the last at most); 0 for none.
inline double percentile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(q * double(samples.size())))];
}

}  // namespace kavrit::bench
