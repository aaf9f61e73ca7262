/*
 * Places the four hub globals declared in the header at fixed guest addresses, all stored
 * big-endian.
 */
#include "game/frontend/hub/hub_records.h"

#include "rex/cpu/registration.h"

REX_GLOBAL_AT(rex::be<int32_t>, HubPlayerIndex, 0x823DB8E4);
REX_GLOBAL_AT(rex::be<uint32_t>[kHubSides], HubPlayerRecords, 0x823DBA24);
REX_GLOBAL_AT(rex::be<int32_t>, ScreenBSlotCursor, 0x823DB508);
REX_GLOBAL_AT(HubSideList, gHubSideList, 0x823DBD1C);
