// The computer opponent's data file, its two records and the constant data
// its routines share. One data file (archive entry 374) holds the distance
// bounds of every character and the percentage tables of every level; each of
// the two player slots has a 132-byte record that keeps the loaded file, the
// entries in use and what the opponent's routines observe of the fighter of
// that slot, human or computer.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kComAiDataFileId = 374;
inline constexpr int32_t kComAiSlots = 2;
inline constexpr uint8_t kComAiMarkStored = '#';
inline constexpr uint8_t kComAiMarkRelocated = '!';
inline constexpr int32_t kComAiPickTables = 20;
inline constexpr int32_t kComAiMaxLevel = 15;
inline constexpr int32_t kComAiRingSize = 32;

// The file's header; every offset word holds a pointer once the file is relocated.
struct ComAiDataFile {
  uint8_t mark;  // +0 '#' as stored, '!' once relocated
  uint8_t unused_1[3];
  rex::be<int32_t> character_count;                 // +4
  rex::be<uint32_t> character_table;                // +8 one word per character entry
  rex::be<int32_t> level_count;                     // +12
  rex::be<uint32_t> level_table;                    // +16 one word per level entry
  rex::be<uint32_t> pick_tables[kComAiPickTables];  // +20 level numbers, one byte each
};
REX_CHECK_OFFSET(ComAiDataFile, character_count, 4);
REX_CHECK_OFFSET(ComAiDataFile, level_table, 16);
REX_CHECK_OFFSET(ComAiDataFile, pick_tables, 20);
REX_CHECK_SIZE(ComAiDataFile, 100);

// The pick tables of battle kinds 0 to 7: the first table's word and how many
// tables the kind has (kinds 0 to 3 choose theirs by a battle byte).
struct ComAiPickGroup {
  int32_t first;
  int32_t count;
};
inline constexpr ComAiPickGroup kComAiPickGroups[8] = {{0, 5},  {5, 5},  {10, 3}, {13, 3},
                                                       {16, 1}, {17, 1}, {18, 1}, {19, 1}};

// A character's distances, in the units of the fighters' distance.
struct ComAiCharEntry {
  rex::be<int16_t> near_bound;   // +0 below it: band 0
  rex::be<int16_t> far_bound;    // +2 below it: band 1, else band 2
  rex::be<int16_t> hold_cancel;  // +4 ends a held jump-in (action 9) once the fighters are closer
  rex::be<int16_t> reach;        // +6 the reach the side-step candidate compares
  int8_t reach_bonus;            // +8 added to every command's reach while this fighter lies down (state 14)
};
REX_CHECK_OFFSET(ComAiCharEntry, reach_bonus, 8);
inline constexpr uint32_t kComAiCharEntrySize = 9;

inline constexpr int32_t kComAiBands = 3;
inline constexpr int32_t kComAiColumns = 9;
inline constexpr int32_t kComAiRows = 8;
// A level's percentages (whole percent against a roll of 0..99), factors
// (unsigned 8.8 fixed point) and hold pairs {base, range}.
struct ComAiLevelEntry {
  uint8_t percent[kComAiBands]
                 [kComAiColumns];  // +0 columns 0..5 the think step's candidates, 6..8 the column decisions
  uint8_t unused_27;
  rex::be<uint16_t> factor[kComAiRows][kComAiColumns];  // +28 the row from the row table
  rex::be<uint16_t> guard_held9;                        // +172 candidate 1 while the own action is 9
  rex::be<uint16_t> guard_own23;                        // +174 candidate 1 in own state 23
  rex::be<uint16_t> guard_low;                          // +176 candidate 1 of a low fighter at row 7
  uint8_t charge_full_percent;                          // +178 candidate 4's energy thresholds, percent of the maximum
  uint8_t charge_low_percent;                           // +179
  rex::be<uint16_t> charge_full;                        // +180 candidate 4 factors
  rex::be<uint16_t> charge_low;                         // +182
  rex::be<uint16_t> charge_opponent9;                   // +184
  rex::be<uint16_t> side_few;                           // +186 candidate 3 while the opponent's jump count is below 3
  rex::be<uint16_t> side_many;                          // +188
  rex::be<uint16_t> act_held9;                          // +190 candidate 5 factors
  rex::be<uint16_t> act_opponent95;                     // +192
  rex::be<uint16_t> act_punish;                         // +194
  rex::be<uint16_t> act_reach;                          // +196
  rex::be<uint16_t> act_hit_few;                        // +198
  rex::be<uint16_t> act_hit_many;                       // +200
  rex::be<uint16_t> act_facing;                         // +202
  uint8_t early_end;                                    // +204 ending a guard early; committing in states 22/23
  uint8_t act_far_percent;                              // +205 candidate 5's percentage in band 2
  uint8_t hold_guard[2];                                // +206 hold pairs and thresholds of the second stage
  uint8_t hold_far_jump[2];                             // +208
  uint8_t mid_jump_percent;                             // +210
  uint8_t hold_mid_jump[2];                             // +211
  uint8_t hold_mid_step[2];                             // +213
  uint8_t near_jump_percent;                            // +215
  uint8_t near_dash_percent;                            // +216
  uint8_t near_step_percent;                            // +217
  uint8_t hold_near_jump[2];                            // +218
  uint8_t hold_near_step[2];                            // +220
  uint8_t hold_charge[2];                               // +222
  uint8_t window_chance[3];                             // +224 follow-up window: opponent row other, 5, 6
  uint8_t flagged_scale;                                // +227 level scale of flagged commands
  rex::be<uint16_t> banded_mid;                         // +228 commands flagged 0x2
  rex::be<uint16_t> banded_far;                         // +230
  rex::be<uint16_t> banded_lead;                        // +232
  rex::be<uint16_t> close_hit;                          // +234 commands flagged 0x1
  rex::be<uint16_t> close_guard;                        // +236
  rex::be<uint16_t> close_plan9;                        // +238
  rex::be<uint16_t> close_guard_time;                   // +240
  rex::be<uint16_t> blend;                              // +242 a command's weight toward neutral
  rex::be<uint16_t> row7_scale;                         // +244
  rex::be<uint16_t> column8_form;                       // +246
  rex::be<uint16_t> column6_hit;                        // +248
  rex::be<uint16_t> column6_opponent95;                 // +250
  uint8_t plan7_leave;                                  // +252
  uint8_t plan9_near;                                   // +253
  uint8_t plan9_far;                                    // +254
  uint8_t unused_255;
  rex::be<uint16_t> column7_by_state[4];  // +256 opponent in state 13, 1, 23, 14
  rex::be<uint16_t> variant_low;          // +264
  rex::be<uint16_t> variant_far;          // +266
  uint8_t gauge_base;                     // +268
  int8_t gauge_step;                      // +269
  uint8_t low_chance[2];                  // +270 not low, low
};
REX_CHECK_OFFSET(ComAiLevelEntry, factor, 28);
REX_CHECK_OFFSET(ComAiLevelEntry, guard_held9, 172);
REX_CHECK_OFFSET(ComAiLevelEntry, charge_full_percent, 178);
REX_CHECK_OFFSET(ComAiLevelEntry, act_held9, 190);
REX_CHECK_OFFSET(ComAiLevelEntry, act_facing, 202);
REX_CHECK_OFFSET(ComAiLevelEntry, early_end, 204);
REX_CHECK_OFFSET(ComAiLevelEntry, hold_charge, 222);
REX_CHECK_OFFSET(ComAiLevelEntry, window_chance, 224);
REX_CHECK_OFFSET(ComAiLevelEntry, banded_mid, 228);
REX_CHECK_OFFSET(ComAiLevelEntry, blend, 242);
REX_CHECK_OFFSET(ComAiLevelEntry, plan7_leave, 252);
REX_CHECK_OFFSET(ComAiLevelEntry, column7_by_state, 256);
REX_CHECK_OFFSET(ComAiLevelEntry, gauge_base, 268);
REX_CHECK_OFFSET(ComAiLevelEntry, low_chance, 270);
REX_CHECK_SIZE(ComAiLevelEntry, 272);

// The plans a record keeps at +28.
inline constexpr int16_t kComAiPlanNone = -1;
inline constexpr int16_t kComAiPlanCommands = 5;
inline constexpr int16_t kComAiPlanColumn7 = 7;
inline constexpr int16_t kComAiPlanGuard = 9;
inline constexpr int16_t kComAiPlanDeclined = 10;

struct ComAiRecord {
  rex::be<uint32_t> request;      // +0 the data file's request until the install
  rex::be<uint32_t> handle;       // +4 its loaded-data handle
  rex::be<uint32_t> data;         // +8 the relocated file; 0 when there is none or it was refused
  rex::be<uint32_t> level_entry;  // +12 the current level's entry; 0 without data
  rex::be<uint32_t> char_entry;   // +16 the character's entry; 0 without data
  uint8_t character;              // +20
  uint8_t base_level;             // +21
  int8_t level;                   // +22 raised and decayed toward the base level, at most 15
  uint8_t unused_23;
  rex::be<float> level_timer;             // +24
  rex::be<int16_t> plan;                  // +28
  rex::be<int16_t> action;                // +30 the action state the think step answered last
  rex::be<int16_t> pick;                  // +32 the last command picked, or a deferred pick's position
  rex::be<int16_t> gauge;                 // +34 percent
  rex::be<float> hold;                    // +36 the current action's hold time
  rex::be<float> delay;                   // +40 a deferred pick's delay
  int8_t seen_state;                      // +44 the fighter's action state in the previous frame
  uint8_t gauge_asked;                    // +45
  uint8_t episode_flag;                   // +46
  uint8_t jump_flag;                      // +47
  uint8_t level_rise;                     // +48 the fighter's attack in progress may raise the other's level
  uint8_t new_attack;                     // +49 set in a frame that recorded a new attack
  rex::be<int16_t> last_attack;           // +50 -1 none
  rex::be<float> guard_time;              // +52 time spent in state 1
  rex::be<float> drift;                   // +56
  rex::be<int16_t> episode_count;         // +60 within -5..5
  rex::be<int16_t> jump_count;            // +62 within 0..7
  rex::be<int16_t> ring_head;             // +64
  rex::be<int16_t> ring_tail;             // +66 head = tail: empty
  rex::be<int16_t> ring[kComAiRingSize];  // +68 the low 16 bits of recent attack action words
};
REX_CHECK_OFFSET(ComAiRecord, character, 20);
REX_CHECK_OFFSET(ComAiRecord, level_timer, 24);
REX_CHECK_OFFSET(ComAiRecord, plan, 28);
REX_CHECK_OFFSET(ComAiRecord, hold, 36);
REX_CHECK_OFFSET(ComAiRecord, seen_state, 44);
REX_CHECK_OFFSET(ComAiRecord, last_attack, 50);
REX_CHECK_OFFSET(ComAiRecord, episode_count, 60);
REX_CHECK_OFFSET(ComAiRecord, ring, 68);
REX_CHECK_SIZE(ComAiRecord, 132);

struct ComAiRecords {
  ComAiRecord slots[kComAiSlots];
};
REX_DECLARE_GLOBAL(ComAiRecords, gComAiRecords);

// The record of player slot `slot`; nullptr (logged) for a slot other than 0 or 1.
ComAiRecord* ComAiRecordOf(int32_t slot);
// The level and character entries of a record with usable data, else nullptr.
const ComAiLevelEntry* ComAiLevelOf(const ComAiRecord& record);
const ComAiCharEntry* ComAiCharOf(const ComAiRecord& record);
// The address of level `level`'s entry in the record's file; 0 (logged) when
// the file has no such level or the record no data.
uint32_t ComAiLevelEntryAt(const ComAiRecord& record, int32_t level);

// Calls visit(word) for the data file request word of each slot.
template <typename Visit>
void ComAiFileWords(Visit visit) {
  for (ComAiRecord& record : gComAiRecords->slots) visit(record.request);
}
