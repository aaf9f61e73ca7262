// The effect script commands that tie an effect record to the script using it
// through its interpreter task's hook slots: the two waits play a motion entry
// of the record's instance or binding from time 0 and hold the script until
// the motion has passed its end a given number of times, advancing it once a
// frame in the pre-frame hook; the two drawing commands switch the record's
// drawing at the end of every interpreter frame on or off. The hooks compare
// their own addresses, so each sits at its fixed address.
#pragma once

#include <cstdint>

uint32_t FxCmdHookWaitInst(uint32_t work, uint32_t thread);
uint32_t FxCmdHookWaitBind(uint32_t work, uint32_t thread);
uint32_t FxCmdHookDrawBind(uint32_t work, uint32_t thread);
uint32_t FxCmdHookDrawInst(uint32_t work, uint32_t thread);
// Words: w2 record, w1 motion entry, w0 ends to wait for (1 to 127).
uint32_t FxCmdObjPlayInstWait(uint32_t work, uint32_t thread);
uint32_t FxCmdObjPlayBindWait(uint32_t work, uint32_t thread);
// Words: w1 record, w0 on (not 0) or off.
uint32_t FxCmdObjDrawBind(uint32_t work, uint32_t thread);
uint32_t FxCmdObjDrawInst(uint32_t work, uint32_t thread);
