/*
 * The command finds a node by key in the switch tree of the instance's model file and adds a
 * vector to its translation in place. The search walks the tree and the instance's selection
 * entries together, because the entry decides which alternative a switch node shows.
 */
#include "game/script/models/node_offset_command.h"

#include "game/model/data/model_file.h"
#include "game/model/hier/walk_steps.h"
#include "game/model/instance/model_instance.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

uint32_t ModelNodeFind(uint32_t node, uint32_t cursor, uint32_t key) {
  for (uint32_t address = node; address != 0;) {
    const SwitchNode& switch_node = *rex::GuestPtr<SwitchNode>(address);
    const uint32_t entry = rex::Load<uint32_t>(cursor);
    const uint32_t shown = qvr1::model::ShownNode(switch_node, rex::GuestPtr<SwitchSelectionEntry>(entry)->selected);
    // The match is tested before the cursor moves, so on success the cursor still points at the
    // found node's entry.
    if (switch_node.key == key) return shown != 0 ? shown : switch_node.alternatives.get()[0].node.address();
    // The step comes before the descent because entries lie parent first: for a node with one
    // child and one sibling they are 0, 1 and 2 in that order. The recursive call moves the same
    // cursor, so the sibling continues after the whole subtree.
    rex::Store<uint32_t>(cursor, entry + qvr1::model::kSelectionCursorStep);
    if (switch_node.child != 0) {
      if (const uint32_t found = ModelNodeFind(switch_node.child.address(), cursor, key); found != 0) return found;
    }
    address = switch_node.sibling.address();
  }
  return 0;
}
REX_FUNC_AT(ModelNodeFind, 0x82151798);

uint32_t EventCmdModelNodeOffset(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 4, "EventCmdModelNodeOffset", [thread](EventModelSlot& slot) {
    if (slot.instance == 0) return;
    const uint32_t selection = InstanceAt(slot.instance).selection.address();
    if (selection == 0) return;
    const ModelFile* file = qvr1::model::SelectionFileFor(selection, "EventCmdModelNodeOffset");
    if (file == nullptr) return;
    // The cursor lives in guest memory because ModelNodeFind takes its guest address.
    rex::GuestLocal<rex::be<uint32_t>> cursor;
    *cursor = rex::GuestAddressOf(SwitchSelectionEntries(selection));
    const uint32_t node = ModelNodeFind(qvr1::model::SwitchRootOf(*file), cursor.address(), CommandWord(thread, 3));
    if (node == 0) return;
    // The offset adds up over calls: running the command twice with x = 2 moves the node by 4.
    Vec4& translation = rex::GuestPtr<HierNode>(node)->translation;
    translation.x = translation.x + CommandFloat(thread, 2);
    translation.y = translation.y + CommandFloat(thread, 1);
    translation.z = translation.z + CommandFloat(thread, 0);
  });
}
REX_FUNC_AT(EventCmdModelNodeOffset, 0x82155300);
