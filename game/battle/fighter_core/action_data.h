// A fighter's action data as its motion table file holds it: the motion table
// (a battle data chunk of form B, prepared at loading) lists one ActionEntry
// per action; an entry names its clip and motion slot, its frame limit and
// overlays, and its event tracks, each a run of 16-byte keys in frame order.
// Everything here is read-only; every table, entry, track list and key run is
// checked to lie inside the loaded file that holds it before it is used.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

struct MotionTable {
  uint8_t marker;                     // +0
  char type_tag[3];                   // +1
  uint8_t unused_4[12];               // +4
  rex::be<int32_t> action_count;      // +16 entries of the action list
  rex::be<uint32_t> actions;          // +20 ActionEntry pointers by action number, 0 = none
  rex::be<uint32_t> unused_24;        // +24
  rex::be<uint32_t> reaction_blocks;  // +28
};
REX_CHECK_OFFSET(MotionTable, action_count, 16);
REX_CHECK_OFFSET(MotionTable, actions, 20);
REX_CHECK_OFFSET(MotionTable, reaction_blocks, 28);
REX_CHECK_SIZE(MotionTable, 32);

// ActionEntry flags read by the motion code.
inline constexpr uint32_t kActionRootModeA = 0x4;    // root mode 0x4 of the motion players
inline constexpr uint32_t kActionRootModeB = 0x8;    // root mode 0x8, before 0x4
inline constexpr uint32_t kActionSpeedBonus = 0x20;  // the fighter's rate bonus applies

struct ActionEntry {
  rex::be<int16_t> clip;         // +0 clip number inside the motion slot
  rex::be<int16_t> slot;         // +2 motion slot of the model instance
  rex::be<int32_t> frame_limit;  // +4 ends the motion early when 0 < limit < the clip's frames
  uint8_t unused_8[8];           // +8
  rex::be<uint32_t> flags;       // +16
  uint8_t unused_20[4];          // +20
  rex::be<uint32_t> overlay_a;   // +24 low 16 bits: clip of overlay A in slot 2, negative = none
  rex::be<uint32_t> overlay_b;   // +28 the same for overlay B
  uint8_t unused_32[8];          // +32
  rex::be<int32_t> track_count;  // +40
  rex::be<uint32_t> tracks;      // +44 track_count EventTrack records
};
REX_CHECK_OFFSET(ActionEntry, slot, 2);
REX_CHECK_OFFSET(ActionEntry, frame_limit, 4);
REX_CHECK_OFFSET(ActionEntry, flags, 16);
REX_CHECK_OFFSET(ActionEntry, overlay_a, 24);
REX_CHECK_OFFSET(ActionEntry, overlay_b, 28);
REX_CHECK_OFFSET(ActionEntry, track_count, 40);
REX_CHECK_OFFSET(ActionEntry, tracks, 44);
REX_CHECK_SIZE(ActionEntry, 48);

// Track types 0 to 7; the others are skipped.
inline constexpr uint16_t kEventTrackTypes = 8;

struct EventTrack {
  rex::be<uint16_t> type;      // +0
  rex::be<int16_t> key_count;  // +2 0 or less: no keys
  rex::be<uint32_t> keys;      // +4 key_count EventKey records in ascending frame order
};
REX_CHECK_OFFSET(EventTrack, key_count, 2);
REX_CHECK_OFFSET(EventTrack, keys, 4);
REX_CHECK_SIZE(EventTrack, 8);

// A key; the meaning of its words depends on the track's type: type 1's key is
// an AttachPointDesc, types 3 and 4 hold a float in `argument`, type 5 the set
// and clear masks, type 6 a selector and a value, type 7 an event kind and a
// value.
struct EventKey {
  rex::be<uint16_t> frame;     // +0 motion frame
  int8_t id;                   // +2 attach point id (type 1)
  uint8_t on;                  // +3 types 0, 1, 2: non-zero sets or opens
  rex::be<uint32_t> argument;  // +4 the float, the set mask, the selector or the event kind
  rex::be<uint32_t> value;     // +8 the clear mask or the value
  uint8_t unused_12[4];        // +12
};
REX_CHECK_OFFSET(EventKey, id, 2);
REX_CHECK_OFFSET(EventKey, on, 3);
REX_CHECK_OFFSET(EventKey, argument, 4);
REX_CHECK_OFFSET(EventKey, value, 8);
REX_CHECK_SIZE(EventKey, 16);

// The key of an attach point.
struct AttachPointDesc {
  rex::be<uint16_t> frame;           // +0
  int8_t id;                         // +2
  uint8_t on;                        // +3 non-zero opens, 0 closes the open one with this id
  rex::be<uint32_t> reaction_block;  // +4 index of the reaction block
  rex::be<uint16_t> kind;            // +8 1, 2 or 4
  rex::be<int16_t> bone_slot;        // +10
  uint8_t radius;                    // +12
  uint8_t offsets[3];                // +13
};
REX_CHECK_OFFSET(AttachPointDesc, reaction_block, 4);
REX_CHECK_OFFSET(AttachPointDesc, kind, 8);
REX_CHECK_OFFSET(AttachPointDesc, bone_slot, 10);
REX_CHECK_OFFSET(AttachPointDesc, radius, 12);
REX_CHECK_OFFSET(AttachPointDesc, offsets, 13);
REX_CHECK_SIZE(AttachPointDesc, 16);

// The entry of action `index` of the motion table at `table`, with its track
// list and keys, once all of them lie inside the loaded file that holds the
// table; 0, logged with `user`, when the table is in no loaded file, the index
// is past its list, the action has no entry or anything lies outside.
uint32_t ActionEntryChecked(uint32_t table, uint32_t index, const char* user);
// Whether the entry, its track list and every key run of a track of types 0 to
// 7 lie inside the loaded file that holds the entry; logged with `user` when
// they do not, unless `user` is null.
bool ActionTracksInside(uint32_t entry, const char* user);
// The frame count of clip `clip` of the motion bound to slot `slot` of the
// model instance; -1 when there is no instance, no motion in the slot or no
// such clip.
int32_t ActionClipFrames(uint32_t instance, int32_t slot, int32_t clip);
// An entry's frame count: the frame limit when it is above 0 and below the clip's frames.
int32_t ActionLimitedFrames(const ActionEntry& entry, int32_t clip_frames);
