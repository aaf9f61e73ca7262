// The Standard MIDI File reader: checks a file in memory (formats 0 and 1),
// builds the work record the sequencer advances, and invalidates a record
// before its memory is freed. Results are kSmf* codes (sequence_work.h).
#pragma once

#include <cstdint>

// Checks the file and writes the size of the work record it needs into the word at `work_size`.
uint32_t SmfValidate(uint32_t data, uint32_t size, uint32_t work_size);
// Fills the work record (of the size SmfValidate reported) and tags it; on failure it stays untagged.
uint32_t SmfParse(uint32_t work, uint32_t data, uint32_t size, uint32_t handler, uint32_t user);
// Clears the record's tag; always 0.
uint32_t SmfClose(uint32_t work);
