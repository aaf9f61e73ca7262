/*
 * Puts -1 in both capacity words, because SizePartQueues would take a zero as already sized.
 */
#include "game/render/view/part_queues.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(PartQueues, gPartQueues);
REX_GLOBAL(PartQueueCapacity, gPartQueueCapacity);

void PartQueuesConstruct() {
  for (auto& capacity : gPartQueueCapacity->capacity) capacity = kPartQueueUnset;
}
REX_FUNC(PartQueuesConstruct);
