// What the platform's user services ask of the save data's sign-in: the
// active user and whether a user is signed in. The save services put their two
// functions here when they start; until then there is no active user and
// nobody counts as signed in.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct SigninHooks {
  rex::be<uint32_t> active_user;   // guest function () -> user index 0 to 3, -1 for none
  rex::be<uint32_t> is_signed_in;  // guest function (user) -> non-zero when signed in
};
REX_CHECK_SIZE(SigninHooks, 8);

REX_DECLARE_GLOBAL(SigninHooks, gSigninHooks);

// The active user through the hook, -1 while none is installed.
int32_t SigninActiveUser();
// Whether a user is signed in through the hook, false while none is installed.
bool SigninIsUserSignedIn(int32_t user);
