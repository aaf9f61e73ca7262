/*
 * Takes pool blocks for save records and fills them. A record is first filled from a game-state
 * block, then given its identity values, and sealed last, because the seal must cover the final
 * bytes.
 */
#include "game/ui/dialog/dialog_records.h"

#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"

namespace {

constexpr uint32_t kLowFiveBits = 31;

uint32_t LayoutWord(uint32_t index) { return gDialog->random_layout[index]; }
// Keeps the low five bits, giving 0 to 31: a layout word of 0x2B gives 11.
int32_t Draws(uint32_t index) { return static_cast<int32_t>(LayoutWord(index) & kLowFiveBits); }

}  // namespace

uint32_t DialogPoolAlloc(uint32_t size, uint32_t line) {
  // The pool takes the name as a guest address, so it is copied to the guest stack; the extra byte
  // holds the terminator.
  rex::GuestStackAllocation name(dialog::kPoolSourceName.size() + 1);
  rex::WriteGuestString(name.address(), dialog::kPoolSourceName, dialog::kPoolSourceName.size() + 1);
  const uint32_t block = PoolAlloc(size, 0, name.address(), line);
  if (block == 0) rex::log::Get("ui").error("the dialog could not take {} bytes from the memory pool", size);
  return block;
}

void DialogMakeNewRecord(uint32_t record, uint32_t state) {
  FlowRandomRecordA(record, state);
  SaveRecord& r = SaveRecordAt(record);
  // Words 1 to 6 each give their low byte to bytes 0 to 5. Word 6 is the last of the seven and
  // also sets the count for first_half.
  for (uint32_t i = 0; i < 6; ++i) r.identity.first[i] = static_cast<uint8_t>(LayoutWord(i + 1));
  r.identity.first_half = static_cast<uint16_t>(RandomBits(Draws(6)));
  r.identity.first_a = RandomBits(Draws(5));
  r.identity.first_b = RandomBits(Draws(3));
  r.identity.save_counter = 0;
  FlowRandomRecordB(record, rex::GuestAddressOf(gDialog->random_layout));
  FlowRandomRecordC(record);
}

void DialogMakeSaveRecord(uint32_t record) {
  FlowRandomRecordA(record, gGameState.address());
  FlowRandomRecordB(record, rex::GuestAddressOf(gDialog->random_layout));
  FlowRandomRecordC(record);
}
