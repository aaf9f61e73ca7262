// What a state entry did to a fighter, in the order it did it. Each hit camera
// check asks the camera's mode table (its gate is opened again after each);
// the first one that finds the motion restarted (its frame no longer the
// mark) is the action's play, any other the entry's own check. The entry's
// other calls are read from their marks on the fighter's records, found made
// or not at the play and at the end: the skeleton update (the root's
// translation rewritten), a reference point rebuild alone (point 0 placed),
// the input reset, the hit count's settling (the counted hit gone) and the
// action sound task's start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/battle/fighter_calls_noted.h"

namespace qvr1::testing {

class FighterEntryEffects {
 public:
  // Reads fighter `p`, which has a model, through `calls`, which must outlive it.
  FighterEntryEffects(FighterCallsNoted& calls, int32_t p);
  ~FighterEntryEffects();
  FighterEntryEffects(const FighterEntryEffects&) = delete;
  FighterEntryEffects& operator=(const FighterEntryEffects&) = delete;

  // Marks the fighter's records before an entry.
  void Mark();
  // The entry's calls by the names of their functions ("input reset" for the
  // input's): those made before its play, the play, those made after it.
  std::vector<std::string> Seen() const;

 private:
  std::vector<std::string> Made() const;

  FighterCallsNoted& calls_;
  int32_t player_;
  bool played_ = false;
  int32_t own_checks_ = 0;  // hit camera checks that were not the play's
  std::vector<std::string> before_play_;
};

}  // namespace qvr1::testing
