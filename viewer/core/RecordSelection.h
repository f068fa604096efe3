#pragma once
// The ticking of recordings before they are saved, as the selection dialog does it:
// a click toggles one row, "Выделить все" ticks every row, "Очистить" none. The dialog
// keeps its own count of ticked rows, SelectedCount, which decides afterwards whether
// anything is saved; it never leaves the range 0 .. rows.

#include "viewer/core/RecordingRow.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace viewer {

struct TRecordSelection {
  std::vector<TRecordingRow> Rows;
  std::int32_t SelectedCount = 0;
};

// A click on any cell of the row: Select turns over and the count follows it.
void ToggleRecord(TRecordSelection &selection, int row);

// Select of every row set to value; the count is left to the caller.
void SelectAllRecords(std::vector<TRecordingRow> &rows, bool value);

// "Выделить все": every row ticked, the count the number of rows.
void TickAllRecords(TRecordSelection &selection);
// "Очистить": no row ticked, the count 0.
void ClearAllRecords(TRecordSelection &selection);

// "Загрузить" is enabled exactly while this holds.
inline bool LoadEnabled(const TRecordSelection &selection) { return selection.SelectedCount > 0; }

// "Выбрано n из m".
QString SelectionStatusText(const TRecordSelection &selection);

} // namespace viewer
