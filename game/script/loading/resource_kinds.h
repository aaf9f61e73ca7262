// The event resource kinds a script loads one file at a time, and the call of
// the set-up function that installs a loaded file of a kind in its slot table
// record (shared by the loading chain and the package distribution).
#pragma once

#include <cstdint>

enum class EventLoadKind : uint8_t {
  kModelTracked,
  kModel,
  kModelExtra,
  kModelMotion,
  kBindingMotion,
  kPicture,
  kCamera,
  kLight,
  kData,
  kExtraFile,
  kSequenceFile,
  kBankFirst,
  kBankSecond,
};
inline constexpr int kEventLoadKinds = static_cast<int>(EventLoadKind::kBankSecond) + 1;

// Whether the kind's commands name a motion entry in word 0 (the name or id
// word and the slot word then sit one word further up).
inline constexpr bool EventLoadKindHasEntry(EventLoadKind kind) {
  return kind == EventLoadKind::kModelMotion || kind == EventLoadKind::kBindingMotion;
}

// The arguments of a set-up call; each set-up function takes the ones its kind needs.
struct EventSetupArguments {
  int32_t context;  // the context's slot, 0 or 1
  int32_t slot;     // the record of the kind's table
  int32_t entry;    // motion entry (motion kinds)
  uint32_t handle;  // loaded-data handle whose reference the record takes over
  uint32_t data;
  uint32_t size;  // size word of the finished request (sound file kinds)
  uint32_t work;  // the loading interpreter task's work area (tracked model)
};

// Calls the set-up function of the kind.
void EventResourceSetupCall(EventLoadKind kind, const EventSetupArguments& a);
