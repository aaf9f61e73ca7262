// The loading commands of the event scripts (work area, thread), a pair per
// resource kind: the by-name command takes the offset of a path in the
// script's data, its twin a file id of the loader's archives, and reads its
// slot one word further up. Each parks the thread on its kind's wait function
// (result 3), or goes on (result 1) when the load cannot be queued.
#pragma once

#include <cstdint>

// Motion pairs: word 0 the motion entry, word 1 the name or id, slot word 2
// (by name) or 3 (by id). Other pairs: word 0 the name or id, slot word 1 or 2.
uint32_t EventCmdLoadModelTrackedNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadModelTracked(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadModelNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadModel(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadModelExtraNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadModelExtra(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadModelMotionNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadModelMotion(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadBindingMotionNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadBindingMotion(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadPictureNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadPicture(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadCameraNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadCamera(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadLightNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadLight(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadDataNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadData(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadExtraFileNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadExtraFile(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadSequenceNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadSequence(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadBankFirstNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadBankFirst(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadBankSecondNamed(uint32_t work, uint32_t thread);
uint32_t EventCmdLoadBankSecond(uint32_t work, uint32_t thread);
