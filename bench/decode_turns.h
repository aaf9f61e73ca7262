// Timing decoders in turns: each decode of a clip is run a number of rounds,
// the decodes one after another within a round and the first of them rotating
// from round to round, so that a change of what else the machine runs reaches
// every decode alike; the fastest of each decode's times is then the least
// disturbed measure of its cost.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace qvr1::bench {

// The calling thread's own processor time (for decodes on that thread alone),
// or the wall clock (for decodes that may use other threads), in milliseconds.
enum class TurnClock { kThread, kWall };

inline double NowMilliseconds(TurnClock clock) {
  timespec now{};
  clock_gettime(clock == TurnClock::kThread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Each decode's times over `rounds` rounds. A decode returns the pictures it
// gave out; one that gives other than `pictures` ends the program.
inline std::vector<std::vector<double>> TimeInTurns(const std::vector<std::function<int()>>& decodes, int rounds,
                                                    int pictures, TurnClock clock) {
  std::vector<std::vector<double>> times(decodes.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < decodes.size(); ++k) {
      const size_t which = (k + static_cast<size_t>(round)) % decodes.size();
      const double start = NowMilliseconds(clock);
      if (decodes[which]() != pictures) {
        std::fprintf(stderr, "bench: a decode in turns gave out other than the clip's %d pictures\n", pictures);
        std::exit(1);
      }
      times[which].push_back(NowMilliseconds(clock) - start);
    }
  }
  return times;
}

inline double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median of the ratios of `ours` to `theirs` taken in the same rounds.
inline double MedianPairedRatio(const std::vector<double>& ours, const std::vector<double>& theirs) {
  std::vector<double> ratios;
  for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i) ratios.push_back(ours[i] / theirs[i]);
  return Median(ratios);
}

}  // namespace qvr1::bench
