/*
 * Checks the guest printf family at three depths: the formatter on an argument list built in guest
 * memory, _vsnprintf with its size limit, and sprintf and _snprintf called by guest address as
 * guest code would. The first two build their lists with GuestArgumentList, while the last passes
 * plain call arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "rex/cpu/guest_call.h"
#include "sdk/crt/format.h"
#include "sdk/crt/registration_alias.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"

namespace {

using qvr1::testing::GuestBuffer;
using sdk::crt::GuestArgumentList;
namespace crt = sdk::crt;

class CrtFormat : public qvr1::testing::GuestTest {
 protected:
  template <rex::GuestValue... Args>
  std::string Format(const char* format, Args... args) {
    GuestArgumentList list(args...);
    crt::GuestArgumentReader reader(list.address());
    return crt::FormatGuest(format, reader);
  }
};

TEST_F(CrtFormat, ConversionsReadGuestArgumentSlots) {
  GuestBuffer name("ryu");
  GuestBuffer wide(8);
  // Guest memory is big-endian, so the high half, 0x004B or 'K', comes first.
  rex::Store<uint32_t>(wide, 0x004B0031);  // u"K1"
  EXPECT_EQ(Format("%d|%i|%u", -5, 7u, 0xFFFFFFFFu), "-5|7|4294967295");
  EXPECT_EQ(Format("%08X|%x|%#o", 0xBEEFu, 255u, 8u), "0000BEEF|ff|010");
  // Short sizes keep the low bits: 0x18000 becomes 0x8000, or -32768 signed, and 0x1FF becomes
  // 255.
  EXPECT_EQ(Format("%hd|%hhu|%lld|%I64x", 0x18000u, 0x1FFu, int64_t{-1} << 40, uint64_t{1} << 36),
            "-32768|255|-1099511627776|1000000000");
  EXPECT_EQ(Format("[%-5s|%5.2s|%ls|%S]", name.address(), name.address(), wide.address(), wide.address()),
            "[ryu  |   ry|K1|K1]");
  EXPECT_EQ(Format("%s", 0u), "(null)");
  EXPECT_EQ(Format("%c%c|%3c", 'o', 'k', 'x'), "ok|  x");
  // -2.25 is an exact tie and rounds to the even digit, -2.2.
  EXPECT_EQ(Format("%.3f|%+e|%g|%5.1f", 3.14159, 1000.0, 0.5f, -2.25), "3.142|+1.000000e+03|0.5| -2.2");
  EXPECT_EQ(Format("%*d|%-*d|%.*s", 4, 7, 3, 1, 2, name.address()), "   7|1  |ry");
  EXPECT_EQ(Format("%p|100%%", 0x82001000u), "82001000|100%");
  EXPECT_EQ(Format("%n|%d", 0x10u, 5), "|5") << "%n consumes its argument but writes nothing";
  EXPECT_EQ(Format("tail %"), "tail ");
}

TEST_F(CrtFormat, VsnprintfTruncatesWithoutTerminatorAndReportsMinusOne) {
  struct Case {
    uint32_t count;
    // The text is 5 bytes long. A count of 6 also fits the terminator, 5 fits the text alone and
    // still returns 5, and 4 writes "ab-1" and returns -1.
    int32_t result;
    const char* written;  // the bytes before the untouched '#' fill
  } cases[] = {
      {16, 5, "ab-12"}, {6, 5, "ab-12"}, {5, 5, "ab-12#"}, {4, -1, "ab-1#"}, {0, -1, "#"},
  };
  GuestBuffer format("%s-%d");
  GuestBuffer text("ab");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    GuestBuffer buffer(32);
    // The 32nd byte is left out of the fill.
    crt::memset(buffer, '#', 31);
    GuestArgumentList list(text.address(), 12);
    EXPECT_EQ(crt::_vsnprintf(buffer, c.count, format, list.address()), c.result);
    // One byte beyond the count is read, to show that the fill there is untouched.
    const std::string written = rex::ReadGuestString(buffer, c.count + 1);
    EXPECT_EQ(written.substr(0, std::string(c.written).size()), c.written);
    if (c.result >= 0 && static_cast<uint32_t>(c.result) < c.count) {
      EXPECT_EQ(written, c.written) << "terminated right after the text";
    }
  }
}

TEST_F(CrtFormat, GuestVariadicCallsTakeTheirArgumentsFromRegisters) {
  GuestBuffer buffer(64);
  GuestBuffer format("%s:%u:%d");
  GuestBuffer word("hp");
  const uint32_t sprintf_address = rex::GuestAddressOfFunction<&crt::sprintf>();
  EXPECT_EQ(rex::GuestCall<int32_t>(sprintf_address, buffer.address(), format.address(), word.address(), 100u, -3), 9);
  EXPECT_EQ(buffer.Text(), "hp:100:-3");
  const uint32_t snprintf_address = rex::GuestAddressOfFunction<&crt::_snprintf>();
  EXPECT_EQ(rex::GuestCall<int32_t>(snprintf_address, buffer.address(), 4u, format.address(), word.address(), 1u, 2),
            -1);
  // The read is capped at 4 because a truncated result has no terminator.
  EXPECT_EQ(rex::ReadGuestString(buffer, 4), "hp:1");
}

}  // namespace
