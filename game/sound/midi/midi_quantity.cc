/*
 * Decodes a variable-length number by shifting in seven bits per byte: 81 48 gives 1 * 128 + 72 =
 * 200. Four bytes limit it to 28 bits.
 */
#include "game/sound/midi/midi_quantity.h"

#include "rex/memory/guest_access.h"

namespace {
constexpr int kMaxQuantityBytes = 4;
}  // namespace

std::optional<MidiQuantity> MidiReadQuantity(uint32_t address, uint32_t end) {
  uint32_t value = 0;
  for (int i = 0; i < kMaxQuantityBytes && address < end; ++i) {
    const uint8_t byte = rex::Load<uint8_t>(address++);
    value = (value << 7) | (byte & 0x7Fu);
    if ((byte & 0x80u) == 0) return MidiQuantity{value, address};
  }
  return std::nullopt;
}
