/*
 * Defines the single draw context block that the drawing code shares.
 */
#include "game/render/state/draw_context.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(DrawContextBlock, gDrawContext);
