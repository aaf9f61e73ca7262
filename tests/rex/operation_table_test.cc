/*
 * Checks how tables of guest function addresses are filled, partly overwritten and called through
 * an object whose first word is the table's address. The small functions at the top return
 * different results, so a returned number shows which slot was followed. The tables are guest
 * globals written in place, and a fill looks at the first slot it is given to decide whether there
 * is anything left to do. That is why some tests change slots by hand between two fills.
 */
#include "rex/cpu/operation_table.h"

#include <gtest/gtest.h>

#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "tests/support/guest/guest_test.h"

// Three operations of a small guest object.
uint32_t TableTestFirst(uint32_t) { return 1; }
// Registration gives the host function a guest address, which is what the slots hold and what
// GuestAddressOfFunction returns for comparison.
REX_FUNC(TableTestFirst);
uint32_t TableTestSecond(uint32_t) { return 2; }
REX_FUNC(TableTestSecond);
uint32_t TableTestThird(uint32_t) { return 3; }
REX_FUNC(TableTestThird);
// The result depends on the argument, so a call proves both the target and the passing of the
// value: 4 gives 40 here and 1004 in TableTestShifted.
uint32_t TableTestScaled(uint32_t, uint32_t value) { return value * 10; }
REX_FUNC(TableTestScaled);
uint32_t TableTestShifted(uint32_t, uint32_t value) { return value + 1000; }
REX_FUNC(TableTestShifted);

REX_GLOBAL(rex::OperationTable<3>, gTestDenseTable);
REX_GLOBAL(rex::OperationTable<5>, gTestNamedTable);
REX_GLOBAL(rex::OperationTable<2>, gTestSlotTable);

namespace {

using rex::GuestAddressOfFunction;
using rex::Operation;

class OperationTableTest : public qvr1::testing::GuestTest {};

TEST_F(OperationTableTest, FunctionsInSlotOrderFillTheTableOnceAndCallByPosition) {
  // A function's place in the template list is its slot, so slot 0 returns 1, slot 1 returns 2 and
  // slot 2 returns 3.
  const uint32_t table = rex::FillOperationTable<&TableTestFirst, &TableTestSecond, &TableTestThird>(gTestDenseTable);
  EXPECT_EQ(table, gTestDenseTable.address());
  rex::GuestLocal<rex::be<uint32_t>> object;  // an object whose first word is its table
  *object = table;
  for (uint32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(object.address(), slot), slot + 1) << slot;
  }

  // A filled table is left as it is.
  gTestDenseTable->slots[1] = GuestAddressOfFunction<&TableTestThird>();
  // Slot 0 is still set, so this fill writes nothing; a rewrite would put TableTestSecond back
  // into slot 1.
  rex::FillOperationTable<&TableTestFirst, &TableTestSecond, &TableTestThird>(gTestDenseTable);
  EXPECT_EQ(gTestDenseTable->slots[1], GuestAddressOfFunction<&TableTestThird>());
}

TEST_F(OperationTableTest, NamedSlotsFillOnlyTheirSlotsWhileTheFirstListedOneIsEmpty) {
  const auto fill = [] {
    // Slot 3 is listed before slot 1 on purpose: the order of the list, not the lowest number,
    // picks the slot that is tested for being empty.
    return rex::FillOperationTable(gTestNamedTable, {Operation<&TableTestSecond>(3), Operation<&TableTestFirst>(1)});
  };
  EXPECT_EQ(fill(), gTestNamedTable.address());
  const uint32_t expected[5] = {0, GuestAddressOfFunction<&TableTestFirst>(), 0,
                                GuestAddressOfFunction<&TableTestSecond>(), 0};
  for (uint32_t slot = 0; slot < 5; ++slot) EXPECT_EQ(gTestNamedTable->slots[slot], expected[slot]) << slot;

  gTestNamedTable->slots[1] = 0;
  fill();
  EXPECT_EQ(gTestNamedTable->slots[1], 0u) << "slot 3, listed first, is filled: the table is not written again";
  // With slot 3 empty the whole list is written again, which also restores slot 1, cleared above.
  gTestNamedTable->slots[3] = 0;
  fill();
  EXPECT_EQ(gTestNamedTable->slots[1], GuestAddressOfFunction<&TableTestFirst>());
}

TEST_F(OperationTableTest, WritingSlotsKeepsTheOthersAndASlotPastTheEndIsFatal) {
  // The markers 0x100 to 0x104 differ from each other and from zero, so a write to a wrong slot
  // shows up.
  for (uint32_t slot = 0; slot < 5; ++slot) gTestNamedTable->slots[slot] = 0x100 + slot;
  // The plain pair {4, 0} writes a zero address, so slot 4 goes from 0x104 to 0 and is not skipped
  // as empty.
  rex::WriteOperationSlots(gTestNamedTable->slots, {Operation<&TableTestThird>(2), {4, 0}});
  const uint32_t expected[5] = {0x100, 0x101, GuestAddressOfFunction<&TableTestThird>(), 0x103, 0};
  for (uint32_t slot = 0; slot < 5; ++slot) EXPECT_EQ(gTestNamedTable->slots[slot], expected[slot]) << slot;

  // Slot 5 is the first past a table of five. The death test runs the call in a child process, so
  // this process carries on.
  EXPECT_DEATH(rex::WriteOperationSlots(gTestNamedTable->slots, {Operation<&TableTestThird>(5)}),
               "operation slot 5 is past the end of a table of 5 slots");
}

TEST_F(OperationTableTest, ANamedSlotIsFilledWithItsFunctionAndCalledThroughTheTable) {
  // The constant binds slot 1 to one function, so the calls below name neither the slot number nor
  // the signature.
  constexpr rex::NamedSlot<&TableTestScaled> kScaled{1};
  rex::FillOperationTable(gTestSlotTable, {Operation(kScaled)});
  EXPECT_EQ(gTestSlotTable->slots[1], GuestAddressOfFunction<&TableTestScaled>());
  rex::GuestLocal<rex::be<uint32_t>> object;
  *object = gTestSlotTable.address();
  EXPECT_TRUE(rex::HoldsOperation(object.address(), kScaled));
  EXPECT_EQ(rex::CallOperation(object.address(), kScaled, 4u), 40u);
  EXPECT_EQ(rex::CallOperationExpecting(object.address(), kScaled, 4u), 40u);

  // Another function in the slot, as a mod or a test may put there, is the one called.
  gTestSlotTable->slots[1] = GuestAddressOfFunction<&TableTestShifted>();
  EXPECT_FALSE(rex::HoldsOperation(object.address(), kScaled));
  EXPECT_EQ(rex::CallOperation(object.address(), kScaled, 4u), 1004u);
  // The expected function is no condition for the call: when the slot holds another one, that one
  // still runs, and 4 becomes 1004.
  EXPECT_EQ(rex::CallOperationExpecting(object.address(), kScaled, 4u), 1004u);
}

}  // namespace
