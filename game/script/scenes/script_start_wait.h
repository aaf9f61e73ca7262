// The start of a second script bank from a running script: the bank loaded by
// the file request command is bound to a free context and started there with
// the calling context's hooks.
#pragma once

#include <cstdint>

// Command and its own wait hook (work, thread). While the request in work +28
// is loading: the hook stays set, result 3. Once loaded: v0 = the bank's
// handle, word +4 of the calling context's block = the handle, script `word 0`
// of the bank started in a free context, the request closed keeping the data;
// result 1. With no free context the handle is released and v0 is 0 (logged).
uint32_t EventWaitScriptStart(uint32_t work, uint32_t thread);
