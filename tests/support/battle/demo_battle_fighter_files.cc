#include "tests/support/battle/demo_battle_fighter_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/battle/demo_battle_command_files.h"
#include "tests/support/fighter/fighter_model_plan.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/motion_bank_file.h"
#include "tests/support/files/solid_model_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

// Every end of a limb the ground contact bends lies four joints below the
// root or deeper: the thighs hang from the root through three leg joints.
constexpr int32_t kLegJoints = 3;

// The body's shades of the scheme's colour: its own (the torso and the upper
// arms), darker limbs, the darkest hips and feet, and the skin of the head,
// neck and hands, which no scheme changes.
enum class BodyShade { kScheme, kLimb, kDark, kSkin };
constexpr uint32_t kSkinColour = 0xFFE8B890;

uint32_t ShadeOf(uint32_t colour, BodyShade shade) {
  if (shade == BodyShade::kSkin) return kSkinColour;
  return SolidShaded(colour, shade == BodyShade::kScheme ? 100 : shade == BodyShade::kLimb ? 70 : 45);
}

// A bone of the body: where it stands from its parent at rest, and the box it
// carries (none with a zero half extent), in units the model scales by
// kBodyScale. The hips stand where the motion puts the root and the chest
// where it keeps it above the waist; the feet's soles reach the ground. Left is +x.
struct BodyBone {
  std::string_view name;
  std::array<float, 3> rest;
  std::array<float, 2> turn;  // degrees about x (forward) then z (outward), the fighting stance
  std::array<float, 3> centre;
  std::array<float, 3> half;
  BodyShade shade;
};
constexpr float kBodyScale = 0.45f;
constexpr float kBodyHipsHeight = 90.0f;
constexpr float kBodyChestAboveWaist = 10.0f;
constexpr BodyBone kBodyBones[] = {
    {"Hips", {0, kBodyHipsHeight, 0}, {}, {0, 0, 0}, {14, 7, 9}, BodyShade::kDark},
    {"Waist", {0, 8, 0}, {}, {0, 5, 0}, {12, 6, 8}, BodyShade::kScheme},
    {"Chest", {0, kBodyChestAboveWaist, 0}, {}, {0, 13, 0}, {17, 14, 10}, BodyShade::kScheme},
    {"Neck", {0, 27, 0}, {}, {0, 3, 0}, {4, 4, 4}, BodyShade::kSkin},
    {"Head", {0, 6, 0}, {}, {0, 10, 1}, {8, 10, 9}, BodyShade::kSkin},
    {"Jaw", {0, 2, 5}, {}, {0, 0, 2}, {5, 2, 3}, BodyShade::kSkin},
    {"ShldrL", {19, 24, 0}, {0, 28}, {0, -12, 0}, {5, 13, 5}, BodyShade::kScheme},
    {"ElbowL", {0, -25, 0}, {-40, 0}, {0, -11, 0}, {4, 12, 4}, BodyShade::kLimb},
    {"HandL", {0, -23, 0}, {}, {0, -4, 0}, {4, 5, 3}, BodyShade::kSkin},
    {"ShldrR", {-19, 24, 0}, {0, -28}, {0, -12, 0}, {5, 13, 5}, BodyShade::kScheme},
    {"ElbowR", {0, -25, 0}, {-40, 0}, {0, -11, 0}, {4, 12, 4}, BodyShade::kLimb},
    {"HandR", {0, -23, 0}, {}, {0, -4, 0}, {4, 5, 3}, BodyShade::kSkin},
    {"LegL0", {9, -6, 0}, {}, {}, {}, BodyShade::kDark},
    {"LegR0", {-9, -6, 0}, {}, {}, {}, BodyShade::kDark},
    {"LegL1", {}, {}, {}, {}, BodyShade::kDark},
    {"LegR1", {}, {}, {}, {}, BodyShade::kDark},
    {"LegL2", {}, {}, {}, {}, BodyShade::kDark},
    {"LegR2", {}, {}, {}, {}, BodyShade::kDark},
    {"ThighL", {0, -2, 0}, {0, 12}, {0, -19, 0}, {7, 20, 7}, BodyShade::kLimb},
    {"KneeL", {0, -38, 0}, {20, -12}, {0, -19, 0}, {5.5f, 20, 5.5f}, BodyShade::kLimb},
    {"FootL", {0, -38, 0}, {}, {0, -3, 4}, {5, 3, 9}, BodyShade::kDark},
    {"ToeL", {0, -3, 10}, {}, {}, {}, BodyShade::kDark},
    {"ThighR", {0, -2, 0}, {0, -12}, {0, -19, 0}, {7, 20, 7}, BodyShade::kLimb},
    {"KneeR", {0, -38, 0}, {20, 12}, {0, -19, 0}, {5.5f, 20, 5.5f}, BodyShade::kLimb},
    {"FootR", {0, -38, 0}, {}, {0, -3, 4}, {5, 3, 9}, BodyShade::kDark},
    {"ToeR", {0, -3, 10}, {}, {}, {}, BodyShade::kDark},
};

// The rotation (x, y, z, w) of a turn about x, then about z, in degrees.
std::array<float, 4> StanceRotation(const std::array<float, 2>& turn) {
  constexpr double kHalfRadians = 3.14159265358979323846 / 360.0;
  const double sx = std::sin(turn[0] * kHalfRadians), cx = std::cos(turn[0] * kHalfRadians);
  const double sz = std::sin(turn[1] * kHalfRadians), cz = std::cos(turn[1] * kHalfRadians);
  // q = qz * qx
  return {static_cast<float>(cz * sx), static_cast<float>(sz * sx), static_cast<float>(sz * cx),
          static_cast<float>(cz * cx)};
}

// The textures of the two schemes, drawn over the body's colours: light
// cloth with diagonal stripes (scheme 0) or a check (scheme 1), inside a
// darker seam along each face's edge.
constexpr int16_t kBodyTextureSide = 32;
TextureImage BodyTexture(uint32_t scheme) {
  TextureImage image{kBodyTextureSide, kBodyTextureSide, {}};
  for (int y = 0; y < kBodyTextureSide; ++y) {
    for (int x = 0; x < kBodyTextureSide; ++x) {
      const bool seam = x < 2 || y < 2 || x >= kBodyTextureSide - 2 || y >= kBodyTextureSide - 2;
      const bool mark = scheme == 0 ? (x + y) / 4 % 2 == 0 : (x / 8 + y / 8) % 2 == 0;
      const uint32_t grey = seam ? 0xA0 : mark ? 0xFF : 0xD8;
      image.pixels.push_back(0xFF000000u | grey << 16 | grey << 8 | grey);
    }
  }
  return image;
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
// The root's height above the ground in every clip, and the chest's above the waist.
constexpr float kRootHeight = kBodyScale * kBodyHipsHeight;
constexpr float kChestHeight = kBodyScale * kBodyChestAboveWaist;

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
  std::vector<NodePlan> nodes = FighterShapeNodes({.leg_joints = kLegJoints});
  std::vector<SolidBox> boxes;
  for (size_t n = 0; n < nodes.size(); ++n) {
    NodePlan& node = nodes[n];
    const auto bone = std::ranges::find(kBodyBones, std::string_view(node.name), &BodyBone::name);
    if (bone == std::end(kBodyBones)) continue;
    const auto scaled = [](const std::array<float, 3>& v) {
      return std::array<float, 3>{kBodyScale * v[0], kBodyScale * v[1], kBodyScale * v[2]};
    };
    const std::array<float, 3> rest = scaled(bone->rest);
    node.translation = {rest[0], rest[1], rest[2]};
    node.rotation = StanceRotation(bone->turn);
    if (bone->half[0] == 0.0f) continue;
    boxes.push_back({static_cast<int>(n), scaled(bone->centre), scaled(bone->half), ShadeOf(colour, bone->shade)});
  }
  return SolidModelFile(nodes, boxes, {.lit = true, .texture = 0, .face_shading = true});
}

std::vector<uint8_t> DemoFighterTextures(uint32_t scheme) {
  const TextureImage images[] = {BodyTexture(scheme)};
  return TexturePackageFile(std::span<const TextureImage>(images));
}

std::vector<uint8_t> DemoFighterMotionBank() { return DemoFighterMotionBank({0.0f, 0.0f, 0.0f}); }

std::vector<uint8_t> DemoFighterMotionBank(const std::array<float, 3>& root_shift) {
  std::vector<BankClipPlan> clips;
  for (const BankClip& clip : kBankClips) {
    // The root at its height, shifted, moving forward by the clip's advance; the chest above the waist, turning.
    const std::array<float, 3> root = {root_shift[0], kRootHeight + root_shift[1], root_shift[2]};
    const std::array<float, 3> advanced = {root[0], root[1], root[2] + clip.root_advance};
    const std::array<float, 3> chest = {0.0f, kChestHeight, 0.0f};
    clips.push_back({clip.frames, {{0, root, advanced}, {clip.chest_turn, chest, chest}}});
  }
  return MotionBankFile(kBankTracks, clips);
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
  const std::vector<uint8_t> textures[2] = {DemoFighterTextures(0), DemoFighterTextures(1)};
  const std::vector<uint8_t> bank = DemoFighterMotionBank();
  const std::vector<uint8_t> table = DemoFighterMotionTable();
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t base = kCharacterFirstFile[character];
    for (int32_t i = 0; i < kDrawnVariants * kCharacterDefaultModelSlots; ++i) {
      PutArchiveEntry(entries, base + i, models[FighterColourScheme(character)]);
      PutArchiveEntry(entries, base + kCharacterTextureFileOf + i, textures[FighterColourScheme(character)]);
    }
    PutArchiveEntry(entries, base + kCharacterTableFileOf + 1, table);
    for (int32_t j = 0; j < kCharacterExtraFiles; ++j) PutArchiveEntry(entries, base + kCharacterExtraFileOf + j, bank);
  }
}

}  // namespace qvr1::testing
