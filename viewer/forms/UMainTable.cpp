// Painting the table's cells: the texts and colours of one row come from the plain
// functions of TableCells.h.
#include "UMain.h"

#include "Color.h"
#include "DBGrid.h"
#include "TableCells.h"

#include <QPainter>

namespace viewer {

void TFMain::DBGrid1DrawColumnCell(QPainter &painter, const QRect &Rect, int DataCol, int row, bool selected) {
  const TClientDataSet *data = DBGrid1->DataSet();
  if (!data || row < 0 || row >= data->RecordCount()) return;
  const std::int64_t date = data->MSecsAt(row);
  const QString text = DataCol == 0 ? DateCellText(date) : PressCellText(date, data->PressAt(row));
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
