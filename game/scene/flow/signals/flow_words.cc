#include "game/scene/flow/signals/flow_words.h"

#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/transition_state.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<int32_t>, gSceneRequest);
REX_GLOBAL(rex::be<int32_t>, gScenePending);
REX_GLOBAL(rex::be<int32_t>, gSceneArg);
REX_GLOBAL(rex::be<int32_t>, gFlowSignal);
REX_GLOBAL(rex::be<int32_t>, gFlowTransitionDone);
REX_GLOBAL(FlowSceneRefusal, gFlowSceneRefusal);
REX_GLOBAL(rex::gptr<TaskRecord>, gFlowTask);
REX_GLOBAL(uint8_t, gFlowResetArmed);
REX_GLOBAL(uint8_t, gFlowStateByte);

// The other words between the flow and the areas above it: the module table
// through which the flow calls them, and the transition's globals it reads.
REX_GLOBAL(SceneModuleTable, gSceneModules);
REX_GLOBAL(TransitionState, gTransition);
