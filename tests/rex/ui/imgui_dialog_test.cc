/*
 * Checks who owns a dialog and when it leaves its drawer's list: on its own destruction, after
 * closing itself in a frame, or when the drawer dies first. Counters kept outside the dialogs
 * still tell of a destruction once the object is gone. The drawers get no window.
 */
#include "rex/ui/imgui_dialog.h"

#include <gtest/gtest.h>

#include "rex/ui/imgui_drawer.h"

namespace rex::ui {
namespace {

class CountingDialog : public ImGuiDialog {
 public:
  CountingDialog(ImGuiDrawer* drawer, int* destroyed, bool close_while_drawing = false)
      : ImGuiDialog(drawer), destroyed_(destroyed), close_while_drawing_(close_while_drawing) {}
  ~CountingDialog() override { ++*destroyed_; }
  int draws = 0;

 protected:
  void OnDraw(ImGuiIO&) override {
    ++draws;
    // Called from inside the drawer's frame, so this object must survive until OnDraw has
    // returned.
    if (close_while_drawing_) Close();
  }

 private:
  int* destroyed_;
  bool close_while_drawing_;
};

TEST(ImGuiDialogTest, ConstructorRegistersAndDestructorUnregisters) {
  ImGuiDrawer drawer(nullptr);
  int destroyed = 0;
  auto dialog = std::make_unique<CountingDialog>(&drawer, &destroyed);
  ASSERT_EQ(drawer.dialogs().size(), 1u);
  drawer.RunFrame();
  EXPECT_EQ(dialog->draws, 1);
  dialog.reset();
  EXPECT_FALSE(drawer.HasDialogs());
  drawer.RunFrame();  // nothing left to draw
}

TEST(ImGuiDialogTest, DialogClosingItselfIsDeletedAfterItsFrame) {
  ImGuiDrawer drawer(nullptr);
  int destroyed = 0;
  // Held by a raw pointer because closing makes the drawer delete it; a unique_ptr would delete it
  // again.
  auto* dialog = new CountingDialog(&drawer, &destroyed, /*close_while_drawing=*/true);
  int other_destroyed = 0;
  // Registered after the closing dialog, so its one draw shows that the removal skips no
  // neighbour.
  CountingDialog other(&drawer, &other_destroyed);
  drawer.RunFrame();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(other.draws, 1);
  EXPECT_EQ(drawer.dialogs().size(), 1u);
  (void)dialog;
}

TEST(ImGuiDialogTest, DialogOutlivingItsDrawerIsDetached) {
  int destroyed = 0;
  // Declared outside the block so that the drawer is destroyed first.
  std::unique_ptr<CountingDialog> dialog;
  {
    ImGuiDrawer drawer(nullptr);
    dialog = std::make_unique<CountingDialog>(&drawer, &destroyed);
  }
  EXPECT_EQ(dialog->drawer(), nullptr);
  dialog.reset();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace rex::ui
