// The computer opponent's life in a battle: its data requested with the
// battle's files, installed (checked, relocated once, the base level picked)
// by the fighters' install step, its records reset at every start of a round
// sequence, its data released at the teardown, and its file words forgotten
// at a hard scene switch.
#pragma once

#include <cstdint>

// Requests the opponent data of each slot's character.
void ComAiInit(int32_t character0, int32_t character1);
// Takes over both slots' loaded data files; a slot whose file is refused is
// left without data (logged) and its fighter, as a computer, waits.
void ComAiInstallStep();
// Installs the data file at `data` (`size` bytes) for `slot`: checks every
// count, offset and entry against the file, relocates it unless it already is,
// and picks the base level. False (logged) when the file is refused; the
// record then holds no data.
bool ComAiInstallData(int32_t slot, uint32_t data, uint32_t size);
// Resets the records' dynamic fields from the loaded data and the battle's COM level.
void ComAiStart();
// Releases the opponent data requests and files.
void ComAiTerm();
// Clears the file words of both opponent records without closing or releasing them.
void ComAiReset();
