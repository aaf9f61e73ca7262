// The system notification listener: opened once at start-up for the system,
// Live and music-player areas, then polled once per frame. A poll takes at most
// one pending notification and keeps its id and parameter for the rest of the
// frame; a frame without one reads id 0. Notifications that arrive faster than
// one a frame wait in the platform listener's queue and are taken on later
// frames, in the order they arrived.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

struct NotifyListener {
  rex::be<uint32_t> table;
  rex::be<uint32_t> handle;  // kNoListener until opened
  rex::be<uint32_t> last_id;
  rex::be<uint32_t> last_parameter;
};
REX_CHECK_SIZE(NotifyListener, 16);

inline constexpr uint32_t kNoListener = 0xFFFFFFFF;
inline constexpr uint32_t kNotifyListenerAreas = 0x23;

// Listener operations by slot.
inline constexpr uint32_t kNotifyListenerPoll = 1;
inline constexpr uint32_t kNotifyListenerLastId = 2;
inline constexpr uint32_t kNotifyListenerLastParam = 3;

uint32_t NotifyListenerInit(uint32_t listener);
void NotifyListenerCreate(uint32_t listener);
void NotifyListenerPoll(uint32_t listener);
uint32_t NotifyListenerLastId(uint32_t listener);
uint32_t NotifyListenerLastParam(uint32_t listener);
void NotifyListenerDestroy(uint32_t listener);
uint32_t NotifyListenerDelete(uint32_t listener, uint32_t flags);
