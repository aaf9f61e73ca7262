/*
 * Returns the constant 0 and keeps no state between calls.
 */
#include "media/base/zero_stub.h"

#include "rex/cpu/registration.h"

uint32_t ZeroStub() { return 0; }

REX_FUNC(ZeroStub);
