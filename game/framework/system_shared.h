// The main function's shared reference to the platform object, and the
// clearing of gSystem after the platform shut down.
#pragma once

#include <cstdint>

// Makes `reference` (two words: object, control block) the first reference to
// the object, whose last release disposes of it. A null object gives an empty
// reference; when no control block can be made the object is disposed of at
// once and the reference is left empty. Returns the reference.
uint32_t SystemObjectMakeShared(uint32_t reference, uint32_t object);
// The dispose function of that reference: releases the object's components and frees it.
void SystemObjectControlDispose(uint32_t object);
// Empties gSystem: it holds no component afterwards.
void SystemGlobalClear();
