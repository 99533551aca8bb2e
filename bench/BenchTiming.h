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
    // This process's user + system time of each run: on a loaded machine it leaves out the
    // waits for a processor that wall time takes in. Nothing for work done in a child.
    std::vector<double> cpuMs = {};
};

// Runs every timing once per round, in turn, so that each round's ratios share the machine's
// state; round 0 only warms caches, allocator and driver and is not counted. False when a
// run reports failure.
bool Measure(std::vector<XTiming>& timings, int runs);
// Median over the rounds of a / b, of wall time or of CPU time.
double Ratio(const XTiming& a, const XTiming& b);
double CpuRatio(const XTiming& a, const XTiming& b);
void PrintTimings(const std::vector<XTiming>& timings, long bytes); // bytes > 0: also MB/s
void PrintRatio(const char* what, double ratio, const char* target, bool met);
