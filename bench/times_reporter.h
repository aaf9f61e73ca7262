// The console reporter that also keeps each benchmark's time, so that a
// benchmark program can print ratios between runs (ours against a peer), and
// that fails the bench whose work logs an error. It counts the error lines
// logged from its construction on (bench/error_lines.h): those logged before
// the benchmarks start are the set-up's, and then none is run; those logged
// while a benchmark runs are that benchmark's. Either way the reporter names
// the lines and, once the runs are over, ends the program with 1, before the
// bench prints figures of work that did not do what it times. A bench makes
// its reporter before its set-up.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/error_lines.h"

namespace qvr1::bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  bool ReportContext(const Context& context) override {
    if (Logged("the set-up", "nothing is timed")) return false;
    return ConsoleReporter::ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      cpu_times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
    if (!runs.empty()) Logged(runs.front().benchmark_name(), "its time is not what it says");
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (!failed_) return;
    std::fflush(stdout);
    std::fprintf(stderr, "the bench fails: its work logged errors (above)\n");
    std::exit(1);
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
  // Names the error lines logged since the last look, as `what`'s; true when there were any.
  bool Logged(const std::string& what, const char* consequence) {
    if (!errors_.Report(what, consequence)) return false;
    failed_ = true;
    return true;
  }

  ErrorLines errors_;
  bool failed_ = false;
  std::map<std::string, double> times_;
  std::map<std::string, double> cpu_times_;
};

}  // namespace qvr1::bench
