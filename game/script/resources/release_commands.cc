/*
 * Script commands that give back loaded resources, one table family per command. Each reads its
 * context and a slot number through Read, lets ForSlots check the number or expand -1 to the whole
 * table, and passes the guest address of each chosen record to that family's release function. A
 * number out of range is logged and releases nothing, yet the command still returns
 * kScriptContinue, so the script runs on.
 */
#include "game/script/resources/release_commands.h"

#include <string_view>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event/model_views.h"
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

// Follows the work to its context for the table row and takes the number from the thread's stack.
// The slot is used as an index without a range check here.
CommandContext Read(uint32_t work, uint32_t thread) {
  const uint32_t context = rex::GuestPtr<ScriptTaskWork>(work)->context;
  return {context, rex::GuestPtr<ScriptContext>(context)->slot,
          static_cast<int32_t>(ScriptStackArgument(ScriptThreadAt(thread), 0))};
}

// Calls release(i) for slot `number`, or for every slot 0..count-1 with -1.
template <typename Release>
void ForSlots(std::string_view table, int32_t number, int32_t count, Release release) {
  // Tested before the range check, which would refuse -1 like any other negative number. Slots are
  // released in ascending order.
  if (number == kEverySlot) {
    for (int32_t i = 0; i < count; ++i) release(i);
  } else if (number >= 0 && number < count) {
    release(number);
  } else {
    rex::log::Get("script").error("{} {} does not exist (0..{}); the release is refused", table, number, count - 1);
  }
}

}  // namespace

uint32_t EventCmdModelSlotRelease(uint32_t work, uint32_t thread) {
  const CommandContext command = Read(work, thread);
  ForSlots("model slot", command.number, kEventModelSlots, [&](int32_t n) {
    EventModelSlotRelease(rex::GuestAddressOf(&(*gEventModelSlots)[command.slot][n]));
    // The view is cleared after the record is released. This call identifies the context by its
    // guest address, while the table above is indexed by the context's slot.
    EventModelViewClear(gEventModelViews.address(), command.context, n);
  });
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdModelSlotRelease, 0x82153240);

uint32_t EventCmdPictureRelease(uint32_t work, uint32_t thread) {
  const CommandContext command = Read(work, thread);
  ForSlots("picture", command.number, kEventPictures, [&](int32_t n) {
    PictureRecordRelease(rex::GuestAddressOf(&(*gPictureRecords)[command.slot][n]));
  });
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureRelease, 0x821532F8);

uint32_t EventCmdCameraSlotRelease(uint32_t work, uint32_t thread) {
  const CommandContext command = Read(work, thread);
  ForSlots("camera slot", command.number, kEventCameraSlots, [&](int32_t n) {
    EventCameraSlotRelease(rex::GuestAddressOf(&(*gEventCameraSlots)[command.slot][n]));
  });
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdCameraSlotRelease, 0x82153380);

uint32_t EventCmdLightRelease(uint32_t work, uint32_t thread) {
  const CommandContext command = Read(work, thread);
  const auto release_entry = [&](int32_t entry) {
    EventLightRelease(rex::GuestAddressOf(&(*gEventLights)[command.slot][entry]));
  };
  // All entries are handled apart from single lights because the two count differently: -1 covers
  // entries 0 to 15, including the camera light.
  if (command.number == kEverySlot) {
    ForSlots("light entry", kEverySlot, kEventLightEntries, release_entry);
  } else {
    // Light numbers run from 0 to 14 and are shifted past entry 0, so 3 releases entry 4 and 15 is
    // refused. The camera light therefore can't be released by number, only with -1.
    ForSlots("light", command.number, kEventLightEntries - 1, [&](int32_t n) { release_entry(n + 1); });
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdLightRelease, 0x82153408);

uint32_t EventCmdDataSlotRelease(uint32_t work, uint32_t thread) {
  const CommandContext command = Read(work, thread);
  ForSlots("data slot", command.number, kEventDataSlots, [&](int32_t n) {
    EventDataSlotRelease(rex::GuestAddressOf(&(*gEventDataSlots)[command.slot][n]));
  });
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdDataSlotRelease, 0x82153490);
