// The battle interface: one static block that every part of the HUD, the
// battle events and the battle menu read. It holds, in this order, the HUD's
// saved draw state, the interface record itself (battle mode, the players'
// set-up copies, the status record pointers, the HUD switches and offsets,
// the menu's choice and the options of battle mode 4), the battle menu's
// state, the two player status records, the HUD hide command's task word and
// the banner task slots. The battle reads the options and the menu's choice
// through BattleGetOptionByte and BattleGetSubMode.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"
#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kHudPlayers = 2;
// The HUD offsets' index of the centre elements.
inline constexpr int32_t kHudCentre = 2;

// Battle modes the HUD treats apart.
inline constexpr int16_t kBattleModeOptions = 4;   // option overlays, statistics, option items
inline constexpr int16_t kBattleModeShapeHud = 5;  // a shape animation instead of the HUD
inline constexpr int16_t kBattleModeScene = 6;     // the HUD of a scene without a battle work

// The battle menu's choice while it is still open, and the choices it leaves:
// go on, leave the battle, the fight again (a restart, rematch or retry), end
// the battle with the result -1.
inline constexpr int16_t kBattleMenuOpen = -1;
enum BattleMenuChoice : int32_t {
  kMenuChoiceContinue = 0,
  kMenuChoiceLeave = 1,
  kMenuChoiceAgain = 2,
  kMenuChoiceEnd = 3,
};

// The draw-state words the HUD saves and caches while it draws.
struct HudDrawState {
  rex::be<uint32_t> saved_draw_mode;        // +0 the first draw mode word, kept over the HUD pass
  rex::be<uint32_t> saved_draw_aux_flag;    // +4 gDrawAuxFlag, kept over the HUD pass
  rex::be<uint32_t> cached_draw_state;      // +8 the last value of HudSetDrawStateCached
  rex::be<uint32_t> sprite_override_on;     // +12
  rex::be<uint32_t> sprite_override_value;  // +16
  uint8_t unused_20[12];
  Vec4 backdrop_corner;                      // +32 far corner of the full-frame backdrop
  rex::be<uint32_t> backdrop_ready;          // +48 bit 0: backdrop_corner is built
  rex::be<float> backdrop_built_for;         // +52 the screen width the corner was built for
  rex::be<float> backdrop_built_for_height;  // +56 and the height
  uint8_t unused_60[4];
};
REX_CHECK_OFFSET(HudDrawState, sprite_override_value, 16);
REX_CHECK_OFFSET(HudDrawState, backdrop_corner, 32);
REX_CHECK_OFFSET(HudDrawState, backdrop_ready, 48);
REX_CHECK_SIZE(HudDrawState, 64);

// The 160-byte set-up block the battle keeps current (BattleWork +86096) and
// the HUD reads live and through its copy. [HudSetupBlock]
struct HudSetupBlock {
  PlayerSkillRecord players[kHudPlayers];  // +0, +64 [PlayerSetupBlock]
  rex::be<int16_t> round_timer;            // +128 frames; -1 unlimited, -2 or less none
  uint8_t unused_130[8];
  rex::be<int16_t> group_c;  // +138
  rex::be<int16_t> group_b;  // +140
  uint8_t unused_142[2];
  rex::be<int32_t> clock;  // +144 frames; -1 or less none
  uint8_t unused_148[12];
};
REX_CHECK_OFFSET(HudSetupBlock, round_timer, 128);
REX_CHECK_OFFSET(HudSetupBlock, group_c, 138);
REX_CHECK_OFFSET(HudSetupBlock, group_b, 140);
REX_CHECK_OFFSET(HudSetupBlock, clock, 144);
REX_CHECK_SIZE(HudSetupBlock, 160);

struct BattleInterface {
  rex::be<uint32_t> setup;  // +0x00 the HudSetupBlock given to BattleInterfaceInit
  uint8_t unused_4[12];
  PlayerSkillRecord player_block[kHudPlayers];      // +0x10 last frame's copy of the set-up's player blocks
  uint8_t setup_tail[32];                           // +0x90 copy of set-up bytes 128..159
  rex::be<uint32_t> resources;                      // +0xb0 gHudResources while the HUD is set up
  rex::be<uint32_t> status_records_a[kHudPlayers];  // +0xb4 [gStatusRecordsA] by player
  rex::be<uint32_t> status_records_b[kHudPlayers];  // +0xbc [gStatusRecordsB] by HUD side
  rex::be<int16_t> mode;                            // +0xc4 [gBattleMode]
  rex::be<int16_t> hud_enabled;                     // +0xc6 the HUD draws while non-zero
  rex::be<int16_t> hud_shown;                       // +0xc8 the main HUD drawing draws while non-zero
  rex::be<int16_t> menu_pause;                      // +0xca set while the battle menu holds the battle
  rex::be<int16_t> menu_choice;                     // +0xcc kBattleMenuOpen, or the choice the menu left
  uint8_t unused_206[2];
  rex::be<float> hud_offset_x[3];   // +0xd0 player 0, player 1, centre
  rex::be<float> hud_offset_y[3];   // +0xdc
  rex::be<int16_t> option[6];       // +0xe8 battle-mode-4 options; entry 5 set by HudLoadResources
  rex::be<int32_t> banner_mode;     // +0xf4 the timed backdrop's mode
  rex::be<float> banner_values[4];  // +0xf8 [0] the backdrop's elapsed frames, [1] its duration
  uint8_t unused_264[8];
  Vec4 banner_vector;  // +0x110
};
REX_CHECK_OFFSET(BattleInterface, player_block, 0x10);
REX_CHECK_OFFSET(BattleInterface, setup_tail, 0x90);
REX_CHECK_OFFSET(BattleInterface, resources, 0xb0);
REX_CHECK_OFFSET(BattleInterface, status_records_a, 0xb4);
REX_CHECK_OFFSET(BattleInterface, status_records_b, 0xbc);
REX_CHECK_OFFSET(BattleInterface, mode, 0xc4);
REX_CHECK_OFFSET(BattleInterface, hud_enabled, 0xc6);
REX_CHECK_OFFSET(BattleInterface, hud_shown, 0xc8);
REX_CHECK_OFFSET(BattleInterface, menu_pause, 0xca);
REX_CHECK_OFFSET(BattleInterface, menu_choice, 0xcc);
REX_CHECK_OFFSET(BattleInterface, hud_offset_x, 0xd0);
REX_CHECK_OFFSET(BattleInterface, hud_offset_y, 0xdc);
REX_CHECK_OFFSET(BattleInterface, option, 0xe8);
REX_CHECK_OFFSET(BattleInterface, banner_mode, 0xf4);
REX_CHECK_OFFSET(BattleInterface, banner_values, 0xf8);
REX_CHECK_OFFSET(BattleInterface, banner_vector, 0x110);
REX_CHECK_SIZE(BattleInterface, 0x120);

// The battle menu's state; the menu lays out its fields. [BattleMenuState]
struct BattleMenuStorage {
  uint8_t bytes[256];
};

// One record of a player's command list, as in the command list file.
struct CommandRecord {
  rex::be<int32_t> skill_id;  // +0 -1: the placeholder record
  uint8_t unused_4;
  uint8_t inputs[7];             // +5 input codes ended by kCommandInputEnd
  rex::be<int32_t> entry_index;  // +12 in a list: the set-up entry holding the skill
};
REX_CHECK_OFFSET(CommandRecord, inputs, 5);
REX_CHECK_OFFSET(CommandRecord, entry_index, 12);
REX_CHECK_SIZE(CommandRecord, 16);
inline constexpr uint8_t kCommandInputEnd = 26;
inline constexpr int32_t kCommandPlaceholder = -1;

// What the HUD keeps of a player during a battle.
struct PlayerStatus {
  rex::be<uint32_t> hud_record;             // +0 the player's set-up copy in the interface
  rex::be<uint32_t> setup_record;           // +4 the player's live set-up block
  rex::be<uint32_t> opponent;               // +8 the other player's status
  rex::be<int16_t> player;                  // +12
  rex::be<int16_t> side;                    // +14 HUD side, exchanged by the side swap
  rex::be<int16_t> label_flag;              // +16
  rex::be<int16_t> character;               // +18
  rex::be<int16_t> life_level;              // +20 0 normal, 1 low, 2 empty; -1 at HUD start
  rex::be<int16_t> slot2_override;          // +22
  rex::be<uint32_t> slot2_override_colour;  // +24
  rex::be<int16_t> sprite_base;             // +28
  rex::be<int16_t> portrait_tone;           // +30 0 to 255
  rex::be<int16_t> slot0_override;          // +32
  uint8_t unused_34[2];
  rex::be<uint32_t> slot0_override_colour;  // +36
  rex::be<int16_t> third_override;          // +40
  uint8_t unused_42[2];
  rex::be<uint32_t> third_override_colour;  // +44
  rex::be<int16_t> life_shown;              // +48
  rex::be<int16_t> life_trail;              // +50
  int8_t trail_bars;                        // +52
  int8_t trail_segments;                    // +53
  rex::be<int16_t> meter_shown;             // +54 0 to 700
  rex::be<int16_t> meter_override;          // +56
  uint8_t unused_58[2];
  rex::be<uint32_t> meter_override_colour;  // +60
  rex::be<int16_t> meter_frame;             // +64 0 to 2
  rex::be<int16_t> meter_timer;             // +66 0 to 9
  rex::be<int16_t> entry_skill;             // +68
  rex::be<int16_t> entry_state;             // +70 -1 off, 0 idle, 1 scrolling, 2 picking
  rex::be<int16_t> entry_target;            // +72
  uint8_t unused_74[2];
  rex::be<float> entry_scroll;     // +76
  rex::be<float> entry_spacing;    // +80
  rex::be<float> entry_width[7];   // +84
  rex::be<int16_t> command_count;  // +112
  uint8_t unused_114[2];
  rex::be<uint32_t> command_list;     // +116 pool block of command_count records, 0 when empty
  rex::be<int16_t> counter_override;  // +120
  uint8_t unused_122[2];
  rex::be<uint32_t> counter_override_colour;  // +124
  rex::be<float> counter_offset_y;            // +128
  rex::be<int32_t> stats_a;                   // +132 battle mode 4 statistics
  rex::be<int32_t> event_value_a;             // +136
  rex::be<int32_t> event_value_b;             // +140
  rex::be<int32_t> stats_b;                   // +144
  rex::be<int32_t> stats_c[2];                // +148
  rex::be<int32_t> stats_d[6];                // +156
  rex::be<int32_t> combo_count;               // +180
  rex::be<int16_t> shown_command;             // +184 -1 none
  rex::be<int16_t> shown_command_row;         // +186
  rex::be<int16_t> shown_from_placeholder;    // +188
  uint8_t unused_190[4];
  rex::be<int16_t> event_hold;      // +194 frames until the event values clear
  rex::be<uint32_t> portrait_file;  // +196 request, then handle
  rex::be<uint32_t> command_file;   // +200 request, then handle; 0 once the list is built
  rex::be<uint32_t> portrait_data;  // +204
  rex::be<uint32_t> command_data;   // +208 a command list file
  int8_t special_index;             // +212 -1 none
  int8_t skill182_index;            // +213
  int8_t skill183_index;            // +214
  uint8_t name_tint;                // +215
  uint8_t has_wins_shown;           // +216 the set-up block gives a wins count to show
  uint8_t has_count_shown;          // +217 and a count
  uint8_t life_rises;               // +218
  uint8_t trail_hold;               // +219
  uint8_t meter_full;               // +220
  uint8_t combo_active;             // +221
  uint8_t label_shown;              // +222
  uint8_t char_flag_a;              // +223
  uint8_t char_flag_b;              // +224
  uint8_t char_flag_c;              // +225
  uint8_t unused_226[2];
};
REX_CHECK_OFFSET(PlayerStatus, opponent, 8);
REX_CHECK_OFFSET(PlayerStatus, character, 18);
REX_CHECK_OFFSET(PlayerStatus, slot2_override_colour, 24);
REX_CHECK_OFFSET(PlayerStatus, slot0_override_colour, 36);
REX_CHECK_OFFSET(PlayerStatus, third_override_colour, 44);
REX_CHECK_OFFSET(PlayerStatus, life_shown, 48);
REX_CHECK_OFFSET(PlayerStatus, trail_bars, 52);
REX_CHECK_OFFSET(PlayerStatus, meter_shown, 54);
REX_CHECK_OFFSET(PlayerStatus, meter_override_colour, 60);
REX_CHECK_OFFSET(PlayerStatus, entry_skill, 68);
REX_CHECK_OFFSET(PlayerStatus, entry_scroll, 76);
REX_CHECK_OFFSET(PlayerStatus, entry_width, 84);
REX_CHECK_OFFSET(PlayerStatus, command_count, 112);
REX_CHECK_OFFSET(PlayerStatus, command_list, 116);
REX_CHECK_OFFSET(PlayerStatus, counter_override_colour, 124);
REX_CHECK_OFFSET(PlayerStatus, stats_a, 132);
REX_CHECK_OFFSET(PlayerStatus, event_value_a, 136);
REX_CHECK_OFFSET(PlayerStatus, stats_c, 148);
REX_CHECK_OFFSET(PlayerStatus, stats_d, 156);
REX_CHECK_OFFSET(PlayerStatus, combo_count, 180);
REX_CHECK_OFFSET(PlayerStatus, shown_command, 184);
REX_CHECK_OFFSET(PlayerStatus, event_hold, 194);
REX_CHECK_OFFSET(PlayerStatus, portrait_file, 196);
REX_CHECK_OFFSET(PlayerStatus, command_data, 208);
REX_CHECK_OFFSET(PlayerStatus, special_index, 212);
REX_CHECK_OFFSET(PlayerStatus, life_rises, 218);
REX_CHECK_OFFSET(PlayerStatus, combo_active, 221);
REX_CHECK_OFFSET(PlayerStatus, char_flag_c, 225);
REX_CHECK_SIZE(PlayerStatus, 228);

// The banner tasks that are restarted in place rather than started twice; a
// word is a task record, 0 when empty. Pairs hold player 0's task first.
struct BannerTaskSlots {
  rex::be<uint32_t> hud_fade_task;         // +0
  rex::be<uint32_t> backdrop_task;         // +4
  rex::be<uint32_t> spare_task;            // +8
  rex::be<uint32_t> slide_b_tasks[2];      // +12
  rex::be<uint32_t> slide_a_tasks[2];      // +20
  rex::be<uint32_t> combo_tasks[2];        // +28
  rex::be<uint32_t> meter_level_tasks[2];  // +36
  rex::be<uint32_t> spare_tasks[2];        // +44 the life banner's waiting tasks
  rex::be<uint32_t> shake_tasks[2];        // +52
  rex::be<uint32_t> life_level_tasks[2];   // +60
  rex::be<uint32_t> skill_tasks[2];        // +68
  rex::be<uint32_t> entry_tasks[2];        // +76
};
REX_CHECK_OFFSET(BannerTaskSlots, combo_tasks, 28);
REX_CHECK_OFFSET(BannerTaskSlots, entry_tasks, 76);
REX_CHECK_SIZE(BannerTaskSlots, 84);

// The whole block, in its order in memory.
struct BattleInterfaceBlock {
  HudDrawState draw_state;                // [gHudDrawState]
  BattleInterface face;                   // [gBattleInterface]
  BattleMenuStorage menu;                 // [gBattleMenu]
  PlayerStatus status[kHudPlayers];       // [gPlayerStatus]
  rex::be<uint32_t> status_command_task;  // [gStatusCommandTask]
  BannerTaskSlots banner_slots;           // [gBannerTaskSlots]
  uint8_t banner_life_saved[32];          // [gBannerLifeSaved]
};
REX_CHECK_OFFSET(BattleInterfaceBlock, face, 64);
REX_CHECK_OFFSET(BattleInterfaceBlock, menu, 64 + 0x120);
REX_CHECK_OFFSET(BattleInterfaceBlock, status, 64 + 0x220);
REX_CHECK_OFFSET(BattleInterfaceBlock, status_command_task, 64 + 0x220 + 456);
REX_CHECK_OFFSET(BattleInterfaceBlock, banner_slots, 64 + 0x220 + 460);
REX_CHECK_SIZE(BattleInterfaceBlock, 1184);
REX_DECLARE_GLOBAL(BattleInterfaceBlock, gBattleInterfaceBlock);

// The parts of the block by their own names.
inline HudDrawState& HudDraw() { return gBattleInterfaceBlock->draw_state; }
inline BattleInterface& BattleIf() { return gBattleInterfaceBlock->face; }
inline BannerTaskSlots& BannerSlots() { return gBattleInterfaceBlock->banner_slots; }
// The status record of `player` as the status code reaches it (gStatusRecordsA); null while none is set.
PlayerStatus* StatusOfPlayer(int32_t player);
// The live set-up block, null while none is set.
HudSetupBlock* HudSetup();
// Whether the HUD's tasks count as stopped this frame: the battle's pause
// word, or in battle mode 6 the menu's pause.
bool HudStopped();

// Battle mode 4's option `index` 0..5 (0 outside a battle of mode 4 and for other indexes).
int32_t BattleGetOptionByte(int32_t index);
// The battle menu's choice, sign-extended: 0 to 3 are choices, -1 the menu is still open.
int32_t BattleGetSubMode();
