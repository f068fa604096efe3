#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// The palette role that plays the part of each system colour index.
QPalette::ColorRole RoleOfSystemColor(int index) {
  switch (index) {
  case 5: return QPalette::Base;             // window background
  case 6: return QPalette::Shadow;           // window frame
  case 7: return QPalette::WindowText;       // menu text
  case 8: return QPalette::Text;             // window text
  case 13: return QPalette::Highlight;       // highlight
  case 14: return QPalette::HighlightedText; // highlighted text
  case 15: return QPalette::Button;          // button face
  case 16: return QPalette::Dark;            // button shadow
  case 17: return QPalette::PlaceholderText; // grey text
  case 18: return QPalette::ButtonText;      // button text
  case 20: return QPalette::Light;           // button highlight
  case 21: return QPalette::Shadow;          // 3D dark shadow
  case 22: return QPalette::Midlight;        // 3D light
  case 23: return QPalette::ToolTipText;     // info text
  case 24: return QPalette::ToolTipBase;     // info background
  case 9:
  case 19: return QPalette::HighlightedText; // caption texts
  case 2:
  case 3: return QPalette::Highlight;        // captions
  default: return QPalette::Window;          // desktop, menus, borders and the rest
  }
}
} // namespace

QColor ColorFromTColor(std::int32_t color) {
  const auto value = std::uint32_t(color);
  if (value & 0x80000000u) return QGuiApplication::palette().color(RoleOfSystemColor(int(value & 0xFFu)));
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
