// The check a bench over the batch tests' recording renderer
// (tests/game/render/batch_fixture.h) makes of its first frames before it
// times them: each frame draws a batch, and a model's part too where the
// bench draws models, and the frames' commands have the digest they were
// verified with (bench/frame_digest.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/frame_digest.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::bench {

enum class ModelParts { kNone, kDrawn };

// Runs `frames` frames of `frame`, taking each one's commands from `device`; ends the bench with 1 when a frame
// draws no batch or, where `models` is kDrawn, no model's part (an indexed draw), or when the frames' digest is not
// `expected`. `what` names the frames in what it prints.
template <typename Frame>
void CheckBatchFrames(const char* bench, const char* what, uint32_t device, int32_t frames, ModelParts models,
                      uint64_t expected, Frame frame) {
  const auto fail = [&](const char* why) {
    std::fprintf(stderr, "%s: a frame of %s %s\n", bench, what, why);
    std::exit(1);
  };
  Digest digest;
  FrameObjects objects;
  for (int32_t n = 0; n < frames; ++n) {
    frame();
    const std::vector<sdk::gpu::GpuCommand> commands = sdk::gpu::GpuTakeFrameCommands(device);
    if (qvr1::testing::DrawnBatches(commands).empty()) fail("drew no batch");
    const bool parts = std::ranges::any_of(
        commands, [](const sdk::gpu::GpuCommand& c) { return c.kind == sdk::gpu::GpuCommand::Kind::kDrawIndexed; });
    if (models == ModelParts::kDrawn && !parts) fail("drew no model's part");
    AddFrameCommands(digest, objects, commands);
  }
  CheckDigest(bench, what, digest.value(), expected);
}

}  // namespace qvr1::bench
