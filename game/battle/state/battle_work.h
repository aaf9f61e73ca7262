// The work area of a fighting battle: one static block of 91,616 bytes reached
// through gBattleWork, which is 0 whenever no fighting battle exists. Every
// battle part reads and writes it by offset; the records here are the one
// reference of those offsets. The block is cleared and gBattleWork set by
// BattleWorkSetup; the teardown and the systems reset clear the pointer only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/battle/state/fighter_work.h"
#include "game/core/math/math_types.h"
#include "game/sound/sound_commands.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kBattleWorkSize = 91616;
inline constexpr int32_t kBattlePlayers = 2;
inline constexpr int32_t kSkillSlots = 7;
inline constexpr int32_t kSoundBankSets = 4;
inline constexpr int32_t kStreamChannels = 4;
inline constexpr int32_t kMotionScaleSize = 25;
inline constexpr uint8_t kComputerController = 0xFF;

// The phases of a round, in the order a round passes them.
enum RoundPhase : uint8_t {
  kRoundIntro = 0,
  kRoundReady = 1,
  kRoundFight = 2,
  kRoundDecided = 3,
  kRoundResult = 4,
  kRoundMenu = 5,
  kRoundExit = 6,
};
inline constexpr uint8_t kRoundPhaseCount = 7;

// One player's entry of the battle parameters.
struct FighterParams {
  Vec4 start_position;                      // +0 (side constant, 0, 0, 1)
  uint8_t character;                        // +16 row of the character table
  uint8_t variant;                          // +17
  uint8_t initial_form;                     // +18
  uint8_t controller;                       // +19 pad slot 0..3, kComputerController
  uint8_t extra_byte;                       // +20
  uint8_t side_byte;                        // +21 becomes the fighter's side
  uint8_t count_byte;                       // +22 2 or more: shown in the player's skill record
  uint8_t unused_23;                        // +23
  rex::be<int16_t> value_a;                 // +24
  rex::be<int16_t> value_b;                 // +26
  rex::be<int16_t> value_c;                 // +28
  rex::be<int16_t> skill_count;             // +30 0..7
  rex::be<int16_t> skill_ids[kSkillSlots];  // +32
  rex::be<int16_t> unused_46;               // +46
};
REX_CHECK_OFFSET(FighterParams, character, 16);
REX_CHECK_OFFSET(FighterParams, controller, 19);
REX_CHECK_OFFSET(FighterParams, side_byte, 21);
REX_CHECK_OFFSET(FighterParams, count_byte, 22);
REX_CHECK_OFFSET(FighterParams, value_a, 24);
REX_CHECK_OFFSET(FighterParams, value_b, 26);
REX_CHECK_OFFSET(FighterParams, value_c, 28);
REX_CHECK_OFFSET(FighterParams, skill_count, 30);
REX_CHECK_OFFSET(FighterParams, skill_ids, 32);
REX_CHECK_SIZE(FighterParams, 48);

// The battle parameter block BattleLoad builds and BattleWorkSetup copies in.
struct BattleParams {
  Vec4 base_vector;                              // +0 copied into each fighter by its set-up
  FighterParams fighter_params[kBattlePlayers];  // +16
  uint8_t battle_kind;                           // +112 0..7
  uint8_t stage;                                 // +113
  int8_t music_number;                           // +114 negative = no music
  uint8_t option_byte;                           // +115
  rex::be<int32_t> time_limit;                   // +116 frames; -1 none, -2 preset battles
  uint8_t unused_120[8];                         // +120
};
REX_CHECK_OFFSET(BattleParams, fighter_params, 16);
REX_CHECK_OFFSET(BattleParams, battle_kind, 112);
REX_CHECK_OFFSET(BattleParams, stage, 113);
REX_CHECK_OFFSET(BattleParams, music_number, 114);
REX_CHECK_OFFSET(BattleParams, option_byte, 115);
REX_CHECK_OFFSET(BattleParams, time_limit, 116);
REX_CHECK_SIZE(BattleParams, 128);

// A sound bank of the battle: the load cue, the cue of its third file and
// the three file words (requests, then handles).
struct SoundBankSet {
  SoundCue cue;  // +0
  uint8_t unused_20[12];
  rex::be<int32_t> cue2_slot;      // +32
  rex::be<uint32_t> cue2_size;     // +36 size of file 2
  rex::be<uint32_t> cue2_address;  // +40 data address of file 2
  uint8_t unused_44[4];
  rex::be<uint32_t> files[3];  // +48
  uint8_t unused_60[4];
};
REX_CHECK_OFFSET(SoundBankSet, cue2_slot, 32);
REX_CHECK_OFFSET(SoundBankSet, cue2_size, 36);
REX_CHECK_OFFSET(SoundBankSet, cue2_address, 40);
REX_CHECK_OFFSET(SoundBankSet, files, 48);
REX_CHECK_SIZE(SoundBankSet, 64);

// One skill entry of a player's shown record.
struct PlayerSkillEntry {
  rex::be<int16_t> skill_id;
  rex::be<int16_t> zero;
};

// What the interface shows of a player.
struct PlayerSkillRecord {
  uint8_t unused_0[16];
  rex::be<int16_t> health_shown;  // +16 [meterDisplay] the fighter's health as its gauge shows it
  rex::be<int16_t> energy_shown;  // +18 [energyDisplay] the fighter's energy, truncated
  rex::be<int16_t> character;     // +20
  rex::be<int16_t> player_form;   // +22 the form last set
  uint8_t unused_24[2];
  rex::be<int16_t> count_shown;  // +26 [playerEvalLeft] -1 = not shown
  rex::be<int16_t> wins_shown;   // +28 -1 = not shown
  uint8_t unused_30[4];
  rex::be<int16_t> skill_count;          // +34
  PlayerSkillEntry skills[kSkillSlots];  // +36
};
REX_CHECK_OFFSET(PlayerSkillRecord, health_shown, 16);
REX_CHECK_OFFSET(PlayerSkillRecord, energy_shown, 18);
REX_CHECK_OFFSET(PlayerSkillRecord, character, 20);
REX_CHECK_OFFSET(PlayerSkillRecord, player_form, 22);
REX_CHECK_OFFSET(PlayerSkillRecord, count_shown, 26);
REX_CHECK_OFFSET(PlayerSkillRecord, wins_shown, 28);
REX_CHECK_OFFSET(PlayerSkillRecord, skill_count, 34);
REX_CHECK_OFFSET(PlayerSkillRecord, skills, 36);
REX_CHECK_SIZE(PlayerSkillRecord, 64);

// Entry (i, j) of the motion scale table: {1.0, scale[i] / scale[j]}.
struct MotionScaleEntry {
  rex::be<float> one;
  rex::be<float> ratio;
};
REX_CHECK_SIZE(MotionScaleEntry, 8);

// The battle menu request: who opened it, the fighter of that pad, the mode.
struct BattleMenuRequest {
  rex::be<int16_t> who;      // player slot, 2 = any
  rex::be<int16_t> fighter;  // -1 = none
  rex::be<int16_t> mode;     // 0 pause menu, 1 after-battle menu
};
REX_CHECK_SIZE(BattleMenuRequest, 6);

struct BattleWork {
  uint8_t light_desc[96];               // +0 applied each frame by the view task
  Matrix44 view_matrix;                 // +96
  Vec4 camera_anchors[kBattlePlayers];  // +160
  Vec4 follow_eye_prev;                 // +192 the follow camera's eye before this frame's follow mode
  uint8_t camera_records[3][64];        // +208 event, follow and free camera records
  uint8_t unused_400[4];
  rex::be<int32_t> camera_selection;  // +404 [camera debug level] 2 and more show the free camera
  uint8_t unused_408[8];
  rex::be<int16_t> fx_request[8];    // +416 the current camera request; value 1 is the mode index
  uint8_t fx_params[64];             // +432 the current event parameter block
  rex::be<float> event_timer;        // +496 battle time since the event camera took the view
  rex::be<float> follow_timer;       // +500 battle time since the follow camera took it back
  rex::be<int32_t> avoid_step;       // +504 the follow camera's avoidance step 0..4
  rex::be<float> avoid_time;         // +508 battle time since the avoidance step changed
  rex::be<uint32_t> active_camera;   // +512 [defaultCamera] written with the active record
  rex::be<uint32_t> shown_camera;    // +516 [activeCamera] the record the view shows
  rex::be<uint32_t> scene_light0;    // +520
  rex::be<uint32_t> scene_light1;    // +524 [battleLight]
  Vec4 reference_point;              // +528 the stage's vector, taken when a fighter script starts
  rex::be<uint32_t> data_file_data;  // +544
  rex::be<uint32_t> data_file;       // +548 request, then handle
  uint8_t unused_552[8];
  FighterWork fighters[kBattlePlayers];            // +560
  uint8_t button_layouts[kBattlePlayers][8];       // +85808
  rex::be<int16_t> layout_values[kBattlePlayers];  // +85824
  SoundBankSet sound_bank_sets[kSoundBankSets];    // +85828
  uint8_t unused_86084[12];
  PlayerSkillRecord player_records[kBattlePlayers];  // +86096
  rex::be<int16_t> time_left_shown;                  // +86224 negative = not shown
  uint8_t unused_86226[4];
  rex::be<int16_t> count_shown_a;  // +86230
  rex::be<int16_t> count_shown_b;  // +86232
  rex::be<int16_t> goal_shown_b;   // +86234 the countdown of battle kind 7
  rex::be<int16_t> goal_shown_a;   // +86236 [deflectsLeft]
  uint8_t unused_86238[2];
  rex::be<int32_t> time_elapsed_shown;  // +86240 negative = not shown
  uint8_t unused_86244[12];
  BattleMenuRequest menu_request;  // +86256
  uint8_t unused_86262[2];
  uint8_t stream_pause_marks[kStreamChannels];  // +86264 0 playing, 1 paused, 2 left out
  uint8_t unused_86268[4];
  rex::be<int16_t> stream_pause_entries[kStreamChannels];  // +86272 the last entry each channel paused
  rex::be<int16_t> stream_pause_rows[kStreamChannels];     // +86280 the last row each channel paused
  rex::be<float> flash_level;                              // +86288 [screenEffectLevel]
  rex::be<float> flash_decay;                              // +86292 [screenEffectFade]
  rex::be<float> dim_level;                                // +86296 [focusFade]
  rex::be<int32_t> pause_owner;                            // +86300 [freeze] 0 running
  rex::be<float> time_step;                                // +86304
  rex::be<float> base_time_step;                           // +86308
  rex::be<float> phase_timer;                              // +86312
  rex::be<float> phase_timer_prev;                         // +86316
  rex::be<float> round_clock;                              // +86320 [roundClock of the fighters: battleTime]
  rex::be<float> battle_clock;                             // +86324 scripts wait on it
  rex::be<uint32_t> voice_serial;                          // +86328 [soundRequestCount] wraps to 0 above 0x0FFFFFFF
  uint8_t round_phase;                                     // +86332 RoundPhase [rule byte]
  uint8_t result_kind;                                     // +86333
  int8_t winner;                                           // +86334 [sideFlag] -1 draw
  int8_t winner_pad;                                       // +86335 -1 computer or none
  BattleParams params;                                     // +86336
  rex::be<uint32_t> motion_scale_rows[kMotionScaleSize];   // +86464 [gMotionScaleRows]
  MotionScaleEntry motion_scale[kMotionScaleSize][kMotionScaleSize];  // +86564
  rex::be<uint32_t> last_request;                                     // +91564
  rex::be<uint32_t> sequence_fighter;   // +91568 [fighterTable] the fighter whose script runs
  rex::be<uint32_t> sequence_opponent;  // +91572 then the other fighter
  rex::be<int16_t> script_active;       // +91576 [sequenceActive]
  rex::be<int16_t> script_context;      // +91578 [scriptSlot]
  rex::be<int16_t> sequence_player;     // +91580 [scriptPlayer]
  uint8_t sides_swapped;                // +91582 [sideToggle]
  uint8_t order_swap;                   // +91583 non-zero: fighter 1 is updated first
  uint8_t files_ready;                  // +91584
  uint8_t clock_stopped;                // +91585 [eventCameraFlag]
  uint8_t cue_variant;                  // +91586
  uint8_t hud_mode;                     // +91587
  int8_t forced_winner;                 // +91588 [evalExempt] [round mark]
  uint8_t focus_flag;                   // +91589 [focusActive]
  uint8_t focus_player;                 // +91590
  uint8_t quit_from_pause;              // +91591
  uint8_t frame_byte;                   // +91592 [fightersTouching] cleared once a frame
  uint8_t com_level;                    // +91593 level byte of the computer opponent
  uint8_t battle_id;                    // +91594 the byte given to the set-up
  int8_t pause_request;                 // +91595
  uint8_t fighters_engaged;             // +91596 [bodyCollisionOn]
  uint8_t com_option_a;                 // +91597 [options] five option bytes to +91601
  int8_t com_level_request;             // +91598
  uint8_t com_option_b;                 // +91599
  uint8_t com_level_start;              // +91600
  uint8_t com_option_c;                 // +91601
  uint8_t unused_91602[14];
};
REX_CHECK_OFFSET(BattleWork, view_matrix, 96);
REX_CHECK_OFFSET(BattleWork, camera_anchors, 160);
REX_CHECK_OFFSET(BattleWork, camera_records, 208);
REX_CHECK_OFFSET(BattleWork, camera_selection, 404);
REX_CHECK_OFFSET(BattleWork, follow_eye_prev, 192);
REX_CHECK_OFFSET(BattleWork, fx_request, 416);
REX_CHECK_OFFSET(BattleWork, fx_params, 432);
REX_CHECK_OFFSET(BattleWork, event_timer, 496);
REX_CHECK_OFFSET(BattleWork, follow_timer, 500);
REX_CHECK_OFFSET(BattleWork, avoid_step, 504);
REX_CHECK_OFFSET(BattleWork, avoid_time, 508);
REX_CHECK_OFFSET(BattleWork, active_camera, 512);
REX_CHECK_OFFSET(BattleWork, shown_camera, 516);
REX_CHECK_OFFSET(BattleWork, scene_light0, 520);
REX_CHECK_OFFSET(BattleWork, scene_light1, 524);
REX_CHECK_OFFSET(BattleWork, reference_point, 528);
REX_CHECK_OFFSET(BattleWork, data_file_data, 544);
REX_CHECK_OFFSET(BattleWork, data_file, 548);
REX_CHECK_OFFSET(BattleWork, fighters, 560);
REX_CHECK_OFFSET(BattleWork, button_layouts, 85808);
REX_CHECK_OFFSET(BattleWork, layout_values, 85824);
REX_CHECK_OFFSET(BattleWork, sound_bank_sets, 85828);
REX_CHECK_OFFSET(BattleWork, player_records, 86096);
REX_CHECK_OFFSET(BattleWork, time_left_shown, 86224);
REX_CHECK_OFFSET(BattleWork, count_shown_a, 86230);
REX_CHECK_OFFSET(BattleWork, count_shown_b, 86232);
REX_CHECK_OFFSET(BattleWork, goal_shown_b, 86234);
REX_CHECK_OFFSET(BattleWork, goal_shown_a, 86236);
REX_CHECK_OFFSET(BattleWork, time_elapsed_shown, 86240);
REX_CHECK_OFFSET(BattleWork, menu_request, 86256);
REX_CHECK_OFFSET(BattleWork, stream_pause_marks, 86264);
REX_CHECK_OFFSET(BattleWork, stream_pause_entries, 86272);
REX_CHECK_OFFSET(BattleWork, stream_pause_rows, 86280);
REX_CHECK_OFFSET(BattleWork, flash_level, 86288);
REX_CHECK_OFFSET(BattleWork, flash_decay, 86292);
REX_CHECK_OFFSET(BattleWork, dim_level, 86296);
REX_CHECK_OFFSET(BattleWork, pause_owner, 86300);
REX_CHECK_OFFSET(BattleWork, time_step, 86304);
REX_CHECK_OFFSET(BattleWork, base_time_step, 86308);
REX_CHECK_OFFSET(BattleWork, phase_timer, 86312);
REX_CHECK_OFFSET(BattleWork, phase_timer_prev, 86316);
REX_CHECK_OFFSET(BattleWork, round_clock, 86320);
REX_CHECK_OFFSET(BattleWork, battle_clock, 86324);
REX_CHECK_OFFSET(BattleWork, voice_serial, 86328);
REX_CHECK_OFFSET(BattleWork, round_phase, 86332);
REX_CHECK_OFFSET(BattleWork, result_kind, 86333);
REX_CHECK_OFFSET(BattleWork, winner, 86334);
REX_CHECK_OFFSET(BattleWork, winner_pad, 86335);
REX_CHECK_OFFSET(BattleWork, params, 86336);
REX_CHECK_OFFSET(BattleWork, motion_scale_rows, 86464);
REX_CHECK_OFFSET(BattleWork, motion_scale, 86564);
REX_CHECK_OFFSET(BattleWork, last_request, 91564);
REX_CHECK_OFFSET(BattleWork, sequence_fighter, 91568);
REX_CHECK_OFFSET(BattleWork, sequence_opponent, 91572);
REX_CHECK_OFFSET(BattleWork, script_active, 91576);
REX_CHECK_OFFSET(BattleWork, script_context, 91578);
REX_CHECK_OFFSET(BattleWork, sequence_player, 91580);
REX_CHECK_OFFSET(BattleWork, sides_swapped, 91582);
REX_CHECK_OFFSET(BattleWork, order_swap, 91583);
REX_CHECK_OFFSET(BattleWork, files_ready, 91584);
REX_CHECK_OFFSET(BattleWork, clock_stopped, 91585);
REX_CHECK_OFFSET(BattleWork, cue_variant, 91586);
REX_CHECK_OFFSET(BattleWork, hud_mode, 91587);
REX_CHECK_OFFSET(BattleWork, forced_winner, 91588);
REX_CHECK_OFFSET(BattleWork, focus_flag, 91589);
REX_CHECK_OFFSET(BattleWork, focus_player, 91590);
REX_CHECK_OFFSET(BattleWork, quit_from_pause, 91591);
REX_CHECK_OFFSET(BattleWork, frame_byte, 91592);
REX_CHECK_OFFSET(BattleWork, com_level, 91593);
REX_CHECK_OFFSET(BattleWork, battle_id, 91594);
REX_CHECK_OFFSET(BattleWork, pause_request, 91595);
REX_CHECK_OFFSET(BattleWork, fighters_engaged, 91596);
REX_CHECK_OFFSET(BattleWork, com_option_a, 91597);
REX_CHECK_OFFSET(BattleWork, com_level_request, 91598);
REX_CHECK_OFFSET(BattleWork, com_option_b, 91599);
REX_CHECK_OFFSET(BattleWork, com_level_start, 91600);
REX_CHECK_OFFSET(BattleWork, com_option_c, 91601);
REX_CHECK_SIZE(BattleWork, kBattleWorkSize);

// The static block and the word that points to it during a fighting battle.
REX_DECLARE_GLOBAL(BattleWork, gBattleWorkBlock);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gBattleWork);
// Round wins of side 0 and side 1, carried between battles [gPlayerCarryCounters].
struct SideWins {
  rex::be<int32_t> side[kBattlePlayers];
};
REX_DECLARE_GLOBAL(SideWins, gSideWins);
// Fighter 0's health and energy carried from one battle to the next.
REX_DECLARE_GLOBAL(rex::be<float>, gCarryHealth);
REX_DECLARE_GLOBAL(rex::be<float>, gCarryEnergy);

// A player's skill selection of the front-end menu.
struct SkillSelection {
  rex::be<int16_t> skill_count;
  rex::be<int16_t> skill_ids[kSkillSlots];
};
REX_CHECK_SIZE(SkillSelection, 16);
struct SkillSelections {
  SkillSelection player[kBattlePlayers];
};
// Written by the front-end menu, read by BattleLoad in game modes 2 and above.
REX_DECLARE_GLOBAL(SkillSelections, gSkillSelection);
// The large menu module's points record (s32 total, s32 entries from +8), 0 = none.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScreenMPoints);

// The battle work during a fighting battle, else null.
BattleWork* BattleWorkGet();
// The fighter a battle script names by player: 0 the fighter whose script runs, 1 the other one; 0 for any other
// player or a side without a fighter.
inline uint32_t BattleSequenceFighter(const BattleWork& work, int32_t player) {
  if (player == 0) return work.sequence_fighter;
  if (player == 1) return work.sequence_opponent;
  return 0u;
}
// The fight is paused while the pause word is non-zero.
bool BattlePaused(const BattleWork& work);
