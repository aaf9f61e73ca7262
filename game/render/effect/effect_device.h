// What every post effect does with the device (the renderer) and the
// platform's quad component: bind its pixel shader, load pixel constants, draw
// the full-screen quad, make and bind render targets, and switch render
// states off before a full-screen pass.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/platform/renderer/render_create_texture.h"

// The effects' vertex programme and vertex declaration (position and one texture coordinate).
inline constexpr int32_t kEffectVertexProgramme = 41;
inline constexpr int32_t kEffectDeclaration = 7;

// Pixel shaders of the effects (the renderer's pixel shader table).
inline constexpr int32_t kEffectShaderCopy = 54;       // the source at stage 0, unchanged
inline constexpr int32_t kEffectShaderFilter = 55;     // kind 4's single-pass filter
inline constexpr int32_t kEffectShaderOverlay = 56;    // kind 0's layer over the source
inline constexpr int32_t kEffectShaderDepth = 57;      // kind 1's depth-dependent pass
inline constexpr int32_t kEffectShaderPrepass = 61;    // the reduced copy of a target effect
inline constexpr int32_t kEffectShaderComposite = 62;  // kind 2's source and three levels
inline constexpr int32_t kEffectShaderTapBlur = 63;    // kind 3's 13-tap directional blur

// Requests of the device's target factory (operation 43: kind, width, height,
// flags, EDRAM base): the format kinds the effects ask for,
inline constexpr uint32_t kTargetColour = 0;
inline constexpr uint32_t kTargetTexture = 1;
inline constexpr uint32_t kTargetDepth = 4;
// the flags (bit 2 a render target; the screen targets also set bit 0, which the factory does not read),
inline constexpr uint32_t kTargetFlagsRender = kTextureFlagRenderTarget;
inline constexpr uint32_t kTargetFlagsScreen = kTextureFlagRenderTarget | 1;
inline constexpr uint32_t kTargetFlagsPlain = 0;  // a plain texture whose texels the caller writes
// and the EDRAM tile of the effects' depth targets (their colour targets start at tile 0).
inline constexpr uint32_t kTargetDepthEdramBase = 1300;
// Target binding modes of the effects: a colour target alone, and a colour target with its own depth.
inline constexpr uint32_t kBindColourOnly = 0;
inline constexpr uint32_t kBindWithDepth = 2;

// Binds pixel shader `index` with the effects' vertex programme and vertex declaration.
void PrimBindShader(uint32_t device, int32_t index);
// Loads `count` float4 pixel constants from register `start`, read from `data`.
void PrimSetConstants(uint32_t device, uint32_t start, uint32_t count, uint32_t data);
// Draws one textured quad over the whole target through the quad component.
void PrimDrawScreenQuad();

namespace qvr1::effect {

// Makes a target (device operation 43) and assigns it to the reference at `destination`.
void CreateTarget(uint32_t device, uint32_t destination, uint32_t kind, uint32_t width, uint32_t height, uint32_t flags,
                  uint32_t edram_base);
// The same, the new target first appended to the platform's live resources.
void CreateListedTarget(uint32_t device, uint32_t destination, uint32_t kind, uint32_t width, uint32_t height,
                        uint32_t flags, uint32_t edram_base);
// Loads one float4 pixel constant (x, y, z, w) at register `start`.
void SetConstant(uint32_t device, uint32_t start, float x, float y, float z, float w);
// Binds the target at `target` (a reference) alone, with no depth target.
void BindColourOnly(uint32_t device, uint32_t target);
// Binds the object of the reference at `texture` to a texture stage.
void BindTexture(uint32_t device, uint32_t texture, uint32_t stage);
// Calls each listed one-value device operation with 0, in order.
void SwitchOff(uint32_t device, std::initializer_list<uint32_t> operations);
// Empties a reference (both words cleared, its use dropped).
void EmptyRef(uint32_t ref);
// The screen size: device operations 4 and 5.
uint32_t ScreenWidth(uint32_t device);
uint32_t ScreenHeight(uint32_t device);
// Moves the object from the platform's live resources to its retired ones, when it is not null.
void RetireTarget(uint32_t device, uint32_t ref);

}  // namespace qvr1::effect
