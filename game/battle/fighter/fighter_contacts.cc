#include "game/battle/fighter/fighter_contacts.h"

#include "rex/cpu/registration.h"

// The clash and the press contest come with the fighters' contacts; until
// then no clash is found and the press contest keeps fighter 0 first.
void FighterClashStep(uint32_t /*fighter*/) {}
int32_t FighterComparePressCounts() { return 0; }

REX_FUNC(FighterClashStep);
REX_FUNC(FighterComparePressCounts);
