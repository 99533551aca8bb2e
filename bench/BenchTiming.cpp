// Timing for the benchmarks.
#include "bench/BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

// Times functions in rounds and reduces the samples to medians. Measure runs each timing once per
// round and appends its wall and CPU time, so equal indexes in two timings measured together
// belong to one round. Ratio and CpuRatio depend on that pairing, and PrintTimings reads the same
// samples.
double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace
{
double CpuNow()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Divides pair by pair, then takes the median: {10, 30} over {5, 10} gives {2, 3}, so 2.5.
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(a[i] / b[i]);
    return Median(r);
}
} // namespace

// v is a copy, so sorting leaves the caller's samples in round order, which MedianRatio needs. An
// empty v gives 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool Measure(std::vector<XTiming>& timings, int runs)
{
    for (int r = 0; r <= runs; ++r)
        for (XTiming& t : timings)
        {
            const double start = Now(), cpuStart = CpuNow();
            if (!t.run())
            {
                std::fprintf(stderr, "scenebench: %s failed\n", t.name);
                return false;
            }
            if (r > 0)
            {
                t.ms.push_back(Now() - start);
                t.cpuMs.push_back(CpuNow() - cpuStart);
            }
        }
    return true;
}

double Ratio(const XTiming& a, const XTiming& b) { return MedianRatio(a.ms, b.ms); }

double CpuRatio(const XTiming& a, const XTiming& b) { return MedianRatio(a.cpuMs, b.cpuMs); }

void PrintTimings(const std::vector<XTiming>& timings, long bytes)
{
    for (const XTiming& t : timings)
    {
        const double m = Median(t.ms);
        std::printf("    %-34s %9.1f ms", t.name, m);
        // Bytes / 1e3 / ms is MB/s: 50000000 bytes in 200 ms make 250.
        if (bytes > 0)
            std::printf("  %7.1f MB/s", bytes / 1e3 / m);
        std::printf("  (min %.1f, max %.1f)\n", *std::min_element(t.ms.begin(), t.ms.end()),
                    *std::max_element(t.ms.begin(), t.ms.end()));
    }
}

void PrintRatio(const char* what, double ratio, const char* target, bool met)
{
    std::printf("    %-52s %6.2fx   target %s: %s\n", what, ratio, target, met ? "met" : "NOT met");
}

