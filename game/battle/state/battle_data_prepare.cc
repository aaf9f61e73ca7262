#include "game/battle/state/battle_data_prepare.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/battle/battle_log.h"
#include "game/battle/state/constants.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/render/resources/loaded_file.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BattleDataTags, gBattleDataTags);

namespace {

constexpr uint32_t kFormAHeadBytes = 64;
constexpr uint32_t kFormAOffsetCountAt = 14;
constexpr uint32_t kFormBEntryBytes = 48;
constexpr uint32_t kFormBPairBytes = 8;

// The bytes of the loaded file that holds the chunk, from the chunk on; every
// read and every relocated offset of a chunk must stay inside them.
class ChunkSpan {
 public:
  ChunkSpan(uint32_t chunk, uint32_t bytes) : base_(chunk), size_(bytes) {}
  uint32_t base() const { return base_; }
  // `length` bytes at chunk offset `at` lie inside.
  bool Holds(uint64_t at, uint64_t length) const { return at <= size_ && length <= size_ - at; }

 private:
  uint32_t base_;
  uint32_t size_;
};

// Collects the chunk offset of every offset word of the chunk and returns
// false at the first count or offset that leaves the chunk's block. The words
// are relocated only after the walk, so it reads the offsets as the file holds them.
using OffsetWords = std::vector<uint32_t>;

bool OffsetInside(const ChunkSpan& span, uint32_t at, uint64_t length) {
  return span.Holds(rex::Load<uint32_t>(span.base() + at), length);
}

bool WalkFormA(const ChunkSpan& span, OffsetWords& offset_words) {
  const uint32_t base = span.base();
  if (!span.Holds(0, 12)) return false;
  const int32_t count = rex::Load<int32_t>(base + 4);
  if (count < 0) return false;
  uint64_t entry = rex::Load<uint32_t>(base + 8);
  if (!span.Holds(entry, 0)) return false;
  offset_words.push_back(8);
  for (int32_t i = 0; i < count; ++i) {
    if (!span.Holds(entry, kFormAHeadBytes)) return false;
    const int32_t n = rex::Load<int16_t>(base + static_cast<uint32_t>(entry) + kFormAOffsetCountAt);
    if (n < 0 || !span.Holds(entry + kFormAHeadBytes, 4ull * n)) return false;
    for (int32_t j = 0; j < n; ++j) {
      const uint32_t at = static_cast<uint32_t>(entry) + kFormAHeadBytes + 4 * j;
      if (!OffsetInside(span, at, 1)) return false;
      offset_words.push_back(at);
    }
    entry += kFormAHeadBytes + 4ull * n;
  }
  return true;
}

bool WalkFormB(const ChunkSpan& span, OffsetWords& offset_words) {
  const uint32_t base = span.base();
  if (!span.Holds(0, 32)) return false;
  const int32_t count = rex::Load<int32_t>(base + 16);
  if (count < 0 || !OffsetInside(span, 20, 4ull * count)) return false;
  const uint32_t list = rex::Load<uint32_t>(base + 20);
  offset_words.push_back(20);
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t entry = rex::Load<uint32_t>(base + list + 4 * k);
    if (entry == 0) continue;
    if (!span.Holds(entry, kFormBEntryBytes)) return false;
    offset_words.push_back(list + 4 * k);
    const int32_t pairs_count = rex::Load<int32_t>(base + entry + 40);
    const uint32_t pairs = rex::Load<uint32_t>(base + entry + 44);
    if (pairs == 0) continue;
    if (pairs_count < 0 || !span.Holds(pairs, uint64_t{kFormBPairBytes} * pairs_count)) return false;
    offset_words.push_back(entry + 44);
    for (int32_t j = 0; j < pairs_count; ++j) {
      const uint32_t at = pairs + kFormBPairBytes * j + 4;
      if (rex::Load<uint32_t>(base + at) == 0) continue;
      if (!OffsetInside(span, at, 1)) return false;
      offset_words.push_back(at);
    }
  }
  if (rex::Load<uint32_t>(base + 28) != 0) {
    if (!OffsetInside(span, 28, 1)) return false;
    offset_words.push_back(28);
  }
  return true;
}

using FormWalk = bool (*)(const ChunkSpan&, OffsetWords&);

// The walk stays inside the file and names no offset word twice: a word
// relocated twice would leave the file.
bool Sound(const ChunkSpan& span, FormWalk walk, OffsetWords& offset_words) {
  if (!walk(span, offset_words)) return false;
  OffsetWords sorted = offset_words;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Checks the whole chunk first, then relocates it and records it as
// prepared, so a damaged chunk is left as it was and stays unknown.
void Relocate(const char* handler, uint32_t chunk, uint32_t bytes, FormWalk walk) {
  if (!PreparedBlockAdmit(handler, chunk)) return;
  OffsetWords offset_words;
  if (!Sound(ChunkSpan(chunk, bytes), walk, offset_words)) {
    BattleLog().error("{}: the chunk at 0x{:08X} has counts or offsets outside its file", handler, chunk);
    return;
  }
  for (const uint32_t at : offset_words) rex::Store<uint32_t>(chunk + at, rex::Load<uint32_t>(chunk + at) + chunk);
  PreparedBlockRecord(chunk);
}

void FillTags() {
  BattleDataTags& tags = *gBattleDataTags;
  if (tags.entries[0].handler != 0) return;
  tags.entries[0].handler = rex::GuestAddressOfFunction<&BattleDataRelocateA>();
  std::strncpy(tags.entries[0].tag, kBattleDataTagA, kBattleDataTagLength - 1);
  tags.entries[1].handler = rex::GuestAddressOfFunction<&BattleDataRelocateB>();
  std::strncpy(tags.entries[1].tag, kBattleDataTagB, kBattleDataTagLength - 1);
}

// The handler of the chunk's tag, comparing the registered tag's own length only; 0 for none.
uint32_t HandlerOf(const ChunkSpan& span) {
  const uint32_t chunk = span.base();
  for (const BattleDataTag& entry : gBattleDataTags->entries) {
    if (entry.handler == 0) break;
    const size_t length = strnlen(entry.tag, kBattleDataTagLength);
    if (span.Holds(1, length) && std::memcmp(rex::GuestPtr<char>(chunk + 1), entry.tag, length) == 0) {
      return entry.handler;
    }
  }
  return 0;
}

}  // namespace

int32_t BattleDataPrepare(uint32_t chunk, uint32_t bytes) {
  FillTags();
  const ChunkSpan span(chunk, bytes);
  if (!span.Holds(0, 1)) {
    BattleLog().error("BattleDataPrepare: the chunk at 0x{:08X} lies in no loaded file", chunk);
    return 0;
  }
  return static_cast<int32_t>(RunOnceWith("BattleDataPrepare", chunk, HandlerOf(span), bytes));
}

int32_t BattleDataPrepareLoaded(uint32_t data) {
  const FileExtent file = FileExtentAround(data);
  return BattleDataPrepare(file.start, file.size);
}

void BattleDataRelocateA(uint32_t chunk, uint32_t bytes) { Relocate("BattleDataRelocateA", chunk, bytes, WalkFormA); }
void BattleDataRelocateB(uint32_t chunk, uint32_t bytes) { Relocate("BattleDataRelocateB", chunk, bytes, WalkFormB); }

REX_FUNC(BattleDataPrepare);
REX_FUNC(BattleDataRelocateA);
REX_FUNC(BattleDataRelocateB);
