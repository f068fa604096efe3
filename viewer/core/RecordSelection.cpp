/*
 * Changes the ticks of a selection and keeps SelectedCount in step with them. ToggleRecord moves
 * the count by one rather than counting again, so it relies on the count being right beforehand.
 */
#include "viewer/core/RecordSelection.h"

#include <algorithm>

namespace viewer {

void ToggleRecord(TRecordSelection &selection, int row) {
  if (row < 0 || std::size_t(row) >= selection.Rows.size()) return;
  TRecordingRow &record = selection.Rows[std::size_t(row)];
  record.Select = !record.Select;
  selection.SelectedCount += record.Select ? 1 : -1;
  // Matters when the count did not match the ticks: unticking a row while the count is 0 would
  // give -1, and 0 is kept.
  selection.SelectedCount = std::clamp<std::int32_t>(selection.SelectedCount, 0, std::int32_t(selection.Rows.size()));
}

void SelectAllRecords(std::vector<TRecordingRow> &rows, bool value) {
  for (TRecordingRow &row : rows) row.Select = value;
}

void TickAllRecords(TRecordSelection &selection) {
  SelectAllRecords(selection.Rows, true);
  selection.SelectedCount = std::int32_t(selection.Rows.size());
}

void ClearAllRecords(TRecordSelection &selection) {
  SelectAllRecords(selection.Rows, false);
  selection.SelectedCount = 0;
}

QString SelectionStatusText(const TRecordSelection &selection) {
  return QStringLiteral("Выбрано %1 из %2").arg(selection.SelectedCount).arg(selection.Rows.size());
}

} // namespace viewer
