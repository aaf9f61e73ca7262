// The console reporter that also keeps each benchmark's time, so that a
// benchmark program can print ratios between runs (ours against a peer).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qvr1::bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      cpu_times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  bool Has(const std::string& name) const { return times_.count(name) != 0; }
  // The real time per iteration of a benchmark that ran, in the reporter's time unit.
  double Time(const std::string& name) const { return times_.at(name); }
  const std::map<std::string, double>& times() const { return times_; }
  // The processor time per iteration of a benchmark that ran (its thread's own, whatever else the machine runs).
  double CpuTime(const std::string& name) const { return cpu_times_.at(name); }
  // The time of the run of `benchmark` whose name carries its options ("Name/min_time:1.000/..."), or 0.
  double TimeWithOptions(const std::string& benchmark) const {
    for (const auto& [name, time] : times_) {
      if (name.rfind(benchmark + "/", 0) == 0) return time;
    }
    return 0;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> cpu_times_;
};

}  // namespace qvr1::bench
