// The game's host programs: the GLSL the GPU back end draws each numbered
// vertex and pixel program with, registered with the device at its set-up.
#pragma once

// Registers every host program with the device layer (GpuRegisterProgramLibrary).
void RegisterHostPrograms();
