// System notifications: the platform tells listening guest code about events
// such as the system interface opening or the signed-in users changing. A
// listener receives the notifications of the areas in its mask, in the order
// they were posted, one per XNotifyGetNext.
#pragma once

#include <cstdint>

namespace sdk::sys {

// Areas of a listener's mask.
inline constexpr uint32_t kNotifyAreaSystem = 1u << 0;
inline constexpr uint32_t kNotifyAreaLive = 1u << 1;
inline constexpr uint32_t kNotifyAreaMusicPlayer = 1u << 5;

// Notification ids (both in the system area).
inline constexpr uint32_t kNotifySystemUi = 9;        // parameter non-zero while the system interface is open
inline constexpr uint32_t kNotifySigninChanged = 10;  // the signed-in users changed

// Notifications a listener keeps before the oldest is dropped.
inline constexpr uint32_t kNotifyQueueCapacity = 64;

// Opens a listener for the areas in the mask; returns its handle (closed with SysCloseHandle).
uint32_t SysNotifyCreateListener(uint32_t area_mask);
// Takes the oldest pending notification (of id `id_filter`, or of any id for 0)
// and writes its id and parameter to the two guest words. Returns 1 when it
// delivered one, 0 when none is pending or the handle is no listener.
uint32_t XNotifyGetNext(uint32_t listener, uint32_t id_filter, uint32_t id_out, uint32_t parameter_out);

// Delivers a notification of an area to every listener open for it (host side: the runtime's events).
void PostNotification(uint32_t area, uint32_t id, uint32_t parameter);

}  // namespace sdk::sys
