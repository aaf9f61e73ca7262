// Saving the player record from a menu hub screen: the live record is copied
// into an 880-byte pool block, stamped with the screen's save descriptor,
// sealed, and handed to the save dialog (kind 5) with the flow flag cleared;
// once the dialog has an outcome the screen's own mapping says whether the
// copy is committed (unsealed and copied back over the live record) or
// dropped. Either way the flow flag is set again, the dialog closed and the
// block freed. The block's address lives in a guest word of the screen, so a
// release of the screen frees it too.
#pragma once

#include <cstdint>
#include <functional>

// Changes the copy (the pool block) before it is stamped and sealed.
using HubSaveEdit = std::function<void(uint32_t block)>;

// What the screen passes to open its save.
struct HubSaveRequest {
  uint32_t buffer_word;  // the screen's word for the pool block
  uint32_t record;       // the live player record
  uint32_t descriptor;   // the screen's save descriptor (seven words)
  uint32_t sheet_a;      // the dialog's two data blocks
  uint32_t sheet_b;
  int32_t user;     // HubPlayerIndex
  int32_t message;  // the dialog's message number
  const char* source;
  uint32_t source_line;
  HubSaveEdit edit;  // none: the copy is the live record as it is
};

// Frees what the word holds, copies the record into a new block, has the
// screen's edit change it, stamps and seals it, clears the flow flag and opens the save dialog. False, with
// nothing left open (the block freed, the flag set again), when the record is
// missing, no block can be had or the dialog does not open; logged.
bool HubSaveOpen(const HubSaveRequest& request);

enum class HubSaveEnd {
  kRunning,    // the dialog has no outcome yet
  kCommitted,  // the copy went over the live record
  kDropped,    // the screen's mapping dropped the copy
  kFailed,     // the copy would have been committed but does not unseal: the live record stays
};

// Whether the screen commits the copy on this dialog outcome.
using HubSaveCommits = bool (*)(int32_t outcome);

// One frame of the wait: kRunning while the dialog's outcome is 0; otherwise
// the copy is committed or dropped as `commits` says, the flow flag set, the
// dialog closed and the block freed.
HubSaveEnd HubSavePoll(uint32_t buffer_word, uint32_t record, HubSaveCommits commits);
