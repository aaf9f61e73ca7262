// Texts that scripts name by an offset into their own data: a command reads
// one only when its terminator lies inside the thread's data range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/script/engine/script_records.h"

// The zero-terminated text at `offset` into the thread's data (v8 up to its
// data end); none when the offset lies outside the data or no terminator
// follows inside it.
std::optional<std::string> ScriptDataText(const ScriptThread& thread, int32_t offset);
