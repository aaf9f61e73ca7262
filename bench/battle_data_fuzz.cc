// libFuzzer target for the battle data chunks: the input, with its tag set to
// form A or B by its first byte's low bit and its marker to '#', or to '!' by
// the next bit, is prepared inside a guarded pool block that a loader handle
// holds as a loaded file. A chunk is either refused byte for byte untouched
// and unknown, as every chunk arriving marked '!' is, or prepared, recorded,
// with every relocated word inside its block; nothing behind the block is
// written, and a second preparation changes nothing.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/guarded_pool_file.h"
#include "game/battle/state/battle_data_prepare.h"
#include "game/battle/state/constants.h"
#include "game/core/data/prepared_blocks.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_pools.h"

namespace {

constexpr uint32_t kHeaderBytes = 4;

struct Harness : PoolFileHarness {
  qvr1::testing::LoaderPools loader;
};

std::vector<uint8_t> BytesOf(const GuardedPoolFile& file, size_t size) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(file.address());
  return {bytes, bytes + size};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data, size);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  uint8_t* chunk = rex::GuestPtr<uint8_t>(file.address());
  const uint32_t handle = qvr1::testing::LoaderPools::Handle(1, file.address(), static_cast<uint32_t>(size));
  const bool form_b = (data[0] & 1) != 0;
  const bool marked = (data[0] & 2) != 0;
  chunk[0] = marked ? '!' : '#';
  std::memcpy(chunk + 1, form_b ? kBattleDataTagB : kBattleDataTagA, kHeaderBytes - 1);
  const std::vector<uint8_t> before = BytesOf(file, size);
  const int32_t result = BattleDataPrepareLoaded(handle);
  file.CheckGuard();
  const bool known = PreparedBlockKnown(file.address());
  LoaderReset(0);
  if (result == 0) {
    if (BytesOf(file, size) != before || known) __builtin_trap();
    return 0;
  }
  if (result != 1 || marked || chunk[0] != '!' || !known) __builtin_trap();
  // Form A's table word and form B's list word are relocated in every prepared chunk.
  const uint32_t table = rex::Load<uint32_t>(file.address() + (form_b ? 20 : 8));
  if (table < file.address() || table - file.address() > size) __builtin_trap();
  const std::vector<uint8_t> prepared = BytesOf(file, size);
  if (BattleDataPrepare(file.address(), static_cast<uint32_t>(size)) != 0 || BytesOf(file, size) != prepared)
    __builtin_trap();
  return 0;
}
