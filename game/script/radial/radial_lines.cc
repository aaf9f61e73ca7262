/*
 * Fills a context's line set from script arguments, then draws and ages it once for each queued
 * object. The set command writes the shared table and leaves the set number in the work's
 * object_slot; the post hook creates an object, and drawing goes from that object back through its
 * work to the same set. Both setup and drawing spawn lines through RadialLineRespawn, which reads
 * the set's frozen flag, centre, radii and colour, so these must be stored before a line is
 * spawned.
 */
#include "game/script/radial/radial_lines.h"

#include <cstddef>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/radial/radial_line_set.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/math_functions.h"
#include "sdk/crt/runtime.h"

REX_GLOBAL_AT(RadialLineSetStorage, gRadialLineSets, 0x82400B90);

namespace {

using qvr1::gf::Fma;
using qvr1::gf::Single;

// Set s of the context in the slot, or null (logged, naming the caller) for a
// set number other than 0 and 1.
RadialLineSet* LineSetOf(int32_t context_slot, int32_t s, const char* caller) {
  if (context_slot >= 0 && context_slot < kScriptContextCount && s >= 0 && s < kRadialLineSetsPerContext) {
    return &(*gRadialLineSets)[context_slot][s];
  }
  rex::log::Get("script").error("{}: radial line set {} of context {} does not exist (0..{})", caller, s, context_slot,
                                kRadialLineSetsPerContext - 1);
  return nullptr;
}

// Respawning, vertex output and Vec4Add take guest addresses, so a line is passed on by this
// address rather than by reference.
uint32_t LineAddress(RadialLineSet& set, int32_t i) { return rex::GuestAddressOf(&set.lines[i]); }

float NextRand() { return static_cast<float>(sdk::crt::rand()); }

void SetUp(uint32_t work_address, uint32_t thread) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  // The cast keeps the low byte with its sign: 256 selects set 0, while 255 becomes -1 and is
  // refused.
  const auto s = static_cast<int8_t>(CommandWord(thread, 10));
  RadialLineSet* set = LineSetOf(CommandContextSlot(work_address), s, "EventCmdRadialLinesSet");
  // A refused set leaves the work untouched, including a post hook installed earlier.
  if (set == nullptr) return;
  work.object_slot = s;
  int32_t count = CommandWord(thread, 8);
  // Just the upper bound is clamped: 200 becomes 128, while a count of 0 or below is stored as
  // given and the line loops then do nothing.
  if (count > kRadialLineCapacity) {
    rex::log::Get("script").error("EventCmdRadialLinesSet: {} lines asked, a set holds {}; {} are drawn", count,
                                  kRadialLineCapacity, kRadialLineCapacity);
    count = kRadialLineCapacity;
  }
  set->frozen = static_cast<uint32_t>(CommandWord(thread, 9));
  set->count = count;
  set->centre_x = CommandFloat(thread, 7);
  set->centre_y = CommandFloat(thread, 6);
  set->inner_radius = CommandFloat(thread, 5);
  set->outer_radius = CommandFloat(thread, 4);
  set->colour = {CommandFloat(thread, 3), CommandFloat(thread, 2), CommandFloat(thread, 1), 1.0f};
  const uint32_t set_address = rex::GuestAddressOf(set);
  // Runs after the fields above are stored, since each respawn reads them. With the frozen flag
  // set it changes nothing, and the lines keep their former contents.
  for (int32_t i = 0; i < set->count; ++i) RadialLineRespawn(set_address, LineAddress(*set, i));
  work.post_hook = rex::GuestAddressOfFunction<&EventObjRadialLinesCreate>();
}

}  // namespace

uint32_t EventCmdRadialLinesSet(uint32_t work, uint32_t thread) {
  if (CommandWord(thread, 0) != 0) {
    SetUp(work, thread);
  } else {
    ScriptTaskWork& w = ScriptWorkAt(work);
    // The hook is cleared only if it is this effect's own, so switching the lines off does not
    // stop a hook that another command installed. The set's data stays in the table.
    if (w.post_hook == rex::GuestAddressOfFunction<&EventObjRadialLinesCreate>()) w.post_hook = 0;
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdRadialLinesSet, 0x821567A0);

uint32_t EventObjRadialLinesCreate(uint32_t work, uint32_t thread) {
  EventObjectCreate(work, thread, kRadialLineMethods);
  return kScriptContinue;
}
REX_FUNC_AT(EventObjRadialLinesCreate, 0x82154518);

void EventObjRadialLinesDraw(uint32_t object) {
  const uint32_t work_address = rex::GuestPtr<EventObject>(object)->work;
  const int32_t s = ScriptWorkAt(work_address).object_slot;
  RadialLineSet* set = LineSetOf(CommandContextSlot(work_address), s, "EventObjRadialLinesDraw");
  if (set == nullptr) return;
  const uint32_t set_address = rex::GuestAddressOf(set);
  PrimBeginKind2(0, kRadialLineDrawFlags, 0, kRadialLineStateB);
  // A frozen set skips each line, so the batch is opened and flushed without vertices and no life
  // is used up.
  for (int32_t i = 0; i < set->count; ++i) {
    if (set->frozen != 0) continue;
    RadialLine& line = set->lines[i];
    const uint32_t at = LineAddress(*set, i);
    PrimVertexColor2(at + offsetof(RadialLine, inner), at + offsetof(RadialLine, inner_colour),
                     at + offsetof(RadialLine, outer), at + offsetof(RadialLine, outer_colour));
    // Ageing follows drawing, so a new line is shown once at its full starting life. With life 0.5
    // and step -0.2 it is drawn at 0.5, 0.3 and 0.1, then falls below zero and respawns for the
    // next frame.
    Vec4Add(at + offsetof(RadialLine, outer_colour), at + offsetof(RadialLine, fade_step));
    // Written as a negated test so that a NaN life also respawns the line.
    if (!(line.outer_colour.w > 0.0f)) RadialLineRespawn(set_address, at);
  }
  PrimFlush();
}
REX_FUNC_AT(EventObjRadialLinesDraw, 0x821545B0);

void RadialLineRespawn(uint32_t set_address, uint32_t line_address) {
  const RadialLineSet& set = *rex::GuestPtr<RadialLineSet>(set_address);
  // Returns before the first random number is drawn, so a frozen set does not advance the
  // generator.
  if (set.frozen != 0) return;
  RadialLine& line = *rex::GuestPtr<RadialLine>(line_address);
  const float angle = NextRand() * rex::Load<float>(kRadialAnglePerRandAddress);
  const float sn = Single(sdk::crt::sin(angle));
  const float cs = Single(sdk::crt::cos(angle));
  // Sine goes to x and cosine to y, so angle 0 points along +y: centre (320, 240) and radius 10
  // give (320, 250). Both ends share one angle, which keeps the segment on a ray from the centre.
  line.inner = {Fma(set.inner_radius, sn, set.centre_x), Fma(set.inner_radius, cs, set.centre_y), 0.0f, 1.0f};
  line.outer = {Fma(set.outer_radius, sn, set.centre_x), Fma(set.outer_radius, cs, set.centre_y), 0.0f, 1.0f};
  line.inner_colour = {set.colour.x, set.colour.y, set.colour.z, 0.0f};
  line.outer_colour = set.colour;
  // Replaces the alpha of 1 just copied from the set's colour with a random part plus the base
  // life.
  line.outer_colour.w =
      Fma(NextRand(), rex::Load<float>(kRadialLifePerRandAddress), rex::Load<float>(kRadialLifeBaseAddress));
  VecSetZero(rex::GuestAddressOf(&line.fade_step));
  // Must follow the clear, which would wipe it. The base is subtracted, so the step is negative
  // while the random part stays below it: 0.01 against a base of 0.05 gives -0.04 a frame.
  line.fade_step.w =
      Fma(NextRand(), rex::Load<float>(kRadialFadePerRandAddress), -rex::Load<float>(kRadialFadeBaseAddress));
}
REX_FUNC_AT(RadialLineRespawn, 0x82150598);
