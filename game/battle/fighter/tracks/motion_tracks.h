// The fighter's motion event record (FighterWork::motion): its reset at every
// start of an action motion, and the event tracks of the running action,
// played up to the current motion frame once a frame. Every key whose frame
// lies after the frame reached by the previous run and not after the new one
// takes effect, track by track and key by key: the keys switch the motion
// flags, set the rate, the turn floor and three node patterns, open and close
// attach points, and queue the frame's events (motion commands, sounds, a
// voice, effect hooks, effect slots, a streamed-sound command), each list
// holding at most seven of one run.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The image's start frame of a motion: below 0.0, so keys at frame 0 fire on the first run.
inline constexpr uint32_t kMotionStartFrameAddress = 0x820007C8;

// Attach point kinds and their bits in MotionEventState::started_kinds.
inline constexpr uint16_t kAttachKind1 = 1;
inline constexpr uint16_t kAttachKind2 = 2;
inline constexpr uint16_t kAttachKind4 = 4;
inline constexpr uint16_t kStartedKind1 = 0x1;
inline constexpr uint16_t kStartedKind4 = 0x2;
inline constexpr uint16_t kStartedKind2 = 0x4;

// Motion flags set by the flag tracks.
inline constexpr uint16_t kMotionFlagLook = 0x20;
inline constexpr uint16_t kMotionFlagHitClass = 0x40;
inline constexpr uint16_t kMotionFlagContactMask = 0x1F;

// The event kinds of a type-7 key.
enum MotionEventKind : uint32_t {
  kMotionEventCommand = 0,
  kMotionEventCommonSound = 1,
  kMotionEventOwnSound = 2,
  kMotionEventVoice = 3,
  kMotionEventHook = 4,
  kMotionEventEffect = 6,
  kMotionEventStream = 7,
};

// The record being run; set by MotionTracksRun before any track routine runs.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMotionEventCurrent);

// Clears the whole record, resets it and stores the fighter's motion table.
void MotionRecordInit(uint32_t state, uint32_t motion_table);
// Empties the attach point list, sets the patterns and flags to 0, the rate to
// 1.0, the turn floor to 0.0 and the reached frame to the start frame; the
// entry and the event lists stay.
void MotionStart(uint32_t state);
// Empties the event lists, restarts the record when the entry changed and
// plays the entry's tracks from the frame reached last to `frame`. An entry
// whose tracks or keys lie outside the file that holds it runs no track
// (logged when it is first seen).
void MotionTracksRun(uint32_t state, uint32_t entry, float frame);
// Opens an attach point for the key `desc`; ignored when all eight are open.
void AttachPointAdd(uint32_t state, uint32_t desc);
// Closes the newest open attach point whose key has this id; nothing when none has.
void AttachPointRemove(uint32_t state, int32_t id);

// The track routines, by track type 0 to 7: (track, from frame, to frame).
void TrackFlag20(uint32_t track, float from, float to);
void TrackAttachPoints(uint32_t track, float from, float to);
void TrackFlag40(uint32_t track, float from, float to);
void TrackFacingRateMin(uint32_t track, float from, float to);
void TrackRate(uint32_t track, float from, float to);
void TrackFlagMasks(uint32_t track, float from, float to);
void TrackPattern(uint32_t track, float from, float to);
void TrackEvents(uint32_t track, float from, float to);
