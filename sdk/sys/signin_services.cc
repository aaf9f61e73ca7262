/*
 * Answers sign-in queries from the local profiles and plays the sign-in screen as a pair of
 * notifications.
 */
#include "sdk/sys/signin_services.h"

#include <algorithm>
#include <cstring>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/content.h"
#include "sdk/sys/notifications.h"
#include "sdk/sys/users.h"

namespace sdk::sys {

uint32_t SysUserGetSigninInfo(uint32_t user, uint32_t /*flags*/, uint32_t info) {
  SigninInfo record{};
  const std::optional<LocalProfile> profile = SignedInProfile(user);
  if (profile) {
    record.xuid = profile->xuid;
    record.signin_state = SysUserGetSigninState(user);
    // Copies at most 15 of the 16 bytes; the zeroed record supplies the terminator, so a 20-byte
    // name is cut to its first 15.
    std::memcpy(record.name, profile->name.data(), std::min(profile->name.size(), sizeof(record.name) - 1));
  }
  if (info != 0) *rex::GuestPtr<SigninInfo>(info) = record;
  return profile ? 0 : kErrorNoSuchUserSignin;
}

uint32_t SysShowSigninUI(uint32_t /*panes*/, uint32_t /*flags*/) {
  // The order matters: a listener that handled the 0 first would be left believing the interface
  // is open.
  PostNotification(kNotifyAreaSystem, kNotifySystemUi, 1);
  PostNotification(kNotifyAreaSystem, kNotifySystemUi, 0);
  return 0;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysUserGetSigninInfo);
REX_FUNC(SysShowSigninUI);
