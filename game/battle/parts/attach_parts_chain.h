// The chain states of the attached parts: the part's root link, then each link
// below it down the line of first children, lags behind the body's motion,
// falls with gravity and is pulled back toward its reference pose, is pushed
// out of the body's collision spheres (one after the other, or once by their
// mean) and, in the floor states, kept above the floor. Four kinds: plain,
// contact (its own gravity, the child slowed after a hit), floor (lag and
// speed by the inertia scales) and floor taper (the links' lag and speed 1/L
// at level L).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The level of the floor taper step now running (1 for the root's child).
REX_DECLARE_GLOBAL(rex::be<int32_t>, gAttachPartTaperLevel);

void AttachPartChainState(uint32_t task);
void AttachPartChainContactState(uint32_t task);
void AttachPartChainFloorState(uint32_t task);
void AttachPartChainFloorTaperState(uint32_t task);
// The link below record `record` and, recursively, the links below it.
void AttachPartChainStep(uint32_t fighter, uint32_t instance, uint32_t record);
void AttachPartChainContactStep(uint32_t fighter, uint32_t instance, uint32_t record);
void AttachPartChainFloorStep(uint32_t fighter, uint32_t instance, uint32_t record);
void AttachPartChainFloorTaperStep(uint32_t fighter, uint32_t instance, uint32_t record);
