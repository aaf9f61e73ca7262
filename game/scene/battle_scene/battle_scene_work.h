// The battle-scene module's work record: two timed stick-turning games that
// the battle entry loads in place of a battle. gBattleSceneActive points to
// gBattleSceneWork while the module is loaded and is 0 otherwise; every task
// and hook of the module reaches the work record through it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kBattleSceneFileEntries = 4;
inline constexpr int32_t kBattleSceneFilesPerEntry = 3;
inline constexpr int32_t kBattleSceneInterfaceParts = 2;

// One player part of the battle interface record.
struct BattleInterfacePart {
  uint8_t unused_0[16];
  rex::be<int16_t> gauge;         // +16 100 at load
  rex::be<int16_t> second_value;  // +18
  rex::be<int16_t> fighter_id;    // +20
  rex::be<int16_t> unused_22;     // +22
  rex::be<int16_t> word_24;       // +24 -1 at load
  rex::be<int16_t> word_26;       // +26 -1 at load
  uint8_t unused_28[4];
  rex::be<int16_t> unused_32;  // +32
  uint8_t unused_34[30];
};
REX_CHECK_OFFSET(BattleInterfacePart, gauge, 16);
REX_CHECK_OFFSET(BattleInterfacePart, word_24, 24);
REX_CHECK_OFFSET(BattleInterfacePart, unused_32, 32);
REX_CHECK_SIZE(BattleInterfacePart, 64);

// The record the battle HUD reads for the module's game.
struct BattleInterfaceRecord {
  BattleInterfacePart parts[kBattleSceneInterfaceParts];  // +0
  rex::be<int16_t> time_display;                          // +128 900 at load
  uint8_t unused_130[8];
  rex::be<int16_t> unused_138;  // +138
  rex::be<int16_t> unused_140;  // +140
  uint8_t unused_142[2];
  rex::be<int32_t> word_144;  // +144 -1 at load
  uint8_t unused_148[12];
};
REX_CHECK_OFFSET(BattleInterfaceRecord, time_display, 128);
REX_CHECK_OFFSET(BattleInterfaceRecord, unused_138, 138);
REX_CHECK_OFFSET(BattleInterfaceRecord, word_144, 144);
REX_CHECK_SIZE(BattleInterfaceRecord, 160);

// The sound cue the phase machine plays: the first four words of a SoundCue.
struct BattleSceneCue {
  rex::be<int32_t> bank;       // +0
  rex::be<uint32_t> tag;       // +4
  rex::be<int32_t> bank_size;  // +8 a load cue's bank size; 0 in a play cue
  rex::be<int32_t> sound;      // +12
};
REX_CHECK_SIZE(BattleSceneCue, 16);

// One file entry: the description of one sound bank, then one handle word per
// requested file (0 none, the file's LoadRequest, then its LoadedData).
struct BattleSceneFileEntry {
  uint8_t bank[48];                                      // +0
  rex::be<uint32_t> handles[kBattleSceneFilesPerEntry];  // +48
};
REX_CHECK_OFFSET(BattleSceneFileEntry, handles, 48);
REX_CHECK_SIZE(BattleSceneFileEntry, 60);

struct BattleSceneWork {
  rex::be<int32_t> variant;                 // +0 0 or 1; -1 when not loaded
  rex::be<int32_t> phase;                   // +4 0..5; -1 before the first phase
  rex::be<int32_t> frame_counter;           // +8 frames in the current phase
  rex::be<int32_t> previous_frame_counter;  // +12
  rex::be<int32_t> exit_code;               // +16 2 after reset; -1, 1, 2 or 3
  rex::be<uint32_t> camera_player;          // +20 gSceneCameraPlayer
  rex::be<uint32_t> slots;                  // +24 gSceneSlots, three model slots
  rex::be<uint32_t> object_set;             // +28 gSceneObjectSet
  rex::gptr<BattleSceneFileEntry> files;    // +32 gBattleSceneFiles
  rex::be<uint32_t> light_a;                // +36
  rex::be<uint32_t> light_b;                // +40 follows the camera
  rex::be<uint32_t> player_slot;            // +44
  rex::be<uint32_t> second_slot;            // +48
  BattleSceneCue cue;                       // +52
  rex::be<uint32_t> enter_hooks;            // +68 six enter hooks of the variant
  rex::be<uint32_t> update_hooks;           // +72 six per-frame hooks of the variant
  rex::be<float> time_step;                 // +76 0.0 in phase 0, 1.0 from phase 1 on
  rex::be<int32_t> paused;                  // +80
  rex::be<int32_t> retry_count;             // +84 at most 5
  rex::be<int16_t> player;                  // +88
  rex::be<int16_t> vibration_setting;       // +90 non-zero: on
  uint8_t rotation_tables[12];              // +92
  uint8_t rotation_steps[3];                // +104
  uint8_t current_directions[3];            // +107
  uint8_t last_directions[3];               // +110
  uint8_t clockwise;                        // +113
  uint8_t anticlockwise;                    // +114
  uint8_t unused_115;
  rex::be<int16_t> frames_since_rotation;  // +116
  uint8_t unused_118[2];
  rex::be<int32_t> ready;                  // +120 1 once the sound banks are loaded
  rex::be<uint32_t> last_file_request;     // +124 LoadRequest of the last file requested
  BattleInterfaceRecord interface_record;  // +128
  uint8_t vibration_program[8];            // +288 six program bytes and two spare
  uint8_t unused_296[8];
};
REX_CHECK_OFFSET(BattleSceneWork, exit_code, 16);
REX_CHECK_OFFSET(BattleSceneWork, camera_player, 20);
REX_CHECK_OFFSET(BattleSceneWork, files, 32);
REX_CHECK_OFFSET(BattleSceneWork, light_b, 40);
REX_CHECK_OFFSET(BattleSceneWork, second_slot, 48);
REX_CHECK_OFFSET(BattleSceneWork, cue, 52);
REX_CHECK_OFFSET(BattleSceneWork, enter_hooks, 68);
REX_CHECK_OFFSET(BattleSceneWork, update_hooks, 72);
REX_CHECK_OFFSET(BattleSceneWork, time_step, 76);
REX_CHECK_OFFSET(BattleSceneWork, paused, 80);
REX_CHECK_OFFSET(BattleSceneWork, retry_count, 84);
REX_CHECK_OFFSET(BattleSceneWork, player, 88);
REX_CHECK_OFFSET(BattleSceneWork, vibration_setting, 90);
REX_CHECK_OFFSET(BattleSceneWork, rotation_tables, 92);
REX_CHECK_OFFSET(BattleSceneWork, rotation_steps, 104);
REX_CHECK_OFFSET(BattleSceneWork, current_directions, 107);
REX_CHECK_OFFSET(BattleSceneWork, last_directions, 110);
REX_CHECK_OFFSET(BattleSceneWork, clockwise, 113);
REX_CHECK_OFFSET(BattleSceneWork, anticlockwise, 114);
REX_CHECK_OFFSET(BattleSceneWork, frames_since_rotation, 116);
REX_CHECK_OFFSET(BattleSceneWork, ready, 120);
REX_CHECK_OFFSET(BattleSceneWork, last_file_request, 124);
REX_CHECK_OFFSET(BattleSceneWork, interface_record, 128);
REX_CHECK_OFFSET(BattleSceneWork, vibration_program, 288);
REX_CHECK_SIZE(BattleSceneWork, 304);

REX_DECLARE_GLOBAL(BattleSceneWork, gBattleSceneWork);
REX_DECLARE_GLOBAL(rex::gptr<BattleSceneWork>, gBattleSceneActive);
REX_DECLARE_GLOBAL(BattleSceneFileEntry[kBattleSceneFileEntries], gBattleSceneFiles);
