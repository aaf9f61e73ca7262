/*
 * Defines gTransition, the one shared record of the screen transition's state.
 */
#include "game/scene/flow/transition_state.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(TransitionState, gTransition);
