/*
 * Expands the variable-length codes, kept as strings of 0 and 1, into tables indexed directly by
 * the next bits of the stream. Each builder walks the indexes of its table, treats an index as a
 * window of bits, finds the code that begins it and packs the code's value and mostly its length
 * into the entry. The long coefficient tables go the other way, from code to entry. A directory of
 * addresses names the table in use for each slot: it first points at the global tables, then, if a
 * hot area is given, at copies of some of them there.
 */
#include "media/vdec/vlc_tables.h"

#include <cstddef>
#include <span>

#include "media/vdec/vlc_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaVdecTables, gMediaVdecTables);
REX_GLOBAL(MediaVdecLongTables, gMediaVdecLongTables);
REX_GLOBAL(MediaVdecTableDir, gMediaVdecTableDir);

namespace {

// A code as a right-aligned number. The length is part of its identity: 1 and 0001 both have bits
// 1 and differ only in length, 1 against 4.
struct VlcBits {
  uint32_t bits = 0;
  uint32_t length = 0;
};

VlcBits VlcParse(const char* code) {
  VlcBits parsed;
  for (const char* bit = code; *bit != '\0'; ++bit) {
    // Spaces only group the digits: "0000 01" parses to bits 1, length 6.
    if (*bit == ' ') continue;
    parsed.bits = (parsed.bits << 1) | static_cast<uint32_t>(*bit - '0');
    ++parsed.length;
  }
  return parsed;
}

// Whether the code is the beginning of a window of `window_length` bits.
bool VlcBegins(const VlcBits& code, uint32_t window, uint32_t window_length) {
  // Drops the window's bits after the code and compares the rest. The 5-bit window 01101 begins
  // with 011, as 13 >> 2 = 3. The length test comes first because it keeps the shift from going
  // negative.
  return code.length <= window_length && (window >> (window_length - code.length)) == code.bits;
}

// Returns the first row that matches, so row order matters only if one code were to begin another.
// The pointer leads into `rows`; null means that no whole code fits at the start of the window.
template <typename Row>
const Row* VlcRowBeginning(std::span<const Row> rows, uint32_t window, uint32_t window_length) {
  for (const Row& row : rows) {
    if (VlcBegins(VlcParse(row.code), window, window_length)) return &row;
  }
  return nullptr;
}

// The row of a code longer than the window whose first bits the window holds
// (its remaining bits are not examined).
const VlcCodeRow* VlcRowCut(std::span<const VlcCodeRow> rows, uint32_t window, uint32_t window_length) {
  for (const VlcCodeRow& row : rows) {
    const VlcBits code = VlcParse(row.code);
    // The reverse of VlcBegins: here the code is shortened to the window. Code 0000 01 cut to five
    // bits is 1 >> 1 = 0 and so matches window 0.
    if (code.length > window_length && (code.bits >> (code.length - window_length)) == window) return &row;
  }
  return nullptr;
}

// Value in the high byte, code length in the low byte: value 2 with a 3-bit code gives 0x0203.
uint16_t VlcTypeEntry(const VlcCodeRow& row) {
  return static_cast<uint16_t>((row.value << 8) | static_cast<int32_t>(VlcParse(row.code).length));
}

// The increment entry of a window; `types` are the picture type's codes, and
// I pictures always take the type with the increment.
uint16_t VlcIncrementEntry(uint32_t window, uint32_t window_length, std::span<const VlcCodeRow> types, bool intra) {
  // Bits 0-3 hold the bits to consume, the increment value starts at bit 4 and the type at bit 10.
  // Where the type is packed in, the length covers both codes.
  const VlcCodeRow* increment = VlcRowBeginning<VlcCodeRow>(kVlcIncrementCodes, window, window_length);
  if (increment == nullptr) return kVlcIncrementInvalidEntry;
  const uint32_t length = VlcParse(increment->code).length;
  const auto value = static_cast<uint32_t>(increment->value);
  // Stuffing and escape are followed by another increment code, not by a type, so their entries
  // stop at the increment.
  if (increment->value == kVlcIncrementStuffing || increment->value == kVlcIncrementEscape) {
    return static_cast<uint16_t>((value << 4) | length);
  }
  const uint32_t rest_length = window_length - length;
  const uint32_t rest = window & ((1u << rest_length) - 1);
  if (intra) {
    // The bit after the increment chooses the type; a second bit of "01" is not examined.
    const uint32_t first_bit = rest >> (rest_length - 1);
    for (const VlcCodeRow& type : types) {
      const VlcBits code = VlcParse(type.code);
      if ((code.bits >> (code.length - 1)) != first_bit) continue;
      // The length counts the whole type code even if its second bit lies outside the window. An
      // increment of 1 bit with type 01 consumes 3. Unlike the P and B entries, this one does not
      // carry kVlcIncrementTypeIncluded.
      return static_cast<uint16_t>((static_cast<uint32_t>(type.value) << 10) | (value << 4) | (length + code.length));
    }
  }
  const VlcCodeRow* type = VlcRowBeginning(types, rest, rest_length);
  // Too few bits are left to hold a whole type code, so the entry covers the increment alone and
  // lacks the flag. Value 3 with a 3-bit code gives 0x33. A rest of zero bits also ends here,
  // since no code has length 0.
  if (type == nullptr) return static_cast<uint16_t>((value << 4) | length);
  return static_cast<uint16_t>(kVlcIncrementTypeIncluded | (static_cast<uint32_t>(type->value) << 10) | (value << 4) |
                               (length + VlcParse(type->code).length));
}

// A two-level increment table: the first level of `first_width` bits, the second of `second_width` after 0000.
void VlcBuildIncrementPair(std::span<rex::be<uint16_t>> first, uint32_t first_width,
                           std::span<rex::be<uint16_t>> second, uint32_t second_width,
                           std::span<const VlcCodeRow> types, bool intra) {
  for (uint32_t index = 0; index < first.size(); ++index) {
    // True when the first four bits are 0000: indexes 0 to 3 for a width of 6, 0 and 1 for a width
    // of 5. These get the invalid entry, and their codes are resolved by the second table.
    const bool second_level = (index >> (first_width - 4)) == 0;
    first[index] = second_level ? kVlcIncrementInvalidEntry : VlcIncrementEntry(index, first_width, types, intra);
  }
  for (uint32_t index = 0; index < second.size(); ++index) {
    // The second table is indexed by the bits after 0000, yet the window is four bits wider: the
    // small index supplies the leading zeros itself, so codes are matched from their true start
    // and lengths include those four bits.
    second[index] = VlcIncrementEntry(index, 4 + second_width, types, intra);
  }
}

// Length in the high byte, signed value in the low one. The cast to uint8_t keeps a negative
// value's sign bits out of the length: -1 with a 3-bit code gives 0x03FF, not 0xFFFF.
uint16_t VlcMotionEntry(uint32_t window, uint32_t window_length) {
  const VlcCodeRow* row = VlcRowBeginning<VlcCodeRow>(kVlcMotionCodes, window, window_length);
  if (row == nullptr) return kVlcMotionInvalidEntry;
  return static_cast<uint16_t>((VlcParse(row->code).length << 8) | static_cast<uint8_t>(row->value));
}

// Pattern in the high byte, length in the low one. A window that begins no code gives 0, which no
// valid entry can be because its length is at least 1. A value of 3 becomes pattern 0xC3.
uint16_t VlcPatternEntry(uint32_t index) {
  const VlcCodeRow* row = VlcRowBeginning<VlcCodeRow>(kVlcPatternCodes, index, 9);
  if (row == nullptr) return 0;
  // The two chrominance bits are repeated in bits 7 and 6.
  const uint32_t pattern = static_cast<uint32_t>(row->value) | ((static_cast<uint32_t>(row->value) & 3) << 6);
  return static_cast<uint16_t>((pattern << 8) | VlcParse(row->code).length);
}

// Size in the high four bits and length in the low four, so both must stay below 16. Size 8 with a
// 7-bit code gives 0x87.
uint8_t VlcDcEntry(const VlcCodeRow& row) {
  return static_cast<uint8_t>((row.value << 4) | static_cast<int32_t>(VlcParse(row.code).length));
}

// A 7-bit DC-size table of sizes 0 to 8: the all-ones index, which begins no such code, reads as size 8.
void VlcBuildDc7(std::span<uint8_t> table, std::span<const VlcCodeRow> rows) {
  // Picks the rows by position, so the code list must be in order of size, starting at 0; the last
  // row taken also serves as the fallback below.
  const std::span<const VlcCodeRow> sizes = rows.first(kVlcDcSizeLimit7 + 1);
  for (uint32_t index = 0; index < table.size(); ++index) {
    const VlcCodeRow* row = VlcRowBeginning(sizes, index, 7);
    table[index] = VlcDcEntry(row != nullptr ? *row : sizes.back());
  }
}

// Uses all the rows, and unlike the 7-bit tables marks a window that begins no code with 0 instead
// of substituting a size.
void VlcBuildDc10(std::span<uint8_t> table, std::span<const VlcCodeRow> rows) {
  for (uint32_t index = 0; index < table.size(); ++index) {
    const VlcCodeRow* row = VlcRowBeginning(rows, index, 10);
    table[index] = row != nullptr ? VlcDcEntry(*row) : 0;
  }
}

template <typename Member>
uint32_t VlcTableAddress(Member MediaVdecTables::*table) {
  return rex::GuestAddressOf(&(gMediaVdecTables.get()->*table));
}

template <typename Member>
uint32_t VlcLongAddress(Member MediaVdecLongTables::*table) {
  return rex::GuestAddressOf(&(gMediaVdecLongTables.get()->*table));
}

// Copies a table just below `top` and points its slot at the copy; the new top.
uint32_t VlcCopyBelow(uint32_t top, uint32_t source, uint32_t bytes, MediaVdecTableSlot slot) {
  const uint32_t copy = top - bytes;
  MediaCopyWords(copy, source, bytes / 4);
  gMediaVdecTableDir->slots[slot] = copy;
  return copy;
}

}  // namespace

void MediaVdecFillLongTables(MediaVdecLongTables& tables) {
  // `first` is the lowest code value of its length and becomes entry 0: the 10-bit code 0000 0010
  // 11 has value 11 and lands in entry 11 - 8 = 3. A code below `first` or past the group's end
  // would index outside the table, so changes to the code list must respect these ranges.
  struct LongGroup {
    uint32_t length;
    uint32_t first;
    std::span<rex::be<uint16_t>> entries;
  };
  const LongGroup groups[] = {{10, 8, tables.long10},  {12, 16, tables.long12}, {13, 16, tables.long13},
                              {14, 16, tables.long14}, {15, 16, tables.long15}, {16, 16, tables.long16}};
  for (const VlcDctRow& row : kVlcDctCodes) {
    const VlcBits code = VlcParse(row.code);
    for (const LongGroup& group : groups) {
      // Codes of a length without a group are left out here; those of up to eight bits are found
      // through dct1.
      if (group.length != code.length) continue;
      // No length is stored, because the table an entry sits in already implies it.
      group.entries[code.bits - group.first] = static_cast<uint16_t>((row.level << 8) | row.run);
    }
  }
}

void MediaVdecBuildMbaTablesI() {
  MediaVdecTables& tables = *gMediaVdecTables;
  VlcBuildIncrementPair(tables.mba_i1, 6, tables.mba_i2, 8, kVlcTypeCodesI, true);
}

void MediaVdecBuildMbaTablesP() {
  MediaVdecTables& tables = *gMediaVdecTables;
  VlcBuildIncrementPair(tables.mba_p1, 5, tables.mba_p2, 7, kVlcTypeCodesP, false);
}

void MediaVdecBuildMbaTablesB() {
  MediaVdecTables& tables = *gMediaVdecTables;
  VlcBuildIncrementPair(tables.mba_b1, 5, tables.mba_b2, 7, kVlcTypeCodesB, false);
}

void MediaVdecBuildMbaTables() {
  MediaVdecBuildMbaTablesI();
  MediaVdecBuildMbaTablesP();
  MediaVdecBuildMbaTablesB();
}

void MediaVdecBuildMbTypeTableP() {
  auto& table = gMediaVdecTables->mb_type_p;
  for (uint32_t index = 0; index < std::size(table); ++index) {
    // Index 0 reads as 0000 01, whose sixth bit is not examined.
    const VlcCodeRow* row = VlcRowBeginning<VlcCodeRow>(kVlcTypeCodesP, index, 5);
    // The cut row keeps its full length, so entry 0 says 6 bits although the index has only 5. The
    // result of VlcRowCut is used without a null test: the type codes must account for every
    // index.
    table[index] = VlcTypeEntry(row != nullptr ? *row : *VlcRowCut(kVlcTypeCodesP, index, 5));
  }
}

void MediaVdecBuildMbTypeTableB() {
  auto& table = gMediaVdecTables->mb_type_b;
  for (uint32_t index = 0; index < std::size(table); ++index) {
    const VlcCodeRow* row = VlcRowBeginning<VlcCodeRow>(kVlcTypeCodesB, index, 6);
    // Six-bit windows hold every B type code whole, so no cut row is needed and an unmatched
    // window is simply invalid.
    table[index] = row != nullptr ? VlcTypeEntry(*row) : kVlcTypeBInvalidEntry;
  }
}

void MediaVdecBuildMbTypeTables() {
  MediaVdecBuildMbTypeTableP();
  MediaVdecBuildMbTypeTableB();
}

void MediaVdecBuildMotionTables() {
  MediaVdecTables& tables = *gMediaVdecTables;
  for (uint32_t index = 0; index < std::size(tables.motion1); ++index) {
    // Indexes 0 and 1 are the 5-bit windows that start with 0000; longer codes lie behind them,
    // and motion2 resolves those.
    tables.motion1[index] = (index >> 1) == 0 ? kVlcMotionInvalidEntry : VlcMotionEntry(index, 5);
  }
  for (uint32_t index = 0; index < std::size(tables.motion2); ++index) {
    // The index is the value of the whole 11-bit window, so the table spans just the windows whose
    // upper bits are zero.
    tables.motion2[index] = VlcMotionEntry(index, 11);
  }
}

void MediaVdecBuildCbpTable() {
  auto& table = gMediaVdecTables->cbp;
  for (uint32_t index = 0; index < std::size(table); ++index) table[index] = VlcPatternEntry(index);
}

void MediaVdecBuildDcTables() {
  MediaVdecTables& tables = *gMediaVdecTables;
  VlcBuildDc7(tables.dc_luma7, kVlcDcSizeLumaCodes);
  VlcBuildDc7(tables.dc_chroma7, kVlcDcSizeChromaCodes);
  VlcBuildDc10(tables.dc_luma10, kVlcDcSizeLumaCodes);
  VlcBuildDc10(tables.dc_chroma10, kVlcDcSizeChromaCodes);
}

void MediaVdecBuildDctTable() {
  auto& table = gMediaVdecTables->dct1;
  const VlcBits escape = VlcParse(kVlcDctEscapeCode);
  for (uint32_t index = 0; index < std::size(table); ++index) {
    // Tested before the code rows, so all the windows that start with the escape code share one
    // entry, whatever follows it.
    if (VlcBegins(escape, index, 8)) {
      table[index] = kVlcDctEscapeEntry;
      continue;
    }
    // Codes of nine bits or more begin with 000000 and are read from the long-code tables.
    const VlcDctRow* row = VlcRowBeginning<VlcDctRow>(kVlcDctCodes, index, 8);
    // The length includes the sign bit that follows the code, hence the + 1: a 3-bit code with
    // level 1 and run 1 gives 0x40101. An entry of 0 means that eight bits do not settle the code.
    table[index] = row == nullptr ? 0u
                                  : ((VlcParse(row->code).length + 1) << 16) |
                                        (static_cast<uint32_t>(row->level) << 8) | static_cast<uint32_t>(row->run);
  }
}

// Stores addresses only, so it may run before or after the tables are filled. It resets every slot
// it names to the global table and would undo an earlier MediaVdecCopyTables.
void MediaVdecSetTableDir() {
  auto& slots = gMediaVdecTableDir->slots;
  slots[kVlcSlotDctLong14] = VlcLongAddress(&MediaVdecLongTables::long14);
  slots[kVlcSlotDctLong15] = VlcLongAddress(&MediaVdecLongTables::long15);
  slots[kVlcSlotMotion1] = VlcTableAddress(&MediaVdecTables::motion1);
  slots[kVlcSlotMbTypeP] = VlcTableAddress(&MediaVdecTables::mb_type_p);
  slots[kVlcSlotMbaB1] = VlcTableAddress(&MediaVdecTables::mba_b1);
  slots[kVlcSlotMbaB2] = VlcTableAddress(&MediaVdecTables::mba_b2);
  slots[kVlcSlotDcLuma7] = VlcTableAddress(&MediaVdecTables::dc_luma7);
  slots[kVlcSlotMbaI1] = VlcTableAddress(&MediaVdecTables::mba_i1);
  slots[kVlcSlotMbaP1] = VlcTableAddress(&MediaVdecTables::mba_p1);
  slots[kVlcSlotMbaP2] = VlcTableAddress(&MediaVdecTables::mba_p2);
  slots[kVlcSlotMbTypeB] = VlcTableAddress(&MediaVdecTables::mb_type_b);
  slots[kVlcSlotDctLong12] = VlcLongAddress(&MediaVdecLongTables::long12);
  slots[kVlcSlotDcChroma10] = VlcTableAddress(&MediaVdecTables::dc_chroma10);
  slots[kVlcSlotCbp] = VlcTableAddress(&MediaVdecTables::cbp);
  slots[kVlcSlotDcChroma7] = VlcTableAddress(&MediaVdecTables::dc_chroma7);
  slots[kVlcSlotMbaI2] = VlcTableAddress(&MediaVdecTables::mba_i2);
  slots[kVlcSlotMotion2] = VlcTableAddress(&MediaVdecTables::motion2);
  slots[kVlcSlotDctLong10] = VlcLongAddress(&MediaVdecLongTables::long10);
  slots[kVlcSlotDcLuma10] = VlcTableAddress(&MediaVdecTables::dc_luma10);
  slots[kVlcSlotDctLong16] = VlcLongAddress(&MediaVdecLongTables::long16);
  slots[kVlcSlotDctLong13] = VlcLongAddress(&MediaVdecLongTables::long13);
  slots[kVlcSlotDct1] = VlcTableAddress(&MediaVdecTables::dct1);
}

// Each copy's start is the top for the next one, so the tables lie back to back, dct1 highest and
// long16 lowest. The returned address must be passed on, or the next group would overwrite this
// one.
uint32_t MediaVdecCopyDctTables(uint32_t top) {
  top = VlcCopyBelow(top, VlcTableAddress(&MediaVdecTables::dct1), sizeof(MediaVdecTables::dct1), kVlcSlotDct1);
  top = VlcCopyBelow(top, VlcLongAddress(&MediaVdecLongTables::long10), sizeof(MediaVdecLongTables::long10),
                     kVlcSlotDctLong10);
  top = VlcCopyBelow(top, VlcLongAddress(&MediaVdecLongTables::long12), sizeof(MediaVdecLongTables::long12),
                     kVlcSlotDctLong12);
  top = VlcCopyBelow(top, VlcLongAddress(&MediaVdecLongTables::long13), sizeof(MediaVdecLongTables::long13),
                     kVlcSlotDctLong13);
  top = VlcCopyBelow(top, VlcLongAddress(&MediaVdecLongTables::long14), sizeof(MediaVdecLongTables::long14),
                     kVlcSlotDctLong14);
  top = VlcCopyBelow(top, VlcLongAddress(&MediaVdecLongTables::long15), sizeof(MediaVdecLongTables::long15),
                     kVlcSlotDctLong15);
  return VlcCopyBelow(top, VlcLongAddress(&MediaVdecLongTables::long16), sizeof(MediaVdecLongTables::long16),
                      kVlcSlotDctLong16);
}

// Only the 7-bit tables are copied; the slots of the 10-bit ones keep their global addresses.
uint32_t MediaVdecCopyDcTables(uint32_t top) {
  top = VlcCopyBelow(top, VlcTableAddress(&MediaVdecTables::dc_luma7), sizeof(MediaVdecTables::dc_luma7),
                     kVlcSlotDcLuma7);
  return VlcCopyBelow(top, VlcTableAddress(&MediaVdecTables::dc_chroma7), sizeof(MediaVdecTables::dc_chroma7),
                      kVlcSlotDcChroma7);
}

uint32_t MediaVdecCopyMotionTables(uint32_t top) {
  top =
      VlcCopyBelow(top, VlcTableAddress(&MediaVdecTables::motion2), sizeof(MediaVdecTables::motion2), kVlcSlotMotion2);
  return VlcCopyBelow(top, VlcTableAddress(&MediaVdecTables::motion1), sizeof(MediaVdecTables::motion1),
                      kVlcSlotMotion1);
}

uint32_t MediaVdecCopyMbTypeTables(uint32_t top) {
  top = VlcCopyBelow(top, VlcTableAddress(&MediaVdecTables::mb_type_p), sizeof(MediaVdecTables::mb_type_p),
                     kVlcSlotMbTypeP);
  return VlcCopyBelow(top, VlcTableAddress(&MediaVdecTables::mb_type_b), sizeof(MediaVdecTables::mb_type_b),
                      kVlcSlotMbTypeB);
}

void MediaVdecCopyTables(uint32_t hot_tables) {
  // Starts at the end of the area and fills it downwards, so the sizes of all the copied tables
  // together must not exceed sizeof(MediaVdecHotTables). Changing the order of the calls moves the
  // tables within the area.
  uint32_t top = hot_tables + sizeof(MediaVdecHotTables);
  top = MediaVdecCopyDctTables(top);
  top = MediaVdecCopyDcTables(top);
  top = MediaVdecCopyMotionTables(top);
  MediaVdecCopyMbTypeTables(top);
}

void MediaVdecBuildTables(uint32_t hot_tables) {
  MediaVdecFillLongTables(*gMediaVdecLongTables);
  MediaVdecBuildMbaTables();
  MediaVdecBuildMbTypeTables();
  MediaVdecBuildMotionTables();
  MediaVdecBuildCbpTable();
  MediaVdecBuildDcTables();
  MediaVdecBuildDctTable();
  // Must come before the copy, which redirects some of these slots. The copies are snapshots, so
  // the tables have to be complete by then, and rebuilding a global table later does not reach its
  // copy.
  MediaVdecSetTableDir();
  // With 0 for the area, the directory stays on the global tables.
  if (hot_tables != 0) MediaVdecCopyTables(hot_tables);
}

// `count` is in words, not bytes, and 0 copies nothing. The copy runs upwards, so a destination
// that overlaps the source from above would read words already overwritten.
void MediaCopyWords(uint32_t destination, uint32_t source, uint32_t count) {
  for (uint32_t index = 0; index < count; ++index) {
    rex::Store<uint32_t>(destination + 4 * index, rex::Load<uint32_t>(source + 4 * index));
  }
}

int32_t MediaVdecUnsupported() { return -1; }

REX_FUNC(MediaVdecBuildTables);
REX_FUNC(MediaVdecBuildMbaTables);
REX_FUNC(MediaVdecBuildMbaTablesI);
REX_FUNC(MediaVdecBuildMbaTablesP);
REX_FUNC(MediaVdecBuildMbaTablesB);
REX_FUNC(MediaVdecBuildMbTypeTables);
REX_FUNC(MediaVdecBuildMbTypeTableP);
REX_FUNC(MediaVdecBuildMbTypeTableB);
REX_FUNC(MediaVdecBuildMotionTables);
REX_FUNC(MediaVdecBuildCbpTable);
REX_FUNC(MediaVdecBuildDcTables);
REX_FUNC(MediaVdecBuildDctTable);
REX_FUNC(MediaVdecSetTableDir);
REX_FUNC(MediaVdecCopyTables);
REX_FUNC(MediaVdecCopyDctTables);
REX_FUNC(MediaVdecCopyDcTables);
REX_FUNC(MediaVdecCopyMotionTables);
REX_FUNC(MediaVdecCopyMbTypeTables);
REX_FUNC(MediaCopyWords);
REX_FUNC(MediaVdecUnsupported);
