// The variable-length quantities of MIDI files: 7 bits a byte, most
// significant group first, the high bit set while another byte follows; at
// most four bytes.
#pragma once

#include <cstdint>
#include <optional>

struct MidiQuantity {
  uint32_t value;
  uint32_t next;  // address just past the quantity
};

// The quantity at `address`, read no further than `end` (exclusive); nothing
// when it does not finish before `end` or within four bytes.
std::optional<MidiQuantity> MidiReadQuantity(uint32_t address, uint32_t end);
