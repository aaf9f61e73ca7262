// The log category of the battle.
#pragma once

#include "rex/logging/log.h"

inline rex::log::Logger& BattleLog() { return rex::log::Get("battle"); }
