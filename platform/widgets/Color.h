#pragma once
// Stored colours (ColorValue.h) converted to QColor for painting, and back.

#include "platform/core/ColorValue.h"

#include <QColor>

// System colours come from the application palette (window, window text, highlight,
// highlighted text, button face, ...); other values are taken as 0x00BBGGRR.
QColor TColorToQColor(TColor color);

// The RGB value of a colour, as a colour dialog returns it.
TColor QColorToTColor(const QColor &color);
