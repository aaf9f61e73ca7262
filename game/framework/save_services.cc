#include "game/framework/save_services.h"

#include "rex/cpu/registration.h"

// For now keeps no state: save data comes with its issue.
void SaveInit() {}
// For now steps nothing, like SaveInit.
void SaveStep() {}

REX_FUNC(SaveInit);
REX_FUNC(SaveStep);
