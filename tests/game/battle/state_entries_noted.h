// The fighters' state entries of chosen states replaced, while it lives, by a
// routine in the entry table that notes each entry: the fighter, the state and
// the action word the fighter has at its entry. A test of a caller that only
// enters a state reads the entries here, with the records the real entry
// would change left as the caller set them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qvr1::testing {

struct NotedEntry {
  int32_t fighter;  // the fighter's player index
  int32_t state;
  uint32_t action_word;
  bool operator==(const NotedEntry&) const = default;
};

class StateEntriesNoted {
 public:
  explicit StateEntriesNoted(std::initializer_list<int32_t> states);
  ~StateEntriesNoted();
  StateEntriesNoted(const StateEntriesNoted&) = delete;
  StateEntriesNoted& operator=(const StateEntriesNoted&) = delete;

  // The entries since the start or the last call.
  std::vector<NotedEntry> Take();

 private:
  struct Kept {
    int32_t state;
    uint32_t routine;
  };
  std::vector<Kept> kept_;
};

}  // namespace qvr1::testing
