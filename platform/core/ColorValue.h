#pragma once
// Colours as the programs store them: 0x00BBGGRR, or 0x80000000 + a system colour
// index that follows the desktop's palette. Turned into colours to paint with by the
// widgets layer (Color.h).

#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clWindow = TColor(0x80000005u);
constexpr TColor clWindowText = TColor(0x80000008u);
constexpr TColor clHighlight = TColor(0x8000000Du);
constexpr TColor clHighlightText = TColor(0x8000000Eu);
constexpr TColor clBtnFace = TColor(0x8000000Fu);

constexpr bool IsSystemColor(TColor color) { return (std::uint32_t(color) & 0xFF000000u) == 0x80000000u; }
