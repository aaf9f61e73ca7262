// Sub-screen D's records: its globals in the order they lie in the image (the
// save descriptor to the request table), the work area of its screen task and
// of its reward cursor, and the work area of its picture tasks.
#pragma once

#include <cstdint>

#include "game/frontend/hub/catalogue/constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kScreenDDescriptorWords = 7;

using ScreenDFileTable = rex::be<uint32_t>[catalogue::kFileSlots];
using ScreenDTaskTable = rex::be<uint32_t>[catalogue::kTaskSlots];
using ScreenDContentTable = rex::be<uint32_t>[catalogue::kContentCount];

// Handed to the save stamp; nothing here writes it.
REX_DECLARE_GLOBAL(rex::be<int32_t>[kScreenDDescriptorWords], ScreenDSaveDescriptor);
// The pool block of the save copy, 0 while there is none.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, ScreenDPoolBlock);
// The skills a draw offers, ascending.
REX_DECLARE_GLOBAL(rex::be<int16_t>[catalogue::kRewards], ScreenDRewardIds);
// The event-script context D runs its scenes in.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenDScriptSlot);
// The skill whose picture is shown or loading: -1 none, -2 the fixed picture, else a skill id.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenDSelection);
// [2] the draw entry's or the banner's animator, [3] the picture task, [4] to
// [6] the reward pictures, [7] the prompt's animator or the reward cursor; [0]
// and [1] the animators of two fixed sprite pairs.
REX_DECLARE_GLOBAL(ScreenDTaskTable, ScreenDTasks);
// Loaded-data handles by file slot.
REX_DECLARE_GLOBAL(ScreenDFileTable, ScreenDData);
// The data of loaded files by role: [0] to [2] the texture packages of sprite
// sets 0 to 2, [3] the fixed pictures, [4] and [9] the dialog's data, [5] the
// shown skill picture, [6] to [8] the reward pictures, [10] to [12] the sprite
// sheets of sets 0 to 2 (the sprite-set table of D's sprites).
REX_DECLARE_GLOBAL(ScreenDContentTable, ScreenDContent);
// Load requests by file slot, 0 once taken over.
REX_DECLARE_GLOBAL(ScreenDFileTable, ScreenDRequests);

// The work area of D's screen task and of its reward cursor.
struct ScreenDWork {
  rex::be<uint32_t> unused_0[2];
  rex::be<int32_t> frames;  // +8 left in the timed states
  rex::be<int32_t> cursor;  // +12 the prompt's (0 yes, 1 no) or the reward list's
  rex::be<int32_t> count;   // +16 the rewards offered
};
REX_CHECK_OFFSET(ScreenDWork, frames, 8);
REX_CHECK_SIZE(ScreenDWork, 20);

// The work area of a picture task.
struct ScreenDPictureWork {
  rex::be<uint16_t> mode;  // +0 0 hidden, 1 skill picture with its stock badge, other: plain image
  uint8_t unused_2[2];
  rex::be<uint32_t> flags;          // +4 bit 0: centred on x
  rex::be<uint32_t> package;        // +8
  rex::be<uint32_t> package_param;  // +12
  rex::be<int32_t> image;           // +16
  rex::be<float> x, y, z;           // +20
};
REX_CHECK_OFFSET(ScreenDPictureWork, package, 8);
REX_CHECK_OFFSET(ScreenDPictureWork, x, 20);
REX_CHECK_SIZE(ScreenDPictureWork, 32);

inline constexpr uint16_t kScreenDPictureHidden = 0;
inline constexpr uint16_t kScreenDPictureWithStock = 1;
inline constexpr uint16_t kScreenDPicturePlain = 2;
inline constexpr uint32_t kScreenDPictureCentred = 0x1;

ScreenDWork& ScreenDWorkOf(uint32_t task);
ScreenDPictureWork& ScreenDPictureOf(uint32_t task);
// The stock byte of skill `id` (0 to 279) in the record at `record`.
uint8_t& ScreenDStock(uint32_t record, int32_t id);
