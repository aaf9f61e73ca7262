// The console's sign-in queries and its sign-in screen over the local
// profiles of users.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::sys {

struct SigninInfo {
  rex::be<uint64_t> xuid;
  rex::be<uint32_t> flags;
  rex::be<uint32_t> signin_state;  // +12
  rex::be<uint32_t> guest_number;
  rex::be<uint32_t> sponsor_user;
  char name[16];
};
REX_CHECK_SIZE(SigninInfo, 40);
REX_CHECK_OFFSET(SigninInfo, signin_state, 12);

// Fills the record for a signed-in user and returns 0; kErrorNoSuchUserSignin
// (the record zeroed) for a slot with nobody signed in or out of range.
uint32_t SysUserGetSigninInfo(uint32_t user, uint32_t flags, uint32_t info);
// The sign-in screen. The local profile is signed in from the start and there
// is no other to choose, so the screen opens and closes at once: the system
// interface notification is posted shown (1), then hidden (0). Returns 0.
uint32_t SysShowSigninUI(uint32_t panes, uint32_t flags);

}  // namespace sdk::sys
