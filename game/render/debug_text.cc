#include "game/render/debug_text.h"

#include "rex/cpu/registration.h"

// For now clears nothing: the grid comes with the debug text's issue.
void DebugTextClear() {}

REX_FUNC(DebugTextClear);
