// Timing for the benchmarks: each figure runs the object's side and its baseline alternately in
// the same process, many rounds, and is read as medians and as the median of the rounds' ratios,
// so that what the machine does meanwhile falls on both sides alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::bench {

// Measures the time from its making to seconds(), with the performance counter.
class Stopwatch {
  public:
    Stopwatch();
    double seconds() const;

  private:
    long long start_;
};

// The seconds one batch took on each side, one entry per round.
struct Rounds {
    std::vector<double> object;
    std::vector<double> baseline;
    std::vector<double> plain;  // the object through the plain host (plain_host.h), when timed
};

// A side runs one batch (its own set-up and clean-up untimed) and returns the seconds of its timed
// part. Even rounds run the object first and the baseline last, odd rounds the other way round; a
// plain side runs between them.
using Side = std::function<double()>;
Rounds interleave(int rounds, const Side& object, const Side& baseline, const Side& plain = {});

double median(std::vector<double> values);
// The median of the rounds' ratios side / baseline: the batches of a round ran side by side.
double medianRatio(const std::vector<double>& side, const std::vector<double>& baseline);

// Keeps the compiler from dropping a computation whose result nothing reads.
template <typename T>
inline void keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

// 12,345 and the like.
std::string withCommas(long long value);
// A time in the unit that suits it: 845 ns, 12.3 us, 4.56 ms, 1.23 s.
std::string formatSeconds(double seconds);

}  // namespace tarnwick::bench
