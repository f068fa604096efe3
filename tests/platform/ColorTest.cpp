/*
 * Checks the conversion between TColor and QColor both ways. System colours are looked up in the
 * active group of the application's palette, while plain values carry blue in the high byte and
 * red in the low one.
 */
#include "platform/widgets/Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Color, SystemColoursFollowThePaletteAndOthersAreBgr) {
  const QPalette palette = QGuiApplication::palette();
  EXPECT_EQ(TColorToQColor(clWindow), palette.color(QPalette::Active, QPalette::Base));
  EXPECT_EQ(TColorToQColor(clWindowText), palette.color(QPalette::Active, QPalette::Text));
  EXPECT_EQ(TColorToQColor(clHighlight), palette.color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(TColorToQColor(clHighlightText), palette.color(QPalette::Active, QPalette::HighlightedText));
  EXPECT_EQ(TColorToQColor(clBtnFace), palette.color(QPalette::Active, QPalette::Button));
  // 0x004080FF splits into blue 40, green 80 and red FF, so the QColor arguments stand in reverse.
  EXPECT_EQ(TColorToQColor(0x004080FF), QColor(0xFF, 0x80, 0x40));
  EXPECT_EQ(QColorToTColor(QColor(0xFF, 0x80, 0x40)), 0x004080FF);
  EXPECT_EQ(QColorToTColor(TColorToQColor(0x00FCE4E8)), 0x00FCE4E8);
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_FALSE(IsSystemColor(0x00FFFFFF));
}
