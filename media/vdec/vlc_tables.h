// The decoder's lookup tables of variable-length codes. A table of width W is
// indexed by the next W bits without consuming them; a code of L bits fills
// every entry whose first L index bits equal it, and the entry says how many
// bits to consume. Two-level tables send codes that begin with 0000 to a
// second level indexed by the bits after the four zeros. The tables are built
// once at library start-up; 13 of them are copied into the hot block of the
// shared work area, and the directory points every reader at its table.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Invalid and filler entries.
inline constexpr uint16_t kVlcIncrementInvalidEntry = 0x0240;
inline constexpr uint16_t kVlcTypeBInvalidEntry = 0x1F00;
inline constexpr uint16_t kVlcMotionInvalidEntry = 0x007F;
inline constexpr uint32_t kVlcDctEscapeEntry = 0x00064040;  // 6 bits, run 64 and level 64

// Increment entries: bit 15 type included, bits 14-10 type, 9-4 increment, 3-0 bits.
inline constexpr uint16_t kVlcIncrementTypeIncluded = 0x8000;

// The run-time tables, back to back.
struct MediaVdecTables {
  uint8_t dc_chroma10[1024];
  rex::be<uint16_t> cbp[512];
  rex::be<uint32_t> dct1[128];
  rex::be<uint16_t> mba_b2[128];
  rex::be<uint16_t> mb_type_b[64];
  rex::be<uint16_t> motion2[128];
  rex::be<uint16_t> mba_p1[32];
  rex::be<uint16_t> mba_i1[64];
  rex::be<uint16_t> motion1[32];
  rex::be<uint16_t> mb_type_p[32];
  uint8_t dc_luma7[128];
  rex::be<uint16_t> mba_b1[32];
  uint8_t dc_chroma7[128];
  uint8_t dc_luma10[1024];
  rex::be<uint16_t> mba_i2[256];
  rex::be<uint16_t> mba_p2[128];
};
REX_CHECK_OFFSET(MediaVdecTables, dct1, 2048);
REX_CHECK_OFFSET(MediaVdecTables, mba_p2, 5376);
REX_CHECK_SIZE(MediaVdecTables, 5632);

// The constant tables of the long DCT codes (entry k: the code first + k; high byte level, low byte run).
struct MediaVdecLongTables {
  rex::be<uint16_t> long16[16];
  rex::be<uint16_t> long15[16];
  rex::be<uint16_t> long14[16];
  rex::be<uint16_t> long13[16];
  rex::be<uint16_t> long12[16];
  rex::be<uint16_t> long10[8];
};
REX_CHECK_SIZE(MediaVdecLongTables, 176);

// The copies in the shared work area.
struct MediaVdecHotTables {
  rex::be<uint16_t> mb_type_b[64];
  rex::be<uint16_t> mb_type_p[32];
  rex::be<uint16_t> motion1[32];
  rex::be<uint16_t> motion2[128];
  uint8_t dc_chroma7[128];
  uint8_t dc_luma7[128];
  rex::be<uint16_t> long16[16];
  rex::be<uint16_t> long15[16];
  rex::be<uint16_t> long14[16];
  rex::be<uint16_t> long13[16];
  rex::be<uint16_t> long12[16];
  rex::be<uint16_t> long10[8];
  rex::be<uint32_t> dct1[128];
};
REX_CHECK_OFFSET(MediaVdecHotTables, dc_chroma7, 512);
REX_CHECK_OFFSET(MediaVdecHotTables, long10, 928);
REX_CHECK_OFFSET(MediaVdecHotTables, dct1, 944);
REX_CHECK_SIZE(MediaVdecHotTables, 1456);

// Slots of the table directory.
enum MediaVdecTableSlot : uint32_t {
  kVlcSlotDctLong14 = 0,
  kVlcSlotDctLong15 = 1,
  kVlcSlotMotion1 = 2,
  kVlcSlotMbTypeP = 3,
  kVlcSlotMbaB1 = 4,
  kVlcSlotMbaB2 = 5,
  kVlcSlotDcLuma7 = 6,
  kVlcSlotMbaI1 = 7,
  kVlcSlotMbaP1 = 8,
  kVlcSlotMbaP2 = 9,
  kVlcSlotMbTypeB = 10,
  kVlcSlotDctLong12 = 11,
  kVlcSlotDcChroma10 = 12,
  kVlcSlotCbp = 13,
  kVlcSlotDcChroma7 = 14,
  kVlcSlotMbaI2 = 15,
  kVlcSlotMotion2 = 16,
  kVlcSlotDctLong10 = 17,
  kVlcSlotDcLuma10 = 18,
  kVlcSlotDctLong16 = 19,
  kVlcSlotDctLong13 = 20,
  kVlcSlotDct1 = 21,
  kVlcSlotCount = 22,
};

struct MediaVdecTableDir {
  rex::be<uint32_t> slots[kVlcSlotCount];
};

REX_DECLARE_GLOBAL(MediaVdecTables, gMediaVdecTables);
REX_DECLARE_GLOBAL(MediaVdecLongTables, gMediaVdecLongTables);
REX_DECLARE_GLOBAL(MediaVdecTableDir, gMediaVdecTableDir);

// Builds every table and fills the directory; with a hot block address, copies the hot tables there.
void MediaVdecBuildTables(uint32_t hot_tables);
// Fills the long DCT code tables from the code list (the library's constant tables, and host copies of them).
void MediaVdecFillLongTables(MediaVdecLongTables& tables);
void MediaVdecBuildMbaTables();
void MediaVdecBuildMbaTablesI();
void MediaVdecBuildMbaTablesP();
void MediaVdecBuildMbaTablesB();
void MediaVdecBuildMbTypeTables();
void MediaVdecBuildMbTypeTableP();
void MediaVdecBuildMbTypeTableB();
void MediaVdecBuildMotionTables();
void MediaVdecBuildCbpTable();
void MediaVdecBuildDcTables();
void MediaVdecBuildDctTable();
void MediaVdecSetTableDir();
void MediaVdecCopyTables(uint32_t hot_tables);
// Copy steps: each copies its tables just below `top`, points their slots at the copies and returns the new top.
uint32_t MediaVdecCopyDctTables(uint32_t top);
uint32_t MediaVdecCopyDcTables(uint32_t top);
uint32_t MediaVdecCopyMotionTables(uint32_t top);
uint32_t MediaVdecCopyMbTypeTables(uint32_t top);

// Copies `count` 32-bit words forwards.
void MediaCopyWords(uint32_t destination, uint32_t source, uint32_t count);
// The result of the decode entries for a stream the decoder does not decode (MPEG-2).
int32_t MediaVdecUnsupported();
