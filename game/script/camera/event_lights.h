// The event lights of a script context: the camera light (entry 0 of the
// context's light block), a scene light that follows the camera's viewing
// direction while a thread's post hook queues it every frame, the group bits
// of the context's lights, and the scene-light base vector.
//
// Commands take (work, thread), read their words from the thread's stack
// (word 0 the last pushed) and return 1. A light number outside 0..14 and an
// entry that holds no scene light are refused (logged).
#pragma once

#include <cstdint>

// The scene-light flag bits that form one two-bit field: setting any of them replaces the field.
inline constexpr uint16_t kLightGroupField = 0x0030;

// Word 0 on/off. On: the context's camera light is allocated when it has none
// (a full pool leaves it off, logged), its word +48 cleared and flag bits
// 0x0003 set, and the thread's post hook becomes EventObjCameraLightCreate.
// Off: the post hook is cleared while it is that one, and the light freed.
uint32_t EventCmdCameraLightSet(uint32_t work, uint32_t thread);
// The post hook: aims the camera light along the viewing direction, gives it
// the camera light colour, stores the direction as the event scene's light
// direction and queues a camera-light object. Without a camera light (freed
// with the context's lights) it stops itself (logged). Result 0.
uint32_t EventObjCameraLightCreate(uint32_t work, uint32_t thread);
// The camera-light object's run method: aims the light again along the
// viewing direction of that moment and gives it the colour.
void EventObjCameraLightDraw(uint32_t object);
// Word 0 bits, word 1 light i: the bits in the group field replace it, the others are added.
uint32_t EventCmdLightGroupSet(uint32_t work, uint32_t thread);
// Word 0 bits, word 1 light i: the bits are cleared.
uint32_t EventCmdLightGroupClear(uint32_t work, uint32_t thread);
// Words 2, 1, 0 (floats): x, y, z of the scene-light base vector.
uint32_t EventCmdLightVectorSet(uint32_t work, uint32_t thread);
// The scene-light base vector = (x, y, z, 0.0).
void EventLightVectorSet(float x, float y, float z);
