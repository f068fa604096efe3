#pragma once
// Colours as the settings store them: 0x00BBGGRR, or 0x80000000 plus the index of a
// system colour, which takes the matching colour of the application's palette.

#include <QColor>
#include <cstdint>

QColor ColorFromTColor(std::int32_t color);
