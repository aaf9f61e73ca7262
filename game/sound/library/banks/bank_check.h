// The check of a bank of outside data (mods can replace banks) before the
// library keeps pointers into it: every count within its capacity and every
// offset, with the bytes read there, inside the bank's size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Why the bank of `size` bytes at `bank` cannot be read safely; empty when it
// holds together. The head's size comes first, so the version bytes can be read.
std::optional<std::string> SoundBankFault(uint32_t bank, uint32_t size);
