// Painting the table's cells: the texts and colours of one row come from the plain
// functions of TableCells.h. The grid hands out the same texts as it paints.
#include "viewer/forms/UMain.h"

#include "platform/widgets/Color.h"
#include "platform/widgets/DBGrid.h"
#include "viewer/core/TableCells.h"

#include <QPainter>

namespace viewer {

QString TFMain::DBGrid1CellText(int DataCol, int row) const {
  const TClientDataSet *data = DBGrid1->DataSet();
  if (!data || row < 0 || row >= data->RecordCount()) return {};
  const std::int64_t date = data->MSecsAt(row);
  return DataCol == 0 ? DateCellText(date) : PressCellText(date, data->PressAt(row));
}

void TFMain::DBGrid1DrawColumnCell(QPainter &painter, const QRect &Rect, int DataCol, int row, bool selected) {
  const TClientDataSet *data = DBGrid1->DataSet();
  if (!data || row < 0 || row >= data->RecordCount()) return;
  const QString text = DBGrid1CellText(DataCol, row);
  const TCellColors colors = TableCellColors(ProgramSettings, row + 1, selected);

  painter.fillRect(Rect, TColorToQColor(colors.Brush));
  painter.setPen(TColorToQColor(colors.Font));
  painter.setClipRect(Rect);
  const QFontMetrics metrics = painter.fontMetrics();
  const int left = Rect.left() + (Rect.width() - metrics.horizontalAdvance(text)) / 2;
  const int top = Rect.top() + (Rect.height() - metrics.height()) / 2;
  painter.drawText(left, top + metrics.ascent(), text);
}

} // namespace viewer
