/*
 * Places two typed views over tables at fixed addresses in the image.
 */
#include "game/scene/battle_scene/stage/stage_records.h"

#include "rex/cpu/registration.h"

REX_GLOBAL_AT(StageInfo[kStageCount], gStageInfo, 0x822F2420);
REX_GLOBAL_AT(StageLightRecord[kStageLightRecordCount], gStageLightRecords, 0x822F1460);
