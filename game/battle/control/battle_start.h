// The battle's start: BattleStart creates the start task, which waits until
// every file the set-up requested has arrived and the stage is in, loads the
// four sound banks one at a time while the sound driver is idle, and becomes
// the main task. The main task runs the install steps one per frame, then in
// one frame starts the transition, the music, the four frame tasks and every
// battle service, enters the round's phase and ends itself.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// The install steps, one a frame, each (task) -> 1 to go on or 0 to end the
// start; the entry after the last is 0. The stage comes first (the fighters'
// load reads its parameters and its floor), then the fighters' files (the
// parts and the effects read them), the camera files, the aura files, the
// effect files, the attached-part control (before the parts are created) and
// the HUD's resources.
inline constexpr uint32_t kBattleInstallSteps = 7;
using BattleInstallStepTable = rex::OperationTable<kBattleInstallSteps + 1>;
REX_DECLARE_GLOBAL(BattleInstallStepTable, gBattleInstallSteps);

// The first install step: installs the stage whose files the set-up requested
// and the start task waited for, so that the effect system starts over it; 1.
int32_t BattleStageInstall(uint32_t task);
// The battle-scene module's start without a fighting battle; else the start task.
void BattleStart();
// Start task states.
void BattleStartWaitLoad(uint32_t task);
void BattleStartCollectBanks(uint32_t task);
void BattleStartLoadBanks(uint32_t task);
void BattleMainTask(uint32_t task);
// The two battle lights and the scene light vector from the stage's lighting
// record; nothing (logged once) while no record is selected.
void BattleSetupViewParams();
