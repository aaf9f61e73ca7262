// The fighter scripts that evaluations, throws and flights start: a script of
// a fighter's bank run on a script context, with the hooks that hold the
// battle's clock and reset the fighters while it runs and hand the round back
// at its end.
#pragma once

#include <cstdint>

// Starts script `entry` of `owner`'s script bank on a fighter script context,
// `owner` first in the battle's fighter table; false when no context is free.
bool FighterStartScript(uint32_t owner, uint32_t other, int32_t entry);
// The same with the script record `bank` (its words +28 and +12 bind the context).
bool FighterStartScriptOf(uint32_t owner, uint32_t other, uint32_t bank, int32_t entry);
// The hooks of a fighter script's context: its start and its end.
uint32_t FighterScriptStartHook(uint32_t context);
uint32_t FighterScriptEndHook(uint32_t context, uint32_t unused);
