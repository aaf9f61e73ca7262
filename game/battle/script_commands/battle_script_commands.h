// The battle's script commands as the interpreter reaches them: their
// numbers (constants.h) and handlers in the battle's group of extension set 1.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"

inline constexpr uint32_t kScriptCommandsPerGroup = 16;
using BattleScriptGroup = rex::OperationTable<kScriptCommandsPerGroup>;

REX_DECLARE_GLOBAL(BattleScriptGroup, gBattleScriptGroup);

// The word of the extension set's table of groups `groups` that holds group
// `group`, when it can take the group's `table`: 0 (logged, naming `owner`)
// when the word lies outside guest memory or holds another table (the image's
// table is shorter, or the group is another's).
uint32_t ScriptCommandGroupWord(uint32_t groups, uint32_t group, uint32_t table, const char* owner);

// Enters the battle's group of commands into extension set 1, giving the set
// a table of groups of its own when the image's data has none. When the
// image's table holds another word where the battle's group goes, or that
// word lies outside guest memory, nothing is entered, logged.
void BattleScriptCommandsFill();
