// The scene screens B as far as the scene flow loads, starts, releases and
// resets them: scene-screen file A is the start screen (start_screen/), file
// B the tournament bracket screen (tournament/bracket_screen.h), file C the
// transition model set (transition_models/transition_models.h).
#pragma once

#include <cstdint>

#include "game/frontend/start_screen/start_screen.h"
#include "game/frontend/tournament/bracket_screen.h"
#include "game/frontend/transition_models/transition_models.h"
