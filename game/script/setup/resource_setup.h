// Set-up of the other event resources: a loaded picture, camera track, light
// track, data block or sound file is installed in its record of the slot
// tables. c is the context's slot (0 or 1), s (or n) the record, handle the
// loaded-data handle (whose one reference the record takes over), data its
// buffer and size the size word of the finished request. Each call first drops
// the reference it replaces.
#pragma once

#include <cstdint>

void PictureSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data);
void EventCameraSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data);
// Light n lives in entry n + 1 of the context's light block.
void EventLightSetup(int32_t c, int32_t n, uint32_t handle, uint32_t data);
void EventDataSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data);
// Entries A, B and C of sound file record s.
void EventExtraFileSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t size);
void EventBankFileSetupFirst(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t size);
void EventBankFileSetupSecond(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t size);
// The sequence entry n of context c.
void EventSequenceFileSetup(int32_t c, int32_t n, uint32_t handle, uint32_t data, uint32_t size);
