/*
 * Keeps gSystemWork in step with the block's life: it is set only once the block is constructed,
 * and emptied after the block is freed.
 */
#include "game/framework/system_work_lifetime.h"

#include "game/core/memory/mem_heap.h"
#include "game/framework/system_work_block.h"
#include "game/render/work/render_resources.h"
#include "game/render/work/system_work.h"
#include "rex/base/fatal.h"
#include "rex/cpu/registration.h"

void SystemWorkCreate(uint32_t renderer) {
  const uint32_t work = MemAlloc(sizeof(SystemWork));
  if (work == 0) {
    rex::Fatal("the system work block ({} bytes) cannot be allocated from the system heap", sizeof(SystemWork));
  }
  SystemWorkInit(work);
  *gSystemWork = work;
  // Comes last, when both the block and gSystemWork are ready for use.
  RenderResourcesBuild(work, renderer);
}

void SystemWorkRelease() {
  const uint32_t work = *gSystemWork;
  if (work == 0) return;
  SystemWorkStopSound(work);
  // Tested again in case gSystemWork was emptied during the sound stop; going on would then
  // destroy and free a block that is already gone.
  if (*gSystemWork == 0) return;
  SystemWorkDestroy(work);
  MemHeapFree(work);
  *gSystemWork = 0;
}

REX_FUNC(SystemWorkCreate);
REX_FUNC(SystemWorkRelease);
