/*
 * Lays a bank out as a header, clip records, track names and then one area of keys for each clip.
 * Every clip has the same tracks with two keys each, so the areas are equal in size and each
 * offset follows from the counts before anything is written.
 */
#include "tests/support/files/motion_bank_file.h"

#include "tests/game/render/relocatable_files.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kBankNameBytes = 32;
constexpr uint32_t kBankClipTable = 32;
constexpr uint32_t kBankClipBytes = 16;
// A clip's kind: rotation and translation tracks, two offsets a track.
constexpr uint32_t kBankClipKind = 0x9;
constexpr uint32_t kBankNoOverlay = 0xFFFFFFFF;
constexpr uint32_t kBankTrackHeaderBytes = 12;
constexpr uint32_t kBankRotationKeyBytes = 8;
constexpr uint32_t kBankVectorKeyBytes = 16;

}  // namespace

// Each clip needs at least as many entries in its `tracks` as the bank has names; the index is not
// checked.
std::vector<uint8_t> MotionBankFile(std::span<const std::string_view> tracks, std::span<const BankClipPlan> clips) {
  const auto track_count = static_cast<uint32_t>(tracks.size());
  const auto clip_count = static_cast<uint32_t>(clips.size());
  const uint32_t names = kBankClipTable + kBankClipBytes * clip_count;
  const uint32_t track_tables = names + kBankNameBytes * track_count;
  // Each clip: its track table (rotation and translation offsets of each
  // track), then per track a two-key rotation track and a two-key translation track.
  constexpr uint32_t kRotationTrack = kBankTrackHeaderBytes + 2 * kBankRotationKeyBytes;
  constexpr uint32_t kTranslationTrack = kBankTrackHeaderBytes + 2 * kBankVectorKeyBytes;
  // With one clip of two tracks, the names start at 48 and the clip's area at 112; it takes 16 + 2
  // * (28 + 44) = 160 bytes, so the file ends at 272.
  const uint32_t clip_bytes = 8 * track_count + track_count * (kRotationTrack + kTranslationTrack);
  FileBytes file(track_tables + clip_bytes * clip_count, "ENR");
  file.Word(16, clip_count).Word(20, kBankClipTable).Word(24, track_count).Word(28, names);
  for (uint32_t t = 0; t < track_count; ++t) {
    const std::string_view name = tracks[t];
    // A name is cut after 31 bytes, so the last byte of its slot is never written.
    for (uint32_t i = 0; i < name.size() && i + 1 < kBankNameBytes; ++i)
      file.Byte(names + kBankNameBytes * t + i, static_cast<uint8_t>(name[i]));
  }
  for (uint32_t c = 0; c < clip_count; ++c) {
    const BankClipPlan& clip = clips[c];
    const uint32_t record = kBankClipTable + kBankClipBytes * c;
    const uint32_t table = track_tables + clip_bytes * c;
    file.Word(record, kBankClipKind).Word(record + 4, kBankNoOverlay);
    file.Word(record + 8, static_cast<uint32_t>(clip.frames)).Word(record + 12, table);
    // Frames count from 0, so a clip of 30 frames has its last key at 29; `frames` must be at
    // least 1.
    const auto last = static_cast<uint16_t>(clip.frames - 1);
    uint32_t at = table + 8 * track_count;
    for (uint32_t t = 0; t < track_count; ++t) {
      const BankTrackKeys& keys = clip.tracks[t];
      file.Word(table + 8 * t, at).Word(at + 8, 2);
      // Only the second rotation key is written. Its frame and its turn each fill the upper half
      // of a word: a turn of -16384 gives 0xC0000000.
      file.Word(at + kBankTrackHeaderBytes + kBankRotationKeyBytes, uint32_t{last} << 16);
      file.Word(at + kBankTrackHeaderBytes + kBankRotationKeyBytes + 4,
                uint32_t{static_cast<uint16_t>(keys.turn)} << 16);
      at += kRotationTrack;
      file.Word(table + 8 * t + 4, at).Word(at + 8, 2);
      // Each key's frame, then x, y and z.
      file.Word(at + kBankTrackHeaderBytes + kBankVectorKeyBytes, last);
      for (const auto& [key, place] : {std::pair{at + kBankTrackHeaderBytes, &keys.from},
                                       std::pair{at + kBankTrackHeaderBytes + kBankVectorKeyBytes, &keys.to}}) {
        file.Float(key + 4, (*place)[0]).Float(key + 8, (*place)[1]).Float(key + 12, (*place)[2]);
      }
      at += kTranslationTrack;
    }
  }
  return file.bytes();
}

}  // namespace qvr1::testing
