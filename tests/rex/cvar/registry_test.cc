/*
 * Defines the test flags, gives the cvar tests a way to reset them, and checks how the registry
 * parses, limits, describes and removes flags. A definition is enough to register a flag: the
 * tests then reach it by name through SetFlagByName, FindFlag and Query, or directly through its
 * storage function. Direct writes skip the registry's checks, which the reset relies on and which
 * tests use to set up values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "rex/cvar/cvar.h"
#include "rex/cvar/runtime_flags.h"
#include "tests/rex/cvar/test_flags.h"

REX_DEFINE_FLAG(bool, test_bool, false, "Test/Types", "a bool");
// Non-zero default, so a refused text, which leaves 7, can be told from a parsed 0.
REX_DEFINE_FLAG(int32_t, test_int, 7, "Test/Types", "an int32");
REX_DEFINE_FLAG(uint32_t, test_uint, 1, "Test/Types", "a uint32");
REX_DEFINE_FLAG(double, test_double, 1.0, "Test/Types", "a double");
REX_DEFINE_FLAG(std::string, test_string, "keep", "Test/Types", "a string");
// Both ends are part of the range: 1 and 4 are valid, 0 and 5 are refused.
REX_DEFINE_FLAG(int32_t, test_scale, 1, "Test/Limits", "limited", .Range(1, 4));
REX_DEFINE_FLAG(std::string, test_backend, "auto", "Test/Limits", "listed", .Allowed({"auto", "gl"}));
// Transient flags are left out of saved configuration files, which the configuration tests check
// with this one.
REX_DEFINE_FLAG(std::string, test_root, "", "Test/Limits", "per run", .Transient());

namespace qvr1::testing {
// Repeats the defaults of the definitions above by hand. A changed default or a new test flag has
// to be entered here too, or values leak from one test into the next.
void ResetTestFlags() {
  FLAGS_test_bool_storage_() = false;
  FLAGS_test_int_storage_() = 7;
  FLAGS_test_uint_storage_() = 1;
  FLAGS_test_double_storage_() = 1.0;
  FLAGS_test_string_storage_() = "keep";
  FLAGS_test_scale_storage_() = 1;
  FLAGS_test_backend_storage_() = "auto";
  FLAGS_test_root_storage_() = "";
  // Values are not the only state: the registry also remembers which flags were given for the run,
  // and that has to go as well.
  rex::cvar::ForgetFlagsGivenForRun();
}
}  // namespace qvr1::testing

namespace {

using rex::cvar::SetFlagByName;

class FlagRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { qvr1::testing::ResetTestFlags(); }
  void TearDown() override { qvr1::testing::ResetTestFlags(); }
};

// One text given to one flag. The text is a std::string, not a pointer, so that a row can hold an
// embedded NUL.
struct SetterCase {
  const char* flag;
  std::string text;
  bool accepted;
  const char* value_after;  // the flag's text afterwards
};

TEST_F(FlagRegistryTest, SettersAcceptAndRejectTextByType) {
  // A bool takes any text, and here "yes", "1" and "true" in lower case turn it on. Integers read
  // leading digits and ignore the rest, so "0x10" gives 0, but refuse a plus sign, a leading space
  // and overflow. A double allows a leading space but must use up the whole text: the five bytes
  // of "0.5\0x" are refused, not cut at the NUL.
  const SetterCase cases[] = {
      {"test_bool", "yes", true, "true"},
      {"test_bool", "1", true, "true"},
      {"test_bool", "true", true, "true"},
      {"test_bool", "TRUE", true, "false"},
      {"test_bool", "on", true, "false"},
      {"test_bool", "", true, "false"},
      {"test_int", "12abc", true, "12"},
      {"test_int", "-2147483648", true, "-2147483648"},
      {"test_int", "2147483648", false, "7"},
      {"test_int", "-", false, "7"},
      {"test_int", "+5", false, "7"},
      {"test_int", " 5", false, "7"},
      {"test_int", "", false, "7"},
      {"test_int", "0x10", true, "0"},
      {"test_uint", "4294967295", true, "4294967295"},
      {"test_uint", "-1", false, "1"},
      {"test_double", " 0.5", true, "0.500000"},
      {"test_double", "1e-1", true, "0.100000"},
      {"test_double", "0.5 ", false, "1.000000"},
      {"test_double", "0.5x", false, "1.000000"},
      {"test_double", "", false, "1.000000"},
      {"test_double", std::string("0.5\0x", 5), false, "1.000000"},
      {"test_string", "", true, ""},
      {"test_string", "any text at all", true, "any text at all"},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.flag << " <- '" << c.text << "'");
    // Each row starts from the defaults, so a refused text shows the default and not the result of
    // the row before.
    qvr1::testing::ResetTestFlags();
    EXPECT_EQ(SetFlagByName(c.flag, c.text), c.accepted);
    EXPECT_EQ(rex::cvar::GetFlagText(c.flag), c.value_after);
  }
}

TEST_F(FlagRegistryTest, RegistryEnforcesRangesAndAllowedTexts) {
  EXPECT_TRUE(SetFlagByName("test_scale", "4"));
  EXPECT_FALSE(SetFlagByName("test_scale", "5"));
  EXPECT_FALSE(SetFlagByName("test_scale", "0"));
  EXPECT_EQ(FLAGS_test_scale_storage_(), 4) << "a value out of range leaves the previous value";
  EXPECT_TRUE(SetFlagByName("test_backend", "gl"));
  EXPECT_FALSE(SetFlagByName("test_backend", "metal"));
  EXPECT_EQ(FLAGS_test_backend_storage_(), "gl");
  EXPECT_FALSE(SetFlagByName("no_such_flag", "1"));
  // The runtime's own limits: a double range and a nan that compares with nothing.
  EXPECT_FALSE(SetFlagByName("master_volume", "1.5"));
  // A test for below the minimum or above the maximum is false for nan, so nan needs a refusal of
  // its own. ResetTestFlags does not cover master_volume, but as both texts are refused there is
  // nothing to put back.
  EXPECT_FALSE(SetFlagByName("master_volume", "nan"));
  EXPECT_EQ(FLAGS_master_volume_storage_(), 1.0);
}

TEST_F(FlagRegistryTest, EntriesCarryTypeCodesDefaultsAndLimits) {
  const auto scale = rex::cvar::FindFlag("test_scale");
  ASSERT_TRUE(scale);
  // The numbers are pinned on purpose: reordering the type enumeration would break this test.
  // Limits are held as doubles even for an integer flag.
  EXPECT_EQ(static_cast<int>(scale->type), 1);
  EXPECT_EQ(scale->minimum, 1.0);
  EXPECT_EQ(scale->maximum, 4.0);
  EXPECT_EQ(scale->category, "Test/Limits");
  EXPECT_EQ(static_cast<int>(rex::cvar::FindFlag("test_bool")->type), 0);
  EXPECT_EQ(static_cast<int>(rex::cvar::FindFlag("test_double")->type), 5);
  EXPECT_EQ(static_cast<int>(rex::cvar::FindFlag("test_string")->type), 6);
  EXPECT_EQ(rex::cvar::FindFlag("test_double")->default_value, "1.000000");
  EXPECT_EQ(rex::cvar::FindFlag("present_effect")->lifecycle, rex::cvar::Lifecycle::kRequiresRestart);
}

TEST_F(FlagRegistryTest, QueryConvertsTheFlagsText) {
  FLAGS_test_bool_storage_() = true;
  FLAGS_test_int_storage_() = -3;
  EXPECT_EQ(rex::cvar::Query<bool>("test_bool"), true);
  EXPECT_EQ(rex::cvar::Query<int>("test_int"), -3);
  EXPECT_EQ(rex::cvar::Query<double>("test_double"), 1.0);
  EXPECT_EQ(rex::cvar::Query<std::string>("test_string"), "keep");
  // Stricter than the setter: a bool flag accepts any text, while a query for a bool returns
  // nothing for "keep". An unknown name gives the same empty result.
  EXPECT_EQ(rex::cvar::Query<bool>("test_string"), std::nullopt);
  EXPECT_EQ(rex::cvar::Query<int>("no_such_flag"), std::nullopt);
}

TEST_F(FlagRegistryTest, RegistrarRegistersOnceAndRemovesItsFlagAtTheEnd) {
  // Static, so that the lambda below can use it without a capture; a lambda that captures could
  // not become the plain function pointer that + makes of it.
  static int32_t value = 5;
  auto make_entry = [] {
    return rex::cvar::MakeFlagEntry<int32_t>(
        "test_scoped", "Test", "scoped", +[]() -> int32_t& { return value; });
  };
  {
    rex::cvar::FlagRegistrar registrar(make_entry());
    // The limits are set after registration, so these calls have to change the entry inside the
    // registry, as the FindFlag below confirms.
    registrar.range(0, 9).lifecycle(rex::cvar::Lifecycle::kRequiresRestart);
    EXPECT_EQ(registrar.name(), "test_scoped");
    EXPECT_EQ(rex::cvar::FindFlag("test_scoped")->maximum, 9.0);

    // The first registrar still holds the name, so this one registers nothing. It reports an empty
    // name, and its range call must not reach the entry of the first.
    rex::cvar::FlagRegistrar duplicate(make_entry());
    EXPECT_EQ(duplicate.name(), "") << "a second flag of the same name is refused";
    duplicate.range(0, 1);
    EXPECT_EQ(rex::cvar::FindFlag("test_scoped")->maximum, 9.0) << "a refused registrar changes nothing";
  }
  // Both registrars ended with the block, and the flag went with them. This matters for code whose
  // flags have a shorter life than the program.
  EXPECT_FALSE(rex::cvar::FindFlag("test_scoped"));
  EXPECT_FALSE(rex::cvar::RegisterFlag(rex::cvar::FlagEntry{}));
}

}  // namespace
