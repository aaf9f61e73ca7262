// Save data and sign-in: one operation at a time (choose a device, check it,
// read or write the save, sign in) runs as a step function that SaveStep
// polls once per frame; its users begin it, wait for the operation state to
// read kSaveStateDone and then read the result.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"
#include "sdk/sys/files.h"
#include "sdk/sys/overlapped.h"

struct SigninTable {
  uint8_t profile_ids[4][8];          // the identity of the last query per user
  rex::be<int32_t> query_results[4];  // 0: someone is there; kErrorNoSuchUserSignin: nobody
  rex::be<uint32_t> pending_tick;     // when the deferred re-read was scheduled
  uint8_t system_ui_shown;            // non-zero while the console's own interface covers the game
  uint8_t reread_pending;
  uint8_t unused_54[2];
};
REX_CHECK_SIZE(SigninTable, 56);

struct SaveOpBlock {
  sdk::sys::XOverlapped content_overlapped;
  sdk::sys::Overlapped file_overlapped;
  rex::be<int32_t> step;
  rex::be<uint32_t> file;
  rex::be<uint32_t> step_function;  // guest function, 0 = none
  char file_name[256];
  rex::be<uint16_t> display_name[256];
  rex::be<int32_t> size;
  rex::be<uint32_t> data;
  rex::be<int32_t> result;
  rex::be<int32_t> signin_user;
  rex::be<int32_t> check_creator;
  rex::be<int32_t> extra;
  rex::be<int32_t> show_signin_ui;
  rex::be<uint32_t> selector_flags;
  rex::be<uint32_t> start_tick;
  uint8_t creator_id[8];
};
REX_CHECK_SIZE(SaveOpBlock, 872);
REX_CHECK_OFFSET(SaveOpBlock, file_overlapped, 28);
REX_CHECK_OFFSET(SaveOpBlock, file_name, 60);
REX_CHECK_OFFSET(SaveOpBlock, size, 828);
REX_CHECK_OFFSET(SaveOpBlock, signin_user, 840);
REX_CHECK_OFFSET(SaveOpBlock, creator_id, 864);

struct SaveState {
  rex::be<uint32_t> device;
  rex::be<int32_t> active_user;
  rex::be<uint32_t> user_is_creator;
  SigninTable signin;
  SaveOpBlock op;
  rex::be<int32_t> state;
  rex::be<int32_t> result;
  rex::be<uint32_t> read_buffer;
};
REX_CHECK_OFFSET(SaveState, op, 68);
REX_CHECK_OFFSET(SaveState, state, 940);
REX_CHECK_SIZE(SaveState, 952);

REX_DECLARE_GLOBAL(SaveState, gSaveState);

inline constexpr int32_t kSaveStateIdle = 0;
inline constexpr int32_t kSaveStateBusy = 1;
inline constexpr int32_t kSaveStateDone = 2;
inline constexpr int32_t kNoActiveUser = -1;
// The size of the game's save.
inline constexpr int32_t kSaveDataSize = 880;

// Milliseconds, wrapping at 32 bits: the system's tick count unless replaced.
using SaveTickSource = uint32_t (*)();
void SetSaveTickSource(SaveTickSource source);
uint32_t SaveTick();

void SaveInit();
// Steps the running operation; called once per frame.
void SaveStep();

// Each begin starts its operation and returns 1, or refuses (0, the running
// operation untouched, a logged warning) while another one is busy.
uint32_t SaveBeginRead(uint32_t file_name, uint32_t display_name, int32_t size, int32_t check_creator);
uint32_t SaveBeginWrite(uint32_t file_name, uint32_t display_name, uint32_t data, int32_t size, int32_t check_creator,
                        int32_t extra);
uint32_t SaveBeginDeviceSelect(int32_t data_size);
uint32_t SaveBeginDeviceCheck();

uint32_t SaveGetDevice();
// 1 when the save-state word after the active user is set, else 0 [SaveFlagWordSet].
uint32_t SaveGetUserIsCreator();

// Starts an operation: state busy, result 0, step 0, the step function set.
// False (and nothing changes) while another operation is busy.
bool SaveBeginOperation(uint32_t step_function, const char* name);
// Ends a step function: stores the result and answers "finished".
uint8_t SaveReport(uint32_t result_address, int32_t result);

// The console user index (0 to 3) of the active user, -1 when there is none.
int32_t SaveGetActiveUser();
// Non-zero when the user is signed in.
uint32_t SaveIsUserSignedIn(int32_t user);

// Writes the content root name and the save's path into guest memory (SaveInit).
void SaveNamesWrite();

// The step functions (take the address of the result word, return non-zero when finished).
uint8_t SaveReadSequence(uint32_t result_address);
uint8_t SaveWriteSequence(uint32_t result_address);
uint8_t SaveDeviceSelectSequence(uint32_t result_address);
uint8_t SaveDeviceCheckSequence(uint32_t result_address);
