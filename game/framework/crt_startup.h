// The C runtime start-up of the game layer: the guest main thread's first
// function. The runtime binds the loaded image's entry point to it by name.
#pragma once

#include <cstdint>

inline constexpr char kCrtStartupName[] = "GameCrtStart";
// The program's name as the argument vector's first entry.
inline constexpr char kProgramPath[] = "game:\\default.xex";

// Runs the global initialisers, builds argc/argv and calls GameMain; returns its result.
uint32_t GameCrtStart(uint32_t argument);
