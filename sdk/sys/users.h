// The console's user slots over local profiles. Slot 0 holds the player's
// profile from the start: its name comes from the "profile_name" setting,
// else from the system's user name, else "Player". A profile's online
// identifier (XUID) is an offline one made from its name, so a name keeps its
// XUID (and its stored achievements) from run to run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sdk::sys {

inline constexpr uint32_t kUserSlots = 4;
inline constexpr uint32_t kSigninStateNotSignedIn = 0;
inline constexpr uint32_t kSigninStateSignedInLocally = 1;
inline constexpr uint32_t kErrorNoSuchUser = 1525;

struct LocalProfile {
  std::string name;
  uint64_t xuid = 0;
};

// The signed-in state of a user slot (0 for a slot out of range).
uint32_t SysUserGetSigninState(uint32_t user);
// Stores the user's 64-bit XUID and returns 0; kErrorNoSuchUser when nobody
// is signed in there (nothing stored).
uint32_t SysUserGetXUID(uint32_t user, uint32_t xuid_address);

// Host side. The profile signed in at a slot, if any.
std::optional<LocalProfile> SignedInProfile(uint32_t user);
// Signs a profile in at a slot or out of it and tells the system's listeners
// (notification kNotifySigninChanged, its parameter the mask of signed-in
// slots). False for a slot out of range.
bool SignInLocalProfile(uint32_t user, const std::string& name);
bool SignOutUser(uint32_t user);
// Tells the system's listeners who is signed in now, as the online service
// does when it starts.
void AnnounceSignedInUsers();

// The name of the player's own profile.
std::string DefaultProfileName();
uint64_t OfflineXuid(const std::string& name);

}  // namespace sdk::sys
