// The wait functions of the loading chain, one per resource kind (pre hook B
// of the parked interpreter task; arguments: work area, thread): 3 while the
// file is not in, 1 once it is set up and its request closed.
#pragma once

#include <cstdint>

uint32_t EventWaitModelTracked(uint32_t work, uint32_t thread);
uint32_t EventWaitModel(uint32_t work, uint32_t thread);
uint32_t EventWaitModelExtra(uint32_t work, uint32_t thread);
uint32_t EventWaitModelMotion(uint32_t work, uint32_t thread);
uint32_t EventWaitBindingMotion(uint32_t work, uint32_t thread);
uint32_t EventWaitPicture(uint32_t work, uint32_t thread);
uint32_t EventWaitCamera(uint32_t work, uint32_t thread);
uint32_t EventWaitLight(uint32_t work, uint32_t thread);
uint32_t EventWaitData(uint32_t work, uint32_t thread);
uint32_t EventWaitExtraFile(uint32_t work, uint32_t thread);
uint32_t EventWaitSequenceFile(uint32_t work, uint32_t thread);
uint32_t EventWaitBankFirst(uint32_t work, uint32_t thread);
uint32_t EventWaitBankSecond(uint32_t work, uint32_t thread);
