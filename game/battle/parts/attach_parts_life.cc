#include "game/battle/parts/attach_parts_life.h"

#include "rex/cpu/registration.h"

// The attached-part control, definitions and tasks come with the attached
// parts; until then there is nothing to set up, create, restart, end or place.
int32_t AttachPartsInit(uint32_t /*task*/) { return 1; }
void AttachPartsCreateBoth() {}
void AttachPartsStart() {}
void AttachPartsReset() {}
void AttachPartsTerm() {}
void FighterPartsSyncPose() {}

REX_FUNC(AttachPartsInit);
REX_FUNC(AttachPartsCreateBoth);
REX_FUNC(AttachPartsStart);
REX_FUNC(AttachPartsReset);
REX_FUNC(AttachPartsTerm);
REX_FUNC(FighterPartsSyncPose);
