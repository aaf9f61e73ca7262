// The tournament's services the bracket screen calls that are not there yet:
// the coming match's scene file set, the match announcement and the points
// pop-up. Their loads request nothing, their take-overs find nothing, their
// starts start nothing and their releases have nothing to release.
#pragma once

#include <cstdint>

// Requests the scene file set of the player's character and variant.
void SceneFileSetLoad(int32_t character, int32_t variant);
// Takes over the data of the scene file set's loaded files.
void SceneFileSetTakeData();
// Requests the announcement's files and clears its record.
void AnnounceLoad();
// Starts the announcement of the coming match.
void AnnounceStart();
// Releases the announcement's files and tasks.
void AnnounceRelease();
// Removes the points pop-up's elements, and releases its group, files and task.
void PointsPopupClear();
void PointsPopupRelease();
