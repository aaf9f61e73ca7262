#include "game/battle/fighter/fighter_contacts.h"

#include "rex/cpu/registration.h"

// The clash and the press contest, and the battle slots come with the
// fighters' contacts; until then no pass finds a contact and the press contest
// keeps fighter 0 first.
void FighterClashStep(uint32_t /*fighter*/) {}
int32_t FighterComparePressCounts() { return 0; }
void BattleSlotGroundCheck() {}
void BattleSlotPairContacts() {}
void FighterSlotContacts(uint32_t /*fighter*/) {}

REX_FUNC(FighterClashStep);
REX_FUNC(FighterComparePressCounts);
REX_FUNC(BattleSlotGroundCheck);
REX_FUNC(BattleSlotPairContacts);
REX_FUNC(FighterSlotContacts);
