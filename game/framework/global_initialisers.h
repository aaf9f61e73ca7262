// The initialisers of the game layer's static objects: the objects that need
// code to reach their first state (a constructor call, a block to clear,
// values to compute). The C runtime start-up runs GlobalInitialisersRun once,
// before the game's main function; an initialiser may register an exit
// routine with the C runtime's atexit, and those would run in reverse order
// when the process leaves through the C runtime's exit path.
//
// The random generator's seed is set here.
#pragma once

#include <cstdint>

// Runs every initialiser of the table, in table order.
void GlobalInitialisersRun();

// The initialisers, each with no argument and no result.
void MemDebugFillInit();
void GlobalHeapInit();
void GpuHeapInit();
void SystemObjectInit();
void SoundLibraryInit();

// Releases the platform object in gSystem; the exit routine SystemObjectInit registers.
void SystemObjectExit();
