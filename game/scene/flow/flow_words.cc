/*
 * Gives storage to the words the scene flow shares: request, argument and signal words, the task
 * pointer and two single bytes.
 */
#include "game/scene/flow/flow_words.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<int32_t>, gSceneRequest);
REX_GLOBAL(rex::be<int32_t>, gScenePending);
REX_GLOBAL(rex::be<int32_t>, gSceneArg);
REX_GLOBAL(rex::be<int32_t>, gFlowSignal);
REX_GLOBAL(rex::be<int32_t>, gFlowTransitionDone);
REX_GLOBAL(rex::gptr<TaskRecord>, gFlowTask);
REX_GLOBAL(uint8_t, gFlowResetArmed);
REX_GLOBAL(uint8_t, gFlowStateByte);
