// The battle menu's command list page: the subject's command records four
// rows at a time, with a cursor, row scrolling and paging by four; in battle
// mode 4 it also picks the command the HUD shows.
#pragma once

#include <cstdint>

void BattleMenuStateCommandsOpen(uint32_t task);
void BattleMenuStateCommands(uint32_t task);
void BattleMenuStateCommandsClose(uint32_t task);
void BattleMenuCommandsScrollStep();
