/*
 * Calls C++ functions through guest addresses and checks how arguments and results pass through
 * the guest registers. The functions at the top are registered by macro, either at a fixed address
 * or at a generated one, and the tests look the address up, call it and then inspect the result,
 * the context's registers or guest memory. Later tests call through an object's function table,
 * and the last ones check the fatal errors for unknown addresses and for threads without a guest
 * context.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/support/guest/guest_test.h"

// Fixture functions, registered as the game layer registers its own.
namespace {
// Carries the thread id seen inside CallTestContextArgument back to the test.
int g_side_effect = 0;
}  // namespace

uint32_t CallTestAddThree(uint32_t a, uint32_t b, uint32_t c) { return a + b + c; }
REX_FUNC_AT(CallTestAddThree, 0x82080010);

int32_t CallTestNegate(int32_t value) { return -value; }
REX_FUNC(CallTestNegate);

float CallTestScale(float value, float factor) { return value * factor; }
REX_FUNC(CallTestScale);

// Mixed: integers and floats are counted apart (r3, r4 / f1, f2).
double CallTestMixed(uint32_t count, float step, uint8_t flags, double start) {
  // The test's values give 10 + 3 * 0.5 + 2 = 13.5.
  return start + count * static_cast<double>(step) + flags;
}
REX_FUNC(CallTestMixed);

void CallTestStore(uint32_t address, uint32_t value) { rex::Store(address, value); }
REX_FUNC(CallTestStore);

uint32_t CallTestEightArguments(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g,
                                uint32_t h) {
  // With every argument 1 the sum is 1 + 2 + ... + 8 = 36, and an argument that arrived as zero
  // would lower it by its own weight.
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}
REX_FUNC(CallTestEightArguments);

bool CallTestIsOdd(int64_t value) { return value & 1; }
REX_FUNC(CallTestIsOdd);

// The context is filled in by the call itself and uses up no argument register: the caller passes
// just 41, which arrives as value.
uint32_t CallTestContextArgument(rex::PPCContext& context, uint32_t value) {
  g_side_effect = static_cast<int>(context.thread_id);
  return value + 1;
}
REX_FUNC(CallTestContextArgument);

// Operations of a small guest object: 0 reads its counter, 1 adds to it.
uint32_t CounterRead(uint32_t self) { return rex::Load<uint32_t>(self + 4); }
REX_FUNC(CounterRead);
// The object's first word is the address of its table, so the counter sits at offset 4.
void CounterAdd(uint32_t self, uint32_t amount) { rex::Store<uint32_t>(self + 4, CounterRead(self) + amount); }
REX_FUNC(CounterAdd);
void CounterSubtract(uint32_t self, uint32_t amount) { rex::Store<uint32_t>(self + 4, CounterRead(self) - amount); }
REX_FUNC(CounterSubtract);

// Calls back through an address it is handed, like a task runner.
uint32_t CallTestApply(uint32_t function, uint32_t value) { return rex::GuestCall<uint32_t>(function, value); }
REX_FUNC(CallTestApply);

namespace {

using qvr1::testing::GuestTest;
using rex::GuestAddressOfFunction;
using rex::GuestCall;

class GuestCallTest : public GuestTest {};

TEST_F(GuestCallTest, IntegerArgumentsAndResultsAtAFixedAddress) {
  EXPECT_EQ(GuestAddressOfFunction<&CallTestAddThree>(), 0x82080010u);
  EXPECT_EQ(GuestCall<uint32_t>(0x82080010, 1u, 2u, 3u), 6u);
  EXPECT_EQ(GuestCall<uint32_t>(GuestAddressOfFunction<&CallTestEightArguments>(), 1u, 1u, 1u, 1u, 1u, 1u, 1u, 1u),
            36u);
}

TEST_F(GuestCallTest, GeneratedAddressesLieInTheirOwnRange) {
  const uint32_t address = GuestAddressOfFunction<&CallTestNegate>();
  EXPECT_GE(address, rex::memory::kGeneratedFunctionsBase);
  EXPECT_LT(address, rex::memory::kGeneratedFunctionsEnd);
  EXPECT_STREQ(rex::FunctionTable::Instance().NameOf(address), "CallTestNegate");
}

TEST_F(GuestCallTest, SignedResultsAreSignExtendedInR3) {
  EXPECT_EQ(GuestCall<int32_t>(GuestAddressOfFunction<&CallTestNegate>(), 5), -5);
  // This is -5 in 64 bits. A result that was only zero-extended would leave 0x00000000FFFFFFFB
  // here.
  EXPECT_EQ(context().r[3], 0xFFFFFFFFFFFFFFFBull);
  EXPECT_TRUE(GuestCall<bool>(GuestAddressOfFunction<&CallTestIsOdd>(), int64_t{-3}));
}

TEST_F(GuestCallTest, FloatArgumentsAndResultsTravelInFloatRegisters) {
  const float result = GuestCall<float>(GuestAddressOfFunction<&CallTestScale>(), 1.5f, -4.0f);
  EXPECT_EQ(result, -6.0f);
  EXPECT_EQ(context().f[1], -6.0);
  // A subnormal survives the trip through the double-precision register.
  const float tiny = std::bit_cast<float>(0x00000003u);
  // The bits are compared because a subnormal flushed to zero on the way would come back as 0 and
  // not as 3.
  EXPECT_EQ(std::bit_cast<uint32_t>(GuestCall<float>(GuestAddressOfFunction<&CallTestScale>(), tiny, 1.0f)), 3u);
}

TEST_F(GuestCallTest, MixedArgumentsCountIntegerAndFloatRegistersApart) {
  const double result = GuestCall<double>(GuestAddressOfFunction<&CallTestMixed>(), 3u, 0.5f, uint8_t{2}, 10.0);
  EXPECT_EQ(result, 13.5);
  // Arguments stay in their registers after the call: count in r3 and flags in r4, as the floats
  // between them take up no integer register. The result overwrites f1, where step was, so f2 is
  // the float argument left to check.
  EXPECT_EQ(context().r[3], 3u);
  EXPECT_EQ(context().r[4], 2u);
  EXPECT_EQ(context().f[2], 10.0);
}

TEST_F(GuestCallTest, ContextParameterReceivesTheCallingThreadsContext) {
  g_side_effect = 0;
  EXPECT_EQ(GuestCall<uint32_t>(GuestAddressOfFunction<&CallTestContextArgument>(), 41u), 42u);
  EXPECT_EQ(g_side_effect, static_cast<int>(context().thread_id));
  // Without this, an id of 0 would equal the cleared g_side_effect and the check above would prove
  // nothing.
  EXPECT_NE(context().thread_id, 0u);
}

TEST_F(GuestCallTest, VoidFunctionsAndNestedCallsByAddress) {
  GuestCall(GuestAddressOfFunction<&CallTestStore>(), 0x82003000u, 0xA5A5A5A5u);
  EXPECT_EQ(rex::Load<uint32_t>(0x82003000), 0xA5A5A5A5u);
  // The outer call hands over an address and a value, and CallTestApply makes a second guest call
  // with them. The -7 comes back as the unsigned word 0xFFFFFFF9.
  EXPECT_EQ(
      GuestCall<uint32_t>(GuestAddressOfFunction<&CallTestApply>(), GuestAddressOfFunction<&CallTestNegate>(), 7u),
      static_cast<uint32_t>(-7));
}

// A counter object at 0x82004100 holding 40, its table (read, add) at 0x82004000.
constexpr uint32_t kCounterTable = 0x82004000;
// Every call writes the whole table and object again, so a slot replaced by one test does not
// reach the next.
uint32_t CounterObject() {
  const uint32_t object = 0x82004100;
  rex::Store(kCounterTable + 0, GuestAddressOfFunction<&CounterRead>());
  rex::Store(kCounterTable + 4, GuestAddressOfFunction<&CounterAdd>());
  rex::Store(object + 0, kCounterTable);
  rex::Store(object + 4, 40u);
  return object;
}

TEST_F(GuestCallTest, VirtualCallsGoThroughTheObjectsTableWithTheObjectFirst) {
  const uint32_t object = CounterObject();
  // Slot 1 is the word at table + 4. The object's address is passed as self without being listed,
  // so only the amount 2 is given, and 40 becomes 42.
  rex::GuestVirtualCall(object, 1, 2u);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(object, 0), 42u);
  EXPECT_EQ(rex::GuestVirtualFunction(object, 1), GuestAddressOfFunction<&CounterAdd>());
}

TEST_F(GuestCallTest, AnExpectedOperationRunsOnlyWhileItsSlotHoldsIt) {
  const uint32_t object = CounterObject();
  rex::GuestVirtualCallExpecting<&CounterAdd>(object, 1, 2u);
  EXPECT_EQ((rex::GuestVirtualCallExpecting<&CounterRead, uint32_t>(object, 0)), 42u);
  // A table whose slot holds another function gets that function.
  rex::Store(kCounterTable + 4, GuestAddressOfFunction<&CounterSubtract>());
  // The slot decides, not the function named in the call: CounterSubtract takes 42 back to 40,
  // where CounterAdd would have made it 44.
  rex::GuestVirtualCallExpecting<&CounterAdd>(object, 1, 2u);
  EXPECT_EQ(rex::Load<uint32_t>(object + 4), 40u);
}

TEST_F(GuestCallTest, UnknownAddressIsAFatalErrorNamingIt) {
  // The first and last addresses lie 4 and 2 bytes past the registered CallTestAddThree, so a
  // lookup must match exactly and not settle for the nearest function.
  EXPECT_DEATH(GuestCall(0x82080014u), "call to guest address 0x82080014, where no function is registered");
  EXPECT_DEATH(GuestCall(0x8F000000u, 1u), "call to guest address 0x8F000000");
  EXPECT_DEATH(GuestCall(0x82080012u), "call to guest address 0x82080012");
}

// This is no fixture test, so the host thread has no guest context. The address itself is
// registered, which leaves the missing context as the reason for the failure.
TEST(GuestCallWithoutThread, CallFromAHostThreadIsFatal) {
  EXPECT_DEATH(GuestCall(0x82080010u, 1u, 2u, 3u), "from a host thread that runs no guest thread");
}

}  // namespace
