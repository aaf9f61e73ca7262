/*
 * Keeps one optional profile per user slot in a table behind a single mutex, and answers both
 * guest and host queries from copies of its entries. Sign-in and sign-out share SetSlot, which
 * changes the entry under the lock and then announces the new set of signed-in slots. The queries
 * and the announcement read the table through SignedInProfile, which holds the lock for one slot
 * at a time.
 */
#include "sdk/sys/users.h"

#include <array>
#include <cstdlib>
#include <mutex>

#include "rex/cpu/registration.h"
#include "rex/cvar/define_flag.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/notifications.h"

REX_DEFINE_FLAG(std::string, profile_name, "", "Content",
                "Name of the player's profile (empty: the system's user name)");

namespace sdk::sys {
namespace {

constexpr uint64_t kOfflineXuidPrefix = 0xE000000000000000ull;
constexpr uint64_t kOfflineXuidBits = 0x0000FFFFFFFFFFFFull;
constexpr char kFallbackProfileName[] = "Player";

struct UserSlots {
  std::mutex mutex;
  std::array<std::optional<LocalProfile>, kUserSlots> slots;
  UserSlots() {
    const std::string name = DefaultProfileName();
    slots[0] = LocalProfile{name, OfflineXuid(name)};
  }
};

// Built on the first call, so the configured name is read then; a later change of the setting does
// not rename slot 0.
UserSlots& Slots() {
  static UserSlots slots;
  return slots;
}

bool SetSlot(uint32_t user, std::optional<LocalProfile> profile) {
  if (user >= kUserSlots) return false;
  {
    UserSlots& slots = Slots();
    std::lock_guard lock(slots.mutex);
    slots.slots[user] = std::move(profile);
  }
  // The inner block has released the mutex by now. AnnounceSignedInUsers locks it again for each
  // slot, and std::mutex is not recursive, so a call under the lock would deadlock.
  AnnounceSignedInUsers();
  return true;
}

}  // namespace

std::string DefaultProfileName() {
  const std::string& configured = FLAGS_profile_name_storage_();
  if (!configured.empty()) return configured;
  for (const char* variable : {"USER", "USERNAME"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, and the search goes on.
    if (value != nullptr && *value != '\0') return value;
  }
  return kFallbackProfileName;
}

// Keeps the low 48 bits of the hash under a fixed prefix: a hash of 0x1234ABCD00000001 gives
// 0xE000ABCD00000001.
uint64_t OfflineXuid(const std::string& name) {
  uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001B3ull;
  return kOfflineXuidPrefix | (hash & kOfflineXuidBits);
}

std::optional<LocalProfile> SignedInProfile(uint32_t user) {
  if (user >= kUserSlots) return std::nullopt;
  UserSlots& slots = Slots();
  std::lock_guard lock(slots.mutex);
  return slots.slots[user];
}

bool SignInLocalProfile(uint32_t user, const std::string& name) {
  return SetSlot(user, LocalProfile{name, OfflineXuid(name)});
}

bool SignOutUser(uint32_t user) { return SetSlot(user, std::nullopt); }

void AnnounceSignedInUsers() {
  uint32_t signed_in_mask = 0;
  for (uint32_t user = 0; user < kUserSlots; ++user) {
    // Bit n stands for slot n: with slots 0 and 2 signed in the mask is 1 | 4 = 5.
    if (SignedInProfile(user)) signed_in_mask |= 1u << user;
  }
  PostNotification(kNotifyAreaSystem, kNotifySigninChanged, signed_in_mask);
}

uint32_t SysUserGetSigninState(uint32_t user) {
  return SignedInProfile(user) ? kSigninStateSignedInLocally : kSigninStateNotSignedIn;
}

uint32_t SysUserGetXUID(uint32_t user, uint32_t xuid_address) {
  const std::optional<LocalProfile> profile = SignedInProfile(user);
  if (!profile) return kErrorNoSuchUser;
  rex::Store<uint64_t>(xuid_address, profile->xuid);
  return 0;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysUserGetSigninState);
REX_FUNC(SysUserGetXUID);
