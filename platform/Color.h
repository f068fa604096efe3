#pragma once
// Colours as the programs store them: 0x00BBGGRR, or 0x80000000 + a system colour
// index that follows the desktop's palette. Converted to QColor only for painting.

#include <QColor>
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clWindow = TColor(0x80000005u);
constexpr TColor clWindowText = TColor(0x80000008u);
constexpr TColor clHighlight = TColor(0x8000000Du);
constexpr TColor clHighlightText = TColor(0x8000000Eu);
constexpr TColor clBtnFace = TColor(0x8000000Fu);

constexpr bool IsSystemColor(TColor color) { return (std::uint32_t(color) & 0xFF000000u) == 0x80000000u; }

// System colours come from the application palette (window, window text, highlight,
// highlighted text, button face, ...); other values are taken as 0x00BBGGRR.
QColor TColorToQColor(TColor color);

// The RGB value of a colour, as a colour dialog returns it.
TColor QColorToTColor(const QColor &color);
