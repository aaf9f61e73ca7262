// Small services of the fighter's actions: a task that repeats an effect sound
// while the action runs, the camera moment with its sound, the time stop that
// freezes the opponent, and the clash's spark bursts and the follow-up actions
// of both fighters after its press contest.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// Starts the action's repeating sound task unless the action already has a task.
void FighterStartActionSoundTask(uint32_t fighter);
// The repeating sound task: plays its sound each time its timer passes the period.
void FighterActionSoundTask(uint32_t task);
// A camera moment with the fighter's hit-camera parameter, while its cooldown is below 0.
void FighterCameraMoment(uint32_t fighter);
// Stops the opponent's time unless a time stop already runs.
void FighterStopOpponentTime(uint32_t fighter);
// The fighter's clash action: a random pick for the fighter ahead in the press
// contest, the mirror of the opponent's pick for the one behind.
void FighterPickClashAction(uint32_t fighter);
// The reaction class and outcome of the picked clash action.
void FighterClashReaction(uint32_t fighter);
// A burst of `count` spinning spark models at `at` (a guest value): the
// clash's start and each of its exchanges.
void FighterClashSparks(const Vec4& at, int32_t count);
// Stores a zero word at `address`.
void StoreZeroWord(uint32_t address);
