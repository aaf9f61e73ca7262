/*
 * Frees records of the event resource tables on behalf of a script. Read finds the calling context
 * and its slot number, ReleaseSlots picks that context's part of a table, and ForSlots turns the
 * number into one release, a release of the whole part, or a logged refusal. Lights go to ForSlots
 * directly, because their script numbers are shifted against the table entries.
 */
#include "game/script/loading/release_commands.h"

#include <iterator>
#include <string_view>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "game/script/model_views/model_views.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kEverySlot = -1;

struct CommandContext {
  uint32_t context;  // guest address of the ScriptContext
  int32_t slot;      // its slot, 0 or 1
  int32_t number;    // stack word 0
};

// The context's slot picks the part of the tables to work on, so a script reaches the records of
// its own context and not those of the other one.
CommandContext Read(uint32_t work, uint32_t thread) {
  const uint32_t context = rex::GuestPtr<ScriptTaskWork>(work)->context;
  return {context, rex::GuestPtr<ScriptContext>(context)->slot,
          static_cast<int32_t>(ScriptStackArgument(ScriptThreadAt(thread), 0))};
}

// Calls release(i) for slot `number`, or for every slot 0..count-1 with -1.
template <typename Release>
void ForSlots(std::string_view table, int32_t number, int32_t count, Release release) {
  // With a count of 16, -1 releases 0 to 15 and 15 releases just the last record, while 16 and -2
  // are refused.
  if (number == kEverySlot) {
    for (int32_t i = 0; i < count; ++i) release(i);
  } else if (number >= 0 && number < count) {
    release(number);
  } else {
    rex::log::Get("script").error("{} {} does not exist (0..{}); the release is refused", table, number, count - 1);
  }
}

// Releases record `number` of the calling context's part of the table, or every record with -1;
// then(context, n) follows each release.
template <auto& Table, auto Release, typename Then>
uint32_t ReleaseSlots(uint32_t work, uint32_t thread, std::string_view name, Then then) {
  // The count below is taken from the table itself, so the range check follows the array if its
  // size changes.
  const CommandContext command = Read(work, thread);
  auto& records = (*Table)[command.slot];
  const int32_t count = static_cast<int32_t>(std::size(records));
  ForSlots(name, command.number, count, [&](int32_t n) {
    // The record is released first and the follow-up runs second, once per record, also when -1
    // walks the whole table.
    Release(rex::GuestAddressOf(&records[n]));
    then(command.context, n);
  });
  return kScriptContinue;
}
template <auto& Table, auto Release>
uint32_t ReleaseSlots(uint32_t work, uint32_t thread, std::string_view name) {
  return ReleaseSlots<Table, Release>(work, thread, name, [](uint32_t, int32_t) {});
}

}  // namespace

uint32_t EventCmdModelSlotRelease(uint32_t work, uint32_t thread) {
  // A model view is bound to the address of its slot record, so it is cleared along with the slot
  // and does not go on pointing at a released model.
  return ReleaseSlots<gEventModelSlots, EventModelSlotRelease>(
      work, thread, "model slot",
      [](uint32_t context, int32_t n) { EventModelViewClear(gEventModelViews.address(), context, n); });
}
REX_FUNC_AT(EventCmdModelSlotRelease, 0x82153240);

uint32_t EventCmdPictureRelease(uint32_t work, uint32_t thread) {
  return ReleaseSlots<gPictureRecords, PictureRecordRelease>(work, thread, "picture");
}
REX_FUNC_AT(EventCmdPictureRelease, 0x821532F8);

uint32_t EventCmdCameraSlotRelease(uint32_t work, uint32_t thread) {
  return ReleaseSlots<gEventCameraSlots, EventCameraSlotRelease>(work, thread, "camera slot");
}
REX_FUNC_AT(EventCmdCameraSlotRelease, 0x82153380);

uint32_t EventCmdLightRelease(uint32_t work, uint32_t thread) {
  const CommandContext command = Read(work, thread);
  const auto release_entry = [&](int32_t entry) {
    EventLightRelease(rex::GuestAddressOf(&(*gEventLights)[command.slot][entry]));
  };
  // Only -1 reaches entry 0. It needs its own branch, since the shifted numbering below starts at
  // entry 1.
  if (command.number == kEverySlot) {
    ForSlots("light entry", kEverySlot, kEventLightEntries, release_entry);
  } else {
    // One entry fewer is allowed because of the shift: with 16 entries, light 0 is entry 1, light
    // 14 is entry 15, and light 15 is refused before it could index entry 16.
    ForSlots("light", command.number, kEventLightEntries - 1, [&](int32_t n) { release_entry(n + 1); });
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdLightRelease, 0x82153408);

uint32_t EventCmdDataSlotRelease(uint32_t work, uint32_t thread) {
  return ReleaseSlots<gEventDataSlots, EventDataSlotRelease>(work, thread, "data slot");
}
REX_FUNC_AT(EventCmdDataSlotRelease, 0x82153490);
