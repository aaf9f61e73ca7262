#include "game/framework/save_services.h"

#include "rex/cpu/registration.h"

// For now keeps no state: save data comes with its issue.
void SaveInit() {}
// For now steps nothing, like SaveInit.
void SaveStep() {}

// For now no user is active: sign-in comes with save data's issue.
int32_t SaveGetActiveUser() { return -1; }
// For now no user is signed in, like SaveGetActiveUser.
uint32_t SaveIsUserSignedIn(int32_t /*user*/) { return 0; }

REX_FUNC(SaveInit);
REX_FUNC(SaveStep);
REX_FUNC(SaveGetActiveUser);
REX_FUNC(SaveIsUserSignedIn);
