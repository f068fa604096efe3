/*
 * Reads modifiers from the window system at the moment of the call, and names the key of an event.
 * A Latin letter or digit reported by Qt is taken as it is; for other keys on X11 and Wayland the
 * native scan code is looked up in a table of keyboard rows.
 */
#include "platform/widgets/KeyState.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <string>

namespace {
bool IsLatinLetterOrDigit(int key) {
  return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// Platforms whose key events carry X11/evdev key codes as native scan codes.
bool ScanCodesAreKeyCodes() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}
} // namespace

bool KeyIsDown(TModifierKey key) {
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  switch (key) {
  case VK_SHIFT: return held.testFlag(Qt::ShiftModifier);
  case VK_CONTROL: return held.testFlag(Qt::ControlModifier);
  case VK_MENU: return held.testFlag(Qt::AltModifier);
  }
  return false;
}

int LatinKeyAtKeyCode(std::uint32_t keyCode) {
  // evdev codes of the digit row and the three letter rows; X11 adds 8.
  static constexpr std::array<std::pair<std::uint32_t, const char *>, 4> rows = {{
      {2, "1234567890"},
      {16, "QWERTYUIOP"},
      {30, "ASDFGHJKL"},
      {44, "ZXCVBNM"},
  }};
  if (keyCode < 8) return 0;
  const std::uint32_t code = keyCode - 8;
  for (const auto &[first, keys] : rows) {
    const std::uint32_t length = std::uint32_t(std::char_traits<char>::length(keys));
    // Key code 32 gives code 24, in the row that starts at 16, so keys[8] is 'O'.
    if (code >= first && code < first + length) return int(keys[code - first]); // Qt::Key_A == 'A'
  }
  return 0;
}

int VirtualKeyOf(const QKeyEvent &event) {
  const int key = event.key();
  // A Latin layout such as AZERTY keeps its own letters; position decides just for keys like a
  // Cyrillic letter.
  if (IsLatinLetterOrDigit(key) || !ScanCodesAreKeyCodes()) return key;
  const int latin = LatinKeyAtKeyCode(event.nativeScanCode());
  return latin != 0 ? latin : key;
}
