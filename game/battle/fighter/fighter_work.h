// The record of one fighter: 42,624 bytes, two of them inside the battle work.
// The battle entry fills the identity words and queues the fighter's files; the
// fighter core fills and runs the rest. The fields here are the ones several
// parts of the battle share; the regions between them are the fighter core's
// own bookkeeping.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/sound/sound_commands.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kFighterWorkSize = 42624;
inline constexpr int32_t kFighterRefPointCount = 20;
inline constexpr int32_t kFighterPointCount = 16;
inline constexpr int32_t kFighterModelSlots = 4;
inline constexpr int16_t kFighterComputerPad = -1;

// The round state byte of a fighter.
enum FighterRoundState : uint8_t {
  kFighterRoundIntro = 0,
  kFighterRoundReady = 1,
  kFighterRoundFighting = 2,
  kFighterRoundDown = 0xFF,
};

// A point a fighter follows for its trails and shots.
struct FighterPoint {
  rex::be<uint32_t> active;  // +0 non-zero while the slot is used
  uint8_t unknown4[12];
  Vec4 point;  // +16 current point of the slot
  uint8_t unknown32[16];
};
REX_CHECK_OFFSET(FighterPoint, point, 16);
REX_CHECK_SIZE(FighterPoint, 48);

struct FighterWork {
  Vec4 position;                                // +0 base of the attached parts' matrices
  Vec4 ref_points[kFighterRefPointCount];       // +16 point 0 = position; refreshed from the bones each frame
  Vec4 ref_points_prev[kFighterRefPointCount];  // +336 the points of the previous frame
  uint8_t unknown656[80];
  Vec4 camera_anchor;  // +736
  Vec4 camera_point;   // +752 the target point handed to the camera modes
  uint8_t unknown768[128];
  FighterPoint points[kFighterPointCount];  // +896 [trailSlots] [FighterShotSlot]
  uint8_t motion[544];                      // +1664 the fighter's motion playback record
  rex::be<int16_t> character;               // +2208
  rex::be<int16_t> variant;                 // +2210
  rex::be<uint32_t> character_row;          // +2212 the fighter's character parameters
  rex::be<uint32_t> params;                 // +2216 the fighter's FighterParams inside the battle work
  rex::be<int32_t> player_index;            // +2220 0 or 1
  rex::be<uint32_t> opponent;               // +2224 the other FighterWork
  rex::be<uint32_t> facing;                 // +2228 low 16 bits: facing angle
  rex::be<uint32_t> tilt_angle;             // +2232 low 16 bits: angle about X
  rex::be<int16_t> facing_delta;            // +2236 (target - facing) & 0xFFFF
  uint8_t unknown2238[2];
  rex::be<int32_t> model_slot;  // +2240 active model slot 0..3
  rex::be<int32_t> model_set;   // +2244
  uint8_t unknown2248[4];
  rex::be<uint32_t> model_instance;  // +2252
  uint8_t unknown2256[4];
  rex::be<uint32_t> bone_source;  // +2260
  uint8_t unknown2264[16];
  rex::be<uint32_t> slot_instances[kFighterModelSlots];  // +2280 0 = no model in the slot
  uint8_t unknown2296[33088];
  rex::be<uint32_t> motion_table;  // +35384
  uint8_t unknown35388[4];
  rex::be<uint32_t> slot_files_a[kFighterModelSlots];  // +35392 requests, then handles
  rex::be<uint32_t> slot_files_b[kFighterModelSlots];  // +35408
  rex::be<uint32_t> extra_files[4];                    // +35424
  rex::be<uint32_t> file_b;                            // +35440 file of character row +324
  rex::be<uint32_t> file_a;                            // +35444 file of character row +320
  rex::be<uint32_t> file_c;                            // +35448 file of character row +328
  SoundCue voice_cue;                                  // +35452
  uint8_t unknown35472[64];
  rex::be<int16_t> pad_slot;  // +35536 kFighterComputerPad = computer controlled
  uint8_t unknown35538[1030];
  rex::be<int32_t> goal_count_a;  // +36568
  rex::be<int32_t> goal_count_b;  // +36572
  uint8_t unknown36576[28];
  rex::be<uint32_t> action_word;  // +36604
  rex::be<uint32_t> action_data;  // +36608
  uint8_t unknown36612[4];
  rex::be<float> action_time;  // +36616
  uint8_t unknown36620[32];
  rex::be<float> floor_height;  // +36652
  uint8_t unknown36656[72];
  rex::be<float> speed_factor;  // +36728
  uint8_t unknown36732[64];
  rex::be<float> cost_modifier;    // +36796
  rex::be<int32_t> event_count_a;  // +36800
  rex::be<int32_t> event_count_b;  // +36804
  uint8_t unknown36808[4];
  rex::be<int32_t> score;     // +36812
  rex::be<float> health;      // +36816
  rex::be<float> max_health;  // +36820
  rex::be<float> energy;      // +36824
  uint8_t unknown36828[5220];
  uint8_t score_log[200];  // +42048 ring indexes at +4 and +6, eight 24-byte entries from +8
  uint8_t unknown42248[28];
  rex::be<int16_t> camera_value;  // +42276
  uint8_t unknown42278[274];
  uint8_t round_state;     // +42552 FighterRoundState [comControl] [control level]
  uint8_t hide_byte;       // +42553 hides the glow and the auras
  uint8_t glow_points[2];  // +42554 [airborne] [delayed trigger]
  uint8_t unknown42556[2];
  uint8_t action_state_b;  // +42558
  uint8_t action_state;    // +42559
  uint8_t unknown42560[5];
  int8_t camera_arg;  // +42565
  uint8_t unknown42566[5];
  uint8_t side;            // +42571
  uint8_t action_state_c;  // +42572
  uint8_t unknown42573[5];
  uint8_t form;  // +42578
  uint8_t unknown42579[5];
  int8_t recovery;  // +42584 [evalCode] [counter]
  uint8_t unknown42585[39];
};
REX_CHECK_OFFSET(FighterWork, ref_points, 16);
REX_CHECK_OFFSET(FighterWork, ref_points_prev, 336);
REX_CHECK_OFFSET(FighterWork, camera_anchor, 736);
REX_CHECK_OFFSET(FighterWork, camera_point, 752);
REX_CHECK_OFFSET(FighterWork, points, 896);
REX_CHECK_OFFSET(FighterWork, motion, 1664);
REX_CHECK_OFFSET(FighterWork, character, 2208);
REX_CHECK_OFFSET(FighterWork, variant, 2210);
REX_CHECK_OFFSET(FighterWork, character_row, 2212);
REX_CHECK_OFFSET(FighterWork, params, 2216);
REX_CHECK_OFFSET(FighterWork, player_index, 2220);
REX_CHECK_OFFSET(FighterWork, opponent, 2224);
REX_CHECK_OFFSET(FighterWork, facing, 2228);
REX_CHECK_OFFSET(FighterWork, tilt_angle, 2232);
REX_CHECK_OFFSET(FighterWork, facing_delta, 2236);
REX_CHECK_OFFSET(FighterWork, model_slot, 2240);
REX_CHECK_OFFSET(FighterWork, model_set, 2244);
REX_CHECK_OFFSET(FighterWork, model_instance, 2252);
REX_CHECK_OFFSET(FighterWork, bone_source, 2260);
REX_CHECK_OFFSET(FighterWork, slot_instances, 2280);
REX_CHECK_OFFSET(FighterWork, motion_table, 35384);
REX_CHECK_OFFSET(FighterWork, slot_files_a, 35392);
REX_CHECK_OFFSET(FighterWork, slot_files_b, 35408);
REX_CHECK_OFFSET(FighterWork, extra_files, 35424);
REX_CHECK_OFFSET(FighterWork, file_b, 35440);
REX_CHECK_OFFSET(FighterWork, file_a, 35444);
REX_CHECK_OFFSET(FighterWork, file_c, 35448);
REX_CHECK_OFFSET(FighterWork, voice_cue, 35452);
REX_CHECK_OFFSET(FighterWork, pad_slot, 35536);
REX_CHECK_OFFSET(FighterWork, goal_count_a, 36568);
REX_CHECK_OFFSET(FighterWork, goal_count_b, 36572);
REX_CHECK_OFFSET(FighterWork, action_word, 36604);
REX_CHECK_OFFSET(FighterWork, action_data, 36608);
REX_CHECK_OFFSET(FighterWork, action_time, 36616);
REX_CHECK_OFFSET(FighterWork, floor_height, 36652);
REX_CHECK_OFFSET(FighterWork, speed_factor, 36728);
REX_CHECK_OFFSET(FighterWork, cost_modifier, 36796);
REX_CHECK_OFFSET(FighterWork, event_count_a, 36800);
REX_CHECK_OFFSET(FighterWork, event_count_b, 36804);
REX_CHECK_OFFSET(FighterWork, score, 36812);
REX_CHECK_OFFSET(FighterWork, health, 36816);
REX_CHECK_OFFSET(FighterWork, max_health, 36820);
REX_CHECK_OFFSET(FighterWork, energy, 36824);
REX_CHECK_OFFSET(FighterWork, score_log, 42048);
REX_CHECK_OFFSET(FighterWork, camera_value, 42276);
REX_CHECK_OFFSET(FighterWork, round_state, 42552);
REX_CHECK_OFFSET(FighterWork, hide_byte, 42553);
REX_CHECK_OFFSET(FighterWork, glow_points, 42554);
REX_CHECK_OFFSET(FighterWork, action_state_b, 42558);
REX_CHECK_OFFSET(FighterWork, action_state, 42559);
REX_CHECK_OFFSET(FighterWork, camera_arg, 42565);
REX_CHECK_OFFSET(FighterWork, side, 42571);
REX_CHECK_OFFSET(FighterWork, action_state_c, 42572);
REX_CHECK_OFFSET(FighterWork, form, 42578);
REX_CHECK_OFFSET(FighterWork, recovery, 42584);
REX_CHECK_SIZE(FighterWork, kFighterWorkSize);
