/*
 * Gives guest code a registered function to call that changes no state.
 */
#include "game/core/tasks/stub_no_op.h"

#include "rex/cpu/registration.h"

void StubNoOp() {}

REX_FUNC_AT(StubNoOp, 0x82296EB8);
