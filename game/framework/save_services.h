// Save data as the start-up and the frame loop call it.
#pragma once

#include <cstdint>

void SaveInit();
// Steps the save-data state machine; called once per frame.
void SaveStep();
// The console user index (0 to 3) of the active user, -1 when there is none.
int32_t SaveGetActiveUser();
// Non-zero when the user is signed in.
uint32_t SaveIsUserSignedIn(int32_t user);
