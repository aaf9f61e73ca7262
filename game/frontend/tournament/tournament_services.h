// The tournament's services the bracket screen calls: the scene file set,
// the match announcement, and the points pop-up, which is not there yet: its
// clear and release have nothing to let go.
#pragma once

#include <cstdint>

#include "game/frontend/tournament/announce.h"
#include "game/frontend/tournament/scene_file_set.h"

// Removes the points pop-up's elements, and releases its group, files and task.
void PointsPopupClear();
void PointsPopupRelease();
