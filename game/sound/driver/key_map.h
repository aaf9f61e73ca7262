// Key-map texts: which MIDI note each key of the 16 rows of a slot plays.
// From byte 10, "," moves to the next row, "0" adds a key with its default
// note and "[n]" a key with note n (raised past the notes the row already
// has); anything else ends the map.
#pragma once

#include <cstdint>

struct SequenceRecord;

// The default note of key k of any row: the white keys upward from middle C.
int32_t KeyMapDefaultNote(int32_t key);
// Reads the text of `size` bytes at `text` into the record's key counts and
// notes; a text shorter than 12 bytes (or none) gives every row one key and
// keeps the notes. Keys past 64 in a row, or rows past 16, end the map.
void KeyMapLoad(SequenceRecord& record, uint32_t text, uint32_t size);
