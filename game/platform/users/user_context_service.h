// The user context service: starts the network and online services, follows
// the signed-in users (up to four slots), collects the user context values
// and properties that game code posts and sends the latest posted set to the
// online service every 2000 ms, and keeps one friends enumeration per user
// running, renewed every 2000 ms. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/platform/system/guest_vector.h"
#include "rex/base/byte_order.h"
#include "sdk/sys/overlapped.h"

inline constexpr uint32_t kUserContextUsers = 4;
inline constexpr uint32_t kUserContextNoUser = 0xFFFFFFFF;     // userIndex -1
inline constexpr uint32_t kUserContextPeriodMs = 2000;         // sends and refreshes, at most this often
inline constexpr uint32_t kUserContextRequestCountdown = 100;  // frame updates between looks at a request
inline constexpr uint32_t kUserContextBufferAttributes = 32;
inline constexpr uint32_t kUserContextFriendEntries = 100;

struct UserContextRecord {
  rex::be<uint64_t> xuid;        // 0 when none
  rex::be<uint32_t> user_index;  // kUserContextNoUser = none
  rex::be<uint32_t> last_tick;   // last enumeration refresh
  rex::be<uint32_t> countdown;   // frame updates left before the running request is looked at
  rex::be<uint32_t> request;     // running enumeration, 0 = none
  sdk::sys::XOverlapped request_block;
  uint8_t unused_52[4];
};
REX_CHECK_SIZE(UserContextRecord, 56);
REX_CHECK_OFFSET(UserContextRecord, request_block, 24);

struct UserContextEntry {
  rex::be<int32_t> user;
  rex::be<uint32_t> id;
  rex::be<uint32_t> value;
};
REX_CHECK_SIZE(UserContextEntry, 12);

struct UserPropertyEntry {
  rex::be<int32_t> user;
  rex::be<uint32_t> id;
  rex::be<uint32_t> a;
  rex::be<uint32_t> b;
};
REX_CHECK_SIZE(UserPropertyEntry, 16);

struct UserContextService {
  rex::be<uint32_t> table;
  rex::be<uint32_t> user_count;
  rex::be<uint32_t> last_flush;
  rex::be<uint32_t> buffer_attributes;
  uint8_t contexts_stale;
  uint8_t properties_stale;
  uint8_t unused_18[6];
  UserContextRecord users[kUserContextUsers];
  rex::be<uint32_t> buffers[kUserContextUsers];
  GuestVector contexts;    // of UserContextEntry
  GuestVector properties;  // of UserPropertyEntry
};
REX_CHECK_OFFSET(UserContextService, contexts_stale, 16);
REX_CHECK_OFFSET(UserContextService, users, 24);
REX_CHECK_OFFSET(UserContextService, buffers, 248);
REX_CHECK_OFFSET(UserContextService, contexts, 264);
inline constexpr uint32_t kUserContextServiceSize = 296;
REX_CHECK_SIZE(UserContextService, kUserContextServiceSize);

// Operations by slot.
inline constexpr uint32_t kUserContextStart = 1;
inline constexpr uint32_t kUserContextUpdate = 2;   // the system update, at the start of each frame
inline constexpr uint32_t kUserContextRefresh = 3;  // the system present, at the end of each frame
inline constexpr uint32_t kUserContextStop = 4;
inline constexpr uint32_t kUserContextQueueContext = 5;
inline constexpr uint32_t kUserContextQueueProperty = 6;
inline constexpr uint32_t kUserContextGetUserCount = 7;
inline constexpr uint32_t kUserContextGetUserIndex = 8;

// No users, nothing queued, no buffers; returns the service.
uint32_t UserContextServiceInit(uint32_t service);
// 1 when the network and online services started, else 0.
uint32_t UserContextServiceStart(uint32_t service);
// Empties the queues, ends running enumerations, frees the buffers and stops
// the network; 1 when the network clean-up succeeded.
uint32_t UserContextServiceStop(uint32_t service);
// A negative user is dropped. The first entry queued after a frame update
// starts a new list; entries within one frame accumulate.
void UserContextServiceQueueContext(uint32_t service, int32_t user, uint32_t id, uint32_t value);
void UserContextServiceQueueProperty(uint32_t service, int32_t user, uint32_t id, uint32_t a, uint32_t b);
uint32_t UserContextServiceGetUserCount(uint32_t service);
// The console user index of signed-in user i (i below the user count); -1
// for i past the four records.
int32_t UserContextServiceGetUserIndex(uint32_t service, uint32_t i);
// Frame update: follows sign-in changes, sends the queues when more than
// 2000 ms have passed since the last send (not while the system interface
// is open), retires finished enumerations. Returns 1.
uint32_t UserContextServiceUpdate(uint32_t service);
// Starts a friends enumeration for each user whose last refresh is more than
// 2000 ms old; 1, or 0 when one could not be started.
uint32_t UserContextServiceRefresh(uint32_t service);
void UserContextServiceDestroy(uint32_t service);
uint32_t UserContextServiceDelete(uint32_t service, uint32_t flags);
