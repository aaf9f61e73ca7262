/*
 * Runs one save as two calls: HubSaveOpen prepares the copy and opens the dialog, then HubSavePoll
 * is called each frame until it returns something other than kRunning. The block address in the
 * caller's buffer word is the state that links the two, so both must be given the same word. The
 * live record is written only in HubSavePoll, after the copy has passed its check.
 */
#include "game/frontend/hub/hub_save_flow.h"

#include <cstddef>
#include <cstring>

#include "game/render/resources/pool.h"
#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kHubSaveDialogKind = 5;

rex::log::Logger& HubSaveLog() { return rex::log::Get("frontend"); }

rex::be<uint32_t>& HubSaveBlock(uint32_t buffer_word) { return *rex::GuestPtr<rex::be<uint32_t>>(buffer_word); }

void HubSaveFree(uint32_t buffer_word) {
  // The word is zeroed after the free, so a repeated call finds 0 and does nothing.
  rex::be<uint32_t>& block = HubSaveBlock(buffer_word);
  if (block != 0) PoolFree(block);
  block = 0u;
}

}  // namespace

bool HubSaveOpen(const HubSaveRequest& request) {
  HubSaveFree(request.buffer_word);
  if (request.record == 0) {
    HubSaveLog().error("menu hub: no player record to save; nothing is saved");
    return false;
  }
  const uint32_t block = PoolAllocTagged(kSaveRecordSize, 0, request.source, request.source_line);
  if (block == 0) {
    HubSaveLog().error("menu hub: no pool block for the save copy of the player record; nothing is saved");
    return false;
  }
  // Stored before the later steps so that HubSaveFree can find the block if the dialog does not
  // open.
  HubSaveBlock(request.buffer_word) = block;
  std::memcpy(rex::GuestPtr<uint8_t>(block), rex::GuestPtr<uint8_t>(request.record), kSaveRecordSize);
  if (request.edit) request.edit(block);
  FlowRandomRecordB(block, request.descriptor);
  FlowRandomRecordC(block);
  FlowFlagClear();
  const int32_t opened =
      ScreenCalls().DialogOpen(kHubSaveDialogKind, request.sheet_a, request.sheet_b, request.user, block, 0u, 0u, 0u,
                               request.record + static_cast<uint32_t>(offsetof(SaveRecord, identity)), request.message);
  if (opened > 0) return true;
  HubSaveLog().error("menu hub: the save dialog did not open ({}); nothing is saved", opened);
  FlowFlagSet();
  HubSaveFree(request.buffer_word);
  return false;
}

HubSaveEnd HubSavePoll(uint32_t buffer_word, uint32_t record, HubSaveCommits commits) {
  const int32_t outcome = gDialog->outcome;
  if (outcome == 0) return HubSaveEnd::kRunning;
  HubSaveEnd end = HubSaveEnd::kDropped;
  const uint32_t block = HubSaveBlock(buffer_word);
  if (commits(outcome)) {
    // A missing block counts as a signature failure, so it takes the failure path below and is not
    // read.
    const int32_t check = block == 0 ? kSaveCheckSignature : FlowRandomRecordD(block);
    if (check == kSaveCheckValid && record != 0) {
      std::memcpy(rex::GuestPtr<uint8_t>(record), rex::GuestPtr<uint8_t>(block), kSaveRecordSize);
      end = HubSaveEnd::kCommitted;
    } else {
      HubSaveLog().error(
          "menu hub: the saved copy of the player record does not unseal ({}); the record stays as it was", check);
      end = HubSaveEnd::kFailed;
    }
  }
  // Reached on commit, drop and failure alike; it undoes the FlowFlagClear of HubSaveOpen.
  FlowFlagSet();
  ScreenCalls().DialogClose();
  HubSaveFree(buffer_word);
  return end;
}
