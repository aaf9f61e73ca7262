// A frame that repeats the frames before it is held back: a still screen
// draws nothing. Each draw, clear and resolve is kept with all it reads from
// the guest (the fields of the device record it reads, the flushes of the
// objects it reads, its user vertices). While every call of a frame is the
// same as the same call of the frame before, the calls are held; the first
// that differs carries out the held ones and itself, and so does a flush, a
// wait for idle or a release on the issuing thread of an object a held call
// reads (what the held calls read must not change under them).
//
// A frame held to its end is left out whole when the frame before can be
// repeated: every host texture it read from before its start (a target it
// drew into without covering it, a texture an earlier frame resolved) holds
// still what it read, so that the repeat reads what it read and writes what it
// wrote, which the textures hold already. A frame that reads a picture it then
// changes (one blended over the last) is carried out every time.
//
// A game that draws into two targets in turn (one frame into A and its
// texture, the next into B and its own) repeats the frame before with A and B
// exchanged, and the frame two before exactly. Such a frame is left out too
// when each exchanged target or texture is written whole (a clear, a whole
// resolve) before anything reads it, in both frames, and the frame before
// uses none of the frame's own: whatever else the two frames write (the back
// buffer, the depth target) they write alike, and what the frame writes into
// its own targets they hold from the frame two before.
#include <algorithm>
#include <cstring>

#include "sdk/gpu/gl/gl_backend_internal.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {
namespace {

using Call = GlCall;

template <typename T>
bool SameBytes(const T& a, const T& b, size_t size = sizeof(T)) {
  return std::memcmp(&a, &b, size) == 0;
}

// What a draw reads of the device record besides its targets and textures.
bool SameDrawInputs(const GlCallDevice& a, const GlCallDevice& b) {
  return SameBytes(a.states, b.states) && SameBytes(a.polygon_offset, b.polygon_offset) &&
         a.polygon_offset_front == b.polygon_offset_front && SameBytes(a.fetch_constants, b.fetch_constants) &&
         SameBytes(a.applied_scissor, b.applied_scissor) && SameBytes(a.streams, b.streams) && a.indices == b.indices &&
         a.vertex_shader == b.vertex_shader && a.pixel_shader == b.pixel_shader &&
         SameBytes(a.vertex_constants, b.vertex_constants) && SameBytes(a.pixel_constants, b.pixel_constants) &&
         SameBytes(a.viewport, b.viewport);
}

// What a call reads of the device record, copied field by field (the record holds much the calls never read).
void KeepCallDevice(const GpuDevice& d, GlCallDevice& kept) {
  kept.render_target = d.render_targets[0];
  kept.depth_stencil = d.depth_stencil;
  std::ranges::copy(d.states, kept.states);
  std::ranges::copy(d.polygon_offset, kept.polygon_offset);
  kept.polygon_offset_front = d.polygon_offset_front;
  kept.applied_scissor = d.applied_scissor;
  kept.viewport = d.viewport;
  std::copy_n(d.textures, kStages, kept.textures);
  std::memcpy(kept.fetch_constants, d.fetch_constants, sizeof(kept.fetch_constants));
  std::copy_n(d.streams, 2, kept.streams);
  kept.indices = d.indices;
  kept.vertex_shader = d.vertex_shader;
  kept.pixel_shader = d.pixel_shader;
  std::memcpy(kept.vertex_constants, d.vertex_constants, sizeof(kept.vertex_constants));
  std::memcpy(kept.pixel_constants, d.pixel_constants, sizeof(kept.pixel_constants));
}

bool IsDraw(const Call& call) {
  return call.kind == Call::Kind::kDrawVertices || call.kind == Call::Kind::kDrawIndexed;
}

// Whether two calls are of one kind and read the same besides their objects and words: the depth or fill values,
// the region, the objects' flushes, the user vertices and a draw's inputs from the device record.
bool SameInputs(const Call& a, const Call& b) {
  return a.kind == b.kind && SameBytes(a.values, b.values) && SameBytes(a.region, b.region) && a.flushes == b.flushes &&
         a.vertices == b.vertices && (!IsDraw(a) || SameDrawInputs(a.device, b.device));
}

uint32_t TextureFlushes(uint32_t texture) {
  const uint32_t record = GlResources::SampledRecord(texture);
  return record != 0 ? uint32_t{rex::GuestPtr<GpuTexture>(record)->flushes} : 0;
}

uint32_t BufferFlushes(uint32_t buffer, GpuKind kind) {
  return GpuIsLiveObject(buffer, kind) ? uint32_t{rex::GuestPtr<GpuBuffer>(buffer)->flushes} : 0;
}

// The objects a call reads or writes by role, each as the host texture it names: a texture header as the texture
// whose memory it covers; surfaces as themselves.
struct CallObjects {
  uint32_t colour = 0, depth = 0, resolved = 0;
  std::array<uint32_t, kStages> stages{};
};

CallObjects ObjectsOf(const Call& call) {
  CallObjects objects{.colour = call.device.render_target, .depth = call.device.depth_stencil};
  if (IsDraw(call)) {
    for (uint32_t k = 0; k < kStages; ++k) objects.stages[k] = GlResources::SampledRecord(call.device.textures[k]);
  }
  if (call.kind == Call::Kind::kResolve) objects.resolved = GlResources::SampledRecord(call.words[1]);
  return objects;
}

bool Uses(const Call& call, uint32_t object) {
  const CallObjects o = ObjectsOf(call);
  return o.colour == object || o.depth == object || o.resolved == object ||
         std::ranges::find(o.stages, object) != o.stages.end();
}

// Whether carrying out the call reads the record of an object: its targets, textures, buffers, shaders and
// declaration, a resolve's destination.
bool Reads(const Call& call, uint32_t object) {
  const GlCallDevice& d = call.device;
  if (Uses(call, object) || d.render_target == object || d.depth_stencil == object) return true;
  if (call.kind == Call::Kind::kResolve) return call.words[1] == object;
  if (!IsDraw(call)) return false;
  for (uint32_t k = 0; k < kStages; ++k) {
    if (d.textures[k] == object) return true;
  }
  const bool shader = GpuIsLiveObject(d.vertex_shader, GpuKind::kVertexShader);
  return d.streams[0].buffer == object || d.streams[1].buffer == object || d.indices == object ||
         d.vertex_shader == object || d.pixel_shader == object ||
         (shader && rex::GuestPtr<GpuShader>(d.vertex_shader)->declaration == object);
}

// Whether a resolve writes the whole of its destination texture.
bool ResolvesWhole(const Call& call, uint32_t texture) {
  if (texture == 0) return false;
  const auto* t = rex::GuestPtr<GpuTexture>(texture);
  const uint32_t source =
      (call.words[0] & kResolveDepthFlag) != 0 ? call.device.depth_stencil : call.device.render_target;
  if (!GpuIsLiveObject(source, GpuKind::kSurface)) return false;
  const auto* s = rex::GuestPtr<GpuSurface>(source);
  const GpuResolveRegion& r = call.region;
  const int32_t width = static_cast<int32_t>(uint32_t{t->width}), height = static_cast<int32_t>(uint32_t{t->height});
  return r.rect[0] == 0 && r.rect[1] == 0 && r.point[0] == 0 && r.point[1] == 0 && r.rect[2] >= width &&
         r.rect[3] >= height && uint32_t{s->width} >= uint32_t{t->width} && uint32_t{s->height} >= uint32_t{t->height};
}

}  // namespace

GlBackend::Call& GlBackend::NextCall(uint32_t device, Call::Kind kind, uint32_t resolved_texture) {
  issuing_thread_ = std::this_thread::get_id();
  FrameCalls& frame = frames_calls_[0];
  if (frame.count == frame.calls.size()) frame.calls.emplace_back();
  Call& call = frame.calls[frame.count++];
  call.kind = kind;
  call.words = {};
  call.values = {};
  call.region = {};
  call.vertices.clear();
  const GpuDevice& d = DeviceRecord(device);
  KeepCallDevice(d, call.device);
  for (uint32_t k = 0; k < kStages; ++k) call.flushes[k] = TextureFlushes(d.textures[k]);
  call.flushes[kStages] = BufferFlushes(d.streams[0].buffer, GpuKind::kBuffer);
  call.flushes[kStages + 1] = BufferFlushes(d.streams[1].buffer, GpuKind::kBuffer);
  call.flushes[kStages + 2] = BufferFlushes(d.indices, GpuKind::kIndexBuffer);
  call.flushes[kStages + 3] = resolved_texture != 0 ? TextureFlushes(resolved_texture) : 0;
  return call;
}

void GlBackend::Take(const Call& call) {
  const FrameCalls& frame = frames_calls_[0];
  const FrameCalls& before = frames_calls_[1];
  const FrameCalls& two_before = frames_calls_[2];
  const size_t index = frame.count - 1;
  if (holding_) {
    const bool repeats_before = index < before.count && RepeatsExchanged(call, before.calls[index], before);
    repeats_two_before_ = repeats_two_before_ && index < two_before.count && SameCall(call, two_before.calls[index]);
    if (repeats_before && (!exchanged_ || repeats_two_before_)) return;
    holding_ = false;
    for (size_t k = 0; k < index; ++k) CarryOut(frame.calls[k]);
  }
  CarryOut(call);
}

void GlBackend::CarryOutHeld() {
  // With none held yet the frame may still repeat the frames before.
  if (!holding_ || frames_calls_[0].count == 0) return;
  holding_ = false;
  const FrameCalls& frame = frames_calls_[0];
  for (size_t k = 0; k < frame.count; ++k) CarryOut(frame.calls[k]);
}

void GlBackend::CarryOut(const Call& call) {
  DeleteReleased();
  switch (call.kind) {
    case Call::Kind::kDrawVertices:
      DrawUserVertices(call);
      return;
    case Call::Kind::kDrawIndexed:
      DrawIndices(call);
      return;
    case Call::Kind::kClear:
    case Call::Kind::kClearColourTarget:
      ClearCall(call);
      return;
    case Call::Kind::kResolve:
      ResolveCall(call);
      return;
  }
}

bool GlBackend::SameCall(const Call& a, const Call& b) {
  return SameInputs(a, b) && a.words == b.words && a.device.render_target == b.device.render_target &&
         a.device.depth_stencil == b.device.depth_stencil &&
         (!IsDraw(a) || SameBytes(a.device.textures, b.device.textures));
}

bool GlBackend::RepeatsExchanged(const Call& a, const Call& b, const FrameCalls& before) {
  // A resolve's destination (its second word) is compared as an object below.
  const bool words_alike = a.kind == Call::Kind::kResolve
                               ? a.words[0] == b.words[0] && a.words[2] == b.words[2] && a.words[3] == b.words[3]
                               : a.words == b.words;
  if (!SameInputs(a, b) || !words_alike) return false;
  const CallObjects x = ObjectsOf(a), y = ObjectsOf(b);
  // Whether the call writes the whole of the object in a role before reading any of it; the depth target, which
  // shares its host texture with the views at its base, is never exchanged.
  const bool clear = a.kind == Call::Kind::kClear || a.kind == Call::Kind::kClearColourTarget;
  const bool colour_whole = clear && (a.kind == Call::Kind::kClearColourTarget || (a.words[0] & 0xF) != 0);
  bool same = Pair(x.colour, y.colour, colour_whole && GlResources::IsOwnColourSurface(x.colour), before) &&
              Pair(x.depth, y.depth, false, before) &&
              Pair(x.resolved, y.resolved, ResolvesWhole(a, x.resolved), before);
  for (uint32_t k = 0; k < kStages && same; ++k) same = Pair(x.stages[k], y.stages[k], false, before);
  return same;
}

bool GlBackend::Pair(uint32_t object, uint32_t before_object, bool written_whole, const FrameCalls& before) {
  if (object == 0 || before_object == 0) return object == before_object;
  for (const auto& [mine, theirs] : exchanged_objects_) {
    if (mine == object || theirs == before_object) return mine == object && theirs == before_object;
  }
  if (object != before_object) {
    // An object of the frame's own, which the frame before must not touch, exchanged only where it is written
    // whole before anything reads it.
    if (!written_whole) return false;
    for (size_t k = 0; k < before.count; ++k) {
      if (Uses(before.calls[k], object)) return false;
    }
    exchanged_ = true;
  }
  exchanged_objects_.emplace_back(object, before_object);
  return true;
}

void GlBackend::NoteRead(const GlTexture* texture) {
  if (texture == nullptr) return;
  // Pixels a call of this frame wrote are what a repeat writes again; any others (an earlier frame's, or those
  // the texture was made or uploaded with) it reads as they are then.
  const GlContents& contents = texture->contents;
  if (contents.version <= frame_start_version_ || contents.made) {
    frames_calls_[0].earlier_reads.push_back(contents.version);
  }
}

void GlBackend::FinishHeldWork(uint32_t object) {
  if (std::this_thread::get_id() != issuing_thread_.load() || !holding_) return;
  const FrameCalls& frame = frames_calls_[0];
  if (object != 0 && std::none_of(frame.calls.begin(), frame.calls.begin() + static_cast<std::ptrdiff_t>(frame.count),
                                  [&](const Call& call) { return Reads(call, object); })) {
    return;
  }
  Timed timed(stats_);
  CarryOutHeld();
}

bool GlBackend::FrameRepeated() {
  const FrameCalls& frame = frames_calls_[0];
  const FrameCalls& before = frames_calls_[1];
  const FrameCalls& two_before = frames_calls_[2];
  if (!holding_ || frame.count != before.count || releases_ != before.releases) return false;
  if (exchanged_ && (!repeats_two_before_ || frame.count != two_before.count || releases_ != two_before.releases)) {
    return false;
  }
  held_versions_.clear();
  resources_->AddContentsVersions(held_versions_);
  std::ranges::sort(held_versions_);
  const auto still_held = [&](const FrameCalls& calls) {
    return std::ranges::all_of(calls.earlier_reads,
                               [&](uint64_t version) { return std::ranges::binary_search(held_versions_, version); });
  };
  return still_held(before) && (!exchanged_ || still_held(two_before));
}

void GlBackend::EndFrameCalls(bool repeated) {
  FrameCalls& frame = frames_calls_[0];
  if (repeated) {
    // What the frame read is what the frame it repeats exactly read.
    const FrameCalls& repeated_frame = frames_calls_[exchanged_ ? 2 : 1];
    frame.earlier_reads.assign(repeated_frame.earlier_reads.begin(), repeated_frame.earlier_reads.end());
  }
  frame.releases = releases_;
  // The frame becomes the one before, and the storage of the frame two before holds the next frame's calls.
  std::swap(frames_calls_[1], frames_calls_[2]);
  std::swap(frames_calls_[0], frames_calls_[1]);
  FrameCalls& next = frames_calls_[0];
  next.count = 0;
  next.earlier_reads.clear();
  exchanged_objects_.clear();
  exchanged_ = false;
  repeats_two_before_ = true;
  frame_start_version_ = LatestContentsVersion();
  holding_ = frames_calls_[1].count > 0;
}

}  // namespace sdk::gpu
