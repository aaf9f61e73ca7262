/*
 * Runs the sign-in operation and watches the console's sign-in notifications. SaveBeginSignin
 * clears the active user and hands SigninSequence to the shared save-operation block; the sequence
 * is then stepped until MakeActive reports whether the chosen user is signed in.
 * SigninCheckChanged reads the same frame notification, compares the users with the sign-in table
 * and calls back for those that differ. It also keeps system_ui_shown, which the sequence waits on
 * when it shows no sign-in screen, so it has to keep running during that operation.
 */
#include "game/services/save/signin.h"

#include <cstring>

#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_object.h"
#include "game/services/save/save_services.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/content.h"
#include "sdk/sys/notifications.h"
#include "sdk/sys/signin_services.h"
#include "sdk/sys/users.h"

namespace {

constexpr uint32_t kSigninInfoFlags = 2;
constexpr uint32_t kRereadDelayMs = 1000;

// The frame's notification id and parameter; 0 without a listener.
uint32_t ListenerObject() { return rex::Load<uint32_t>(SystemComponentRef(gSystem.address(), kSystemListener)); }
uint32_t NotifyCode() {
  const uint32_t listener = ListenerObject();
  return listener != 0 ? NotifyListenerLastId(listener) : 0;
}
uint32_t NotifyParam() {
  const uint32_t listener = ListenerObject();
  return listener != 0 ? NotifyListenerLastParam(listener) : 0;
}

uint32_t SigninState(int32_t user) { return sdk::sys::SysUserGetSigninState(static_cast<uint32_t>(user)); }

// Queries a user into the table; true when they changed since the last query.
bool Query(uint32_t user, sdk::sys::SigninInfo& info) {
  SigninTable& table = gSaveState->signin;
  rex::GuestLocal<sdk::sys::SigninInfo> record;
  const int32_t result = static_cast<int32_t>(sdk::sys::SysUserGetSigninInfo(user, kSigninInfoFlags, record.address()));
  info = *record;
  uint8_t identity[8];
  std::memcpy(identity, &record->xuid, sizeof(identity));
  const int32_t stored = table.query_results[user];
  // While the query finds nobody, the identity bytes are ignored, so two such queries in a row
  // count as no change. The table is rewritten either way, so one change is reported once.
  const bool changed = result != stored || (result != static_cast<int32_t>(sdk::sys::kErrorNoSuchUserSignin) &&
                                            std::memcmp(identity, table.profile_ids[user], sizeof(identity)) != 0);
  table.query_results[user] = result;
  std::memcpy(table.profile_ids[user], identity, sizeof(identity));
  return changed;
}

uint8_t Reread(uint32_t callback) {
  uint8_t answers = 0;
  for (uint32_t user = 0; user < sdk::sys::kUserSlots; ++user) {
    sdk::sys::SigninInfo info;
    if (Query(user, info)) {
      answers |= static_cast<uint8_t>(
          rex::GuestCall<uint32_t>(callback, static_cast<int32_t>(user), static_cast<int32_t>(info.signin_state)));
    }
  }
  return answers;
}

uint8_t MakeActive(uint32_t result_address) {
  const int32_t user = gSaveState->op.signin_user;
  // A user who is not signed in leaves active_user at the kNoActiveUser that SaveBeginSignin
  // stored.
  if (SigninState(user) == 0) return SaveReport(result_address, 0);
  gSaveState->active_user = user;
  return SaveReport(result_address, 1);
}

}  // namespace

void SigninTableFill() {
  sdk::sys::SigninInfo info;
  for (uint32_t user = 0; user < sdk::sys::kUserSlots; ++user) Query(user, info);
}

int32_t SaveGetActiveUser() { return gSaveState->active_user; }
uint32_t SaveIsUserSignedIn(int32_t user) { return SigninState(user) != 0 ? 1 : 0; }

uint32_t SaveBeginSignin(int32_t user, int32_t show_ui) {
  // The fields below are written only once the operation is accepted: a refused begin must not
  // alter the user of a sign-in that is still running.
  if (!SaveBeginOperation(rex::GuestAddressOfFunction<&SigninSequence>(), "the sign-in")) return 0;
  gSaveState->op.signin_user = user;
  gSaveState->op.show_signin_ui = show_ui;
  gSaveState->active_user = kNoActiveUser;
  return 1;
}

uint8_t SigninSequence(uint32_t result_address) {
  SaveOpBlock& op = gSaveState->op;
  const bool show_ui = op.show_signin_ui != 0;
  if (op.step == 0) {
    if (show_ui) {
      if (SigninState(op.signin_user) != 0) return MakeActive(result_address);
      sdk::sys::SysShowSigninUI(1, 0);
    }
    op.step = 1;
    return 0;
  }
  // With the sign-in screen, its closing is seen only as this frame's notification with parameter
  // 0; without it the stored flag is tested, so the wait can end on any later step.
  const bool closed = show_ui ? NotifyCode() == sdk::sys::kNotifySystemUi && NotifyParam() == 0
                              : gSaveState->signin.system_ui_shown == 0;
  return closed ? MakeActive(result_address) : 0;
}

uint8_t SigninCheckChanged(uint32_t callback) {
  SigninTable& table = gSaveState->signin;
  const uint32_t code = NotifyCode();
  uint8_t answers = 0;
  if (code == sdk::sys::kNotifySigninChanged) {
    bool anyone = false;
    for (int32_t user = 0; user < static_cast<int32_t>(sdk::sys::kUserSlots); ++user) anyone |= SigninState(user) != 0;
    if (anyone) {
      answers |= Reread(callback);
    } else {
      // With nobody signed in the re-read is put off by kRereadDelayMs, and a further such
      // notification restarts the wait.
      table.reread_pending = 1;
      table.pending_tick = SaveTick();
    }
  } else if (code == sdk::sys::kNotifySystemUi) {
    table.system_ui_shown = static_cast<uint8_t>(NotifyParam());
  }
  // Unsigned subtraction survives the wrap of the tick: pending at 0xFFFFFF00 and now at
  // 0x000002E8 gives 1000, so the re-read runs.
  if (table.reread_pending != 0 && SaveTick() - table.pending_tick >= kRereadDelayMs) {
    table.reread_pending = 0;
    answers |= Reread(callback);
  }
  return answers;
}

REX_FUNC(SaveGetActiveUser);
REX_FUNC(SaveIsUserSignedIn);
REX_FUNC(SaveBeginSignin);
REX_FUNC(SigninSequence);
REX_FUNC(SigninCheckChanged);
