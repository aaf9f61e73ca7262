#include "tests/support/demo_battle_fighter_files.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/archive_entry.h"
#include "tests/support/demo_battle_command_files.h"
#include "tests/support/fighter_model_plan.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kNodeBytes = 80;
constexpr uint32_t kSwitchNodeBytes = 32;
constexpr uint32_t kAlternativeBytes = 16;
constexpr uint32_t kNameBytes = 32;

// The model file: its header, the nested file list at 48, the switch nodes
// from 64, their alternatives, the node each alternative shows, then the
// nested model data: its header, the node array from 64, the node names.
constexpr uint32_t kModelList = 48;
constexpr uint32_t kModelSwitches = 64;
constexpr uint32_t kDataNodes = 64;
// Every end of a limb the ground contact bends lies four joints below the
// root or deeper: the thighs hang from the root through three leg joints.
constexpr int32_t kLegJoints = 3;

// The child and next sibling of each record of a pre-order list linked by
// parent index; -1 for none.
struct Links {
  std::vector<int> child;
  std::vector<int> sibling;
};
template <typename Plan>
Links LinksOf(const std::vector<Plan>& plans) {
  Links links{std::vector<int>(plans.size(), -1), std::vector<int>(plans.size(), -1)};
  std::map<int, int> last_child;  // by parent; -1 the root level
  for (size_t i = 0; i < plans.size(); ++i) {
    const int parent = plans[i].parent;
    const auto last = last_child.find(parent);
    if (last != last_child.end()) {
      links.sibling[last->second] = static_cast<int>(i);
    } else if (parent >= 0) {
      links.child[parent] = static_cast<int>(i);
    }
    last_child[parent] = static_cast<int>(i);
  }
  return links;
}

// A record's offset in an array from `first`, or 0 for none.
uint32_t OffsetOf(uint32_t first, uint32_t stride, int index) {
  return index < 0 ? 0u : first + stride * static_cast<uint32_t>(index);
}

void PutNode(FileBytes& file, uint32_t at, const NodePlan& plan) {
  for (uint32_t i = 0; i < 4; ++i) file.Float(at + 4 * i, plan.rotation[i]);
  for (uint32_t i = 0; i < 3; ++i) file.Float(at + 16 + 4 * i, plan.translation[i]);
  for (uint32_t i = 0; i < 3; ++i) file.Float(at + 32 + 4 * i, plan.scale[i]);
  file.Float(at + 28, 1.0f).Float(at + 44, 1.0f).Word(at + 48, plan.flags);
}

void PutName(FileBytes& file, uint32_t at, std::string_view name) {
  for (size_t i = 0; i < name.size() && i + 1 < kNameBytes; ++i) file.Byte(at + static_cast<uint32_t>(i), name[i]);
}

// The model data with a mesh ("MDM"): the nodes linked in their array, each
// offset from the data's start, every bone of a reference point carrying a
// mesh record of one batch over the cube the data's vertices and indices
// hold, in the one part (lit, no texture); the data itself is the meshes'
// shared record, whose vertex and index words the preparation turns into the
// mesh buffer.
constexpr uint32_t kPartBytes = 80;
constexpr uint32_t kMeshRecordBytes = 32;
constexpr uint32_t kBatchTableBytes = 16;
constexpr uint32_t kBatchBytes = 96;
constexpr uint32_t kMeshBytes = kMeshRecordBytes + kBatchTableBytes + kBatchBytes;
constexpr uint32_t kVertexBytes = 44;  // position, blend weight and indices, normal, colour, texture coordinate
constexpr uint32_t kCubeVertices = 24;
constexpr uint32_t kCubeIndices = 36;
constexpr uint32_t kPrimitiveList = 4;
constexpr uint32_t kPartLit = 0x8;
constexpr int32_t kNoTexture = -1;

bool IsBone(const NodePlan& node, std::string_view root) {
  return node.name == root ||
         std::find(kFighterBoneNames.begin() + 1, kFighterBoneNames.end(), node.name) != kFighterBoneNames.end();
}

// The cube's faces, four vertices (in the colour) and two triangles each, wound alike seen from outside.
void PutCube(FileBytes& data, uint32_t vertices, uint32_t indices, uint32_t colour) {
  constexpr float kNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  constexpr uint16_t kFaceIndices[6] = {0, 1, 2, 0, 2, 3};
  for (uint32_t f = 0; f < 6; ++f) {
    const float* n = kNormals[f];
    // Two axes across the face, u x v = n.
    const float u[3] = {n[0] != 0 ? 0.0f : 1.0f, n[0] != 0 ? 1.0f : 0.0f, 0.0f};
    const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    for (uint32_t c = 0; c < 4; ++c) {
      const uint32_t at = vertices + kVertexBytes * (4 * f + c);
      for (uint32_t k = 0; k < 3; ++k) {
        const float unit = n[k] + kCorners[c][0] * u[k] + kCorners[c][1] * v[k];
        data.Float(at + 4 * k, unit * kFighterSolidHalfSide);
        data.Float(at + 20 + 4 * k, n[k]);
      }
      data.Float(at + 12, 1.0f).Word(at + 32, colour);
    }
    for (uint32_t i = 0; i < 6; ++i) {
      data.Half(indices + 2 * (6 * f + i), static_cast<uint16_t>(4 * f + kFaceIndices[i]));
    }
  }
}

FileBytes MeshModelData(const std::vector<NodePlan>& nodes, std::string_view root, uint32_t colour) {
  const auto count = static_cast<uint32_t>(nodes.size());
  const auto bones = static_cast<uint32_t>(
      std::count_if(nodes.begin(), nodes.end(), [&](const NodePlan& node) { return IsBone(node, root); }));
  const uint32_t names = kDataNodes + kNodeBytes * count;
  const uint32_t part = names + kNameBytes * count;
  const uint32_t meshes = part + kPartBytes;
  const uint32_t vertices = meshes + kMeshBytes * bones;
  const uint32_t indices = vertices + kVertexBytes * kCubeVertices;
  FileBytes data(indices + 2 * kCubeIndices, "MDM");
  data.Word(16, count).Word(20, kDataNodes).Word(28, names).Word(32, part);
  data.Word(40, vertices).Word(44, kVertexBytes * kCubeVertices).Word(48, indices).Word(52, 2 * kCubeIndices);
  for (uint32_t k = 0; k < 4; ++k) data.Float(part + 4 * k, 255.0f).Float(part + 16 + 4 * k, 1.0f);
  data.Word(part + 48, static_cast<uint32_t>(kNoTexture)).Word(part + 52, static_cast<uint32_t>(kNoTexture));
  data.Word(part + 60, kPartLit);
  PutCube(data, vertices, indices, colour);
  const Links links = LinksOf(nodes);
  uint32_t mesh = meshes;
  for (uint32_t n = 0; n < count; ++n) {
    const uint32_t at = kDataNodes + kNodeBytes * n;
    PutNode(data, at, nodes[n]);
    data.Word(at + 56, OffsetOf(kDataNodes, kNodeBytes, links.child[n]));
    data.Word(at + 60, OffsetOf(kDataNodes, kNodeBytes, links.sibling[n]));
    data.Word(at + 64, OffsetOf(kDataNodes, kNodeBytes, nodes[n].parent));
    PutName(data, names + kNameBytes * n, nodes[n].name);
    if (!IsBone(nodes[n], root)) continue;
    // The record's batches at +4 and its shared record at +16 (offset 0: the data itself).
    const uint32_t table = mesh + kMeshRecordBytes;
    const uint32_t batch = table + kBatchTableBytes;
    data.Word(at + 52, mesh).Word(mesh + 4, table).Word(table, 1);
    data.Word(batch + 28, kVertexBytes).Word(batch + 32, kPrimitiveList).Word(batch + 52, kCubeIndices / 3);
    mesh += kMeshBytes;
  }
  return data;
}

// The motion bank's tracks: the root and the chest.
constexpr std::string_view kBankTracks[] = {"Hips", "Chest"};
// Its clips: standing (the chest sways a little) and moving (the chest turns further).
struct BankClip {
  int32_t frames;
  int16_t chest_turn;  // the chest's turn about y at the clip's last frame, in angle units
  float root_advance;  // how far the root moves forward over the clip
};
constexpr BankClip kBankClips[] = {{60, 512, 0.0f}, {30, 4096, 8.0f}};
// A clip's kind: rotation and translation tracks, two offsets a track.
constexpr uint32_t kBankClipKind = 0x9;
constexpr uint32_t kTrackHeaderBytes = 12;
constexpr uint32_t kRotationKeyBytes = 8;
constexpr uint32_t kVectorKeyBytes = 16;
// The root's height above the ground in every clip.
constexpr float kRootHeight = 90.0f;

// The variants the demo's random battle draws (0 and 1): the model files of
// the others are left out, as some of their entries hold the start chain's
// files (screen J's file 1327 is character 5's model 7).
constexpr int32_t kDrawnVariants = 2;

// The action entries of the motion table: 48-byte heads. Standing and moving
// have no tracks; the actions that sound have an entry of their own (the chunk
// names each track word once) with an events track of their tones, and each of
// the computer's three attacks (actions 1 to 3) also an attach point track: an
// ordinary hit point (kind 1) opened on the body's bone slot a little ahead of
// it, wide enough to touch an opponent anywhere in reach, and closed again
// before the clip ends.
constexpr uint32_t kActionEntryBytes = 48;
constexpr uint32_t kNoOverlay = 0xFFFFFFFF;
constexpr uint32_t kTrackBytes = 8;
constexpr uint32_t kTrackKeyBytes = 16;
constexpr uint16_t kEventsTrack = 7;
constexpr uint16_t kAttachTrackType = 1;
// The event kind of a sound of the fighter's own bank.
constexpr uint32_t kOwnSoundEvent = 2;
// The actions that sound, each with the tones of the fighter's bank it plays
// and the frame of each: the turn towards the opponent (the action of the
// turning state, which the demo's fighters play while they face each other)
// plays tone 0 as it starts and tone 3 as it ends, each attack one of tones 1
// to 3 as it swings.
struct ActionTone {
  int32_t tone;
  uint16_t frame;
};
struct SoundingAction {
  int16_t action;
  std::vector<ActionTone> tones;
};
constexpr int16_t kTurnAction = 0x15;
std::vector<SoundingAction> SoundingActions() {
  return {{kTurnAction, {{0, 2}, {3, 20}}},
          {kDemoCommandActions[0], {{1, 6}}},
          {kDemoCommandActions[1], {{2, 6}}},
          {kDemoCommandActions[2], {{3, 6}}}};
}
bool IsDemoAttack(int16_t action) {
  return std::ranges::find(kDemoCommandActions, action) != std::end(kDemoCommandActions);
}
constexpr uint16_t kAttackOpenFrame = 6;
constexpr uint16_t kAttackCloseFrame = 20;
constexpr uint8_t kAttackPointId = 1;
constexpr uint16_t kAttackPointKind = 1;
constexpr uint16_t kAttackBoneSlot = 1;
constexpr uint8_t kAttackRadius = 200;
constexpr uint8_t kAttackForward = 100;
// One reaction block: a knock-back in every reaction class, whose damage is a
// fighter's whole health (3000 at the start), so that the first hit that
// lands knocks the fighter out and ends the round.
constexpr uint32_t kAttackReactionClasses = 8;
constexpr uint32_t kAttackReactionBytes = 16;
constexpr uint16_t kAttackDamage = 3000;
constexpr uint16_t kAttackKnockBack = 1;

}  // namespace

std::vector<uint8_t> DemoFighterModelFile(uint32_t colour) {
  const FighterShape shape{.leg_joints = kLegJoints};
  const std::vector<NodePlan> nodes = FighterShapeNodes(shape);
  const auto count = static_cast<uint32_t>(nodes.size());
  const uint32_t alternatives = kModelSwitches + kSwitchNodeBytes * count;
  const uint32_t data_at = alternatives + kAlternativeBytes * count;
  const FileBytes data = MeshModelData(nodes, shape.root, colour);
  FileBytes file(data_at + static_cast<uint32_t>(data.bytes().size()), "MDF");
  file.Word(16, count).Word(20, kModelSwitches).Word(24, 1).Word(28, kModelList).Word(32, 1);
  file.Word(kModelList, data_at);
  // The switch tree has the nodes' shape; the one alternative of each shows
  // that node of the nested data, with the node's mesh.
  const Links links = LinksOf(nodes);
  for (uint32_t s = 0; s < count; ++s) {
    const uint32_t at = kModelSwitches + kSwitchNodeBytes * s;
    file.Word(at + 4, alternatives + kAlternativeBytes * s);
    file.Word(at + 8, OffsetOf(kModelSwitches, kSwitchNodeBytes, links.child[s]));
    file.Word(at + 12, OffsetOf(kModelSwitches, kSwitchNodeBytes, links.sibling[s]));
    file.Word(alternatives + kAlternativeBytes * s + 8, data_at + kDataNodes + kNodeBytes * s);
  }
  return file.Nest(data_at, data).bytes();
}

std::vector<uint8_t> DemoFighterMotionBank() {
  constexpr uint32_t kClipTable = 32;
  constexpr auto kTracks = static_cast<uint32_t>(std::size(kBankTracks));
  constexpr auto kClips = static_cast<uint32_t>(std::size(kBankClips));
  constexpr uint32_t kNames = kClipTable + 16 * kClips;
  constexpr uint32_t kTrackTables = kNames + kNameBytes * kTracks;
  // Each clip: its track table (rotation and translation offsets of each
  // track), then per track a two-key rotation track and a two-key translation track.
  constexpr uint32_t kRotationTrack = kTrackHeaderBytes + 2 * kRotationKeyBytes;
  constexpr uint32_t kTranslationTrack = kTrackHeaderBytes + 2 * kVectorKeyBytes;
  constexpr uint32_t kClipBytes = 8 * kTracks + kTracks * (kRotationTrack + kTranslationTrack);
  FileBytes file(kTrackTables + kClipBytes * kClips, "ENR");
  file.Word(16, kClips).Word(20, kClipTable).Word(24, kTracks).Word(28, kNames);
  for (uint32_t t = 0; t < kTracks; ++t) PutName(file, kNames + kNameBytes * t, kBankTracks[t]);
  for (uint32_t c = 0; c < kClips; ++c) {
    const BankClip& clip = kBankClips[c];
    const uint32_t table = kTrackTables + kClipBytes * c;
    file.Word(kClipTable + 16 * c, kBankClipKind).Word(kClipTable + 16 * c + 4, kNoOverlay);
    file.Word(kClipTable + 16 * c + 8, static_cast<uint32_t>(clip.frames)).Word(kClipTable + 16 * c + 12, table);
    const auto last = static_cast<uint16_t>(clip.frames - 1);
    uint32_t at = table + 8 * kTracks;
    for (uint32_t t = 0; t < kTracks; ++t) {
      const bool chest = t == 1;
      file.Word(table + 8 * t, at).Word(at + 8, 2);
      file.Word(at + kTrackHeaderBytes + kRotationKeyBytes, uint32_t{last} << 16);
      file.Word(at + kTrackHeaderBytes + kRotationKeyBytes + 4,
                chest ? uint32_t{static_cast<uint16_t>(clip.chest_turn)} << 16 : 0u);
      at += kRotationTrack;
      file.Word(table + 8 * t + 4, at).Word(at + 8, 2);
      const float height = chest ? 10.0f : kRootHeight;  // the chest keeps its place above the waist
      file.Word(at + kTrackHeaderBytes + kVectorKeyBytes, last);
      file.Float(at + kTrackHeaderBytes + 8, height).Float(at + kTrackHeaderBytes + kVectorKeyBytes + 8, height);
      if (!chest) file.Float(at + kTrackHeaderBytes + kVectorKeyBytes + 12, clip.root_advance);
      at += kTranslationTrack;
    }
  }
  return file.bytes();
}

std::vector<uint8_t> DemoFighterMotionTable() {
  const std::vector<SoundingAction> own = SoundingActions();
  constexpr uint32_t kList = 32;
  constexpr uint32_t kStand = kList + 4 * kDemoFighterActions;
  constexpr uint32_t kMove = kStand + kActionEntryBytes;
  constexpr uint32_t kOwnEntries = kMove + kActionEntryBytes;
  // Each action of its own: its entry, its tracks (the tones', then an
  // attack's hit point's) and their keys, one after another.
  const auto bytes_of = [](const SoundingAction& action) {
    const bool attack = IsDemoAttack(action.action);
    return kActionEntryBytes + kTrackBytes * (attack ? 2 : 1) +
           kTrackKeyBytes * (static_cast<uint32_t>(action.tones.size()) + (attack ? 2 : 0));
  };
  uint32_t reactions = kOwnEntries;
  for (const SoundingAction& action : own) reactions += bytes_of(action);
  FileBytes file(reactions + kAttackReactionBytes * kAttackReactionClasses, kBattleDataTagB);
  file.Word(16, kDemoFighterActions).Word(20, kList).Word(28, reactions);
  for (uint32_t a = 0; a < kDemoFighterActions; ++a) file.Word(kList + 4 * a, a == 0 ? kStand : kMove);
  const auto put_entry = [&](uint32_t entry, uint32_t clip) {
    file.Word(entry, clip << 16).Word(entry + 24, kNoOverlay).Word(entry + 28, kNoOverlay);
  };
  put_entry(kStand, 0);
  put_entry(kMove, 1);
  uint32_t entry = kOwnEntries;
  for (const SoundingAction& action : own) {
    const bool attack = IsDemoAttack(action.action);
    const uint32_t track = entry + kActionEntryBytes;
    const uint32_t track_count = attack ? 2 : 1;
    uint32_t key = track + kTrackBytes * track_count;
    file.Word(kList + 4 * static_cast<uint32_t>(action.action), entry);
    put_entry(entry, 1);
    file.Word(entry + 40, track_count).Word(entry + 44, track);
    file.Half(track, kEventsTrack).Half(track + 2, static_cast<uint16_t>(action.tones.size())).Word(track + 4, key);
    for (const ActionTone& tone : action.tones) {
      file.Half(key, tone.frame).Word(key + 4, kOwnSoundEvent).Word(key + 8, static_cast<uint32_t>(tone.tone));
      key += kTrackKeyBytes;
    }
    if (attack) {
      const uint32_t attach = track + kTrackBytes;
      const uint32_t open = key;
      const uint32_t close = open + kTrackKeyBytes;
      file.Half(attach, kAttachTrackType).Half(attach + 2, 2).Word(attach + 4, open);
      // The open key is the point's description: its id, the reaction block (0),
      // the kind, the bone slot, the radius and the offset along the facing.
      file.Half(open, kAttackOpenFrame).Byte(open + 2, kAttackPointId).Byte(open + 3, 1);
      file.Half(open + 8, kAttackPointKind).Half(open + 10, kAttackBoneSlot);
      file.Byte(open + 12, kAttackRadius).Byte(open + 15, kAttackForward);
      file.Half(close, kAttackCloseFrame).Byte(close + 2, kAttackPointId);
    }
    entry += bytes_of(action);
  }
  for (uint32_t c = 0; c < kAttackReactionClasses; ++c) {
    file.Half(reactions + kAttackReactionBytes * c, kAttackDamage)
        .Half(reactions + kAttackReactionBytes * c + 4, kAttackKnockBack);
  }
  return file.bytes();
}

void PutDemoBattleFighterFiles(std::vector<std::vector<uint8_t>>& entries) {
  const std::vector<uint8_t> models[2] = {DemoFighterModelFile(kFighterSchemeColours[0]),
                                          DemoFighterModelFile(kFighterSchemeColours[1])};
  const std::vector<uint8_t> textures = OneTexturePackageFile();
  const std::vector<uint8_t> bank = DemoFighterMotionBank();
  const std::vector<uint8_t> table = DemoFighterMotionTable();
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t base = kCharacterFirstFile[character];
    for (int32_t i = 0; i < kDrawnVariants * kCharacterDefaultModelSlots; ++i) {
      PutArchiveEntry(entries, base + i, models[FighterColourScheme(character)]);
      PutArchiveEntry(entries, base + kCharacterTextureFileOf + i, textures);
    }
    PutArchiveEntry(entries, base + kCharacterTableFileOf + 1, table);
    for (int32_t j = 0; j < kCharacterExtraFiles; ++j) PutArchiveEntry(entries, base + kCharacterExtraFileOf + j, bank);
  }
}

}  // namespace qvr1::testing
