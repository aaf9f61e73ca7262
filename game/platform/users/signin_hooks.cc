/*
 * Routes the two sign-in questions through guest function addresses, where a zero address gives
 * the answer for nobody signed in.
 */
#include "game/platform/users/signin_hooks.h"

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(SigninHooks, gSigninHooks);

int32_t SigninActiveUser() {
  const uint32_t hook = gSigninHooks->active_user;
  return hook == 0 ? -1 : rex::GuestCall<int32_t>(hook);
}

bool SigninIsUserSignedIn(int32_t user) {
  const uint32_t hook = gSigninHooks->is_signed_in;
  return hook != 0 && rex::GuestCall<uint32_t>(hook, user) != 0;
}
