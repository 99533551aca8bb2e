// Timing for the benchmarks: rounds of runs taken in turn, medians, ratios within a round.
#pragma once

#include <functional>
#include <vector>

double Now(); // milliseconds, steady clock
double Median(std::vector<double> v);

struct XTiming
{
    const char* name;
    std::function<bool()> run;
    std::vector<double> ms;
};

// Runs every timing once per round, in turn, so that each round's ratios share the machine's
// state; round 0 only warms caches, allocator and driver and is not counted. False when a
// run reports failure.
bool Measure(std::vector<XTiming>& timings, int runs);
// Median over the rounds of a / b.
double Ratio(const XTiming& a, const XTiming& b);
void PrintTimings(const std::vector<XTiming>& timings, long bytes); // bytes > 0: also MB/s
void PrintRatio(const char* what, double ratio, const char* target, bool met);
