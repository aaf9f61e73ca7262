// The game-state block that lives from scene to scene: the current scene and
// game mode, the scene queue and the flow words, the fighters and stage of
// the next battle, the identity of the save data in use, the progress data
// with its committed copy, and the settings. Screens of every front-end
// module read and write its fields; the scene flow resets it, commits and
// restores the progress data, and turns it into and out of the save record.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kFighterCount = 25;
inline constexpr uint32_t kSceneQueueCapacity = 8;
inline constexpr uint32_t kPadMapBytes = 10;
inline constexpr uint32_t kVolumeCount = 3;
inline constexpr uint32_t kIdentityBytes = 36;
inline constexpr uint32_t kProgressRawBytes = 280;
inline constexpr uint32_t kProgressExtraBytes = 324;
inline constexpr int32_t kNoScene = -1;
inline constexpr int32_t kNoSaveUser = -1;

struct SceneQueueEntry {
  rex::be<int32_t> scene;
  rex::be<int32_t> argument;
};
REX_CHECK_SIZE(SceneQueueEntry, 8);

// The progress data: a working copy (gSceneParams) and the committed copy
// inside the game state.
// The first kSceneFlagWords words are the event scripts' flag words A, the
// next kSceneFlagWords their flag words B.
inline constexpr uint32_t kSceneFlagWords = 3;
struct SceneParams {
  rex::be<int32_t> words[9];        // +0 .. +32; +12 .. +32 are copied by SceneGoFlowScreenB
  rex::be<int32_t> points;          // +36 [counter] the player's points: the event scripts' counter, the
                                    // tournament's awards and the shop's prices change them
  rex::be<int32_t> save_index;      // +40 [selection word] index of FlowSaveOperationByIndex and periodic state 4
  rex::be<int32_t> stage_count;     // +44 [progress word] stages in play
  uint8_t fighters[kFighterCount];  // +48 [unlock bytes] non-zero = fighter available
  uint8_t unused_73[3];
  uint8_t progress[kProgressRawBytes];  // +76 [byte table] raw progress bytes
};
REX_CHECK_SIZE(SceneParams, 356);
REX_CHECK_OFFSET(SceneParams, save_index, 40);
REX_CHECK_OFFSET(SceneParams, stage_count, 44);
REX_CHECK_OFFSET(SceneParams, fighters, 48);
REX_CHECK_OFFSET(SceneParams, progress, 76);

// The settings block: defaults in game_state_defaults.h; with the active pad
// maps before it, the stored settings [SettingsBlock] (game/frontend/options).
struct GameSettings {
  rex::be<int32_t> values[3];            // +0 [rulesA, rulesB, rulesTime]
  uint8_t pad_maps[2][kPadMapBytes];     // +12 button maps of players 1 and 2 [padConfigEdit]
  rex::be<int32_t> words[8];             // +32 [ScreenOffset x, y; LayoutPositionB, C, D as x, y]
  rex::be<int32_t> byte_setting;         // +64 saved as an unsigned byte [displayLevel]
  rex::be<int32_t> output_mode;          // +68 [outputMode]
  rex::be<float> volumes[kVolumeCount];  // +72 1.0 = full; the second is the system dialog's [musicVolume,
                                         // effectVolume, streamVolume]
  rex::be<int32_t> archive_mode;         // +84 stored by FlowOpenArchives
  rex::be<int32_t> archive_flag;         // +88 the byte FlowOpenArchives derives from its mode
  rex::be<int32_t> rules_switch;         // +92 [rulesSwitch]
};
REX_CHECK_SIZE(GameSettings, 96);
REX_CHECK_OFFSET(GameSettings, words, 32);
REX_CHECK_OFFSET(GameSettings, volumes, 72);
REX_CHECK_OFFSET(GameSettings, archive_mode, 84);

struct GameState {
  rex::be<int32_t> current_scene;     // +0
  rex::be<int32_t> game_mode;         // +4 [gGameMode] 0 in the front end, 1 to 6 a branch
  rex::be<int32_t> text_menu_cursor;  // +8 the text menu's short-list choice [tournament size, screen I's item]
  rex::be<int32_t> short_list_word;   // +12 cleared by the text menu's short-list pick [rounds played]
  // +16 the item confirmed on page A of screen file M
  rex::be<int32_t> screen_m_item;
  rex::be<int32_t> win_counter;         // +20 of game mode 5
  rex::be<int32_t> controller_layout;   // +24 who plays each side (0 two pads, 1 and 2 a pad and the computer, 3 the
                                        // computer on both), chosen in the text menu or by a front-end screen
  rex::be<int32_t> player_selector;     // +28 of the text menu
  rex::be<int32_t> stage_id;            // +32 of the next battle
  rex::be<int32_t> fighters[2];         // +36 of player slots 1 and 2
  rex::be<int32_t> variants[2];         // +44 0 or 1
  rex::be<int32_t> side_set_source[2];  // +52 [sideSetSource] where the side's set comes from (1: its saved set)
  rex::be<int32_t> screen_k_item;  // +60 the ring item screen K last confirmed and opens on; cleared when the start
                                   // screen starts the game
  rex::be<int32_t> save_index;     // +64 mirrors gSceneParams +40
  rex::be<int32_t> screen_param;   // +68 [gFlowScreenParam]
  rex::be<int32_t> save_user;      // +72 user whose save data is in use, kNoSaveUser = none
  rex::be<int32_t> progress_committed;  // +76 1 once FlowSaveSceneParams ran
  rex::be<int32_t> start_choice;        // +80 0, 1 or 2
  rex::be<int32_t> after_reset;         // +84 1 after a reset and the dispatch of scene 0
  rex::be<int32_t> demo_event_index;    // +88 0 to 3
  uint8_t unused_92[4];
  rex::be<int32_t> demo_battle_frames;         // +96
  rex::be<int32_t> queue_count;                // +100 entries counted, the one in force included
  rex::be<int32_t> queue_tail;                 // +104 slot the next push writes
  rex::be<int32_t> queue_head;                 // +108 slot of the entry in force
  SceneQueueEntry queue[kSceneQueueCapacity];  // +112
  rex::be<int32_t> return_scene;               // +176 [gFlowReturnScene]
  rex::be<int32_t> return_argument;            // +180 [gFlowReturnArg]
  rex::be<int32_t> flow_flag;                  // +184 [gFlowFlag]
  rex::be<int32_t> interrupt;                  // +188 [gFlowInterrupt] non-zero: a switch is pending
  rex::be<int32_t> interrupt_scene;            // +192 [gFlowInterruptScene]
  uint8_t unused_196[12];
  uint8_t identity[kIdentityBytes];     // +208 the save identity in use (+208 and +216: the player's)
  rex::be<int32_t> short_list_highest;  // +244 plus 1: the entry count of the text menu's short list [screen I's
                                        // highest item that may be chosen]; the shop's first two prizes raise it
  rex::be<int32_t> ring_extra_item;     // +248 1: screen K's ring shows its extra item (the shop's flagged prize)
  rex::be<int32_t> stage_count;         // +252 stages in play, mirrors gSceneParams +44
  rex::be<int32_t> unused_256;          // +256 nothing reads it; the save keeps its low byte
  rex::be<int32_t> variants_enabled;    // +260 non-zero: fighter variants, game mode 1 goes on to scene 6
  SceneParams params_saved;             // +264 [gSceneParamsSaved] the committed progress data
  uint8_t progress_extra[kProgressExtraBytes];  // +620
  uint8_t default_pad_maps[2][kPadMapBytes];    // +944 [padConfigActive]
  GameSettings settings;                        // +964
  rex::be<int32_t> first_visit;  // +1060 0 until the first showing of the hub's page viewer has been left
  uint8_t unused_1064[8];
  rex::be<int32_t> boot_frames;  // +1072 [gFlowBootFrames]
  uint8_t reset_request;         // +1076 [gFlowResetRequest]
  uint8_t unused_1077[3];
  rex::be<int32_t> language_flag;  // +1080 written by FlowOpenArchives
  uint8_t unused_1084[4];
  rex::be<int32_t> dispatch_word;  // +1088 cleared by every SceneDispatch
  uint8_t unused_1092[24];
  rex::gptr<TaskRecord> task_a;  // +1116 [gSceneTaskA]
  uint8_t unused_1120[16];
  rex::gptr<TaskRecord> task_b;  // +1136 [gSceneTaskB]
};
REX_CHECK_SIZE(GameState, 1140);
REX_CHECK_OFFSET(GameState, game_mode, 4);
REX_CHECK_OFFSET(GameState, short_list_word, 12);
REX_CHECK_OFFSET(GameState, win_counter, 20);
REX_CHECK_OFFSET(GameState, stage_id, 32);
REX_CHECK_OFFSET(GameState, fighters, 36);
REX_CHECK_OFFSET(GameState, variants, 44);
REX_CHECK_OFFSET(GameState, side_set_source, 52);
REX_CHECK_OFFSET(GameState, save_index, 64);
REX_CHECK_OFFSET(GameState, screen_k_item, 60);
REX_CHECK_OFFSET(GameState, save_user, 72);
REX_CHECK_OFFSET(GameState, after_reset, 84);
REX_CHECK_OFFSET(GameState, demo_battle_frames, 96);
REX_CHECK_OFFSET(GameState, queue_count, 100);
REX_CHECK_OFFSET(GameState, queue, 112);
REX_CHECK_OFFSET(GameState, return_scene, 176);
REX_CHECK_OFFSET(GameState, flow_flag, 184);
REX_CHECK_OFFSET(GameState, interrupt_scene, 192);
REX_CHECK_OFFSET(GameState, identity, 208);
REX_CHECK_OFFSET(GameState, short_list_highest, 244);
REX_CHECK_OFFSET(GameState, stage_count, 252);
REX_CHECK_OFFSET(GameState, variants_enabled, 260);
REX_CHECK_OFFSET(GameState, params_saved, 264);
REX_CHECK_OFFSET(GameState, params_saved.stage_count, 308);
REX_CHECK_OFFSET(GameState, params_saved.fighters, 312);
REX_CHECK_OFFSET(GameState, params_saved.progress, 340);
REX_CHECK_OFFSET(GameState, progress_extra, 620);
REX_CHECK_OFFSET(GameState, default_pad_maps, 944);
REX_CHECK_OFFSET(GameState, settings, 964);
REX_CHECK_OFFSET(GameState, settings.pad_maps, 976);
REX_CHECK_OFFSET(GameState, settings.words, 996);
REX_CHECK_OFFSET(GameState, settings.byte_setting, 1028);
REX_CHECK_OFFSET(GameState, settings.volumes, 1036);
REX_CHECK_OFFSET(GameState, settings.archive_mode, 1048);
REX_CHECK_OFFSET(GameState, settings.archive_flag, 1052);
REX_CHECK_OFFSET(GameState, first_visit, 1060);
REX_CHECK_OFFSET(GameState, boot_frames, 1072);
REX_CHECK_OFFSET(GameState, reset_request, 1076);
REX_CHECK_OFFSET(GameState, language_flag, 1080);
REX_CHECK_OFFSET(GameState, dispatch_word, 1088);
REX_CHECK_OFFSET(GameState, task_a, 1116);
REX_CHECK_OFFSET(GameState, task_b, 1136);

REX_DECLARE_GLOBAL(GameState, gGameState);
// The working copy of the progress data.
REX_DECLARE_GLOBAL(SceneParams, gSceneParams);

// The game-state block at `block`.
inline GameState& GameStateAt(uint32_t block) { return *rex::GuestPtr<GameState>(block); }

// Resets a game-state block (gGameState or a scratch block of its layout):
// the flow, battle, identity and progress fields, then the settings through
// SettingsApply (a scratch block first takes the live settings and pad maps)
// and the front menu's state. Scene and game mode are kept.
void FlowResetGameData(uint32_t block);
// Commits the working progress data to the game state's copy.
void FlowSaveSceneParams();
// Reverts the working progress data to the committed copy, keeping the
// working values of +64 and +252.
void FlowRestoreSceneParams();
// Copies the committed progress data back over the working copy whole, marks it committed, sets +64 to
// `value` and takes +252 from the restored copy.
void FlowRestoreSavedBlock(int32_t value);
// 1 when the game state names a save user, else 0.
uint32_t FlowSlotIsSet();
int32_t FlowSetBattleWord24(int32_t value);
// The fighters of 25 availability bytes as a mask: bit i set when byte i is not 0.
uint32_t FighterAvailabilityMask(const uint8_t* available);
int32_t FlowSetStageId(int32_t value);
