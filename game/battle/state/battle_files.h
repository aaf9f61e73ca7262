// The battle's file words: a word holds a file's request, then its loaded-data
// handle. A request the loader refuses leaves the word 0, logged; an install
// takes the handle out of the request and closes it; a release before the
// install closes the request instead of dropping a handle.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "rex/base/byte_order.h"

// The name the battle's file words are logged under.
inline constexpr std::string_view kBattleFileOwner = "battle";

// Requests file `id` into `word`, with a handle; 0 (logged) when the loader refuses.
inline void BattleFileRequest(int32_t id, rex::be<uint32_t>& word) { word = FileWordRequest(id, 1, kBattleFileOwner); }
// Takes over the loaded handle of the request in `word` and returns the data address (see FileWordTakeHandle).
inline uint32_t BattleFileTake(rex::be<uint32_t>& word) { return FileWordTakeHandle(word, kBattleFileOwner); }
// Lets go of the file in `word`: a request is closed, a handle released; the word becomes 0.
inline void BattleFileDrop(rex::be<uint32_t>& word) { FileWordDrop(word, kBattleFileOwner); }
// Takes the file of `word` over and runs its one-time set-up; the data address,
// or 0 with the file dropped (logged as `what`) when the run-once registry refuses it.
uint32_t BattleFileAdopt(rex::be<uint32_t>& word, const char* what);
// Takes the handles of a sound bank's three files (bank, key map, third file)
// and writes each file's data address and its request's byte count into the cues.
void BattleBankFilesTake(SoundCue& cue, rex::be<uint32_t>& cue2_address, rex::be<uint32_t>& cue2_size,
                         rex::be<uint32_t> (&files)[3]);
