// The step functions of the device selector, the device check and the save's
// read and write, over the console's content and file services.
#include <algorithm>
#include <cstring>

#include "game/services/save/save_services.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"
#include "sdk/sys/content.h"
#include "sdk/sys/enumerators.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/overlapped.h"
#include "sdk/sys/threads.h"

namespace {

namespace sys = sdk::sys;

// The content root name and the save's path inside the package.
struct SaveNames {
  char root[8];
  char path[24];
};
constexpr SaveNames kSaveNames{"save", "save:\\savedata"};

constexpr int32_t kStepClose = 100;
constexpr uint32_t kReadHoldMs = 2000;
constexpr uint32_t kWriteHoldMs = 3000;
constexpr uint32_t kShareRead = 1;
constexpr uint32_t kOpenExisting = 3;
constexpr uint32_t kCreateAlways = 2;
constexpr uint32_t kOverlappedNormal = sys::kFileFlagOverlapped | sys::kFileAttributeNormal;
constexpr uint32_t kErrorNotReady = 21;

}  // namespace

REX_GLOBAL(SaveNames, gSaveNames);

namespace {

SaveOpBlock& Op() { return gSaveState->op; }
uint32_t RootName() { return gSaveNames.address() + offsetof(SaveNames, root); }
uint32_t SavePath() { return gSaveNames.address() + offsetof(SaveNames, path); }
uint32_t TransferSize() { return static_cast<uint32_t>(static_cast<int32_t>(Op().size)); }
uint32_t ContentOverlapped() { return rex::GuestAddressOf(&Op().content_overlapped); }
uint32_t FileOverlapped() { return rex::GuestAddressOf(&Op().file_overlapped); }
void ClearContentOverlapped() { Op().content_overlapped = sys::XOverlapped{}; }
bool NoDeviceOrUser() { return gSaveState->device == 0 || gSaveState->active_user == kNoActiveUser; }
uint32_t ActiveUser() { return static_cast<uint32_t>(static_cast<int32_t>(gSaveState->active_user)); }

uint8_t Wait() { return 0; }
uint8_t GoTo(int32_t step) {
  Op().step = step;
  return 0;
}

void BuildContentRecord(sys::ContentData& record) {
  record = sys::ContentData{};
  record.device_id = gSaveState->device;
  record.content_type = sys::kContentTypeSavedGame;
  std::copy_n(Op().display_name, 128, record.display_name);
  std::memcpy(record.file_name, Op().file_name, sizeof(record.file_name));
}

// A step that waits on the content request: it answers 0 while the request
// runs, then what `succeeded` gives; a failed request ends the sequence with
// the result `failure` gives.
template <typename Succeeded, typename Failure>
uint8_t AwaitContent(uint32_t result_address, Succeeded succeeded, Failure failure) {
  const uint32_t status = sys::SysGetOverlappedResultXam(ContentOverlapped(), 0, 0);
  if (status == sys::kErrorIoIncomplete) return Wait();
  return status == 0 ? succeeded() : SaveReport(result_address, failure());
}
uint32_t ExtendedError() { return sys::SysGetOverlappedExtendedError(ContentOverlapped()); }

void CloseFile() {
  sys::SysCloseHandle(Op().file);
  Op().file = sys::kInvalidHandleValue;
}
uint8_t CloseFileThenPackage(int32_t result) {
  Op().result = result;
  CloseFile();
  return GoTo(kStepClose);
}

// Steps 100 and 101 of both transfers: close the package, then `closed` gives
// the step's answer. A close that fails leaves the package in doubt: a failure
// result stands, a success becomes -1.
template <typename Closed>
uint8_t ClosePackage(uint32_t result_address, Closed closed) {
  if (Op().step == kStepClose) {
    ClearContentOverlapped();
    sys::SysContentClose(RootName(), ContentOverlapped());
    return GoTo(kStepClose + 1);
  }
  return AwaitContent(result_address, closed, [] { return Op().result == 1 ? -1 : static_cast<int32_t>(Op().result); });
}

// Steps 102 and 103: ask whether the active user made the package; then step 104.
uint8_t QueryCreator(uint32_t result_address) {
  if (Op().step == 102) {
    rex::GuestLocal<sys::ContentData> record;
    BuildContentRecord(*record);
    ClearContentOverlapped();
    const uint32_t started =
        sys::SysContentGetCreator(ActiveUser(), record.address(), rex::GuestAddressOf(&gSaveState->user_is_creator),
                                  rex::GuestAddressOf(Op().creator_id), ContentOverlapped());
    if (started != sys::kErrorIoPending) return SaveReport(result_address, 2);
    return GoTo(103);
  }
  return AwaitContent(
      result_address, [] { return GoTo(104); },
      [] {
        Op().result = 2;
        return 2;
      });
}

uint8_t HoldThenReport(uint32_t result_address, uint32_t hold_ms) {
  if (SaveTick() - Op().start_tick <= hold_ms) return Wait();
  return SaveReport(result_address, Op().result);
}

// Read step 0: is there a saved-game package of the user on the device?
uint8_t FindPackage(uint32_t result_address) {
  rex::GuestLocal<rex::be<uint32_t>> buffer_size;
  rex::GuestLocal<rex::be<uint32_t>> enumerator;
  if (sys::SysContentCreateEnumerator(ActiveUser(), gSaveState->device, sys::kContentTypeSavedGame, 0, 1,
                                      buffer_size.address(), enumerator.address()) != 0) {
    return SaveReport(result_address, 0);
  }
  rex::GuestLocal<sys::ContentData> item;
  rex::GuestLocal<rex::be<uint32_t>> count;
  const uint32_t error = sys::SysEnumerate(*enumerator, item.address(), sizeof(sys::ContentData), count.address(), 0);
  sys::SysCloseHandle(*enumerator);
  if (error == 0) return *count > 0 ? GoTo(1) : SaveReport(result_address, 0);
  if (error == sys::kErrorDeviceNotConnected) return SaveReport(result_address, 2);
  return SaveReport(result_address, error == sys::kErrorNoMoreFiles ? 0 : -1);
}

// The write's result when its package could not be made: the device gone, full, or another failure.
int32_t PackageCreateFailure() {
  const uint32_t extended = ExtendedError();
  if (extended == sys::ContentHresult(sys::kErrorMediaChanged) ||
      extended == sys::ContentHresult(sys::kErrorDeviceRemoved)) {
    return 2;
  }
  return extended == sys::ContentHresult(sys::kErrorDiskFull) ? 4 : -1;
}

// A write's error that means the device is gone: removed, or not ready.
bool WriteDeviceGone(uint32_t error) { return error == sys::kErrorDeviceRemoved || error == kErrorNotReady; }

// What sets the read and the write of the save file apart.
struct TransferDirection {
  int32_t first_step;  // the step that starts the file request; the next one waits for it
  uint32_t (*start)(uint32_t file, uint32_t buffer, uint32_t size, uint32_t count_address, uint32_t overlapped);
  int32_t not_started;                 // the result when the request does not start
  int32_t short_transfer;              // the result when fewer bytes than the save moved
  int32_t (*failure)(uint32_t error);  // the result of a request that failed with `error`
};

constexpr TransferDirection kRead = {
    .first_step = 4,
    .start = sys::SysReadFile,
    .not_started = 0,
    .short_transfer = 3,  // a file shorter than the save is damaged, whatever it holds
    .failure = [](uint32_t error) -> int32_t {
      if (error == sys::kErrorHandleEof) return 3;  // an empty file
      return error == sys::kErrorDeviceRemoved ? 2 : -1;
    },
};

constexpr TransferDirection kWrite = {
    .first_step = 3,
    .start = sys::SysWriteFile,
    .not_started = -1,
    .short_transfer = -1,  // a write that stored fewer bytes than the save is a failed write
    .failure = [](uint32_t error) -> int32_t { return WriteDeviceGone(error) ? 2 : -1; },
};

// The two steps that move the save between `buffer` and the open file: start
// the file request, then wait for it; either ends by closing the file with
// the transfer's result.
uint8_t TransferFile(const TransferDirection& direction, uint32_t buffer) {
  if (Op().step == direction.first_step) {
    Op().file_overlapped = sys::Overlapped{};
    if (direction.start(Op().file, buffer, TransferSize(), 0, FileOverlapped()) != 0 ||
        sys::SysGetLastError() != sys::kErrorIoPending) {
      return CloseFileThenPackage(direction.not_started);
    }
    return GoTo(direction.first_step + 1);
  }
  rex::GuestLocal<rex::be<uint32_t>> moved;
  if (sys::SysGetOverlappedResult(Op().file, FileOverlapped(), moved.address(), 0) != 0) {
    return CloseFileThenPackage(*moved == TransferSize() ? 1 : direction.short_transfer);
  }
  const uint32_t error = sys::SysGetLastError();
  if (error == sys::kErrorIoIncomplete) return Wait();
  return CloseFileThenPackage(direction.failure(error));
}

}  // namespace

void SaveNamesWrite() { *gSaveNames = kSaveNames; }

uint8_t SaveReadSequence(uint32_t result_address) {
  switch (static_cast<int32_t>(Op().step)) {
    case 0:
      if (NoDeviceOrUser()) return SaveReport(result_address, 2);
      if (gSaveState->read_buffer == 0) return SaveReport(result_address, -1);
      return FindPackage(result_address);
    case 1: {
      rex::GuestLocal<sys::ContentData> record;
      BuildContentRecord(*record);
      ClearContentOverlapped();
      if (sys::SysContentCreate(ActiveUser(), RootName(), record.address(), kOpenExisting, 0, 0, ContentOverlapped()) !=
          sys::kErrorIoPending) {
        return SaveReport(result_address, 0);
      }
      return GoTo(2);
    }
    case 2:
      return AwaitContent(
          result_address, [] { return GoTo(3); },
          [] { return ExtendedError() == sys::ContentHresult(sys::kErrorFileCorrupt) ? 3 : 0; });
    case 3:
      Op().file = sys::SysCreateFile(SavePath(), sys::kGenericRead, kShareRead, 0, kOpenExisting, kOverlappedNormal, 0);
      if (Op().file == sys::kInvalidHandleValue) {
        Op().result = 0;
        return GoTo(kStepClose);
      }
      return GoTo(4);
    case 4:
    case 5:
      return TransferFile(kRead, gSaveState->read_buffer);
    case kStepClose:
    case kStepClose + 1:
      return ClosePackage(result_address, [] { return GoTo(Op().result == 1 && Op().check_creator != 0 ? 102 : 104); });
    case 102:
    case 103:
      return QueryCreator(result_address);
    default:
      return HoldThenReport(result_address, kReadHoldMs);
  }
}

uint8_t SaveWriteSequence(uint32_t result_address) {
  switch (static_cast<int32_t>(Op().step)) {
    case 0: {
      if (NoDeviceOrUser()) return SaveReport(result_address, 2);
      rex::GuestLocal<sys::ContentDeviceData> device_data;
      if (sys::SysContentGetDeviceData(gSaveState->device, device_data.address()) == sys::kErrorDeviceNotConnected) {
        return SaveReport(result_address, 2);
      }
      const uint64_t content_size = sys::SysContentCalculateSize(TransferSize(), 0);
      rex::GuestLocal<sys::ContentData> record;
      BuildContentRecord(*record);
      ClearContentOverlapped();
      if (sys::ContentCreateEx(ActiveUser(), RootName(), record.address(), kCreateAlways, 0, 0, 0,
                               static_cast<uint32_t>(content_size - sys::kContentPackageOverhead),
                               ContentOverlapped()) != sys::kErrorIoPending) {
        return SaveReport(result_address, -1);
      }
      return GoTo(1);
    }
    case 1:
      return AwaitContent(
          result_address, [] { return GoTo(2); }, PackageCreateFailure);
    case 2: {
      Op().file = sys::SysCreateFile(SavePath(), sys::kGenericWrite, 0, 0, kCreateAlways, kOverlappedNormal, 0);
      if (Op().file != sys::kInvalidHandleValue) return GoTo(3);
      const uint32_t error = sys::SysGetLastError();
      Op().result = WriteDeviceGone(error) ? 2 : error == sys::kErrorDiskFull ? 4 : -1;
      return GoTo(kStepClose);
    }
    case 3:
    case 4:
      return TransferFile(kWrite, Op().data);
    case kStepClose:
    case kStepClose + 1:
      return ClosePackage(result_address, [result_address] {
        if (Op().result != 1) return SaveReport(result_address, Op().result);
        if (Op().check_creator == 0) return SaveReport(result_address, 1);
        return GoTo(102);
      });
    case 102:
    case 103:
      return QueryCreator(result_address);
    default:
      return HoldThenReport(result_address, kWriteHoldMs);
  }
}

uint8_t SaveDeviceSelectSequence(uint32_t result_address) {
  if (Op().step == 0) {
    if (gSaveState->active_user == kNoActiveUser) return SaveReport(result_address, -1);
    ClearContentOverlapped();
    gSaveState->device = 0;
    sys::SysShowDeviceSelectorUI(ActiveUser(), sys::kContentTypeSavedGame, Op().selector_flags, TransferSize(),
                                 rex::GuestAddressOf(&gSaveState->device), ContentOverlapped());
    return GoTo(1);
  }
  if (Op().content_overlapped.status == sys::kErrorIoPending) return Wait();
  return SaveReport(result_address, gSaveState->device != 0 ? 1 : 0);
}

uint8_t SaveDeviceCheckSequence(uint32_t result_address) {
  if (Op().step == 0) {
    if (gSaveState->device == 0) return SaveReport(result_address, 2);
    ClearContentOverlapped();
    if (sys::SysContentGetDeviceState(gSaveState->device, ContentOverlapped()) != sys::kErrorIoPending) {
      return SaveReport(result_address, -1);
    }
    return GoTo(1);
  }
  return AwaitContent(
      result_address, [result_address] { return SaveReport(result_address, 1); },
      [] { return ExtendedError() == sys::kErrorDeviceNotConnected ? 2 : -1; });
}

REX_FUNC(SaveReadSequence);
REX_FUNC(SaveWriteSequence);
REX_FUNC(SaveDeviceSelectSequence);
REX_FUNC(SaveDeviceCheckSequence);
