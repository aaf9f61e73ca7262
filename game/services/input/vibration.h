// Vibration requests: timed vibration programs for the four players. Each
// player keeps a list of up to four requests; every frame PortUpdate advances
// them, combines their outputs and, when the result changes, drives the
// player's motors through the pad layer.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kPortPlayerCount = 4;
inline constexpr uint32_t kPortAllPlayers = 4;  // PortReset: every player
inline constexpr uint32_t kPortListCapacity = 4;
inline constexpr uint32_t kVibrationPoolSize = 16;
inline constexpr uint32_t kVibrationMixerCount = 3;

inline constexpr int32_t kVibrationRepeatEndless = -1;
inline constexpr int32_t kVibrationRepeatDefault = -2;
inline constexpr uint32_t kVibrationKeyRamp = 1;

enum VibrationState : uint32_t {
  kVibrationFree = 0,
  kVibrationWaiting = 1,
  kVibrationRunning = 2,
};

struct VibrationBank;
struct VibrationProgram;

struct VibrationRequest {
  // The 32 bytes copied from the caller's request.
  rex::gptr<VibrationBank> bank;    // +0
  rex::be<uint32_t> player;         // +4
  rex::be<uint32_t> program_index;  // +8
  rex::be<int32_t> key;             // +12 ordering key
  rex::be<int32_t> repeat;          // +16 repeats left; kVibrationRepeatEndless, kVibrationRepeatDefault
  rex::be<uint32_t> hold;           // +20 1: kept at the front, waits when its repeats run out
  rex::be<float> step;              // +24 time added per frame
  rex::be<uint32_t> unused_28;      // +28
  // Kept by this layer.
  rex::gptr<VibrationProgram> program;  // +32
  rex::be<uint32_t> state;              // +36 VibrationState
  rex::be<int32_t> key_index;           // +40 -1 before the first frame
  rex::be<float> time;                  // +44
  uint8_t fast;                         // +48 fast motor on-byte of the current key
  uint8_t slow;                         // +49 slow motor level
  uint8_t unused_50[6];                 // +50
  rex::gptr<VibrationRequest> prev;     // +56
  rex::gptr<VibrationRequest> next;     // +60
};
REX_CHECK_OFFSET(VibrationRequest, program, 32);
REX_CHECK_OFFSET(VibrationRequest, fast, 48);
REX_CHECK_OFFSET(VibrationRequest, prev, 56);
REX_CHECK_SIZE(VibrationRequest, 64);
inline constexpr uint32_t kVibrationRequestCopySize = 32;

struct PortRecord {
  rex::be<uint32_t> count;       // +0 requests in the list
  VibrationRequest head;         // +4 only its next link is used
  VibrationRequest tail;         // +68 only its previous link is used
  rex::be<uint32_t> mixer_mode;  // +132 index into gVibrationMixers
  uint8_t last_fast;             // +136 last values handed to the pad layer
  uint8_t last_slow;             // +137
  uint8_t unused_138[6];
};
REX_CHECK_OFFSET(PortRecord, head, 4);
REX_CHECK_OFFSET(PortRecord, tail, 68);
REX_CHECK_OFFSET(PortRecord, mixer_mode, 132);
REX_CHECK_SIZE(PortRecord, 144);

// Loaded data of the event scripts; only the program array is read here.
struct VibrationBank {
  uint8_t unused_0[12];
  rex::gptr<VibrationProgram> programs;  // +12 table of programs
};
REX_CHECK_SIZE(VibrationBank, 16);

struct VibrationKey;

struct VibrationProgram {
  rex::be<uint16_t> key_add;        // +0 added to a request's key
  rex::be<int16_t> default_repeat;  // +2
  uint8_t unused_4[4];
  rex::be<uint32_t> key_count;   // +8
  rex::gptr<VibrationKey> keys;  // +12 key_count keys
};
REX_CHECK_SIZE(VibrationProgram, 16);

struct VibrationKey {
  rex::be<uint32_t> mode;  // +0 kVibrationKeyRamp: the slow level moves towards the next key's
  rex::be<int32_t> time;   // +4 in steps, ascending
  uint8_t fast;            // +8 fast motor on-byte
  uint8_t slow;            // +9 slow motor level
  uint8_t unused_10[6];
};
REX_CHECK_SIZE(VibrationKey, 16);

struct VibrationPool {
  VibrationRequest requests[kVibrationPoolSize];
  rex::gptr<VibrationRequest> free_ring[kVibrationPoolSize];
  rex::be<uint32_t> put;
  rex::be<uint32_t> take;
  rex::be<uint32_t> used;
};

REX_DECLARE_GLOBAL(VibrationPool, gVibrationPool);
REX_DECLARE_GLOBAL(PortRecord[kPortPlayerCount], gPorts);
// Per player: non-zero lets the requests drive that player's motors.
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kPortPlayerCount], gPortEnable);
// Mixer by mixer mode (guest functions taking the player).
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kVibrationMixerCount], gVibrationMixers);

void PortInit();
// Advances every request and drives the motors; called once per frame.
void PortUpdate();
// Frees every request of a player (kPortAllPlayers: of all four) and stops its motors.
void PortReset(uint32_t player);

// Takes a 32-byte request in; returns it, or 0 when refused (a full list whose
// last request is held, or a player outside 0..3).
uint32_t VibrationRequestAdd(uint32_t request);
void VibrationRequestFree(uint32_t request);
// 1 when the request produced an output this frame.
int32_t VibrationRequestStep(uint32_t request);

void VibrationMixFirst(uint32_t player);
void VibrationMixStrongest(uint32_t player);
void VibrationMixAverage(uint32_t player);
