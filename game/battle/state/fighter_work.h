// The record of one fighter: 42,624 bytes, two of them inside the battle work.
// The battle entry fills the identity words and queues the fighter's files; the
// fighter core fills and runs the rest. The fields here are the ones several
// parts of the battle share; the regions between them are the fighter core's
// own bookkeeping. A name in brackets is the name another part of the battle
// gives the same field.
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
inline constexpr int32_t kFighterMotionBanks = 8;
inline constexpr int32_t kFighterContactLimbs = 5;
inline constexpr int32_t kFighterForms = 5;
inline constexpr int32_t kFighterSkillKinds = 28;
inline constexpr int32_t kFighterEvalTargets = 3;
inline constexpr int16_t kFighterComputerPad = -1;
inline constexpr int32_t kAttachPointNodes = 8;
inline constexpr int32_t kMotionEventSlots = 7;
inline constexpr int32_t kCommandHistoryEntries = 32;
inline constexpr int32_t kCommandQueueEntries = 32;
inline constexpr int32_t kCommandButtons = 4;
inline constexpr int32_t kCommandPatterns = 3;

// The round state byte of a fighter.
enum FighterRoundState : uint8_t {
  kFighterRoundIntro = 0,
  kFighterRoundReady = 1,
  kFighterRoundFighting = 2,
  kFighterRoundDown = 0xFF,
};

// A point a fighter follows for its trails and shots [FighterPointRecord] [FighterShotSlot].
struct FighterPoint {
  rex::be<int32_t> active;  // +0 [life] 1 while the slot is used, 0 free; 0 or less ends a shot
  rex::be<float> age;       // +4 battle time since the slot was taken
  uint8_t unused_8[4];      // +8
  uint8_t kind;             // +12
  int8_t player;            // +13 player index of the fighter that took it
  rex::be<int16_t> target;  // +14
  Vec4 point;               // +16 [pos] current point of the slot
  Vec4 velocity;            // +32 units per unit of battle time
};
REX_CHECK_OFFSET(FighterPoint, age, 4);
REX_CHECK_OFFSET(FighterPoint, kind, 12);
REX_CHECK_OFFSET(FighterPoint, player, 13);
REX_CHECK_OFFSET(FighterPoint, target, 14);
REX_CHECK_OFFSET(FighterPoint, point, 16);
REX_CHECK_OFFSET(FighterPoint, velocity, 32);
REX_CHECK_SIZE(FighterPoint, 48);

// An open hit or contact volume of an action, one of the eight nodes of a
// fighter's motion event state.
struct AttachPoint {
  Vec4 position;            // +0 world position
  Vec4 previous;            // +16 position of the previous frame
  rex::be<uint32_t> desc;   // +32 the key that opened it
  rex::be<uint32_t> fresh;  // +36 1 when opened
  rex::be<uint32_t> prev;   // +40
  rex::be<uint32_t> next;   // +44
};
REX_CHECK_OFFSET(AttachPoint, previous, 16);
REX_CHECK_OFFSET(AttachPoint, desc, 32);
REX_CHECK_OFFSET(AttachPoint, fresh, 36);
REX_CHECK_OFFSET(AttachPoint, prev, 40);
REX_CHECK_OFFSET(AttachPoint, next, 44);
REX_CHECK_SIZE(AttachPoint, 48);

// The fighter's motion playback and event-track state [FighterMotionRecord]:
// the attach points open now, the node patterns, the rate, and the events the
// tracks raised in this frame's run (each list a count and up to 7 values).
struct MotionEventState {
  AttachPoint nodes[kAttachPointNodes];             // +0
  rex::be<uint32_t> free_nodes[kAttachPointNodes];  // +384 entries attach_count..7 are free
  rex::be<uint32_t> attach_head;                    // +416 newest open attach point, 0 = none
  rex::be<uint32_t> motion_table;                   // +420 the fighter's MotionTable
  int8_t attach_count;                              // +424 0..8
  uint8_t kind1_count;                              // +425
  uint8_t kind4_count;                              // +426
  uint8_t kind2_count;                              // +427
  int8_t pattern_a;                                 // +428
  int8_t pattern_b;                                 // +429
  int8_t pattern_c;                                 // +430
  uint8_t unused_431;
  rex::be<float> rate;                                // +432 [motionRate] 1.0 after a start
  rex::be<float> facing_rate_min;                     // +436 turn floor
  rex::be<float> time;                                // +440 motion frame reached by the previous run
  rex::be<uint32_t> entry;                            // +444 ActionEntry whose tracks ran last
  rex::be<uint16_t> flags;                            // +448 0x01-0x10 contact weights, 0x20 look-at, 0x40 hit class
  rex::be<uint16_t> started_kinds;                    // +450 kinds opened in this run: 1 kind 1, 2 kind 4, 4 kind 2
  rex::be<int16_t> command_count;                     // +452
  rex::be<int16_t> commands[kMotionEventSlots];       // +454
  rex::be<int16_t> voice_count;                       // +468
  rex::be<int16_t> voice;                             // +470
  rex::be<int16_t> common_sound_count;                // +472
  rex::be<int16_t> common_sounds[kMotionEventSlots];  // +474
  rex::be<int16_t> own_sound_count;                   // +488
  rex::be<int16_t> own_sounds[kMotionEventSlots];     // +490
  rex::be<int16_t> hook_count;                        // +504
  rex::be<int16_t> hooks[kMotionEventSlots];          // +506
  rex::be<int16_t> effect_count;                      // +520
  rex::be<int16_t> effects[kMotionEventSlots];        // +522
  rex::be<int16_t> stream_count;                      // +536
  rex::be<int16_t> stream_code;                       // +538
  uint8_t unused_540[4];
};
REX_CHECK_OFFSET(MotionEventState, free_nodes, 384);
REX_CHECK_OFFSET(MotionEventState, attach_head, 416);
REX_CHECK_OFFSET(MotionEventState, motion_table, 420);
REX_CHECK_OFFSET(MotionEventState, attach_count, 424);
REX_CHECK_OFFSET(MotionEventState, kind1_count, 425);
REX_CHECK_OFFSET(MotionEventState, kind4_count, 426);
REX_CHECK_OFFSET(MotionEventState, kind2_count, 427);
REX_CHECK_OFFSET(MotionEventState, pattern_a, 428);
REX_CHECK_OFFSET(MotionEventState, pattern_b, 429);
REX_CHECK_OFFSET(MotionEventState, pattern_c, 430);
REX_CHECK_OFFSET(MotionEventState, rate, 432);
REX_CHECK_OFFSET(MotionEventState, facing_rate_min, 436);
REX_CHECK_OFFSET(MotionEventState, time, 440);
REX_CHECK_OFFSET(MotionEventState, entry, 444);
REX_CHECK_OFFSET(MotionEventState, flags, 448);
REX_CHECK_OFFSET(MotionEventState, started_kinds, 450);
REX_CHECK_OFFSET(MotionEventState, command_count, 452);
REX_CHECK_OFFSET(MotionEventState, commands, 454);
REX_CHECK_OFFSET(MotionEventState, voice_count, 468);
REX_CHECK_OFFSET(MotionEventState, voice, 470);
REX_CHECK_OFFSET(MotionEventState, common_sound_count, 472);
REX_CHECK_OFFSET(MotionEventState, common_sounds, 474);
REX_CHECK_OFFSET(MotionEventState, own_sound_count, 488);
REX_CHECK_OFFSET(MotionEventState, own_sounds, 490);
REX_CHECK_OFFSET(MotionEventState, hook_count, 504);
REX_CHECK_OFFSET(MotionEventState, hooks, 506);
REX_CHECK_OFFSET(MotionEventState, effect_count, 520);
REX_CHECK_OFFSET(MotionEventState, effects, 522);
REX_CHECK_OFFSET(MotionEventState, stream_count, 536);
REX_CHECK_OFFSET(MotionEventState, stream_code, 538);
REX_CHECK_SIZE(MotionEventState, 544);

// One entry of a command direction history.
struct CommandHistoryEntry {
  rex::be<int16_t> direction;  // -1, 0 or +1
  rex::be<int16_t> duration;
};
REX_CHECK_SIZE(CommandHistoryEntry, 4);

// A recognised command waiting for the move matcher.
struct CommandQueueEntry {
  rex::be<uint32_t> flags;       // +0 1 replaced by a stronger command of the same parent, 2 started at the root
  rex::be<int32_t> time_limit;   // +4 action play time at input while the parent command ran, else -1
  rex::be<int32_t> clock_stamp;  // +8 battle clock at input
  rex::be<uint32_t> node;        // +12 the CommandNode; 0 ends a chain
};
REX_CHECK_OFFSET(CommandQueueEntry, time_limit, 4);
REX_CHECK_OFFSET(CommandQueueEntry, clock_stamp, 8);
REX_CHECK_OFFSET(CommandQueueEntry, node, 12);
REX_CHECK_SIZE(CommandQueueEntry, 16);

// The command input of one fighter: its directions, button timers and
// histories, its place in the character's command tree and the ring of
// recognised commands. The node the move matcher started last follows it in
// the fighter record (FighterWork::queued_action).
struct CommandState {
  Vec4 forward_axis;  // +0 horizontal direction from the opponent to this fighter
  Vec4 side_axis;     // +16
  // The fighters' view positions: the stick is read in screen space.
  rex::be<float> view_x;                                        // +32 [own position x]
  rex::be<float> view_y;                                        // +36 [own position z]
  rex::be<float> opponent_view_x;                               // +40 copied from the opponent each frame
  rex::be<float> opponent_view_y;                               // +44
  rex::be<int16_t> pad_slot;                                    // +48 [port] kFighterComputerPad or below = no pad
  rex::be<int16_t> fighter_index;                               // +50 [player]
  rex::be<int32_t> button_timers[kCommandButtons];              // +52 [buttonTime] buttons 1, 2, 4, 8
  rex::be<int32_t> extra_timer;                                 // +68
  rex::be<int32_t> forward_history_index;                       // +72 [historyPos] newest entry
  rex::be<int32_t> side_history_index;                          // +76
  CommandHistoryEntry forward_history[kCommandHistoryEntries];  // +80 [history]
  CommandHistoryEntry side_history[kCommandHistoryEntries];     // +208
  rex::be<uint32_t> command_table;                              // +336 [extraData] the CommandTable, 0 = none
  rex::be<uint32_t> current_node;                               // +340 [current]
  rex::be<uint32_t> pending_node;                               // +344 [busy] 0 = none
  rex::be<int32_t> pending_age;                                 // +348
  CommandQueueEntry queue[kCommandQueueEntries];                // +352
  rex::be<int32_t> queue_write;                                 // +864
  rex::be<int32_t> queue_read;                                  // +868
  rex::be<int32_t> reset_word;                                  // +872 cleared by the reset, read by no step
  uint8_t unused_876[4];
  rex::be<float> com_delay_offset;                  // +880 taken from a command's delay span by the computer
  rex::be<int32_t> suspend_count;                   // +884 recognition runs while it is 0 or less
  rex::be<int32_t> frame_counter_a;                 // +888 [counterA]
  rex::be<int32_t> frame_counter_b;                 // +892 [counterB]
  rex::be<float> button4_time;                      // +896 [variantLevel]
  rex::be<float> pattern_timers[kCommandPatterns];  // +900 [escapeValues]
};
REX_CHECK_OFFSET(CommandState, side_axis, 16);
REX_CHECK_OFFSET(CommandState, view_x, 32);
REX_CHECK_OFFSET(CommandState, view_y, 36);
REX_CHECK_OFFSET(CommandState, opponent_view_x, 40);
REX_CHECK_OFFSET(CommandState, opponent_view_y, 44);
REX_CHECK_OFFSET(CommandState, pad_slot, 48);
REX_CHECK_OFFSET(CommandState, fighter_index, 50);
REX_CHECK_OFFSET(CommandState, button_timers, 52);
REX_CHECK_OFFSET(CommandState, extra_timer, 68);
REX_CHECK_OFFSET(CommandState, forward_history_index, 72);
REX_CHECK_OFFSET(CommandState, side_history_index, 76);
REX_CHECK_OFFSET(CommandState, forward_history, 80);
REX_CHECK_OFFSET(CommandState, side_history, 208);
REX_CHECK_OFFSET(CommandState, command_table, 336);
REX_CHECK_OFFSET(CommandState, current_node, 340);
REX_CHECK_OFFSET(CommandState, pending_node, 344);
REX_CHECK_OFFSET(CommandState, pending_age, 348);
REX_CHECK_OFFSET(CommandState, queue, 352);
REX_CHECK_OFFSET(CommandState, queue_write, 864);
REX_CHECK_OFFSET(CommandState, queue_read, 868);
REX_CHECK_OFFSET(CommandState, reset_word, 872);
REX_CHECK_OFFSET(CommandState, com_delay_offset, 880);
REX_CHECK_OFFSET(CommandState, suspend_count, 884);
REX_CHECK_OFFSET(CommandState, frame_counter_a, 888);
REX_CHECK_OFFSET(CommandState, frame_counter_b, 892);
REX_CHECK_OFFSET(CommandState, button4_time, 896);
REX_CHECK_OFFSET(CommandState, pattern_timers, 900);
REX_CHECK_SIZE(CommandState, 912);

// A cue as the play and stop commands read it: the first four words of a
// SoundCue (bank slot, request, 0, sound). The fifth word is a load's only, so
// two play cues lie 16 bytes apart.
struct FighterCue {
  rex::be<int32_t> slot;        // +0
  rex::be<uint32_t> request;    // +4
  rex::be<uint32_t> bank_size;  // +8 a load cue's bank size; 0 in a play cue
  rex::be<uint32_t> sound;      // +12
};
REX_CHECK_OFFSET(FighterCue, bank_size, offsetof(SoundCue, bank_size));
REX_CHECK_OFFSET(FighterCue, sound, offsetof(SoundCue, key_map_or_sound));
REX_CHECK_SIZE(FighterCue, 16);

// One award of the score log.
struct ScoreLogEntry {
  rex::be<float> zero;      // +0
  rex::be<int32_t> points;  // +4
  char label[16];           // +8
};
REX_CHECK_SIZE(ScoreLogEntry, 24);

// The ring of the last eight awards.
inline constexpr int32_t kScoreLogEntries = 8;
struct ScoreLog {
  uint8_t unused_0[4];
  rex::be<int16_t> read;                    // +4 [scoreLogRead] oldest entry 0..7
  rex::be<int16_t> write;                   // +6 [scoreLogWrite] next entry 0..7
  ScoreLogEntry entries[kScoreLogEntries];  // +8
};
REX_CHECK_OFFSET(ScoreLog, read, 4);
REX_CHECK_OFFSET(ScoreLog, write, 6);
REX_CHECK_OFFSET(ScoreLog, entries, 8);
REX_CHECK_SIZE(ScoreLog, 200);

struct FighterWork {
  Vec4 position;                                // +0 base of the attached parts' matrices
  Vec4 ref_points[kFighterRefPointCount];       // +16 point 0 = position; refreshed from the bones each frame
  Vec4 ref_points_prev[kFighterRefPointCount];  // +336 the points of the previous frame
  Vec4 launch_velocity;                         // +656 [velocity] of the drift, jump, slide and launch steps
  Vec4 slot_contact_dir;                        // +672 direction of the slot object that touched
  Vec4 move_from;                               // +688 start point of a move toward a goal
  Vec4 launch_contact_point;                    // +704 [goal point] stage contact point of the launch
  Vec4 launch_contact_normal;                   // +720
  Vec4 camera_anchor;                           // +736 [focusPoint]
  Vec4 camera_point;       // +752 [contactPoint] the target point handed to the camera modes; the hit point
  uint8_t light_set[128];  // +768 [camera-set record] eight Vec4 rebuilt each frame
  FighterPoint points[kFighterPointCount];  // +896 [trailSlots] [FighterShotSlot]
  MotionEventState motion;                  // +1664 [FighterMotionRecord]
  rex::be<int16_t> character;               // +2208
  rex::be<int16_t> variant;                 // +2210
  rex::be<uint32_t> character_row;          // +2212 [charParams] the fighter's character parameters
  rex::be<uint32_t> params;                 // +2216 [skillList] the fighter's FighterParams inside the battle work
  rex::be<int32_t> player_index;            // +2220 0 or 1
  rex::be<uint32_t> opponent;               // +2224 the other FighterWork
  rex::be<uint32_t> facing;                 // +2228 low 16 bits: facing angle
  rex::be<uint32_t> tilt_angle;             // +2232 [pitch] low 16 bits: angle about X
  rex::be<uint32_t> facing_delta;           // +2236 (target - facing) & 0xFFFF
  rex::be<int32_t> model_slot;              // +2240 [modelIndex] active model slot 0..3
  rex::be<int32_t> model_set;               // +2244 [bankIndex] active motion bank
  rex::be<uint32_t> id_base;                // +2248 [data parameter base] player index x 4096
  rex::be<uint32_t> model_instance;         // +2252 [model]
  rex::be<uint32_t> motion_bank;            // +2256 [data block] the block set current before drawing
  rex::be<uint32_t> bone_source;            // +2260 [boneTable] the active model's entry of bone_tables
  rex::be<uint32_t> model_loaded[kFighterModelSlots];    // +2264 track state of each model, 0 = none
  rex::be<uint32_t> slot_instances[kFighterModelSlots];  // +2280 [modelInstances] 0 = no model in the slot
  uint8_t unused_2296[33040];
  rex::be<uint32_t> model_data[kFighterModelSlots];     // +35336 data addresses of the model files
  rex::be<uint32_t> motion_banks[kFighterMotionBanks];  // +35352 data addresses of the motion bank files
  rex::be<uint32_t> motion_table;                       // +35384
  rex::be<uint32_t> script_bank;                        // +35388 data address of the script bank file
  rex::be<uint32_t> slot_files_a[kFighterModelSlots];   // +35392 [modelFiles] requests, then handles
  rex::be<uint32_t> slot_files_b[kFighterModelSlots];   // +35408 [bankFiles 0..3]
  rex::be<uint32_t> extra_files[4];                     // +35424 [bankFiles 4..7]
  rex::be<uint32_t> file_b;                             // +35440 [motionTableFile] file of character row +324
  rex::be<uint32_t> file_a;                             // +35444 [extraFile] file of character row +320
  rex::be<uint32_t> file_c;                             // +35448 [scriptFile] file of character row +328
  FighterCue voice_cue;                                 // +35452
  FighterCue camera_cue;                                // +35468 cue of the camera-moment sounds
  uint8_t unused_35484[4];
  CommandState command;             // +35488
  rex::be<uint32_t> queued_action;  // +36400 [executing node] the node the move matcher started last
  rex::be<uint32_t> action_task;    // +36404 task bound to the current action, 0 = none
  rex::be<int16_t> bone_tables[kFighterModelSlots][kFighterRefPointCount];  // +36408 node of each point per model
  rex::be<int32_t> goal_count_a;                                            // +36568 [deflectCount]
  rex::be<int32_t> goal_count_b;                                            // +36572 [clash counter]
  rex::be<int16_t> hold_point;          // +36576 [attachment slot] negative = not held
  rex::be<int16_t> holder_point;        // +36578 [attachment point] the opponent's point it is held on
  rex::be<int32_t> hold_facing_offset;  // +36580 [attachment angle]
  rex::be<float> flash_level;           // +36584
  rex::be<uint32_t> flash_color;        // +36588
  rex::be<float> pose_blend;            // +36592 0..1 share of the new pose
  rex::be<float> pose_blend_rate;       // +36596
  rex::be<float> facing_rate;           // +36600 turn toward the opponent this frame
  rex::be<uint32_t> action_word;        // +36604 [action]
  rex::be<uint32_t> action_data;        // +36608 [actionEntry]
  rex::be<uint32_t> action_motion;      // +36612 motion slot + 1 << 16 | clip
  rex::be<float> action_time;           // +36616 [motionFrame] play time of the current action
  rex::be<uint32_t> root_motion_flags;  // +36620 bits 0x1, 0x2, 0x4, 0x8; cleared every frame
  rex::be<int16_t> motion_ended;        // +36624
  uint8_t unused_36626[2];
  rex::be<float> motion_frames_left;                         // +36628
  rex::be<int16_t> overlay_clip_a;                           // +36632 negative = none
  rex::be<int16_t> overlay_clip_b;                           // +36634
  rex::be<float> overlay_frame_a;                            // +36636
  rex::be<float> overlay_frame_b;                            // +36640
  rex::be<float> motion_speed;                               // +36644 the fighter's time scale
  rex::be<float> motion_speed_bonus;                         // +36648
  rex::be<float> floor_height;                               // +36652 [stageHeight]
  rex::be<float> state_time;                                 // +36656
  rex::be<float> hit_camera_cooldown;                        // +36660 camera 13 is asked only while it is 0.0 or more
  rex::be<float> motion_speed_once;                          // +36664
  rex::be<float> react_scale;                                // +36668
  rex::be<float> react_duration;                             // +36672
  rex::be<float> after_timer;                                // +36676 [countdown] falls to 0.0
  rex::be<float> react_a;                                    // +36680
  rex::be<float> react_b;                                    // +36684
  rex::be<float> height_override;                            // +36688 [take-off height]
  rex::be<int16_t> height_override_on;                       // +36692
  rex::be<int16_t> react_c;                                  // +36694
  rex::be<float> jump_height;                                // +36696
  rex::be<float> jump_lift;                                  // +36700
  rex::be<float> react_d;                                    // +36704 [dash distance] launch speed
  rex::be<float> move_duration;                              // +36708 [dash time]
  rex::be<float> move_elapsed;                               // +36712
  rex::be<int32_t> launch_pitch;                             // +36716 [dash angle] low 16 bits
  uint8_t react_e;                                           // +36720 [direction index] launch variant 0..4
  uint8_t jump_mode;                                         // +36721
  rex::be<int16_t> launch_contact_part;                      // +36722 -1 none
  rex::be<int32_t> launch_contact_data;                      // +36724
  rex::be<float> speed_factor;                               // +36728
  rex::be<float> mash_recovery_timer;                        // +36732
  rex::be<float> look_weight;                                // +36736
  rex::be<float> look_pitch_a;                               // +36740
  rex::be<float> look_pitch_b;                               // +36744
  rex::be<float> look_yaw;                                   // +36748
  rex::be<float> contact_weights[kFighterContactLimbs];      // +36752 [a Vec4 set by a script command]
  rex::be<float> contact_lift;                               // +36772
  rex::be<int32_t> attack_bonus;                             // +36776
  rex::be<int32_t> defense_bonus;                            // +36780
  rex::be<int32_t> cost_bonus;                               // +36784
  rex::be<float> attack_scale;                               // +36788
  rex::be<float> defense_scale;                              // +36792
  rex::be<float> cost_modifier;                              // +36796 [energyCostScale]
  rex::be<int32_t> event_count_a;                            // +36800 [eventCounterBase]
  rex::be<int32_t> event_count_b;                            // +36804 [eventCounter]
  rex::be<int32_t> react_aux;                                // +36808 damage taken since the hit count was settled
  rex::be<int32_t> score;                                    // +36812
  rex::be<float> health;                                     // +36816 [meterValue]
  rex::be<float> max_health;                                 // +36820 [meterMax]
  rex::be<float> energy;                                     // +36824
  rex::be<float> energy_max;                                 // +36828
  uint8_t proc_mesh[5216];                                   // +36832 procedural mesh built at load
  ScoreLog score_log;                                        // +42048
  rex::be<uint32_t> hit_reactions;                           // +42248 reaction set of the hit taken this frame
  rex::be<int16_t> hit_level;                                // +42252
  rex::be<int16_t> react_param;                              // +42254
  rex::be<int16_t> contact_weight_on[kFighterContactLimbs];  // +42256
  rex::be<int16_t> clash_alternate;                          // +42266 0 or -1
  rex::be<int16_t> press_deficit;                            // +42268 [clash choice]
  rex::be<int16_t> clash_exchanges;                          // +42270
  rex::be<int16_t> press_count;                              // +42272
  rex::be<int16_t> press_bias;                               // +42274 [mash total]
  rex::be<int16_t> camera_value;                             // +42276 [clashReaction]
  rex::be<int16_t> clash_outcome;                            // +42278 [pending camera mode]
  rex::be<int16_t> used_skill;                               // +42280 [current move id]
  rex::be<int16_t> script_control_frames;                    // +42282
  rex::be<int16_t> eval_count;                               // +42284
  rex::be<int16_t> pending_action;                           // +42286
  rex::be<uint32_t> reaction_ring[32];                       // +42288
  int8_t reaction_ring_read;                                 // +42416
  int8_t reaction_ring_write;                                // +42417
  rex::be<int16_t> action_log[64];                           // +42418
  uint8_t action_log_start;                                  // +42546
  uint8_t action_log_end;                                    // +42547
  rex::be<int16_t> last_attack_skill;                        // +42548
  rex::be<int16_t> last_defence_skill;                       // +42550
  uint8_t round_state;                                       // +42552 FighterRoundState [comControl] [control level]
  uint8_t hide_byte;                                         // +42553 [hidden] hides the glow and the auras
  uint8_t glow_points[2];                                    // +42554 [airborne] [delayed trigger]
  uint8_t stage_collide;                                     // +42556
  uint8_t stage_collide_flag;                                // +42557
  uint8_t action_state_b;                                    // +42558 [controlStateAlt] [command context]
  uint8_t action_state;                                      // +42559 [controlState]
  uint8_t state_action_played;                               // +42560 [entry option]
  uint8_t look_on;                                           // +42561
  uint8_t contact_solve_off;                                 // +42562 [clash-sequence flag]
  int8_t motion_hold_mode;                                   // +42563
  uint8_t hit_camera_mark;                                   // +42564
  int8_t camera_arg;                                         // +42565 [hitCameraArg]
  int8_t kind1_marked;                                       // +42566 [state flag]
  uint8_t extra_pattern_node;                                // +42567 [the node the spin sequence draws]
  uint8_t held_item;                                         // +42568
  int8_t held_item_slot;                                     // +42569
  uint8_t unused_42570;
  uint8_t side;                // +42571
  uint8_t action_state_c;      // +42572 [comQueueHold] [command lock]
  uint8_t state6_repeats;      // +42573
  uint8_t queued_action_paid;  // +42574
  uint8_t option_node;         // +42575
  uint8_t unused_42576[2];
  uint8_t form;                           // +42578
  uint8_t form_available[kFighterForms];  // +42579
  int8_t recovery;                        // +42584 [evalCode] [counter]
  // Skills owned per skill kind. Elements with a meaning of their own: 1..3
  // evalTarget, 14 buttonRuleOff, 16 deflectReward, 17 variantRequestLow,
  // 18 variantRequestHigh, 23 lightHitNoDamage, 24 lightHitImmune,
  // 26 gaugeLocked, 27 allSkillsOwned.
  int8_t skill_kind_count[kFighterSkillKinds];  // +42585
  int8_t eval_stat[kFighterEvalTargets];        // +42613
  uint8_t unused_42616[8];
};
REX_CHECK_OFFSET(FighterWork, ref_points, 16);
REX_CHECK_OFFSET(FighterWork, ref_points_prev, 336);
REX_CHECK_OFFSET(FighterWork, launch_velocity, 656);
REX_CHECK_OFFSET(FighterWork, slot_contact_dir, 672);
REX_CHECK_OFFSET(FighterWork, move_from, 688);
REX_CHECK_OFFSET(FighterWork, launch_contact_point, 704);
REX_CHECK_OFFSET(FighterWork, launch_contact_normal, 720);
REX_CHECK_OFFSET(FighterWork, camera_anchor, 736);
REX_CHECK_OFFSET(FighterWork, camera_point, 752);
REX_CHECK_OFFSET(FighterWork, light_set, 768);
REX_CHECK_OFFSET(FighterWork, points, 896);
REX_CHECK_OFFSET(FighterWork, motion, 1664);
REX_CHECK_OFFSET(FighterWork, motion.attach_head, 2080);
REX_CHECK_OFFSET(FighterWork, motion.kind1_count, 2089);
REX_CHECK_OFFSET(FighterWork, motion.rate, 2096);
REX_CHECK_OFFSET(FighterWork, motion.flags, 2112);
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
REX_CHECK_OFFSET(FighterWork, id_base, 2248);
REX_CHECK_OFFSET(FighterWork, model_instance, 2252);
REX_CHECK_OFFSET(FighterWork, motion_bank, 2256);
REX_CHECK_OFFSET(FighterWork, bone_source, 2260);
REX_CHECK_OFFSET(FighterWork, model_loaded, 2264);
REX_CHECK_OFFSET(FighterWork, slot_instances, 2280);
REX_CHECK_OFFSET(FighterWork, model_data, 35336);
REX_CHECK_OFFSET(FighterWork, motion_banks, 35352);
REX_CHECK_OFFSET(FighterWork, motion_table, 35384);
REX_CHECK_OFFSET(FighterWork, script_bank, 35388);
REX_CHECK_OFFSET(FighterWork, slot_files_a, 35392);
REX_CHECK_OFFSET(FighterWork, slot_files_b, 35408);
REX_CHECK_OFFSET(FighterWork, extra_files, 35424);
REX_CHECK_OFFSET(FighterWork, file_b, 35440);
REX_CHECK_OFFSET(FighterWork, file_a, 35444);
REX_CHECK_OFFSET(FighterWork, file_c, 35448);
REX_CHECK_OFFSET(FighterWork, voice_cue, 35452);
REX_CHECK_OFFSET(FighterWork, camera_cue, 35468);
REX_CHECK_OFFSET(FighterWork, command, 35488);
REX_CHECK_OFFSET(FighterWork, command.view_x, 35520);
REX_CHECK_OFFSET(FighterWork, command.view_y, 35524);
REX_CHECK_OFFSET(FighterWork, command.opponent_view_x, 35528);
REX_CHECK_OFFSET(FighterWork, command.opponent_view_y, 35532);
REX_CHECK_OFFSET(FighterWork, command.pad_slot, 35536);
REX_CHECK_OFFSET(FighterWork, command.fighter_index, 35538);
REX_CHECK_OFFSET(FighterWork, command.button_timers, 35540);
REX_CHECK_OFFSET(FighterWork, command.forward_history_index, 35560);
REX_CHECK_OFFSET(FighterWork, command.forward_history, 35568);
REX_CHECK_OFFSET(FighterWork, command.command_table, 35824);
REX_CHECK_OFFSET(FighterWork, command.current_node, 35828);
REX_CHECK_OFFSET(FighterWork, command.pending_node, 35832);
REX_CHECK_OFFSET(FighterWork, command.queue, 35840);
REX_CHECK_OFFSET(FighterWork, command.queue_write, 36352);
REX_CHECK_OFFSET(FighterWork, command.queue_read, 36356);
REX_CHECK_OFFSET(FighterWork, command.com_delay_offset, 36368);
REX_CHECK_OFFSET(FighterWork, command.frame_counter_a, 36376);
REX_CHECK_OFFSET(FighterWork, command.frame_counter_b, 36380);
REX_CHECK_OFFSET(FighterWork, command.button4_time, 36384);
REX_CHECK_OFFSET(FighterWork, command.pattern_timers, 36388);
REX_CHECK_OFFSET(FighterWork, queued_action, 36400);
REX_CHECK_OFFSET(FighterWork, action_task, 36404);
REX_CHECK_OFFSET(FighterWork, bone_tables, 36408);
REX_CHECK_OFFSET(FighterWork, goal_count_a, 36568);
REX_CHECK_OFFSET(FighterWork, goal_count_b, 36572);
REX_CHECK_OFFSET(FighterWork, hold_point, 36576);
REX_CHECK_OFFSET(FighterWork, holder_point, 36578);
REX_CHECK_OFFSET(FighterWork, hold_facing_offset, 36580);
REX_CHECK_OFFSET(FighterWork, flash_level, 36584);
REX_CHECK_OFFSET(FighterWork, flash_color, 36588);
REX_CHECK_OFFSET(FighterWork, pose_blend, 36592);
REX_CHECK_OFFSET(FighterWork, pose_blend_rate, 36596);
REX_CHECK_OFFSET(FighterWork, facing_rate, 36600);
REX_CHECK_OFFSET(FighterWork, action_word, 36604);
REX_CHECK_OFFSET(FighterWork, action_data, 36608);
REX_CHECK_OFFSET(FighterWork, action_motion, 36612);
REX_CHECK_OFFSET(FighterWork, action_time, 36616);
REX_CHECK_OFFSET(FighterWork, root_motion_flags, 36620);
REX_CHECK_OFFSET(FighterWork, motion_ended, 36624);
REX_CHECK_OFFSET(FighterWork, motion_frames_left, 36628);
REX_CHECK_OFFSET(FighterWork, overlay_clip_a, 36632);
REX_CHECK_OFFSET(FighterWork, overlay_clip_b, 36634);
REX_CHECK_OFFSET(FighterWork, overlay_frame_a, 36636);
REX_CHECK_OFFSET(FighterWork, overlay_frame_b, 36640);
REX_CHECK_OFFSET(FighterWork, motion_speed, 36644);
REX_CHECK_OFFSET(FighterWork, motion_speed_bonus, 36648);
REX_CHECK_OFFSET(FighterWork, floor_height, 36652);
REX_CHECK_OFFSET(FighterWork, state_time, 36656);
REX_CHECK_OFFSET(FighterWork, hit_camera_cooldown, 36660);
REX_CHECK_OFFSET(FighterWork, motion_speed_once, 36664);
REX_CHECK_OFFSET(FighterWork, react_scale, 36668);
REX_CHECK_OFFSET(FighterWork, react_duration, 36672);
REX_CHECK_OFFSET(FighterWork, after_timer, 36676);
REX_CHECK_OFFSET(FighterWork, react_a, 36680);
REX_CHECK_OFFSET(FighterWork, react_b, 36684);
REX_CHECK_OFFSET(FighterWork, height_override, 36688);
REX_CHECK_OFFSET(FighterWork, height_override_on, 36692);
REX_CHECK_OFFSET(FighterWork, react_c, 36694);
REX_CHECK_OFFSET(FighterWork, jump_height, 36696);
REX_CHECK_OFFSET(FighterWork, jump_lift, 36700);
REX_CHECK_OFFSET(FighterWork, react_d, 36704);
REX_CHECK_OFFSET(FighterWork, move_duration, 36708);
REX_CHECK_OFFSET(FighterWork, move_elapsed, 36712);
REX_CHECK_OFFSET(FighterWork, launch_pitch, 36716);
REX_CHECK_OFFSET(FighterWork, react_e, 36720);
REX_CHECK_OFFSET(FighterWork, jump_mode, 36721);
REX_CHECK_OFFSET(FighterWork, launch_contact_part, 36722);
REX_CHECK_OFFSET(FighterWork, launch_contact_data, 36724);
REX_CHECK_OFFSET(FighterWork, speed_factor, 36728);
REX_CHECK_OFFSET(FighterWork, mash_recovery_timer, 36732);
REX_CHECK_OFFSET(FighterWork, look_weight, 36736);
REX_CHECK_OFFSET(FighterWork, look_pitch_a, 36740);
REX_CHECK_OFFSET(FighterWork, look_pitch_b, 36744);
REX_CHECK_OFFSET(FighterWork, look_yaw, 36748);
REX_CHECK_OFFSET(FighterWork, contact_weights, 36752);
REX_CHECK_OFFSET(FighterWork, contact_lift, 36772);
REX_CHECK_OFFSET(FighterWork, attack_bonus, 36776);
REX_CHECK_OFFSET(FighterWork, defense_bonus, 36780);
REX_CHECK_OFFSET(FighterWork, cost_bonus, 36784);
REX_CHECK_OFFSET(FighterWork, attack_scale, 36788);
REX_CHECK_OFFSET(FighterWork, defense_scale, 36792);
REX_CHECK_OFFSET(FighterWork, cost_modifier, 36796);
REX_CHECK_OFFSET(FighterWork, event_count_a, 36800);
REX_CHECK_OFFSET(FighterWork, event_count_b, 36804);
REX_CHECK_OFFSET(FighterWork, react_aux, 36808);
REX_CHECK_OFFSET(FighterWork, score, 36812);
REX_CHECK_OFFSET(FighterWork, health, 36816);
REX_CHECK_OFFSET(FighterWork, max_health, 36820);
REX_CHECK_OFFSET(FighterWork, energy, 36824);
REX_CHECK_OFFSET(FighterWork, energy_max, 36828);
REX_CHECK_OFFSET(FighterWork, proc_mesh, 36832);
REX_CHECK_OFFSET(FighterWork, score_log, 42048);
REX_CHECK_OFFSET(FighterWork, score_log.read, 42052);
REX_CHECK_OFFSET(FighterWork, score_log.write, 42054);
REX_CHECK_OFFSET(FighterWork, score_log.entries, 42056);
REX_CHECK_OFFSET(FighterWork, hit_reactions, 42248);
REX_CHECK_OFFSET(FighterWork, hit_level, 42252);
REX_CHECK_OFFSET(FighterWork, react_param, 42254);
REX_CHECK_OFFSET(FighterWork, contact_weight_on, 42256);
REX_CHECK_OFFSET(FighterWork, clash_alternate, 42266);
REX_CHECK_OFFSET(FighterWork, press_deficit, 42268);
REX_CHECK_OFFSET(FighterWork, clash_exchanges, 42270);
REX_CHECK_OFFSET(FighterWork, press_count, 42272);
REX_CHECK_OFFSET(FighterWork, press_bias, 42274);
REX_CHECK_OFFSET(FighterWork, camera_value, 42276);
REX_CHECK_OFFSET(FighterWork, clash_outcome, 42278);
REX_CHECK_OFFSET(FighterWork, used_skill, 42280);
REX_CHECK_OFFSET(FighterWork, script_control_frames, 42282);
REX_CHECK_OFFSET(FighterWork, eval_count, 42284);
REX_CHECK_OFFSET(FighterWork, pending_action, 42286);
REX_CHECK_OFFSET(FighterWork, reaction_ring, 42288);
REX_CHECK_OFFSET(FighterWork, reaction_ring_read, 42416);
REX_CHECK_OFFSET(FighterWork, reaction_ring_write, 42417);
REX_CHECK_OFFSET(FighterWork, action_log, 42418);
REX_CHECK_OFFSET(FighterWork, action_log_start, 42546);
REX_CHECK_OFFSET(FighterWork, action_log_end, 42547);
REX_CHECK_OFFSET(FighterWork, last_attack_skill, 42548);
REX_CHECK_OFFSET(FighterWork, last_defence_skill, 42550);
REX_CHECK_OFFSET(FighterWork, round_state, 42552);
REX_CHECK_OFFSET(FighterWork, hide_byte, 42553);
REX_CHECK_OFFSET(FighterWork, glow_points, 42554);
REX_CHECK_OFFSET(FighterWork, stage_collide, 42556);
REX_CHECK_OFFSET(FighterWork, stage_collide_flag, 42557);
REX_CHECK_OFFSET(FighterWork, action_state_b, 42558);
REX_CHECK_OFFSET(FighterWork, action_state, 42559);
REX_CHECK_OFFSET(FighterWork, state_action_played, 42560);
REX_CHECK_OFFSET(FighterWork, look_on, 42561);
REX_CHECK_OFFSET(FighterWork, contact_solve_off, 42562);
REX_CHECK_OFFSET(FighterWork, motion_hold_mode, 42563);
REX_CHECK_OFFSET(FighterWork, hit_camera_mark, 42564);
REX_CHECK_OFFSET(FighterWork, camera_arg, 42565);
REX_CHECK_OFFSET(FighterWork, kind1_marked, 42566);
REX_CHECK_OFFSET(FighterWork, extra_pattern_node, 42567);
REX_CHECK_OFFSET(FighterWork, held_item, 42568);
REX_CHECK_OFFSET(FighterWork, held_item_slot, 42569);
REX_CHECK_OFFSET(FighterWork, side, 42571);
REX_CHECK_OFFSET(FighterWork, action_state_c, 42572);
REX_CHECK_OFFSET(FighterWork, state6_repeats, 42573);
REX_CHECK_OFFSET(FighterWork, queued_action_paid, 42574);
REX_CHECK_OFFSET(FighterWork, option_node, 42575);
REX_CHECK_OFFSET(FighterWork, form, 42578);
REX_CHECK_OFFSET(FighterWork, form_available, 42579);
REX_CHECK_OFFSET(FighterWork, recovery, 42584);
REX_CHECK_OFFSET(FighterWork, skill_kind_count, 42585);
REX_CHECK_OFFSET(FighterWork, eval_stat, 42613);
REX_CHECK_SIZE(FighterWork, kFighterWorkSize);

// Calls visit(word) for each file word of the fighter (request, then handle):
// the models of both slot sets, the further files, then the three table files.
template <typename Visit>
void FighterFileWords(FighterWork& fighter, Visit visit) {
  for (auto& word : fighter.slot_files_a) visit(word);
  for (auto& word : fighter.slot_files_b) visit(word);
  for (auto& word : fighter.extra_files) visit(word);
  for (auto* word : {&fighter.file_a, &fighter.file_b, &fighter.file_c}) visit(*word);
}
