// The two players' status records: tied to the battle's set-up blocks at the
// interface's set-up, given their files and command lists at the load step,
// freed at the teardown; the look-ups of a player's skill entries.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"

// Ties both records to the interface's set-up block and requests their files.
void PlayerStatusInit();
// Takes both players' files over and builds their command lists.
void PlayerStatusLoad();
void PlayerStatusLoadPlayer(int32_t player);
// Frees the lists, lets go of the files and zeroes both records.
void PlayerStatusTerm();
// Zeroes both records, releasing nothing.
void PlayerStatusClear();
void StatusClearCommandTask();
// The skill id of the player's set-up entry `index`; past the entries that of
// its special entry, or -1 without one.
int16_t StatusGetEntryValue(int32_t player, int32_t index);
// The first entry holding `skill`, else the special entry (-1 without one).
int32_t StatusFindEntry(int32_t player, int32_t skill);
// The set-up entries a block holds: its count within 0..7 (a count outside is refused, logged, as 0).
int32_t StatusEntryCount(const PlayerSkillRecord& block);

struct PlayerStatus;
// The indexes of the special skill and of skills 182 and 183 among the live set-up's entries.
void StatusFindSkillIndexes(PlayerStatus& status);
// The character flags from the character and its variant.
void StatusSetCharacterFlags(PlayerStatus& status);

// Builds the player's command list from its command list file (command_list.cc).
void StatusBuildCommandList(int32_t player);
