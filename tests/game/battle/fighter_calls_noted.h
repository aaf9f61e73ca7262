// Notes what the fighters ask of the battle through its own tables: each state
// entry through the state entry table, and each camera mode through the
// camera's mode table. A noted entry runs the entry the table held (or, when
// the noter does not run entries, only writes the state as the plain entry
// does); a noted camera mode runs nothing. The tables are given back as they
// were when the noter goes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/battle/camera/camera_core.h"
#include "game/battle/fighter/states/fighter_states.h"

namespace qvr1::testing {

struct NotedEntry {
  uint32_t fighter;
  int32_t state;
  uint32_t action_word;  // the fighter's action word as the entry began
  bool operator==(const NotedEntry&) const = default;
};

struct NotedCameraMode {
  int32_t mode;
  std::array<uint32_t, 4> words;  // the mode's parameter block
};

class FighterCallsNoted {
 public:
  explicit FighterCallsNoted(bool runs_entries = true);
  ~FighterCallsNoted();
  FighterCallsNoted(const FighterCallsNoted&) = delete;
  FighterCallsNoted& operator=(const FighterCallsNoted&) = delete;

  // The entry the table held for `state` before the noter, run by a noted entry.
  uint32_t HeldEntry(int32_t state) const { return entries_held_.slots[state]; }
  // The modes asked for, in order.
  std::vector<int32_t> CameraModesAsked() const;
  // The entries noted since the start or the last call.
  std::vector<NotedEntry> Take();

  std::vector<NotedEntry> entries;
  std::vector<NotedCameraMode> camera_modes;
  bool runs_entries;
  // Called with each entry as it is noted, before the entry runs, and with each
  // camera mode as it is asked (none when empty): a test reads there what had
  // been done before.
  std::function<void(const NotedEntry&)> on_entry;
  std::function<void(const NotedCameraMode&)> on_camera_mode;

 private:
  FighterStateTable entries_held_;
  CameraModeTable camera_held_;
};

}  // namespace qvr1::testing
