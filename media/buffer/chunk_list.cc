/*
 * Keeps queues of chunk descriptions, not the bytes themselves, in nodes that the creator
 * supplies. A node sits either on the record's free list or in one lane, and the same `next` link
 * serves both: put and unget take a node from the free list, and a get that uses up a node gives
 * it back. The operations on a handle hold the global lock and have the pool check the handle
 * first. Table set-up has to come before the first create, since it prepares the lock and the
 * operation table.
 */
#include "media/buffer/chunk_list.h"

#include "media/base/media_error.h"
#include "media/buffer/buffer_family.h"
#include "media/buffer/handle_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaChunkListTable, gMediaChunkListTable);

namespace {

// The identifier text with its terminator takes 16 bytes, the whole of the table's identifier
// field, so a longer one fails the pool's static assertion.
constexpr media::HandlePool<MediaChunkListTable> kChunkListPool(
    gMediaChunkListTable, "MEDIA-CHUNKLIST", &rex::GuestAddressOfFunction<&MediaChunkListDefaultErrorCallback>);

MediaChunkNode* Node(uint32_t address) { return rex::GuestPtr<MediaChunkNode>(address); }

// False after a lane error for a lane outside 0 to 3.
bool CheckLane(const MediaChunkList& record, int32_t lane) {
  if (lane >= 0 && lane < kMediaChunkListLanes) return true;
  // The callback runs while the calling operation still holds the global lock.
  kChunkListPool.SignalLaneError(record);
  return false;
}

// The record of a usable handle and lane, or nullptr after a report or a lane error.
MediaChunkList* Checked(uint32_t handle, int32_t lane, const char* operation) {
  MediaChunkList* record = kChunkListPool.Checked(handle, operation);
  return record != nullptr && CheckLane(*record, lane) ? record : nullptr;
}

// Only the value 1 splits and merges; other modes keep each chunk whole, as it was put.
bool Splits(const MediaChunkList& record) { return record.split_mode == 1; }

// Drops every queued chunk and threads all nodes onto the free list in array order. With 3 nodes
// of 16 bytes the links run from offset 0 to 16 to 32 and then end with 0. The identifier and the
// error callback stay as they are.
void ResetCore(MediaChunkList& record) {
  record.free_nodes = record.nodes;
  const int32_t count = record.node_count;
  for (int32_t index = 0; index < count; ++index) {
    MediaChunkNode* node = Node(record.nodes + 16u * static_cast<uint32_t>(index));
    node->next = index + 1 < count ? record.nodes + 16u * static_cast<uint32_t>(index + 1) : 0u;
    node->chunk.data = 0;
    node->chunk.length = 0;
  }
  for (auto& head : record.lane_heads) head = 0;
}

// Takes the first free node, or 0 after a lane error.
uint32_t TakeFreeNode(MediaChunkList& record) {
  const uint32_t node = record.free_nodes;
  if (node == 0) {
    kChunkListPool.SignalLaneError(record);
    return 0;
  }
  // The node's `next` still points into the free list here, so the caller must overwrite it when
  // linking the node into a lane.
  record.free_nodes = Node(node)->next;
  return node;
}

uint32_t LastNode(const MediaChunkList& record, int32_t lane) {
  uint32_t node = record.lane_heads[lane];
  while (node != 0 && Node(node)->next != 0) node = Node(node)->next;
  return node;
}

}  // namespace

void MediaChunkListDefaultErrorCallback(uint32_t /*object*/, int32_t /*code*/) {
  media::ReportError("media chunk list: error");
}

uint32_t MediaChunkListCreate(uint32_t nodes, int32_t count, int32_t split_mode) {
  media::GlobalLockScope hold;
  // Bad arguments are refused before a record is taken, so this failure uses up no handle.
  if (nodes == 0 || count < 1) return 0;
  MediaChunkList* record = kChunkListPool.Take();
  if (record == nullptr) return 0;
  record->split_mode = static_cast<uint8_t>(split_mode);
  record->nodes = nodes;
  record->node_count = count;
  ResetCore(*record);
  return rex::GuestAddressOf(record);
}

void MediaChunkListDestroy(uint32_t handle) {
  media::GlobalLockScope hold;
  kChunkListPool.Destroy(handle, "chunk list destroy: ");
}

uint32_t MediaChunkListGetIdentifier(uint32_t handle) {
  media::GlobalLockScope hold;
  return kChunkListPool.Identifier(handle, "chunk list identifier: ");
}

void MediaChunkListReset(uint32_t handle) {
  media::GlobalLockScope hold;
  if (MediaChunkList* record = kChunkListPool.Checked(handle, "chunk list reset: "); record != nullptr)
    ResetCore(*record);
}

void MediaChunkListGetChunk(uint32_t handle, int32_t lane, int32_t maximum, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaChunkList* record = kChunkListPool.Checked(handle, "chunk list get chunk: ");
  if (record == nullptr) return;
  // An out-of-range lane still yields an empty chunk, whereas an unusable handle leaves `chunk`
  // unwritten.
  if (!CheckLane(*record, lane)) return media::SetChunk(chunk, 0, 0);
  const uint32_t first = record->lane_heads[lane];
  if (first == 0) return media::SetChunk(chunk, 0, 0);
  MediaChunkNode* node = Node(first);
  if (maximum >= node->chunk.length) {
    media::SetChunk(chunk, node->chunk.data, node->chunk.length);
    // The lane head must move on before `next` is reused for the free list.
    record->lane_heads[lane] = node->next;
    node->next = record->free_nodes;
    record->free_nodes = first;
  } else if (Splits(*record)) {
    // The node stays at the head of the lane and keeps the rest, so cutting uses no free node.
    const uint32_t whole = rex::GuestAddressOf(&node->chunk);
    MediaChunkSplit(whole, maximum, chunk, whole);
  } else {
    // Without splitting, a first chunk longer than `maximum` stays queued: asking for 30 when it
    // holds 100 gives an empty chunk.
    media::SetChunk(chunk, 0, 0);
  }
}

void MediaChunkListUngetChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaChunkList* record = Checked(handle, lane, "chunk list unget chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  const uint32_t data = given->data;
  const int32_t length = given->length;
  if (length < 1 || data == 0) return;
  const uint32_t first = record->lane_heads[lane];
  // Undoes a split get: after 30 bytes were cut from {0x1000, 100}, giving back {0x1000, 30} meets
  // the rest at 0x101E and restores one chunk of 100. No node is needed, so this works even when
  // the free list is empty.
  if (Splits(*record) && first != 0 && Node(first)->chunk.data == data + static_cast<uint32_t>(length)) {
    Node(first)->chunk.data = data;
    Node(first)->chunk.length = Node(first)->chunk.length + length;
    return;
  }
  const uint32_t node = TakeFreeNode(*record);
  if (node == 0) return;
  Node(node)->chunk.data = data;
  Node(node)->chunk.length = length;
  Node(node)->next = first;
  record->lane_heads[lane] = node;
}

void MediaChunkListPutChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaChunkList* record = Checked(handle, lane, "chunk list put chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  const uint32_t data = given->data;
  const int32_t length = given->length;
  if (length <= 0 || data == 0) return;
  const uint32_t last = LastNode(*record, lane);
  // Bytes that directly follow the tail extend it: {0x2000, 0x100} and then {0x2100, 0x80} become
  // one chunk of 0x180.
  if (Splits(*record) && last != 0 &&
      Node(last)->chunk.data + static_cast<uint32_t>(static_cast<int32_t>(Node(last)->chunk.length)) == data) {
    Node(last)->chunk.length = Node(last)->chunk.length + length;
    return;
  }
  const uint32_t node = TakeFreeNode(*record);
  if (node == 0) return;
  Node(node)->next = 0;
  Node(node)->chunk.data = data;
  Node(node)->chunk.length = length;
  if (last == 0) {
    record->lane_heads[lane] = node;
  } else {
    Node(last)->next = node;
  }
}

int32_t MediaChunkListGetAmount(uint32_t handle, int32_t lane) {
  media::GlobalLockScope hold;
  const MediaChunkList* record = Checked(handle, lane, "chunk list get amount: ");
  if (record == nullptr) return 0;
  int32_t amount = 0;
  for (uint32_t node = record->lane_heads[lane]; node != 0; node = Node(node)->next) amount += Node(node)->chunk.length;
  return amount;
}

// Looks at the first chunk only, so two separate chunks of 50 do not satisfy 100. With 100 at the
// head and 30 wanted, split mode answers 1 and other modes 0; `result` gets 100 either way.
int32_t MediaChunkListCheckChunk(uint32_t handle, int32_t lane, int32_t wanted, uint32_t result) {
  media::GlobalLockScope hold;
  const MediaChunkList* record = kChunkListPool.Checked(handle, "chunk list check chunk: ");
  if (record == nullptr) return 0;
  rex::Store<int32_t>(result, 0);
  if (!CheckLane(*record, lane)) return 0;
  const uint32_t first = record->lane_heads[lane];
  if (first == 0) return 0;
  const int32_t length = Node(first)->chunk.length;
  rex::Store<int32_t>(result, length);
  if (Splits(*record)) return length >= wanted ? 1 : 0;
  return length == wanted ? 1 : 0;
}

void MediaChunkListSetErrorCallback(uint32_t handle, uint32_t function, uint32_t object) {
  media::GlobalLockScope hold;
  kChunkListPool.SetErrorCallback(handle, function, object, "chunk list error callback: ");
}

void MediaChunkListTableInit() {
  using rex::Operation;
  // Create is not listed, since it makes the handle through which these entries are reached.
  const rex::OperationSlots operations = {
      Operation<&MediaChunkListDestroy>(kMediaBufDestroy),
      Operation<&MediaChunkListGetIdentifier>(kMediaBufGetIdentifier),
      Operation<&MediaChunkListReset>(kMediaBufReset),
      Operation<&MediaChunkListGetChunk>(kMediaBufGetChunk),
      Operation<&MediaChunkListUngetChunk>(kMediaBufUngetChunk),
      Operation<&MediaChunkListPutChunk>(kMediaBufPutChunk),
      Operation<&MediaChunkListGetAmount>(kMediaBufGetAmount),
      Operation<&MediaChunkListCheckChunk>(kMediaBufCheckChunk),
      Operation<&MediaChunkListSetErrorCallback>(kMediaBufSetErrorCallback),
  };
  kChunkListPool.Init(operations);
}

void MediaChunkListTableFinish() { kChunkListPool.Finish(); }

REX_FUNC(MediaChunkListDefaultErrorCallback);
REX_FUNC(MediaChunkListCreate);
REX_FUNC(MediaChunkListDestroy);
REX_FUNC(MediaChunkListGetIdentifier);
REX_FUNC(MediaChunkListReset);
REX_FUNC(MediaChunkListGetChunk);
REX_FUNC(MediaChunkListUngetChunk);
REX_FUNC(MediaChunkListPutChunk);
REX_FUNC(MediaChunkListGetAmount);
REX_FUNC(MediaChunkListCheckChunk);
REX_FUNC(MediaChunkListSetErrorCallback);
REX_FUNC(MediaChunkListTableInit);
REX_FUNC(MediaChunkListTableFinish);
