// The 880-byte save record: the unit of save data, made from a game-state
// block, sealed before it is written and checked after it is read
// (record_seal.h), and applied to a game-state block. A save record is a file
// the player can edit: applying one keeps every value that indexes a table or
// divides within the range the game uses, and logs what it changed.
#pragma once

#include <cstdint>

#include "game/scene/flow/records/game_state.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr uint32_t kSaveRecordSize = 880;
inline constexpr uint32_t kSaveChecksumBytes = 16;
// The part of the record the seal scrambles (+32 to the end) and the plain body (+48 to the end).
inline constexpr uint32_t kSaveScrambledFirst = 32;
inline constexpr uint32_t kSaveBodyFirst = 48;

// The identity of a save: two identities of six layout bytes and three draws
// each, and the save counter.
struct SaveIdentity {
  uint8_t first[6];                // +0 written by the system dialog when it creates a record
  rex::be<uint16_t> first_half;    // +6
  rex::be<uint32_t> first_a;       // +8
  rex::be<uint32_t> first_b;       // +12
  uint8_t second[6];               // +16
  rex::be<uint16_t> second_half;   // +22
  rex::be<uint32_t> second_a;      // +24
  rex::be<uint32_t> second_b;      // +28
  rex::be<uint32_t> save_counter;  // +32 0 when the record is made, plus 1 at every renewal
};
REX_CHECK_SIZE(SaveIdentity, kIdentityBytes);

struct SaveRecord {
  char signature[8];                            // +0
  rex::be<uint32_t> random_word;                // +8
  rex::be<uint32_t> seal_seed;                  // +12
  uint8_t checksum_a[kSaveChecksumBytes];       // +16 over the sealed bytes +32 to the end
  uint8_t checksum_b[kSaveChecksumBytes];       // +32 over the plain bytes +48 to the end
  SaveIdentity identity;                        // +48
  rex::be<uint32_t> fresh[3];                   // +84 drawn when the record is made
  int8_t setting_values[3];                     // +96
  uint8_t byte_setting;                         // +99
  uint8_t pad_maps[2][kPadMapBytes];            // +100
  rex::be<int32_t> setting_words[8];            // +120
  int8_t output_mode;                           // +152
  int8_t volumes[kVolumeCount];                 // +153 in steps of 10
  int8_t archive_mode;                          // +156 not applied
  int8_t archive_flag;                          // +157 not applied
  int8_t rules_switch;                          // +158
  int8_t short_list_highest;                    // +159
  int8_t ring_extra_item;                       // +160
  uint8_t unused_161;                           // +161
  rex::be<uint16_t> params_words[9];            // +162 the low halves of the committed words +0 to +32
  int8_t stage_count;                           // +180
  int8_t unused_181;                            // +181 the game state's +256, kept
  uint8_t unused_182[2];                        // +182
  rex::be<int32_t> points;                      // +184 the committed progress data's points
  rex::be<uint32_t> fighter_mask;               // +188 bit i: fighter i available
  int8_t variants_enabled;                      // +192
  int8_t save_index;                            // +193
  uint8_t progress_extra[kProgressExtraBytes];  // +194
  uint8_t unused_518[12];                       // +518
  uint8_t params_progress[kProgressRawBytes];   // +530
  uint8_t unused_810[70];                       // +810
};
REX_CHECK_SIZE(SaveRecord, kSaveRecordSize);
REX_CHECK_OFFSET(SaveRecord, checksum_b, 32);
REX_CHECK_OFFSET(SaveRecord, identity, 48);
REX_CHECK_OFFSET(SaveRecord, identity.second, 64);
REX_CHECK_OFFSET(SaveRecord, identity.save_counter, 80);
REX_CHECK_OFFSET(SaveRecord, fresh, 84);
REX_CHECK_OFFSET(SaveRecord, setting_values, 96);
REX_CHECK_OFFSET(SaveRecord, pad_maps, 100);
REX_CHECK_OFFSET(SaveRecord, setting_words, 120);
REX_CHECK_OFFSET(SaveRecord, volumes, 153);
REX_CHECK_OFFSET(SaveRecord, short_list_highest, 159);
REX_CHECK_OFFSET(SaveRecord, params_words, 162);
REX_CHECK_OFFSET(SaveRecord, stage_count, 180);
REX_CHECK_OFFSET(SaveRecord, points, 184);
REX_CHECK_OFFSET(SaveRecord, fighter_mask, 188);
REX_CHECK_OFFSET(SaveRecord, save_index, 193);
REX_CHECK_OFFSET(SaveRecord, progress_extra, 194);
REX_CHECK_OFFSET(SaveRecord, params_progress, 530);
REX_CHECK_OFFSET(SaveRecord, unused_810, 810);

// The ranges an applied record is kept within.
inline constexpr int32_t kStageCountMin = 1;
inline constexpr int32_t kStageCountMax = 9;     // the stage order table's entries
inline constexpr int32_t kTextMenuCountMax = 3;  // entries of the text menu's short list (+244 plus 1)
inline constexpr int32_t kSaveIndexCount = 29;   // entries of the save-operation table
inline constexpr int32_t kSelectableFightersMin = 2;

inline SaveRecord& SaveRecordAt(uint32_t record) { return *rex::GuestPtr<SaveRecord>(record); }

// Makes a record from a game-state block: every byte not taken from the state
// (or drawn) is zero; the seal fields stay zero until the record is sealed.
void FlowRandomRecordA(uint32_t record, uint32_t state);
// Applies a record to a game-state block (not its signature, seal fields,
// fresh draws or archive bytes), keeping the stage count, the fighters, the
// text-menu count and the save index within their ranges (logged).
void FlowApplySaveRecord(uint32_t state, uint32_t record);
