#include "game/battle/fighter/fighter_draw.h"

#include "rex/cpu/registration.h"

// The view blocks, the drawing with the fighters' lights and fog, and the view
// positions come with the fighters' drawing; until then nothing is drawn and
// the view positions stay where they are.
void FighterViewPassTask(uint32_t /*task*/) {}
void FighterDrawTask(uint32_t /*task*/) {}
void FighterUpdateViewPosition(uint32_t /*fighter*/) {}

REX_FUNC_AT(FighterViewPassTask, 0x820E6A80);
REX_FUNC_AT(FighterDrawTask, 0x820E9EB0);
REX_FUNC(FighterUpdateViewPosition);
