// What the achievement service uses of the save-data layer: its record of
// the active user. The owner defines these; until a program links it, a use
// is a fatal error naming it.
#pragma once

#include <cstdint>

// The console user index (0 to 3) of the active user, -1 when there is none.
[[gnu::weak]] int32_t SaveGetActiveUser();
// Non-zero when the user is signed in.
[[gnu::weak]] uint32_t SaveIsUserSignedIn(int32_t user);
