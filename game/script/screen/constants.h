// Addresses of the game image that the screen and stage event objects use:
// the method tables of their eight kinds (two slots each: the deleting
// destructor, then the run method), the run methods the image writes into
// them, and the constants of the mask polygon's view step.
#pragma once

#include <cstdint>

#include "game/script/model_views/constants.h"  // DrawObjectMethodTable

inline constexpr uint32_t kScreenCopyMethods = 0x82024E18;
inline constexpr uint32_t kScreenCopyFadeMethods = 0x82024E20;
inline constexpr uint32_t kMaskPolygonMethods = 0x82024E30;
inline constexpr uint32_t kTextureScrollMethods = 0x82024E4C;
inline constexpr uint32_t kStageEffectMethods = 0x82024E54;
inline constexpr uint32_t kStageEffectLayersMethods = 0x82024E5C;
inline constexpr uint32_t kScreenFadeMethods = 0x82024E64;
inline constexpr uint32_t kViewportMethods = 0x82024E6C;

// Each kind's table and the guest entry of its run method.
inline constexpr DrawObjectMethodTable kScreenObjectMethodTables[] = {
    {kScreenCopyMethods, 0x82150368},         // EventObjScreenCopyDraw
    {kScreenCopyFadeMethods, 0x821503B8},     // EventObjScreenCopyFadeDraw
    {kMaskPolygonMethods, 0x821504A8},        // EventObjMaskPolygonDraw
    {kTextureScrollMethods, 0x82150E50},      // EventObjTextureScrollRun
    {kStageEffectMethods, 0x82150FC8},        // EventObjStageEffectDraw
    {kStageEffectLayersMethods, 0x82151008},  // EventObjStageEffectLayersDraw
    {kScreenFadeMethods, 0x821511D0},         // EventObjScreenFadeDraw
    {kViewportMethods, 0x82151278},           // EventObjViewportDraw
};

// Floats of the game image: the scales of the mask polygon's view point
// (horizontal, vertical). Its offset is the event view's start centre
// (kEventViewCentreStartAddress).
inline constexpr uint32_t kMaskViewScaleXAddress = 0x82024BA4;
inline constexpr uint32_t kMaskViewScaleYAddress = 0x82024E94;
