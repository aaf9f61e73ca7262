// The video decoder's VLC tables: every entry against a reference that a
// script builds from the standard's code lists, the entries the decoder's
// readers rely on, the hot copies and the directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::GuestBuffer;

// The reference tables by name, from tests/media/vdec/vlc_reference.py.
std::map<std::string, std::vector<uint32_t>> VlcReference() {
  // Each output line is a table name followed by its entries in decimal, so a line "cbp 0 0 59145"
  // gives tables["cbp"] three entries. A name with no numbers after it adds no table, because the
  // map is only touched once an entry has been read. If the script prints nothing the map comes
  // back empty, and the caller's comparison of table counts fails.
  std::map<std::string, std::vector<uint32_t>> tables;
  // The script's path is quoted for the shell so that a path with spaces stays one argument.
  const std::string command = std::string(QVR1_PYTHON) + " '" + QVR1_VLC_REFERENCE + "'";
  const std::string output = qvr1::testing::CommandOutput(command);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    for (uint32_t entry; fields >> entry;) tables[name].push_back(entry);
  }
  return tables;
}

// Builds the tables afresh before each test, with hot_ as the block for the hot copies. The buffer
// is a member, so it exists before SetUp passes it on and outlives the test body that reads the
// copies through the directory.
class VdecVlcTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    MediaVdecBuildTables(hot_);
  }
  GuestBuffer hot_{sizeof(MediaVdecHotTables)};
};

// Widens a table of either entry width to uint32_t so that one comparison serves them all. The
// array is taken by reference because its length is part of the check; a pointer would lose it.
template <typename Entry, size_t N>
std::vector<uint32_t> VlcEntries(const Entry (&table)[N]) {
  std::vector<uint32_t> entries;
  for (const auto& entry : table) entries.push_back(static_cast<uint32_t>(entry));
  return entries;
}

TEST_F(VdecVlcTest, EveryEntryEqualsTheReferenceBuiltFromTheCodeLists) {
  const MediaVdecTables& built = *gMediaVdecTables;
  const MediaVdecLongTables& longs = *gMediaVdecLongTables;
  const std::map<std::string, std::vector<uint32_t>> ours = {
      {"mba_i1", VlcEntries(built.mba_i1)},
      {"mba_i2", VlcEntries(built.mba_i2)},
      {"mba_p1", VlcEntries(built.mba_p1)},
      {"mba_p2", VlcEntries(built.mba_p2)},
      {"mba_b1", VlcEntries(built.mba_b1)},
      {"mba_b2", VlcEntries(built.mba_b2)},
      {"mb_type_p", VlcEntries(built.mb_type_p)},
      {"mb_type_b", VlcEntries(built.mb_type_b)},
      {"motion1", VlcEntries(built.motion1)},
      {"motion2", VlcEntries(built.motion2)},
      {"cbp", VlcEntries(built.cbp)},
      {"dc_luma7", VlcEntries(built.dc_luma7)},
      {"dc_chroma7", VlcEntries(built.dc_chroma7)},
      {"dc_luma10", VlcEntries(built.dc_luma10)},
      {"dc_chroma10", VlcEntries(built.dc_chroma10)},
      {"dct1", VlcEntries(built.dct1)},
      {"long10", VlcEntries(longs.long10)},
      {"long12", VlcEntries(longs.long12)},
      {"long13", VlcEntries(longs.long13)},
      {"long14", VlcEntries(longs.long14)},
      {"long15", VlcEntries(longs.long15)},
      {"long16", VlcEntries(longs.long16)},
  };
  const auto reference = VlcReference();
  // Equal counts here, together with the lookup of each of our names below, mean that both sides
  // hold the same set of names. A name the reference lacks makes at() throw, which the test
  // framework reports as a failure.
  ASSERT_EQ(reference.size(), ours.size());
  for (const auto& [name, entries] : ours) {
    const auto& expected = reference.at(name);
    // Stops at a table of the wrong length, since the loop below would otherwise index past the
    // end of the shorter side.
    ASSERT_EQ(entries.size(), expected.size()) << name;
    for (size_t index = 0; index < entries.size(); ++index) {
      EXPECT_EQ(entries[index], expected[index]) << name << "[" << index << "]";
    }
  }
}

TEST_F(VdecVlcTest, EntriesTheReadersRelyOn) {
  const MediaVdecTables& t = *gMediaVdecTables;
  struct Case {
    const char* what;
    uint32_t entry;
    uint32_t expected;
  };
  // Several cases take both ends of a range of indices that share their leading bits. Dct[96] and
  // Dct[127] are 1100000 and 1111111 in binary: both start with 11, and both must hold 0x00040101.
  // In the same way M1[16] and M1[31] share a leading 1 in five bits, and Cbp[448] and Cbp[511] a
  // leading 111 in nine.
  const Case cases[] = {
      {"I1[32]", t.mba_i1[32], 0x4413},
      {"I1[48]", t.mba_i1[48], 0x0412},
      {"I1[4]", t.mba_i1[4], 0x4477},
      {"I2[48]", t.mba_i2[48], 0x461D},
      {"I2[16]", t.mba_i2[16], 0x023B},
      {"I2[17]", t.mba_i2[17], 0x023B},
      {"I2[30]", t.mba_i2[30], 0x022B},
      {"I2[31]", t.mba_i2[31], 0x022B},
      {"I2[15]", t.mba_i2[15], 0x0240},
      {"P1[24]", t.mba_p1[24], 0xA812},
      {"P1[16]", t.mba_p1[16], 0x0011},
      {"P2[36]", t.mba_p2[36], 0x015A},
      {"P2[37]", t.mba_p2[37], 0xA95B},
      {"B1[10]", t.mba_b1[10], 0xB035},
      {"TypeP[0]", t.mb_type_p[0], 0x1106},
      {"TypeB[0]", t.mb_type_b[0], 0x1F00},
      {"M2[24]", t.motion2[24], 0x0B10},
      {"M2[25]", t.motion2[25], 0x0BF0},
      {"M2[23]", t.motion2[23], 0x007F},
      {"M1[16]", t.motion1[16], 0x0100},
      {"M1[31]", t.motion1[31], 0x0100},
      {"Cbp[2]", t.cbp[2], 0xE709},
      {"Cbp[448]", t.cbp[448], 0x3C03},
      {"Cbp[511]", t.cbp[511], 0x3C03},
      {"Cbp[0]", t.cbp[0], 0},
      {"Cbp[1]", t.cbp[1], 0},
      {"L7[127]", t.dc_luma7[127], 0x87},
      {"C7[127]", t.dc_chroma7[127], 0x88},
      {"L10[1020]", t.dc_luma10[1020], 0xA9},
      {"L10[1023]", t.dc_luma10[1023], 0xB9},
      {"C10[1022]", t.dc_chroma10[1022], 0xAA},
      {"C10[1023]", t.dc_chroma10[1023], 0xBA},
      {"Dct[96]", t.dct1[96], 0x00040101},
      {"Dct[127]", t.dct1[127], 0x00040101},
      {"Dct[32]", t.dct1[32], 0x0009010D},
      {"Dct[4]", t.dct1[4], 0x00064040},
      {"Dct[7]", t.dct1[7], 0x00064040},
      {"Dct[3]", t.dct1[3], 0},
  };
  for (const auto& test : cases) EXPECT_EQ(test.entry, test.expected) << test.what;
  // The sixteen lowest indices share one entry; index 16, checked above, is the first to differ.
  for (uint32_t index = 0; index < 16; ++index) EXPECT_EQ(t.mba_i2[index], 0x0240) << index;
  const uint16_t long10[] = {0x0110, 0x0205, 0x0700, 0x0302, 0x0401, 0x010F, 0x010E, 0x0204};
  for (uint32_t index = 0; index < 8; ++index) EXPECT_EQ(gMediaVdecLongTables->long10[index], long10[index]);
}

TEST_F(VdecVlcTest, HotCopiesAndTheDirectory) {
  // This refers to the directory itself and is no copy, so the checks after the rebuild at the end
  // of the test see the new addresses through the same name.
  const auto& slots = gMediaVdecTableDir->slots;
  const auto& hot = *rex::GuestPtr<MediaVdecHotTables>(hot_);
  const auto at = [&](const void* member) { return rex::GuestAddressOf(member); };
  // The slots hold guest addresses, so each is compared with the address of the matching member
  // inside the hot block. This shows where a reader is sent; the entries checked after the loop
  // show that the copies were filled too.
  const std::pair<MediaVdecTableSlot, uint32_t> copies[] = {
      {kVlcSlotDctLong14, at(hot.long14)}, {kVlcSlotDctLong15, at(hot.long15)},
      {kVlcSlotMotion1, at(hot.motion1)},  {kVlcSlotMbTypeP, at(hot.mb_type_p)},
      {kVlcSlotDcLuma7, at(hot.dc_luma7)}, {kVlcSlotMbTypeB, at(hot.mb_type_b)},
      {kVlcSlotDctLong12, at(hot.long12)}, {kVlcSlotDcChroma7, at(hot.dc_chroma7)},
      {kVlcSlotMotion2, at(hot.motion2)},  {kVlcSlotDctLong10, at(hot.long10)},
      {kVlcSlotDctLong16, at(hot.long16)}, {kVlcSlotDctLong13, at(hot.long13)},
      {kVlcSlotDct1, at(hot.dct1)},
  };
  for (const auto& [slot, address] : copies) EXPECT_EQ(slots[slot], address) << slot;
  EXPECT_EQ(hot.dct1[32], gMediaVdecTables->dct1[32]);
  EXPECT_EQ(hot.mb_type_b[0], kVlcTypeBInvalidEntry);
  EXPECT_EQ(hot.long10[0], 0x0110);
  EXPECT_EQ(hot.dc_chroma7[127], 0x88);
  EXPECT_EQ(hot.motion2[24], 0x0B10);

  const MediaVdecTables& built = *gMediaVdecTables;
  // These tables have no hot copy: their slots name the built tables even though a hot block was
  // given.
  const std::pair<MediaVdecTableSlot, uint32_t> kept[] = {
      {kVlcSlotMbaB1, at(built.mba_b1)},       {kVlcSlotMbaB2, at(built.mba_b2)},
      {kVlcSlotMbaI1, at(built.mba_i1)},       {kVlcSlotMbaP1, at(built.mba_p1)},
      {kVlcSlotMbaP2, at(built.mba_p2)},       {kVlcSlotCbp, at(built.cbp)},
      {kVlcSlotMbaI2, at(built.mba_i2)},       {kVlcSlotDcChroma10, at(built.dc_chroma10)},
      {kVlcSlotDcLuma10, at(built.dc_luma10)},
  };
  for (const auto& [slot, address] : kept) EXPECT_EQ(slots[slot], address) << slot;

  MediaVdecBuildTables(0);  // without a hot block every slot names the built or constant tables
  // One slot is checked for each source: dct1 goes back to the built tables and long16 to the
  // separate long tables. Both pointed into hot_ before the rebuild.
  EXPECT_EQ(slots[kVlcSlotDct1], at(built.dct1));
  EXPECT_EQ(slots[kVlcSlotDctLong16], at(gMediaVdecLongTables->long16));
  EXPECT_EQ(MediaVdecUnsupported(), -1);
}

TEST_F(VdecVlcTest, CopyWordsCopiesExactlyItsCount) {
  GuestBuffer source(40 * 4);
  // Source words run from 1 to 40 and are never 0, so a copied word can't be mistaken for an
  // untouched one.
  for (uint32_t index = 0; index < 40; ++index) rex::Store<uint32_t>(source + 4 * index, index + 1);
  // The counts are nothing, one below 16, exactly 16, and one past two sixteens. Each gets its own
  // destination, and the words from count onwards must still read 0, which shows that the copy did
  // not overrun.
  for (const uint32_t count : {0u, 15u, 16u, 33u}) {
    GuestBuffer destination(40 * 4);
    MediaCopyWords(destination, source, count);
    for (uint32_t index = 0; index < 40; ++index) {
      EXPECT_EQ(rex::Load<uint32_t>(destination + 4 * index), index < count ? index + 1 : 0) << count << " " << index;
    }
  }
}

}  // namespace
