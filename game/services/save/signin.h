// Sign-in: the active user, the sign-in operation (a save-data operation) and
// the watch over the console's sign-in notifications.
#pragma once

#include <cstdint>

// Queries users 0 to 3 into the sign-in table without reporting changes.
void SigninTableFill();

// Starts the sign-in operation for a user (optionally through the console's
// sign-in screen); the active user is -1 until it reports 1. Returns 1, or 0
// (refused) while another save-data operation is busy.
uint32_t SaveBeginSignin(int32_t user, int32_t show_ui);
uint8_t SigninSequence(uint32_t result_address);

// Reads the frame's notification and calls callback(user, sign-in state) for
// every user whose sign-in changed; returns the OR of the callbacks' low bytes.
uint8_t SigninCheckChanged(uint32_t callback);
