// The frame loop's four calls on the system object: SystemInit once before the
// loop, SystemUpdate near the start and SystemPresent at the end of every
// frame, SystemShutdown after the loop. Each takes the main function's system
// object (the seven component references, without the flag byte).
#pragma once

#include <cstdint>

// Creates the seven components in field order, opens the notification
// listener, sets up the graphics device, starts the services and copies the
// object into gSystem. A component that cannot be allocated or shared is a
// fatal error naming it. Returns 1.
uint32_t SystemInit(uint32_t system);
// Waits for the GPU, retires the objects given up last frame, binds and clears
// this frame's targets, follows the system-interface notification into
// gSystem's flag and runs the services' start-of-frame operations.
void SystemUpdate(uint32_t system);
// The user context service's end-of-frame operation, then the renderer's end of frame.
void SystemPresent(uint32_t system);
// Shuts down the auxiliary component, the achievement service and the user
// context service; the components stay allocated.
void SystemShutdown(uint32_t system);
// The frame loop's exit test and a do-nothing answer for other callers.
uint32_t StubReturnZero();

// The notification that the console's system interface opened (parameter non-zero) or closed.
inline constexpr uint32_t kNotifySystemInterface = 9;

// SystemUpdate's clear: all four colour targets, depth and stencil, to opaque black, depth 1, stencil 0.
inline constexpr uint32_t kFrameClearFlags = 63;
inline constexpr uint32_t kFrameClearColour = 0xFF000000;
inline constexpr float kFrameClearDepth = 1.0f;
inline constexpr uint32_t kFrameClearStencil = 0;
