// The fixed handle table every buffer family keeps. A family's table global
// holds its records (`handles`), the number of set-ups still open
// (`use_count`), its operation table (`ops`) and its identifier text; each
// record begins with the word of that operation table and an in-use mark and
// holds the identifier's address and the error callback pair. A handle is the
// guest address of its record. The pool's operations run under the media global
// lock, which the family's functions hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "media/buffer/buffer_family.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

namespace media {

// Reports a null handle or a handle not in use; true when the handle may be used.
// `operation` names the family and the operation ("stream buffer get chunk").
bool CheckBufferHandle(uint32_t handle, bool in_use, const char* operation);

// Set-up and shutdown of a family's records, under the global lock: the first
// set-up and the last shutdown clear every record.
void BufferTableInit(rex::be<int32_t>& use_count, void* records, uint32_t bytes);
void BufferTableFinish(rex::be<int32_t>& use_count, void* records, uint32_t bytes);

template <typename Table>
class HandlePool {
 public:
  using Record = std::remove_extent_t<decltype(Table::handles)>;

  // `identifier` is the text every handle of the family answers its identifier
  // request with; `default_error_callback` gives the guest address of the error
  // callback a new handle starts with.
  template <size_t kLength>
  constexpr HandlePool(rex::GuestGlobal<Table>& table, const char (&identifier)[kLength],
                       uint32_t (*default_error_callback)())
      : table_(table),
        identifier_(identifier),
        identifier_bytes_(kLength),
        default_error_callback_(default_error_callback) {
    static_assert(kLength <= sizeof(Table::identifier), "the identifier text does not fit the table");
  }

  // Opens one set-up of the table, writes the identifier text and fills the
  // operation table with the family's functions.
  void Init(rex::OperationSlots operations) const {
    Table& table = *table_;
    BufferTableInit(table.use_count, table.handles, sizeof(table.handles));
    std::memcpy(table.identifier, identifier_, identifier_bytes_);
    FillBufferOps(table.ops, operations);
  }

  // Closes one set-up; the last clears every record.
  void Finish() const {
    Table& table = *table_;
    BufferTableFinish(table.use_count, table.handles, sizeof(table.handles));
  }

  // Takes the first record not in use: cleared, in use, with the family's
  // operation table and identifier and the default error callback, whose object
  // is the record itself. nullptr when every handle is taken.
  Record* Take() const {
    Table& table = *table_;
    for (Record& record : table.handles) {
      if (record.in_use != 0) continue;
      std::memset(static_cast<void*>(&record), 0, sizeof(Record));
      record.function_table = rex::GuestAddressOf(&table.ops);
      record.in_use = 1;
      record.identifier = rex::GuestAddressOf(table.identifier);
      record.error_function = default_error_callback_();
      record.error_object = rex::GuestAddressOf(&record);
      return &record;
    }
    return nullptr;
  }

  // The record of a usable handle, or nullptr after a report naming `operation`.
  static Record* Checked(uint32_t handle, const char* operation) {
    Record* record = rex::GuestPtr<Record>(handle);
    const bool in_use = handle != 0 && record->in_use != 0;
    return CheckBufferHandle(handle, in_use, operation) ? record : nullptr;
  }

  // Frees a usable handle: its record is cleared.
  static void Destroy(uint32_t handle, const char* operation) {
    if (Record* record = Checked(handle, operation); record != nullptr) {
      std::memset(static_cast<void*>(record), 0, sizeof(Record));
    }
  }

  // The identifier's address of a usable handle; 0 when it is not usable.
  static uint32_t Identifier(uint32_t handle, const char* operation) {
    const Record* record = Checked(handle, operation);
    return record == nullptr ? 0 : static_cast<uint32_t>(record->identifier);
  }

  static void SetErrorCallback(uint32_t handle, uint32_t function, uint32_t object, const char* operation) {
    if (Record* record = Checked(handle, operation); record != nullptr) {
      record->error_function = function;
      record->error_object = object;
    }
  }

  // Calls the record's error callback (if set) with the lane error code.
  static void SignalLaneError(const Record& record) {
    media::SignalLaneError(record.error_function, record.error_object);
  }

 private:
  rex::GuestGlobal<Table>& table_;
  const char* identifier_;
  size_t identifier_bytes_;
  uint32_t (*default_error_callback_)();
};

}  // namespace media
