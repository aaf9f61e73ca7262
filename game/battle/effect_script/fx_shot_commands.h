// The effect script commands on whole effects: a sequence started for the
// fighter in slot 0 from its reference point 20 along its aim at the opponent,
// with its node's drawing values set; a shot of a fighter from a start toward
// an aim point; homing switched on for every shot; every shot ended.
#pragma once

#include <cstdint>

uint32_t FxCmdAimedSequence(uint32_t work, uint32_t thread);
// Words: w7 fighter slot; w6, w5, w4 start; w3, w2, w1 aim point; w0 flight time.
uint32_t FxCmdShotStart(uint32_t work, uint32_t thread);
uint32_t FxCmdShotHomeAll(uint32_t work, uint32_t thread);
uint32_t FxCmdShotKillAll(uint32_t work, uint32_t thread);
