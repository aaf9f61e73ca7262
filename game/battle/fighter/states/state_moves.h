// The movement routines of the fighter states, run once a frame after every
// update routine: each keeps the fighter on the stage where its state does,
// moves it where its state moves it by code (walking toward or away from the
// opponent, flying under gravity) and sets the turn rate toward the opponent
// for this frame.
#pragma once

#include <cstdint>

// Turn rates and stage following only.
void FighterMoveFreeze(uint32_t fighter);
void FighterMoveSnapToStage(uint32_t fighter);
void FighterMoveGroundStill(uint32_t fighter);
void FighterMoveGroundStillAlt(uint32_t fighter);
void FighterMoveGroundTurn(uint32_t fighter);
void FighterMoveGroundTurnAlt(uint32_t fighter);
void FighterMoveAirTurn(uint32_t fighter);
void FighterMoveAirTurnAlt(uint32_t fighter);
void FighterMoveTurnUntilSettled(uint32_t fighter);
void FighterMoveTurnRamp(uint32_t fighter);
void FighterMoveTurnRampCappedA(uint32_t fighter);
void FighterMoveTurnRampCappedB(uint32_t fighter);
void FighterMoveTurnBrief(uint32_t fighter);
void FighterMoveTurnBriefOption(uint32_t fighter);
void FighterMoveTurnByStick(uint32_t fighter);
// Clears the command context once the state has lasted kSettleTime.
void FighterMoveReleaseContext(uint32_t fighter);
// Once the state has lasted kSettleTime, locks the commands and resets the command state every frame.
void FighterMoveSettle(uint32_t fighter);
// Walking toward the opponent (its take-off height while it has one) and away from it.
void FighterMoveApproach(uint32_t fighter);
void FighterMoveApproachAlt(uint32_t fighter);
void FighterMoveRetreat(uint32_t fighter);
// Flight under gravity; lands into state 15 or leaves for state 16 on the way down.
void FighterMoveBallistic(uint32_t fighter);
