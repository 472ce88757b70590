/*
 * Times batches with the performance counter, runs the sides of a figure round by round, and
 * reduces the times to medians and printable text. A Stopwatch keeps only its starting tick count
 * and converts to seconds when read. interleave stores entry i of each list for round i, and
 * medianRatio depends on that when it pairs two lists by index.
 */
#include "measure.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace tarnwick::bench {
namespace {

long long counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double counterFrequency() {
    // The frequency is fixed while the system runs, so it is asked for once.
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return frequency;
}

}  // namespace

Stopwatch::Stopwatch() : start_(counterNow()) {}

double Stopwatch::seconds() const {
    return static_cast<double>(counterNow() - start_) / counterFrequency();
}

Rounds interleave(int rounds, const Side& object, const Side& baseline, const Side& plain) {
    Rounds result;
    for (int round = 0; round < rounds; ++round) {
        // This flag picks both the side to run and the list that takes its time, so the two
        // choices in each statement must stay in step.
        const bool objectFirst = round % 2 == 0;
        (objectFirst ? result.object : result.baseline).push_back((objectFirst ? object : baseline)());
        if (plain) {
            result.plain.push_back(plain());
        }
        (objectFirst ? result.baseline : result.object).push_back((objectFirst ? baseline : object)());
    }
    return result;
}

// Takes a copy, because sorting the caller's list would break its pairing by round. An even count
// averages the middle two: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianRatio(const std::vector<double>& side, const std::vector<double>& baseline) {
    std::vector<double> ratios;
    for (size_t i = 0; i < side.size() && i < baseline.size(); ++i) {
        // A baseline of zero has no ratio, so that round is left out. With no round left the
        // result is 0.
        if (baseline[i] > 0) {
            ratios.push_back(side[i] / baseline[i]);
        }
    }
    return median(ratios);
}

std::string withCommas(long long value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 12345 gets it at
        // i = 2. The test for i > 0 keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string formatSeconds(double seconds) {
    struct Unit {
        double scale;
        const char* name;
    };
    static const Unit units[] = {{1e-9, "ns"}, {1e-6, "us"}, {1e-3, "ms"}, {1, "s"}};
    const Unit* unit = &units[0];
    // Ends on the largest unit that is not above the time. Zero and anything under a nanosecond
    // stay in ns.
    for (const Unit& u : units) {
        if (seconds >= u.scale) {
            unit = &u;
        }
    }
    const double value = seconds / unit->scale;
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f %s" : value >= 10 ? "%.1f %s" : "%.2f %s", value, unit->name);
    return text;
}

}  // namespace tarnwick::bench
