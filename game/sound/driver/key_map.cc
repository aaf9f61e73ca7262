/*
 * Parses a key-map text into a slot record's key counts and notes. KeyMapLoad first gives each row
 * its default notes and no keys, then each key token raises the row's count and a bracketed one
 * replaces the note. For example, "0,[60][60]" from the start offset gives row 0 one key with note
 * 60 and row 1 the notes 60 and 61.
 */
#include "game/sound/driver/key_map.h"

#include "game/sound/driver/driver_slots.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kKeyMapStart = 10;
constexpr uint32_t kKeyMapLeast = 12;
constexpr int32_t kMiddleC = 60;
constexpr int32_t kWhiteKeySteps[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMaxDigits = 3;

// The note N, raised while an earlier key of the row has it (comparing again from the first key).
int32_t FreeNote(const SequenceRecord& record, int32_t row, int32_t count, int32_t note) {
  for (int32_t k = 0; k < count; ++k) {
    if (record.key_notes[row][k] == note) {
      // The raised note may equal a key already passed, hence the restart: with keys 61 and 60,
      // note 60 becomes 61, then 62.
      ++note;
      k = -1;
    }
  }
  return note;
}

}  // namespace

// Key 9 is one octave up plus step 2: 60 + 12 + 4 = 76. The key must not be negative, as it
// indexes the step table.
int32_t KeyMapDefaultNote(int32_t key) { return kMiddleC + 12 * (key / 7) + kWhiteKeySteps[key % 7]; }

void KeyMapLoad(SequenceRecord& record, uint32_t text, uint32_t size) {
  if (text == 0 || size < kKeyMapLeast) {
    for (auto& count : record.key_counts) count = 1;
    return;
  }
  for (int32_t row = 0; row < kKeyMapRows; ++row) {
    record.key_counts[row] = 0;
    for (int32_t key = 0; key < kKeyMapKeys; ++key) record.key_notes[row][key] = KeyMapDefaultNote(key);
  }
  int32_t row = 0;
  for (uint32_t at = kKeyMapStart; at < size;) {
    const uint8_t token = rex::Load<uint8_t>(text + at);
    if (token == ',') {
      if (++row == kKeyMapRows) break;
      ++at;
      continue;
    }
    // -1 keeps the default note filled in above.
    int32_t note = -1;
    if (token == '0') {
      ++at;
    } else if (token == '[') {
      uint32_t end = at + 1;
      note = 0;
      // Takes at most three digits; a fourth fails the bracket test below and ends the map.
      while (end < size && end - at <= kMaxDigits && rex::Load<uint8_t>(text + end) >= '0' &&
             rex::Load<uint8_t>(text + end) <= '9') {
        note = note * 10 + (rex::Load<uint8_t>(text + end) - '0');
        ++end;
      }
      if (end == at + 1 || end >= size || rex::Load<uint8_t>(text + end) != ']') break;
      at = end + 1;
    } else {
      break;
    }
    const int32_t count = record.key_counts[row];
    if (count == kKeyMapKeys) {
      rex::log::Get("sound").error("the key map of slot {} has more than {} keys in row {}; the rest is ignored",
                                   static_cast<int32_t>(record.slot_index), kKeyMapKeys, row);
      return;
    }
    record.key_counts[row] = count + 1;
    if (note >= 0) record.key_notes[row][count] = FreeNote(record, row, count, note);
  }
  if (row == kKeyMapRows) {
    rex::log::Get("sound").error("the key map of slot {} has more than {} rows; the rest is ignored",
                                 static_cast<int32_t>(record.slot_index), kKeyMapRows);
  }
}
