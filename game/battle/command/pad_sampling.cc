/*
 * Condenses one port's pad record into a fighter's command state. Button sampling merges the hold
 * timers through the port's map. Direction sampling turns the stick and the direction pad into a
 * forward and a side value relative to the opponent and appends them to two run-length histories.
 * Direction sampling reads the button 4 timer to mark new history entries, so it sees this frame's
 * button only if button sampling ran first. A port without a pad leaves the state untouched, and
 * the press count reads the same pad records without any command state.
 */
#include "game/battle/command/pad_sampling.h"

#include <limits>

#include "game/battle/battle_log.h"
#include "game/battle/command/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace cmd = qvr1::command;

// The pad buttons the command map assigns, and the pad words merged besides
// them: into command button 4, and into the extra timer (first and second source).
constexpr int32_t kSamplePadButtons = 8;
constexpr int32_t kSampleFirstMapped = 8;
constexpr int32_t kSampleButton4Word = 2;
constexpr int32_t kSampleExtraWord = 6;
constexpr int32_t kSampleButton4 = 2;
constexpr int32_t kSamplePorts = 4;
// Direction pad bits: the vertical pair, the horizontal pair.
constexpr uint16_t kSampleUp = 0x10;
constexpr uint16_t kSampleRight = 0x20;
constexpr uint16_t kSampleDown = 0x40;
constexpr uint16_t kSampleLeft = 0x80;
// The buttons PadCountPressedButtons counts.
constexpr uint16_t kSampleCounted[] = {0x10, 0x20, 0x40, 0x80, 0x1000, 0x2000, 0x4000, 0x8000};

CommandState& SampleState(uint32_t command) { return *rex::GuestPtr<CommandState>(command); }

// The pad record of a port 0..3, or null (logged) for another port.
const PadRecord* SamplePad(int32_t port) {
  if (port < 0 || port >= kSamplePorts) {
    BattleLog().error("battle: command port {} has no pad; nothing is sampled", port);
    return nullptr;
  }
  return &PadRecordOfPlayer(static_cast<uint32_t>(port));
}

// The latest press wins: a positive timer replaces a non-positive one or a
// larger positive one; among non-positive timers the larger stays.
void SampleMerge(rex::be<int32_t>& timer, int32_t v) {
  // Merging 12 and then 3 leaves 3, and 3 and then 12 also leaves 3. Merging -5 and -2 leaves -2
  // in either order, and a positive timer is not displaced by a non-positive one.
  const int32_t t = timer;
  if (v > 0) {
    if (!(t > 0 && t < v)) timer = v;
  } else if (v > t) {
    timer = v;
  }
}

// The ring is run-length coded: an unchanged direction lengthens the current entry and a changed
// one opens the next. The masks wrap the index only while the entry count is a power of two. The
// sign of the duration keeps whether button 4 was down when the run began, so a run opened with it
// counts -1, -2, -3; a later change of the button does not split the run.
void SampleRecord(CommandHistoryEntry* ring, rex::be<int32_t>& index, int16_t direction, bool button4) {
  const int32_t i = index & (kCommandHistoryEntries - 1);
  CommandHistoryEntry& e = ring[i];
  if (e.direction == direction) {
    const int16_t d = e.duration;
    if (d < 0) {
      // Negative runs stop at -32767 rather than -32768, so the length can still be negated within
      // 16 bits.
      if (d > std::numeric_limits<int16_t>::min() + 1) e.duration = static_cast<int16_t>(d - 1);
    } else if (d < std::numeric_limits<int16_t>::max()) {
      e.duration = static_cast<int16_t>(d + 1);
    }
    return;
  }
  const int32_t next = (i + 1) & (kCommandHistoryEntries - 1);
  index = next;
  ring[next] = CommandHistoryEntry{direction, static_cast<int16_t>(button4 ? -1 : 1)};
}

struct SampleDirections {
  int16_t forward = 0;
  int16_t side = 0;
};

// Classifies the input vector at `v` against the axes; `side_sign` -1 mirrors the side sense.
void SampleClassify(const CommandState& c, uint32_t v, int32_t side_sign, SampleDirections& out) {
  // The axis points from the opponent to the fighter, so an input toward the opponent gives a low
  // product and counts as forward. Between the two thresholds the field is left alone, which lets
  // an earlier classification stand.
  const float d = VecDot(v, rex::GuestAddressOf(&c.forward_axis));
  if (d < cmd::kForwardBelow) {
    out.forward = 1;
  } else if (d >= cmd::kBackFrom) {
    out.forward = -1;
  }
  const float e = VecDot(v, rex::GuestAddressOf(&c.side_axis));
  if (e < cmd::kSideLow) {
    out.side = static_cast<int16_t>(-side_sign);
  } else if (e >= cmd::kSideHigh) {
    out.side = static_cast<int16_t>(side_sign);
  }
}

}  // namespace

void CommandSampleButtons(uint32_t command) {
  CommandState& c = SampleState(command);
  // A negative slot returns quietly, while a slot of 4 or more is logged by SamplePad.
  const int32_t port = c.pad_slot;
  if (port < 0) return;
  const PadRecord* pad = SamplePad(port);
  if (pad == nullptr) return;
  const BattleWork* work = BattleWorkGet();
  // The map rows of ports 2 and 3 lie past the two rows in the battle work, as the map is laid out.
  const uint8_t* map =
      work == nullptr ? nullptr : &work->button_layouts[0][0] + static_cast<uint32_t>(port) * kSamplePadButtons;
  // Starting from the lowest value lets the first merged timer replace it. A command button that
  // no map bit names keeps this value and so reads as not held.
  for (auto& timer : c.button_timers) timer = std::numeric_limits<int32_t>::min();
  for (const rex::be<int32_t>* timers : {pad->hold, pad->stick_hold}) {
    for (int32_t k = 0; k < kSamplePadButtons && map != nullptr; ++k) {
      const int32_t v = timers[kSampleFirstMapped + k];
      for (int32_t b = 0; b < kCommandButtons; ++b) {
        // Each map byte is a bit set of command buttons: the value 5 feeds one pad button into
        // command buttons 0 and 2, and several pad buttons may feed the same one.
        if ((map[k] & (1u << b)) != 0) SampleMerge(c.button_timers[b], v);
      }
    }
  }
  SampleMerge(c.button_timers[kSampleButton4], pad->hold[kSampleButton4Word]);
  c.extra_timer = int32_t{pad->hold[kSampleExtraWord]};
  SampleMerge(c.extra_timer, pad->stick_hold[kSampleExtraWord]);
}

void CommandSampleDirections(uint32_t command) {
  CommandState& c = SampleState(command);
  const PadRecord* pad = SamplePad(c.pad_slot);
  if (pad == nullptr) return;
  const float dx = float{c.view_x} - float{c.opponent_view_x};
  const float dz = float{c.view_y} - float{c.opponent_view_y};
  rex::GuestLocal<Vec4> forward_axis;
  rex::GuestLocal<Vec4> side_axis;
  *forward_axis = Vec4{dx, dz, 0.0f, 1.0f};
  *side_axis = Vec4{dz, dx, 0.0f, 1.0f};
  const uint32_t forward = forward_axis.address();
  VecNormalize(forward);
  VecNormalize(side_axis.address());
  const uint16_t held = pad->held | pad->stick;
  const uint16_t pressed = pad->pressed | pad->stick_pressed;
  // On a frame with a new direction press the old axes are kept while the new forward axis still
  // nearly agrees with them; otherwise they follow the fighters. Written as a negated comparison,
  // the test also replaces the axes when the product is not a number.
  if ((pressed & kPadDirectionGroup) == 0 ||
      !(VecDot(forward, rex::GuestAddressOf(&c.forward_axis)) > cmd::kAxisKeep)) {
    c.forward_axis = *forward_axis;
    c.side_axis = *side_axis;
  }
  SampleDirections dir;
  rex::GuestLocal<Vec4> input_vector;
  Vec4& input = *input_vector;
  const uint32_t v = input_vector.address();
  // Stick, vertical pair and horizontal pair are classified in this order into the same result,
  // and a later one overrides only the fields it decides. The stick's y is negated to match the
  // pad, where up takes the negative unit.
  if (pad->left_x != 0 || pad->left_y != 0) {
    input = Vec4{static_cast<float>(pad->left_x), -static_cast<float>(pad->left_y), 0.0f, 1.0f};
    VecNormalize(v);
    SampleClassify(c, v, 1, dir);
  }
  if ((held & (kSampleUp | kSampleDown)) != 0) {
    // Up wins when both vertical bits are held, as left does in the pair below. The vector has a
    // single unit component, so it needs no normalizing.
    input = Vec4{0.0f, (held & kSampleUp) != 0 ? cmd::kNegativeUnit : 1.0f, 0.0f, 1.0f};
    SampleClassify(c, v, -1, dir);
  }
  if ((held & (kSampleLeft | kSampleRight)) != 0) {
    input = Vec4{(held & kSampleLeft) != 0 ? cmd::kNegativeUnit : 1.0f, 0.0f, 0.0f, 1.0f};
    SampleClassify(c, v, 1, dir);
  }
  c.frame_counter_b = c.frame_counter_b + 1;
  c.frame_counter_a = c.frame_counter_a + 1;
  const bool button4 = c.button_timers[kSampleButton4] > 0;
  SampleRecord(c.forward_history, c.forward_history_index, dir.forward, button4);
  SampleRecord(c.side_history, c.side_history_index, dir.side, button4);
}

int32_t PadCountPressedButtons(int32_t port) {
  const PadRecord* pad = SamplePad(port);
  if (pad == nullptr) return 0;
  // Joining the two words first counts a direction once even if both the pad and the stick report
  // it.
  const uint16_t pressed = pad->pressed | pad->stick_pressed;
  int32_t count = 0;
  for (const uint16_t bit : kSampleCounted) count += (pressed & bit) != 0 ? 1 : 0;
  return count;
}

REX_FUNC(CommandSampleButtons);
REX_FUNC(CommandSampleDirections);
REX_FUNC(PadCountPressedButtons);
