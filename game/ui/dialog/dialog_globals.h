// The system and save-data dialog's globals: what kind is open, the state of
// its save-data operation, the message and colour the window shows, the
// answer and outcome the caller reads, the three tasks and the dialog's pool
// blocks. One record; its fields carry the game's global names.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kDialogNone = -1;
inline constexpr int32_t kDialogKindCount = 12;
// The player records the dialog's data holds (kind 6 fills one of them).
inline constexpr int32_t kDialogRecordCount = 2;

// Answers and outcomes.
inline constexpr int32_t kDialogFirst = 1;      // done, first choice
inline constexpr int32_t kDialogSecond = 2;     // second choice, cancelled, failed
inline constexpr int32_t kDialogNewFailed = 3;  // the write of a new record failed

// Watch modes.
inline constexpr uint16_t kWatchOff = 0;
inline constexpr uint16_t kWatchUser = 1;
inline constexpr uint16_t kWatchSignIn = 2;

struct DialogGlobals {
  rex::be<int32_t> kind;         // [gDialogKind] 0 to 11, kDialogNone
  rex::be<int32_t> phase;        // [gDialogPhase] 0 start, 1 polling (2: the device check)
  rex::be<int32_t> watch_user;   // [gDialogWatchUser]
  rex::be<uint16_t> watch_mode;  // [gDialogWatchMode]
  uint8_t signin_changed;        // [gDialogSigninChanged]
  uint8_t save_busy;             // [gDialogSaveBusy]
  uint8_t device_asked;          // [gDialogDeviceAsked]
  uint8_t read_miss;             // [gDialogReadMiss]
  uint8_t unused_18[2];
  Vec4 colour;                                                // [gDialogColour]
  rex::be<uint32_t> next_state;                               // [gDialogNextState] guest function
  rex::be<int32_t> message;                                   // [gDialogMessage] -1 = none
  rex::be<uint32_t> target;                                   // [gDialogTarget] 36-byte identity, or 0
  rex::be<uint32_t> save_record;                              // [gDialogSaveRecord]
  rex::be<int32_t> question;                                  // [gDialogQuestion]
  rex::be<int32_t> answer;                                    // [gDialogAnswer]
  rex::be<int32_t> cursor;                                    // [gDialogCursor]
  rex::be<int32_t> timer;                                     // [gDialogTimer]
  rex::be<uint32_t> random_layout[kSaveLayoutWords];          // [gDialogRandomLayout]
  uint8_t record_area[kDialogRecordCount * kSaveRecordSize];  // [gDialogRecordArea] the player records 0 and 1
  rex::be<uint32_t> flags_a;      // [gDialogFlagsA] record 0's state word: 4 loaded; the hub adds 0x8000
  rex::be<uint32_t> flags_b;      // [gDialogFlagsB] record 1's state word
  rex::be<uint32_t> watch_task;   // [gDialogWatchTask]
  rex::be<int32_t> outcome;       // [gDialogOutcome]
  rex::be<uint32_t> sheet_a;      // [gDialogSheetA]
  rex::be<uint32_t> sheet_b;      // [gDialogSheetB]
  rex::be<int32_t> user;          // [gDialogUser]
  rex::be<float> window_scale;    // [gDialogWindowScale] 0.0 closed to 1.0 open
  rex::be<uint32_t> task;         // [gDialogTask]
  rex::be<uint32_t> window_task;  // [gDialogWindowTask]
  rex::be<uint32_t> buffer_a;     // [gDialogBufferA] pool block: a default game-state copy
  rex::be<uint32_t> buffer_b;     // [gDialogBufferB] pool block: a save record
};
REX_CHECK_OFFSET(DialogGlobals, colour, 20);
REX_CHECK_OFFSET(DialogGlobals, random_layout, 68);
REX_CHECK_OFFSET(DialogGlobals, record_area, 96);

REX_DECLARE_GLOBAL(DialogGlobals, gDialog);

// The guest address of player record `index` (0 or 1) of the dialog's data.
inline uint32_t DialogRecordAddress(int32_t index) {
  return rex::GuestAddressOf(gDialog->record_area) + static_cast<uint32_t>(index) * kSaveRecordSize;
}
