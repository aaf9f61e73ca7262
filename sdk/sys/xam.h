// The console's online and user services as the title reaches them: the
// start-up message, the user's presence (context values and properties the
// title posts), the friends enumeration and the achievement writes and
// enumerations of a signed-in profile. Requests with an overlapped record
// complete before the call returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "rex/base/byte_order.h"

namespace sdk::sys {

inline constexpr uint32_t kErrorFunctionFailed = 1627;  // a request that could not be started

// A record of an achievement write: who earned which id.
struct AchievementWrite {
  rex::be<uint32_t> user;
  rex::be<uint32_t> id;
};
REX_CHECK_SIZE(AchievementWrite, 8);

// What an achievement enumeration hands out per achievement.
struct AchievementDetails {
  rex::be<uint32_t> id;
  rex::be<uint32_t> label;
  rex::be<uint32_t> description;
  rex::be<uint32_t> unachieved;
  rex::be<uint32_t> image_id;
  rex::be<uint32_t> credit;
  rex::be<uint64_t> achieved_time;
  rex::be<uint32_t> flags;
};
REX_CHECK_SIZE(AchievementDetails, 36);
REX_CHECK_OFFSET(AchievementDetails, flags, 32);
inline constexpr uint32_t kAchievementEarned = 0x20000;

// A friend entry of the friends enumeration (a local profile has no friends,
// so the enumeration ends at once).
inline constexpr uint32_t kFriendRecordSize = 64;

// A message to the online service; every message is accepted (result 0). On
// kXamMessageStart the service tells the title who is signed in and shows the
// signed-in profiles' achievements in the overlay.
inline constexpr uint32_t kXamMessageStart = 400;
uint32_t SysXamMessageCallB(uint32_t message);

// Starts the friends enumeration of a signed-in user for up to `count`
// entries: stores the buffer size it needs and its handle, returns 0, or
// kErrorNoSuchUser (nothing stored).
uint32_t SysXamMessageCallA(uint32_t user, uint32_t flags, uint32_t count, uint32_t size_address,
                            uint32_t handle_address);

// Presence: sets a context value or a property (two words) of a signed-in
// user; 0, or kErrorNoSuchUser.
uint32_t SysXamRequestB(uint32_t user, uint32_t context_id, uint32_t value);
uint32_t SysXamRequestC(uint32_t user, uint32_t property_id, uint32_t first, uint32_t second);

// Writes `count` AchievementWrite records to the profiles of their users.
// kErrorFunctionFailed when the request cannot start (no records, or a user
// not signed in). Otherwise the request completes with 0, or kErrorIoDevice
// when the profile's list could not be stored: with an overlapped record
// that goes to the record and the call returns kErrorIoPending.
uint32_t SysXamRequestA(uint32_t count, uint32_t records, uint32_t overlapped);

// An enumeration of AchievementDetails for achievements first_index + 1 to
// first_index + count of a signed-in user (`xuid` 0: the user's own
// profile). Stores the buffer size and the handle and returns 0, or
// kErrorNoSuchUser. The ids are declared in the achievements overlay.
uint32_t SysUserCreateAchievementEnumerator(uint32_t title_id, uint32_t user, uint64_t xuid, uint32_t detail_flags,
                                            uint32_t first_index, uint32_t count, uint32_t size_address,
                                            uint32_t handle_address);

// Host side: the presence a user's profile shows, and the number of presence
// requests received since the start.
std::optional<uint32_t> PresenceContext(uint32_t user, uint32_t context_id);
std::optional<std::pair<uint32_t, uint32_t>> PresenceProperty(uint32_t user, uint32_t property_id);
uint64_t PresenceRequestCount();

}  // namespace sdk::sys
