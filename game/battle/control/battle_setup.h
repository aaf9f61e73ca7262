// The battle's round sequences and its end. BattleSetup puts every service
// back to its start state before a new round sequence (a rematch, a retry, a
// restart from the pause menu, the next round of kinds 4 and 5) without
// reloading files, then enters the round's first phase. BattleTeardown stops
// and releases everything the battle holds, in a fixed order, and forgets the
// battle work; a second teardown only reaches the battle-scene module.
#pragma once

void BattleSetup();
void BattleTeardown();
// Ends the fighters' and the fighter objects' tasks and the hit vibration task.
void BattleEndTasks();
// Shuts the stage and effect system down, clears the effect spawn context and
// forgets the battle work; the battle's files are not released [BattleSystemReset].
void BattleSystemsReset();
