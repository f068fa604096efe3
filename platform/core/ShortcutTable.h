#pragma once
// A main window's table of keyboard shortcuts, as the programs' shortcut handlers
// read it. A key is compared with the rows in order; the first row whose key matches
// and whose modifier is held (others may be held too) is taken. A row without a
// modifier acts with any; such a key (Insert, Delete, End ...) edits text on its own,
// so it does not act while the focus is in a text field.

#include "platform/core/ShiftStateSet.h"

#include <array>
#include <cstddef>
#include <optional>

template <typename C> struct TShortcutRowOf {
  int Key;                                   // Qt::Key
  std::optional<TShiftStateMember> Modifier; // none: any modifiers
  C Command;
  bool OnlyWhenEnabled;                      // runs only while its menu item is enabled
};

// The row a key takes with the modifiers held, or nullptr.
template <typename C, std::size_t N>
const TShortcutRowOf<C> *FindShortcutRow(const std::array<TShortcutRowOf<C>, N> &table, int key, TShiftState held,
                                         bool focusInTextField) {
  for (const TShortcutRowOf<C> &row : table) {
    if (row.Key != key) continue;
    if (row.Modifier ? held.Contains(*row.Modifier) : !focusInTextField) return &row;
  }
  return nullptr;
}
