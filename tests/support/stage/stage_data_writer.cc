/*
 * Builds the synthetic stage's files A to D as byte vectors and reads file A's main offsets back.
 * Records are appended to a StageFileBytes, whose end is simply the size of its bytes, and each
 * append hands back the offset that other records store as a link. Appended space is zero, so
 * mostly the fields that differ from zero are written. A link needs its target's offset, so
 * targets are appended before the word naming them is written. WriteSyntheticStage joins the four
 * files, and SyntheticStageLayout repeats the fixed offsets used when writing file A.
 */
#include "tests/support/stage/stage_data_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "tests/support/image_tables/stage_image_tables.h"

namespace qvr1::testing {

// Rounds both the start and the length up to 16: Add(20) on an empty file returns 0 and leaves 32
// zero bytes, so the next record starts at 32. Add(0) returns the aligned end without reserving
// anything there. Callers keep offsets, not pointers, because the resize may move the bytes.
uint32_t StageFileBytes::Add(uint32_t size) {
  const auto at = static_cast<uint32_t>((bytes.size() + 15) & ~size_t{15});
  bytes.resize(at + ((size + 15) & ~15u), 0);
  return at;
}

// Writes the highest byte first, so 0x23585858 is stored as 23 58 58 58. The space must have been
// added before: at() throws past the end.
void StageFileBytes::Word(uint32_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void StageFileBytes::Float(uint32_t at, float value) { Word(at, std::bit_cast<uint32_t>(value)); }

void StageFileBytes::Floats(uint32_t at, std::initializer_list<float> values) {
  for (const float value : values) {
    Float(at, value);
    at += 4;
  }
}

// Overwrites the first four bytes, so the header block must be the file's first Add. The tag needs
// at least three characters.
void StageFileBytes::Header(const char* tag) {
  bytes.at(0) = '#';
  for (uint32_t i = 0; i < 3; ++i) bytes.at(1 + i) = static_cast<uint8_t>(tag[i]);
}

// Undoes Word, and throws in the same way when any of the four bytes lies past the end.
uint32_t StageFileBytes::WordAt(uint32_t at) const {
  uint32_t value = 0;
  for (uint32_t i = 0; i < 4; ++i) value = value << 8 | bytes.at(at + i);
  return value;
}

namespace {

// Stands both in slot 0's state and in every triangle and shape reference, so the two agree.
constexpr uint32_t kGateOpen = 1;

// The gate every reference of the synthetic stage passes: row 0 names slot 1,
// whose state is 0, so slot 0's state (kGateOpen) decides.
struct StageGate {
  uint32_t gate = 0;
  uint32_t table = 0;
};

// Writes slot 0's state alone; the zeros left by Add give slot 1 its state of 0. One gate serves
// all references of a variant.
StageGate WriteGate(StageFileBytes& f) {
  StageGate g;
  const uint32_t slots = f.Add(32);
  f.Word(slots + 12, kGateOpen);
  g.gate = f.Add(8);
  f.Word(g.gate, 0);
  f.Word(g.gate + 4, slots);
  g.table = f.Add(16);
  f.Word(g.table + 8, 1);
  return g;
}

// Returns the offset of the reference, not of the triangle, since the tables list references. The
// indices count the mesh's vertices from 0, and the mesh must already have its offset.
uint32_t WriteTriangle(StageFileBytes& f, uint32_t mesh, const StageGate& gate, uint32_t i0, uint32_t i1, uint32_t i2) {
  const uint32_t triangle = f.Add(0x20);
  f.Floats(triangle, {0.0f, 1.0f, 0.0f, 0.0f});
  f.Word(triangle + 0x10, 0);  // area 0
  f.Word(triangle + 0x14, i0);
  f.Word(triangle + 0x18, i1);
  f.Word(triangle + 0x1C, i2);
  const uint32_t ref = f.Add(0x24);
  f.Word(ref, triangle);
  f.Word(ref + 8, mesh);
  f.Word(ref + 0x10, kGateOpen);
  f.Word(ref + 0x18, gate.gate);
  f.Word(ref + 0x20, gate.table);
  return ref;
}

uint32_t WriteShape(StageFileBytes& f, uint32_t kind, uint32_t geometry, const StageGate& gate) {
  const uint32_t shape = f.Add(0x10);
  f.Word(shape, kind);
  f.Word(shape + 8, geometry);
  f.Word(shape + 0xC, 0);  // area 0
  const uint32_t ref = f.Add(0x18);
  f.Word(ref, shape);
  f.Word(ref + 4, kGateOpen);
  f.Word(ref + 0xC, gate.gate);
  f.Word(ref + 0x14, gate.table);
  return ref;
}

// The entries are evaluated before the table is added, so records written inside the braces come
// first in the file, in list order, and the table follows them.
uint32_t WriteTable(StageFileBytes& f, std::initializer_list<uint32_t> entries) {
  const uint32_t table = f.Add(static_cast<uint32_t>(4 * entries.size()));
  uint32_t at = table;
  for (const uint32_t entry : entries) {
    f.Word(at, entry);
    at += 4;
  }
  return table;
}

uint32_t WriteVariant(StageFileBytes& f, float height) {
  const uint32_t record = f.Add(212);
  const StageGate gate = WriteGate(f);
  const uint32_t vertices = f.Add(16 + 4 * 16);
  const float h = kStageGroundHalf;
  // The corners go round the square as x, z pairs; the triangles 0 1 2 and 0 2 3 below share the
  // diagonal from corner 0 to corner 2.
  const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  for (uint32_t i = 0; i < 4; ++i) f.Floats(vertices + 16 + 16 * i, {corners[i][0], height, corners[i][1], 1.0f});
  const uint32_t mesh = f.Add(8);
  f.Word(mesh + 4, vertices);
  const uint32_t triangles =
      WriteTable(f, {WriteTriangle(f, mesh, gate, 0, 1, 2), WriteTriangle(f, mesh, gate, 0, 2, 3)});

  const uint32_t sphere = f.Add(0x18);
  f.Floats(sphere, {kStageSphereCentre[0], kStageSphereCentre[1], kStageSphereCentre[2], 1.0f, kStageSphereRadius,
                    kStageSphereRadius * kStageSphereRadius});
  const uint32_t capsule = f.Add(0x2C);
  // The length is the difference in y alone, 20 - 0 = 20, which holds only while both ends share x
  // and z. The radius 3 is followed by its square, 9.
  f.Floats(capsule, {kStageCapsuleA[0], kStageCapsuleA[1], kStageCapsuleA[2], 1.0f, kStageCapsuleB[0],
                     kStageCapsuleB[1], kStageCapsuleB[2], 1.0f, kStageCapsuleB[1] - kStageCapsuleA[1],
                     kStageCapsuleRadius, kStageCapsuleRadius * kStageCapsuleRadius});
  const uint32_t cone = f.Add(0x28);
  f.Floats(cone, {kStageConeBase[0], kStageConeBase[1], kStageConeBase[2], 1.0f, kStageConeBase[0],
                  kStageConeBase[1] + kStageConeHeight, kStageConeBase[2], 1.0f, kStageConeHeight, kStageConeRadius});
  const uint32_t shapes =
      WriteTable(f, {WriteShape(f, 0, sphere, gate), WriteShape(f, 1, capsule, gate), WriteShape(f, 2, cone, gate)});

  const uint32_t area = f.Add(80);
  f.Floats(area, {0.0f, 0.0f, 0.0f, 1.0f});
  // The ground's surface: a square with sides of 2 * h = 200, so 40000.
  f.Float(area + 0x20, 4.0f * h * h);
  // The two counts must match the tables linked below: three shapes, two triangles.
  f.Word(area + 0x2C, 3);
  f.Word(area + 0x30, 2);
  f.Word(area + 0x48, shapes);
  f.Word(area + 0x4C, triangles);

  // A root cell split on x at 0 with a leaf on each side; each leaf lists the
  // ground's triangles and names the other as its first neighbour.
  const uint32_t root = f.Add(80);
  // All three cells are added before any is linked, because the leaves name each other. The root's
  // split itself is not written: its axis and position rest on the zeros from Add.
  const uint32_t right = f.Add(80);
  const uint32_t left = f.Add(80);
  f.Word(root + 56, right);
  f.Word(root + 60, left);
  for (const auto& [leaf, other] : {std::pair{right, left}, std::pair{left, right}}) {
    // The number of entries in the triangle table, which both leaves and the area share.
    f.Word(leaf + 48, 2);
    f.Word(leaf + 64, other);
    f.Word(leaf + 76, triangles);
  }
  f.Word(record + 188, root);
  f.Word(record + 200, area);
  return record;
}

// Variant 0's scenery: five models whose chunks no preparation function knows
// (their slots get no model object), in lists A, B, animated and C.
void WriteScenery(StageFileBytes& f, uint32_t record) {
  std::vector<uint32_t> models;
  for (uint32_t i = 0; i < kStageSceneryModels; ++i) {
    const uint32_t chunk = f.Add(16);
    f.Word(chunk, 0x23585858);  // '#XXX'
    const uint32_t model = f.Add(20);
    f.Word(model + 8, chunk);
    models.push_back(model);
  }
  const uint32_t table = f.Add(4 * kStageSceneryModels);
  for (uint32_t i = 0; i < kStageSceneryModels; ++i) f.Word(table + 4 * i, models[i]);
  // The four lists share one table, so their counts, 1 + 2 + 1 + 1, have to add up to the total of
  // 5 written next.
  for (uint32_t list = 0; list < 4; ++list) f.Word(record + 128 + 4 * list, kStageSceneryLists[list]);
  f.Word(record + 144, kStageSceneryModels);
  f.Word(record + 168, table);
}

// A file embedded at the next aligned offset, which is returned.
uint32_t Embed(StageFileBytes& f, const std::vector<uint8_t>& file) {
  const uint32_t at = f.Add(static_cast<uint32_t>(file.size()));
  // The bytes are copied unchanged, so offsets inside the embedded file still count from its own
  // start. The iterator is taken after Add, whose resize would invalidate an earlier one.
  std::ranges::copy(file, f.bytes.begin() + at);
  return at;
}

// Variant 0's scenery of model files of its own, all static (list A), with their texture package.
void WriteModelScenery(StageFileBytes& f, uint32_t record, const StageSceneryFiles& scenery) {
  const auto count = static_cast<uint32_t>(scenery.models.size());
  std::vector<uint32_t> models;
  for (const std::vector<uint8_t>& file : scenery.models) {
    const uint32_t chunk = Embed(f, file);
    const uint32_t model = f.Add(20);
    f.Word(model + 8, chunk);
    models.push_back(model);
  }
  const uint32_t table = f.Add(4 * count);
  for (uint32_t i = 0; i < count; ++i) f.Word(table + 4 * i, models[i]);
  // Only list A gets a count; the other three stay 0 from Add, so the total equals this one.
  f.Word(record + 128, count);
  f.Word(record + 144, count);
  f.Word(record + 164, Embed(f, scenery.textures));
  f.Word(record + 168, table);
}

// File A's header and its two variants; variant 0's record is handed to `scenery`.
template <typename Scenery>
std::vector<uint8_t> WriteFileA(Scenery&& scenery) {
  StageFileBytes f;
  // Must come first: the header and the words at 4 and 32 are written at absolute offsets.
  f.Add(64);
  f.Header(kTestStageTagKind1);
  f.Word(4, 2);
  const uint32_t table = f.Add(8);
  f.Word(32, table);
  for (uint32_t v = 0; v < 2; ++v) f.Word(table + 4 * v, WriteVariant(f, kStageGroundHeight[v]));
  // Runs after both variants are written, so the scenery's records end up behind them. The table's
  // first word is variant 0's record.
  scenery(f, f.WordAt(table));
  return f.bytes;
}

// File B: flag object 0 holds a trigger record of trigger number 0, object 1
// the effect-index record; both carry the four surface mask bits.
std::vector<uint8_t> WriteFileB() {
  StageFileBytes f;
  f.Add(16);
  f.Header(kTestStageTagKind3);
  f.Word(4, 2);
  const uint32_t table = f.Add(8);
  f.Word(8, table);
  for (uint32_t object = 0; object < 2; ++object) {
    const uint32_t flag = f.Add(8);
    f.Word(flag, 0x0F);
    // The effect index is stored one higher: index 2 becomes 3.
    f.Word(flag + 4, object == 0 ? 0u : static_cast<uint32_t>(kStageEffectIndex + 1));
    const uint32_t records = WriteTable(f, {flag});
    const uint32_t record = f.Add(16);
    f.Word(record + 8, 1);
    f.Word(record + 12, records);
    f.Word(table + 4 * object, record);
  }
  return f.bytes;
}

// File C: area entry 0 with one item of each flag object.
std::vector<uint8_t> WriteFileC() {
  StageFileBytes f;
  f.Add(16);
  f.Header(kTestStageTagKind2);
  f.Word(4, 1);
  // Two items of 16 bytes. The first names flag object 0 through the zeros from Add, the second
  // names object 1 at +16.
  const uint32_t items = f.Add(32);
  f.Word(items + 16, 1);
  const uint32_t entry = f.Add(12);
  f.Word(entry + 4, 2);
  f.Word(entry + 8, items);
  f.Word(8, WriteTable(f, {entry}));
  return f.bytes;
}

}  // namespace

StageFiles WriteSyntheticStage(bool scenery) {
  // Without scenery nothing is written, so variant 0's model counts and table offset stay 0.
  const auto five_models = [scenery](StageFileBytes& f, uint32_t record) {
    if (scenery) WriteScenery(f, record);
  };
  return {WriteFileA(five_models), WriteFileB(), WriteFileC(), std::vector<uint8_t>(64, 0)};
}

StageFiles WriteSyntheticStage(const StageSceneryFiles& scenery) {
  const auto own_models = [&scenery](StageFileBytes& f, uint32_t record) { WriteModelScenery(f, record, scenery); };
  return {WriteFileA(own_models), WriteFileB(), WriteFileC(), std::vector<uint8_t>(64, 0)};
}

void NameSyntheticStageRow(StageInfo& row, int32_t first_file) {
  for (int32_t file = 0; file < 4; ++file) row.files[file] = first_file + file;
  for (rex::be<int32_t>& file : row.battle_files) file = -1;
  row.default_variant = 0;
  // kStageFogPreset holds two presets, so kStageVariants must not exceed two.
  for (int32_t variant = 0; variant < kStageVariants; ++variant) {
    row.variants[variant].fog_preset = kStageFogPreset[variant];
    row.variants[variant].layer = -1;
    row.variants[variant].light_record = -1;
  }
}

// Works on a copy of the file. Take the layout before damaging the bytes: a short file or a broken
// offset makes WordAt throw.
StageFileALayout SyntheticStageLayout(const std::vector<uint8_t>& file_a) {
  StageFileBytes f;
  f.bytes = file_a;
  StageFileALayout layout;
  layout.variant_table = f.WordAt(32);
  for (uint32_t v = 0; v < 2; ++v) {
    layout.variant[v] = f.WordAt(layout.variant_table + 4 * v);
    layout.cell_root[v] = f.WordAt(layout.variant[v] + 188);
    layout.area[v] = f.WordAt(layout.variant[v] + 200);
  }
  return layout;
}

}  // namespace qvr1::testing
