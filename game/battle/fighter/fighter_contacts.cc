#include "game/battle/fighter/fighter_contacts.h"

#include "rex/cpu/registration.h"

// The attach points' tests, the clash and the press contest, and the battle
// slots come with the fighters' contacts; until then no pass finds a contact
// and the press contest keeps fighter 0 first.
void FighterUpdateAttachPoints(uint32_t /*fighter*/) {}
int32_t FighterCheckKind2Hits(uint32_t /*fighter*/) { return 0; }
int32_t FighterCheckKind1Hits(uint32_t /*fighter*/) { return 0; }
void FighterClashStep(uint32_t /*fighter*/) {}
int32_t FighterComparePressCounts() { return 0; }
void BattleSlotGroundCheck() {}
void BattleSlotPairContacts() {}
void FighterSlotContacts(uint32_t /*fighter*/) {}

REX_FUNC(FighterUpdateAttachPoints);
REX_FUNC(FighterCheckKind2Hits);
REX_FUNC(FighterCheckKind1Hits);
REX_FUNC(FighterClashStep);
REX_FUNC(FighterComparePressCounts);
REX_FUNC(BattleSlotGroundCheck);
REX_FUNC(BattleSlotPairContacts);
REX_FUNC(FighterSlotContacts);
