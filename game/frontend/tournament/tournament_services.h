// The tournament's services the bracket screen calls: the scene file set,
// the match announcement and the points pop-up.
#pragma once

#include "game/frontend/tournament/announce.h"
#include "game/frontend/tournament/points_popup.h"
#include "game/frontend/tournament/scene_file_set.h"
