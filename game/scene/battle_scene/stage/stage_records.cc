#include "game/scene/battle_scene/stage/stage_records.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(StageInfo[kStageCount], gStageInfo);
REX_GLOBAL(StageLightRecord[kStageLightRecordCount], gStageLightRecords);
