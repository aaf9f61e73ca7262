/*
 * Plays key-framed vibration programs from pool slots linked into one list per player. PortInit
 * has to run first, because it fills the free ring, links the empty lists and writes the mixer
 * table. VibrationRequestAdd takes a slot and links it in, VibrationRequestStep moves it along its
 * program's keys, and VibrationRequestFree unlinks it and returns the slot. PortUpdate steps a
 * player's list, then hands a lone request's output to Apply or lets the player's mixer combine
 * several. Requests and links are guest addresses, turned into references at each use.
 */
#include "game/services/input/vibration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(VibrationPool, gVibrationPool);
REX_GLOBAL(PortRecord[kPortPlayerCount], gPorts);
REX_GLOBAL(rex::be<uint32_t>[kPortPlayerCount], gPortEnable);
REX_GLOBAL(rex::be<uint32_t>[kVibrationMixerCount], gVibrationMixers);

namespace {

// Added to the averaged fast output before truncation, so that it rounds to nearest.
constexpr float kAverageFastBias = 0.5f;
// Two requests at once feel like the stronger of them.
constexpr uint32_t kDefaultMixerMode = 0;

VibrationRequest& VibrationRequestAt(uint32_t address) { return *rex::GuestPtr<VibrationRequest>(address); }
PortRecord& Port(uint32_t player) { return (*gPorts)[player]; }
uint32_t HeadAddress(uint32_t player) {
  return gPorts.address() + player * sizeof(PortRecord) + offsetof(PortRecord, head);
}
uint32_t TailAddress(uint32_t player) {
  return gPorts.address() + player * sizeof(PortRecord) + offsetof(PortRecord, tail);
}
const VibrationKey& Key(const VibrationProgram& program, uint32_t index) {
  return rex::GuestPtr<VibrationKey>(program.keys)[index];
}

// Links the two end nodes to each other. Because both are whole request nodes, adding or unlinking
// at either end of the list needs no special case.
void MakeEmpty(uint32_t player) {
  PortRecord& port = Port(player);
  port.head.next = TailAddress(player);
  port.tail.prev = HeadAddress(player);
}

// Remembers the new values even while the port is disabled, so later calls compare against the
// computed output, and an unchanged value is not sent again.
void Apply(uint32_t player, uint8_t fast, uint8_t slow) {
  PortRecord& port = Port(player);
  const bool enabled = (*gPortEnable)[player] != 0;
  if (fast != port.last_fast) {
    if (enabled) PadSetVibrationFast(player, fast);
    port.last_fast = fast;
  }
  if (slow != port.last_slow) {
    if (enabled) PadSetVibrationSlow(player, slow);
    port.last_slow = slow;
  }
}

// Calls `visit` for every running request of the player, in list order, until it returns false.
template <typename Visit>
void ForEachRunning(uint32_t player, Visit visit) {
  const uint32_t tail = TailAddress(player);
  for (uint32_t at = Port(player).head.next; at != tail; at = VibrationRequestAt(at).next) {
    if (VibrationRequestAt(at).state == kVibrationRunning && !visit(VibrationRequestAt(at))) return;
  }
}

// Drops the fraction, so 100.9 gives 100.
uint8_t TruncatedByte(float value) { return static_cast<uint8_t>(static_cast<int32_t>(value)); }

// The slow level at time t on key `index`: a ramp towards the next key, or the key's own level.
uint8_t SlowLevel(const VibrationProgram& program, uint32_t index, float t) {
  const VibrationKey& key = Key(program, index);
  if (key.mode != kVibrationKeyRamp || index + 1 >= program.key_count) return key.slow;
  const VibrationKey& next = Key(program, index + 1);
  if (next.slow == key.slow) return key.slow;
  // With keys at time 10, slow 100 and time 20, slow 200, t = 15 gives u = 0.5 and a level of 150.
  const float u = (t - static_cast<float>(key.time)) / static_cast<float>(next.time - key.time);
  return TruncatedByte(std::fmaf(u, static_cast<float>(next.slow), (1.0f - u) * static_cast<float>(key.slow)));
}

void ResetPlayer(uint32_t player) {
  // The head link is read afresh on each pass, since freeing the first request relinks it. Held
  // and waiting requests go too.
  const uint32_t tail = TailAddress(player);
  while (Port(player).head.next != tail) VibrationRequestFree(Port(player).head.next);
  Port(player).last_fast = 0;
  Port(player).last_slow = 0;
  PadStopVibration(player);
}

}  // namespace

void PortInit() {
  VibrationPool& pool = *gVibrationPool;
  pool = VibrationPool{};
  // The ring starts full, with put and take both 0: slots are taken from the front and freed ones
  // are written behind them.
  for (uint32_t i = 0; i < kVibrationPoolSize; ++i) {
    pool.free_ring[i] = gVibrationPool.address() + i * sizeof(VibrationRequest);
  }
  for (uint32_t player = 0; player < kPortPlayerCount; ++player) {
    Port(player) = PortRecord{};
    MakeEmpty(player);
    Port(player).mixer_mode = kDefaultMixerMode;
    (*gPortEnable)[player] = 1;
  }
  // The slot number is the mixer_mode that selects the function.
  rex::WriteOperationSlots(*gVibrationMixers,
                           {rex::Operation<&VibrationMixStrongest>(0), rex::Operation<&VibrationMixFirst>(1),
                            rex::Operation<&VibrationMixAverage>(2)});
}

uint32_t VibrationRequestAdd(uint32_t request) {
  const VibrationRequest& wanted = VibrationRequestAt(request);
  const uint32_t player = wanted.player;
  if (player >= kPortPlayerCount) {
    rex::log::Cpu().error("VibrationRequestAdd: player {} is not 0..3; refused", player);
    return 0;
  }
  PortRecord& port = Port(player);
  // Four lists of at most four requests match the 16 pool slots, so once this limit is kept a free
  // slot is there to take below.
  if (port.count == kPortListCapacity) {
    const uint32_t last = port.tail.prev;
    if (VibrationRequestAt(last).hold == 1) return 0;
    VibrationRequestFree(last);
  }

  VibrationPool& pool = *gVibrationPool;
  const uint32_t taken = pool.free_ring[pool.take];
  VibrationRequest& added = VibrationRequestAt(taken);
  // Only the caller's part is copied; the slot's remaining fields still hold its previous use
  // until they are set.
  std::memcpy(static_cast<void*>(&added), &wanted, kVibrationRequestCopySize);
  const VibrationBank& bank = *rex::GuestPtr<VibrationBank>(added.bank);
  added.program = bank.programs + added.program_index * sizeof(VibrationProgram);
  const VibrationProgram& program = *rex::GuestPtr<VibrationProgram>(added.program);
  if (added.repeat == kVibrationRepeatDefault) added.repeat = program.default_repeat;
  // Added as unsigned, so a large key wraps instead of overflowing a signed integer.
  added.key = static_cast<int32_t>(static_cast<uint32_t>(added.key) + program.key_add);
  added.time = 0.0f;
  // -1 matches no key, so the first step counts as a key change and loads the fast byte.
  added.key_index = -1;
  added.state = added.hold == 0 ? kVibrationRunning : kVibrationWaiting;

  // Held requests stay in front in ascending key order; the rest newest first.
  const uint32_t tail = TailAddress(player);
  uint32_t before = port.head.next;
  // With held keys 10 and 20 in the list, a new key 15 lands between them, and a new 20 lands
  // before the old 20 because the comparison is strict. An unheld request with key 30 passes both
  // and stops ahead of the older unheld ones.
  while (before != tail && VibrationRequestAt(before).hold == 1 && VibrationRequestAt(before).key < added.key) {
    before = VibrationRequestAt(before).next;
  }
  const uint32_t after = VibrationRequestAt(before).prev;
  added.prev = after;
  added.next = before;
  VibrationRequestAt(after).next = taken;
  VibrationRequestAt(before).prev = taken;

  pool.used += 1;
  port.count += 1;
  pool.take = (pool.take + 1) % kVibrationPoolSize;
  return taken;
}

// The request must be linked in a list, and its player field must still name that list's owner,
// whose count is lowered here. A second call for the same request would put its slot in the ring
// twice.
void VibrationRequestFree(uint32_t request) {
  VibrationRequest& freed = VibrationRequestAt(request);
  VibrationRequestAt(freed.prev).next = freed.next;
  VibrationRequestAt(freed.next).prev = freed.prev;
  freed.state = kVibrationFree;
  VibrationPool& pool = *gVibrationPool;
  pool.free_ring[pool.put] = request;
  pool.put = (pool.put + 1) % kVibrationPoolSize;
  pool.used -= 1;
  Port(freed.player).count -= 1;
}

int32_t VibrationRequestStep(uint32_t request) {
  VibrationRequest& r = VibrationRequestAt(request);
  if (r.state == kVibrationWaiting) return 0;
  const VibrationProgram& program = *rex::GuestPtr<VibrationProgram>(r.program);
  const int32_t last = static_cast<int32_t>(program.key_count) - 1;
  const float t = r.time;

  // Finds the key by time from the start on each call. With keys at 0, 10 and 20, t = 10 is still
  // key 0 and t = 11 is key 1.
  int32_t s = 0;
  while (s < last && t > static_cast<float>(Key(program, s + 1).time)) ++s;

  if (s != r.key_index) {
    r.key_index = s;
    r.fast = Key(program, s).fast;
    if (s == last) {
      if (r.repeat != kVibrationRepeatEndless) {
        // Reaching the last key uses up one repeat. In a program of several keys, a count of 0
        // plays one pass and 1 plays two; the final arrival gives no output.
        r.repeat -= 1;
        if (r.repeat < 0) {
          if (r.hold == 0) {
            VibrationRequestFree(request);
          } else {
            // A held request keeps its place in the list, rewound and with the program's own
            // repeat count rather than the one its caller gave.
            r.time = 0.0f;
            r.state = kVibrationWaiting;
            r.key_index = -1;
            r.repeat = program.default_repeat;
          }
          return 0;
        }
      }
      // The last key is output for this one frame; time 0 then sends the next step back to the
      // first key.
      r.time = 0.0f;
      r.slow = Key(program, s).slow;
      return 1;
    }
  }
  r.slow = SlowLevel(program, r.key_index, t);
  r.time = t + r.step;
  return 1;
}

void PortUpdate() {
  for (uint32_t player = 0; player < kPortPlayerCount; ++player) {
    PortRecord& port = Port(player);
    const uint32_t tail = TailAddress(player);
    int32_t produced = 0;
    for (uint32_t at = port.head.next; at != tail;) {
      const uint32_t next = VibrationRequestAt(at).next;  // the step may free the request
      produced += VibrationRequestStep(at);
      at = next;
    }
    // The count is read after the steps, which may have freed requests. Requests that are all
    // waiting also end here, and the motors are stopped once, not on each idle frame.
    if (port.count == 0 || produced == 0) {
      if (port.last_fast != 0 || port.last_slow != 0) {
        PadStopVibration(player);
        port.last_fast = 0;
        port.last_slow = 0;
      }
    } else if (port.count == 1) {
      // A step that frees its request returns 0, so with one request left and some output
      // produced, that request is the one that produced it.
      const VibrationRequest& only = VibrationRequestAt(port.head.next);
      Apply(player, only.fast, only.slow);
    } else {
      rex::GuestCall((*gVibrationMixers)[port.mixer_mode], player);
    }
  }
}

void PortReset(uint32_t player) {
  if (player == kPortAllPlayers) {
    for (uint32_t each = 0; each < kPortPlayerCount; ++each) ResetPlayer(each);
  } else if (player < kPortPlayerCount) {
    ResetPlayer(player);
  } else {
    rex::log::Cpu().error("PortReset: player {} is neither 0..3 nor 4 (all); ignored", player);
  }
}

void VibrationMixFirst(uint32_t player) {
  ForEachRunning(player, [player](const VibrationRequest& r) {
    Apply(player, r.fast, r.slow);
    return false;
  });
}

// Each motor takes its own maximum: outputs of fast 1, slow 80 and fast 0, slow 200 give fast 1,
// slow 200.
void VibrationMixStrongest(uint32_t player) {
  uint8_t fast = 0;
  uint8_t slow = 0;
  ForEachRunning(player, [&](const VibrationRequest& r) {
    fast = std::max(fast, r.fast);
    slow = std::max(slow, r.slow);
    return true;
  });
  Apply(player, fast, slow);
}

void VibrationMixAverage(uint32_t player) {
  uint32_t count = 0;
  uint32_t fast_sum = 0;
  uint32_t slow_sum = 0;
  ForEachRunning(player, [&](const VibrationRequest& r) {
    ++count;
    fast_sum += r.fast;
    slow_sum += r.slow;
    return true;
  });
  // PortUpdate calls a mixer only after a request has produced output, so on that path the divisor
  // is at least 1.
  const float m = static_cast<float>(count);
  // Fast bytes 1 and 0 average 0.5 and the bias lifts them to 1, while one 1 among three gives 0.
  // Slow levels 100 and 101 are cut to 100.
  Apply(player, TruncatedByte(static_cast<float>(fast_sum) / m + kAverageFastBias),
        TruncatedByte(static_cast<float>(slow_sum) / m));
}

REX_FUNC(PortInit);
REX_FUNC(PortUpdate);
REX_FUNC(PortReset);
REX_FUNC(VibrationRequestAdd);
REX_FUNC(VibrationRequestFree);
REX_FUNC(VibrationRequestStep);
REX_FUNC(VibrationMixFirst);
REX_FUNC(VibrationMixStrongest);
REX_FUNC(VibrationMixAverage);
