// The three states of a player's camera task. The charge gathers streaks on a
// sphere around the followed reference point and puts a glow of four sprites
// on it; the release follows the point for as long as the charge lasted and
// ends the task; the trail lays four sprites a frame along the arc the point
// sweeps about the pivot, for a time taken from the fighter's action, then
// ends the task and idles the record. Every state counts time only while the
// battle runs.
#pragma once

#include <cstdint>

void CameraPlayerChargeState(uint32_t task);
void CameraPlayerReleaseState(uint32_t task);
void CameraPlayerTrailState(uint32_t task);
// On-remove callback of a charge's glow: the player's record lets go of it,
// then it fades back as any sprite node cut short.
void CameraPlayerGlowRemoved(uint32_t node);
