// The scene flow's calls of two platform components of gSystem: the service
// component (+24), through which the flow notifies the platform, asks whether
// it is ready and starts the operations of the active user, and the
// user-context component (+48), to which the periodic service reports.
#pragma once

#include <cstdint>

#include "rex/memory/guest_globals.h"

// Set to 1 by MainPlatformCall.
REX_DECLARE_GLOBAL(uint8_t, gMainPlatformFlag);

// The service component's answer for "ready".
inline constexpr int32_t kServiceReady = 4;
// The value of the notification FlowInit sends.
inline constexpr uint32_t kPlatformNotifyValue = 44;
// Entries of the save-operation table of FlowSaveOperationByIndex.
inline constexpr int32_t kSaveOperationIndexCount = 29;

// gMainPlatformFlag = 1, then the service component's start-up with 0; returns 1.
int32_t MainPlatformCall();
// Notifies the service component (with 44); called once by FlowInit.
void PlatformNotifyStart();
// 1 when the service component reports ready, else 0.
int32_t PlatformQueryReady();
int32_t PlatformQueryMode();
// A check that always passes.
int32_t PlatformAlwaysTrue();
// Starts the platform operation `kind` for the active user when the periodic
// state is above 3, the active user is signed in and the save data in use is
// theirs (or none is in use); the operation's status, else 0.
int32_t FlowSaveOperation(int32_t kind);
// FlowSaveOperation with the kind of entry `index` of the save-operation
// table; entries without a kind, and an index outside the table (logged), do nothing.
void FlowSaveOperationByIndex(int32_t index);
// FlowSaveOperation(14, 15 or 16) for index 0 to 2.
void FlowSaveOperationByIndexB(int32_t index);
// FlowSaveOperation(20) when flag is not 0.
void FlowSaveIfSet(int32_t flag);

// The user-context component's operations, for the periodic service.
void UserContextSet(int32_t user, uint32_t id, uint32_t value);
int32_t UserContextCount();
int32_t UserContextUserAt(int32_t index);
