// The periodic main-loop services: a handler run at most once a second. No
// handler is installed: the services keep no state and run nothing.
#pragma once

#include <cstdint>

void PeriodicInit(uint32_t argument);
// Called every frame.
void PeriodicUpdate();
