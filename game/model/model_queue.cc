/*
 * Discards the parts of queue 0 by resetting its count, which the log call has to read before it
 * is cleared.
 */
#include "game/model/model_queue.h"

#include "game/render/view/part_queues.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

void ModelQueueFlush() {
  PartQueue& queue = gPartQueues->queue[0];
  if (queue.count == 0) return;
  rex::log::Get("render").error("{} deferred model parts cannot be drawn yet; they are dropped",
                                static_cast<int32_t>(queue.count));
  queue.count = 0;
}

REX_FUNC(ModelQueueFlush);
