// What the effect task list uses of the stage and effect system. Their owners
// define them under these names; until a program links an owner, a use is a
// fatal error naming it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The stage and effect system's work record, as far as the effect list reads it.
struct EffectWork {
  uint8_t unread_0[56];
  rex::be<uint32_t> entries;        // +56 table of kEffectWorkEntrySize-byte entries
  uint8_t unread_60[8];
  rex::be<uint32_t> current_index;  // +68
  uint8_t unread_72[216];
};
REX_CHECK_OFFSET(EffectWork, entries, 56);
REX_CHECK_OFFSET(EffectWork, current_index, 68);
REX_CHECK_SIZE(EffectWork, 288);
inline constexpr uint32_t kEffectWorkEntrySize = 36;
inline constexpr uint32_t kEffectWorkEntryRecord = 12;  // entry word: the record holding the resource
inline constexpr uint32_t kEffectRecordResource = 4;    // record word: the resource

[[gnu::weak]] extern rex::GuestGlobal<EffectWork> gEffectWork;
