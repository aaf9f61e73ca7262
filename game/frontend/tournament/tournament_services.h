// The tournament's services the bracket screen calls that are not there yet:
// the match announcement and the points pop-up. Their loads request nothing,
// their starts start nothing and their releases have nothing to release.
#pragma once

#include <cstdint>

#include "game/frontend/tournament/scene_file_set.h"

// Requests the announcement's files and clears its record.
void AnnounceLoad();
// Starts the announcement of the coming match.
void AnnounceStart();
// Releases the announcement's files and tasks.
void AnnounceRelease();
// Removes the points pop-up's elements, and releases its group, files and task.
void PointsPopupClear();
void PointsPopupRelease();
