/*
 * Serves the title's presence, friends and achievement requests, which first turn a user index
 * into the XUID of a signed-in profile and are refused when there is none. Presence values live in
 * one mutex-guarded object that the host-side getters read. Achievement writes and lookups are
 * passed on by XUID to the profile's achievement list. The two enumerations build their items up
 * front and give the title a handle to them.
 */
#include "sdk/sys/xam.h"

#include <map>
#include <mutex>
#include <vector>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/enumerators.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/overlapped.h"
#include "sdk/sys/profile_achievements.h"
#include "sdk/sys/users.h"

namespace sdk::sys {
namespace {

// Both maps are keyed by (user, id), so posting an id again replaces its value. `requests` counts
// each post that passes the sign-in check, repeats included. Nothing here erases entries, so they
// outlast a sign-out.
struct Presence {
  std::mutex mutex;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> contexts;  // by (user, id)
  std::map<std::pair<uint32_t, uint32_t>, std::pair<uint32_t, uint32_t>> properties;
  uint64_t requests = 0;
};

Presence& ThePresence() {
  static Presence presence;
  return presence;
}

std::optional<uint64_t> SignedInXuid(uint32_t user) {
  const std::optional<LocalProfile> profile = SignedInProfile(user);
  return profile ? std::optional<uint64_t>(profile->xuid) : std::nullopt;
}

// Address 0 means that the caller does not want the value, and the store is skipped.
void StoreWord(uint32_t address, uint32_t value) {
  if (address != 0) rex::Store<uint32_t>(address, value);
}

std::vector<uint8_t> DetailsOf(uint64_t xuid, uint32_t first_index, uint32_t count) {
  const std::set<uint32_t> earned = EarnedAchievements(xuid);
  // The vector starts zeroed, so the fields that the loop does not set, such as label and credit,
  // reach the title as 0.
  std::vector<uint8_t> items(size_t{count} * sizeof(AchievementDetails));
  auto* details = reinterpret_cast<AchievementDetails*>(items.data());
  for (uint32_t k = 0; k < count; ++k) {
    // Ids start at 1 while first_index starts at 0: first_index 10 with count 3 gives the ids 11,
    // 12 and 13.
    const uint32_t id = first_index + 1 + k;
    details[k].id = id;
    details[k].flags = earned.contains(id) ? kAchievementEarned : 0;
  }
  return items;
}

}  // namespace

uint32_t SysXamMessageCallB(uint32_t message) {
  if (message == kXamMessageStart) {
    for (uint32_t user = 0; user < kUserSlots; ++user) {
      // Empty slots are passed over; the announcement after the loop is still made when nobody is
      // signed in.
      if (const std::optional<uint64_t> xuid = SignedInXuid(user)) PublishEarnedAchievements(*xuid);
    }
    AnnounceSignedInUsers();
  }
  return 0;
}

uint32_t SysXamMessageCallA(uint32_t user, uint32_t /*flags*/, uint32_t count, uint32_t size_address,
                            uint32_t handle_address) {
  if (!SignedInXuid(user)) return kErrorNoSuchUser;
  // Room for the full count is reported although the enumerator gets no items: a count of 10 gives
  // 10 * 64 = 640 bytes.
  StoreWord(size_address, count * kFriendRecordSize);
  StoreWord(handle_address, CreateEnumerator(kFriendRecordSize, {}));
  return 0;
}

uint32_t SysXamRequestB(uint32_t user, uint32_t context_id, uint32_t value) {
  if (!SignedInXuid(user)) return kErrorNoSuchUser;
  Presence& presence = ThePresence();
  std::lock_guard lock(presence.mutex);
  presence.contexts[{user, context_id}] = value;
  ++presence.requests;
  return 0;
}

uint32_t SysXamRequestC(uint32_t user, uint32_t property_id, uint32_t first, uint32_t second) {
  if (!SignedInXuid(user)) return kErrorNoSuchUser;
  Presence& presence = ThePresence();
  std::lock_guard lock(presence.mutex);
  presence.properties[{user, property_id}] = {first, second};
  ++presence.requests;
  return 0;
}

// Works in two passes. The first resolves the user of every record and writes nothing, so one user
// who is not signed in refuses the whole request before any achievement is recorded. The second
// does the writes.
uint32_t SysXamRequestA(uint32_t count, uint32_t records, uint32_t overlapped) {
  if (count == 0 || records == 0) return kErrorFunctionFailed;
  // The records lie in guest memory with big-endian fields; converting a field to uint32_t gives
  // the host value.
  const auto* writes = rex::GuestPtr<AchievementWrite>(records);
  std::vector<std::pair<uint64_t, uint32_t>> awards;
  for (uint32_t k = 0; k < count; ++k) {
    const std::optional<uint64_t> xuid = SignedInXuid(writes[k].user);
    if (!xuid) {
      rex::log::Core().warn("achievement {} is not written: user {} is not signed in", uint32_t{writes[k].id},
                            uint32_t{writes[k].user});
      return kErrorFunctionFailed;
    }
    awards.emplace_back(*xuid, writes[k].id);
  }
  uint32_t status = kErrorSuccess;
  for (const auto& [xuid, id] : awards) {
    // A failed write does not stop the later ones, and a later success does not clear the error.
    if (!RecordAchievement(xuid, id)) status = kErrorIoDevice;
  }
  if (overlapped == 0) return status;
  // The outcome goes into the record alone. If the second of two writes fails, the record gets
  // kErrorIoDevice while the call itself returns kErrorIoPending.
  CompleteOverlapped(overlapped, status, 0);
  return kErrorIoPending;
}

uint32_t SysUserCreateAchievementEnumerator(uint32_t /*title_id*/, uint32_t user, uint64_t xuid,
                                            uint32_t /*detail_flags*/, uint32_t first_index, uint32_t count,
                                            uint32_t size_address, uint32_t handle_address) {
  // The user must be signed in even when `xuid` names another profile, because the check comes
  // before the choice between the two.
  const std::optional<uint64_t> own = SignedInXuid(user);
  if (!own) return kErrorNoSuchUser;
  // Uses the same range as DetailsOf: first_index 0 and count 5 declare the ids 1 to 5, and the
  // reported buffer size is 5 * 36 = 180 bytes.
  DeclareAchievements(first_index + 1, count);
  StoreWord(size_address, count * sizeof(AchievementDetails));
  StoreWord(handle_address,
            CreateEnumerator(sizeof(AchievementDetails), DetailsOf(xuid != 0 ? xuid : *own, first_index, count)));
  return 0;
}

// Looks only at what was posted and does not ask whether the user is still signed in. An id that
// was never set gives nullopt, which keeps it apart from a stored 0.
std::optional<uint32_t> PresenceContext(uint32_t user, uint32_t context_id) {
  Presence& presence = ThePresence();
  std::lock_guard lock(presence.mutex);
  const auto found = presence.contexts.find({user, context_id});
  return found == presence.contexts.end() ? std::nullopt : std::optional<uint32_t>(found->second);
}

std::optional<std::pair<uint32_t, uint32_t>> PresenceProperty(uint32_t user, uint32_t property_id) {
  Presence& presence = ThePresence();
  std::lock_guard lock(presence.mutex);
  const auto found = presence.properties.find({user, property_id});
  return found == presence.properties.end() ? std::nullopt
                                            : std::optional<std::pair<uint32_t, uint32_t>>(found->second);
}

uint64_t PresenceRequestCount() {
  Presence& presence = ThePresence();
  // The counter is a plain integer that the request calls change under this mutex, so reading it
  // needs the lock too.
  std::lock_guard lock(presence.mutex);
  return presence.requests;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysXamMessageCallB);
REX_FUNC(SysXamMessageCallA);
REX_FUNC(SysXamRequestA);
REX_FUNC(SysXamRequestB);
REX_FUNC(SysXamRequestC);
REX_FUNC(SysUserCreateAchievementEnumerator);
