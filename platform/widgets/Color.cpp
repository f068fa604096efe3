#include "platform/widgets/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// The palette role that plays the part of each system colour index.
QPalette::ColorRole RoleOf(unsigned index) {
  switch (index) {
  case 0: return QPalette::Mid;              // scroll bar
  case 1: return QPalette::Dark;             // desktop
  case 2: return QPalette::Highlight;        // active caption
  case 3: return QPalette::Mid;              // inactive caption
  case 4: return QPalette::Window;           // menu
  case 5: return QPalette::Base;             // window background
  case 6: return QPalette::Shadow;           // window frame
  case 7: return QPalette::WindowText;       // menu text
  case 8: return QPalette::Text;             // window text
  case 9: return QPalette::HighlightedText;  // caption text
  case 10: case 11: return QPalette::Button; // borders
  case 12: return QPalette::Dark;            // application workspace
  case 13: return QPalette::Highlight;
  case 14: return QPalette::HighlightedText;
  case 15: return QPalette::Button;          // button face
  case 16: return QPalette::Dark;            // button shadow
  case 17: return QPalette::PlaceholderText; // grey text
  case 18: return QPalette::ButtonText;
  case 19: return QPalette::WindowText;      // inactive caption text
  case 20: return QPalette::Light;           // button highlight
  case 21: return QPalette::Shadow;          // 3D dark shadow
  case 22: return QPalette::Midlight;        // 3D light
  case 23: return QPalette::ToolTipText;
  case 24: return QPalette::ToolTipBase;
  case 26: return QPalette::Link;            // hot-tracked item
  case 29: return QPalette::Highlight;       // menu highlight
  case 30: return QPalette::Window;          // menu bar
  default: return QPalette::Window;
  }
}
} // namespace

QColor TColorToQColor(TColor color) {
  const std::uint32_t value = std::uint32_t(color);
  if (IsSystemColor(color)) return QGuiApplication::palette().color(QPalette::Active, RoleOf(value & 0xFFu));
  return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

TColor QColorToTColor(const QColor &color) {
  const QColor rgb = color.toRgb();
  return TColor(std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 | std::uint32_t(rgb.blue()) << 16);
}
