// The status commands of the battle's event scripts: the timed backdrop's
// fill and drain, its state and colour, granting a skill, and hiding and
// showing the HUD (the show after 30 unstopped frames, through one task).
// Each takes (work, thread), reads its operands from the thread's stack and
// lets the script go on in the same frame.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The skill the last give-skill command granted. [gScriptLastSkill]
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScriptLastSkill);

// The frames a show command waits before the HUD shows.
inline constexpr int32_t kStatusShowDelay = 30;

uint32_t StatusCmdBackdropFill(uint32_t work, uint32_t thread);
uint32_t StatusCmdBackdropDrain(uint32_t work, uint32_t thread);
uint32_t StatusCmdBackdropState(uint32_t work, uint32_t thread);
uint32_t StatusCmdSetBackdropColour(uint32_t work, uint32_t thread);
uint32_t StatusCmdGiveSkill(uint32_t work, uint32_t thread);
uint32_t StatusCmdHudShow(uint32_t work, uint32_t thread);
void StatusHudShowTask(uint32_t task);
