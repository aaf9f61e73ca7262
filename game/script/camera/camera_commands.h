// The script commands that set up the event camera and the lights: the time
// steps of the camera and light tracks, the camera light's colour and the
// near distance of the event camera's view. Each takes (work, thread), reads
// its words from the thread's stack (word 0 the last pushed), stores float
// words bit for bit and returns 1. A camera or light number outside its table
// is refused (logged).
#pragma once

#include <cstdint>

// Word 0 the step (float), word 1 camera k (0..3).
uint32_t EventCmdCameraSetStep(uint32_t work, uint32_t thread);
// Word 0 the step (float), word 1 light i (0..14).
uint32_t EventCmdLightSetStep(uint32_t work, uint32_t thread);
// Words 3, 2, 1, 0 (floats) become red, green, blue and alpha of the camera light.
uint32_t EventCmdCameraLightSetColor(uint32_t work, uint32_t thread);
// Word 0 (float): the near distance of the event camera's view description.
uint32_t EventCmdViewSetNear(uint32_t work, uint32_t thread);
