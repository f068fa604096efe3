// What assistive tools read of a value label: its text exactly as painted, tied to the
// caption that says what it is.
#include "platform/widgets/FormControls.h"
#include "platform/widgets/ValueLabel.h"

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
QString Read(QWidget *widget, QAccessible::Text text = QAccessible::Name) {
  return QAccessible::queryAccessibleInterface(widget)->text(text);
}
} // namespace

TEST(ValueLabel, IsReadAsItsTextAndDescribedByItsCaption) {
  QWidget form;
  QLabel *caption = NewLabel(&form, "Label2", "Размер:", {0, 0, 100, 17});
  TValueLabel *value = NewValueLabel(&form, "StaticText1", caption, {100, 0, 150, 17});
  // Mnemonic ampersands, markup and runs of blanks are read as they are painted.
  for (const QString text : {"10864 байт", "a&b.dat", "<b>Прибор</b>", "Uп<20B ", "05.03.2008  14:07:09    12,3 kH", ""}) {
    value->setText(text);
    EXPECT_EQ(Read(value), text);
  }
  EXPECT_EQ(value->textFormat(), Qt::PlainText) << "markup is painted as text too";

  EXPECT_EQ(Read(value, QAccessible::Description), "Размер:");
  caption->setText("Содержит файлов");
  EXPECT_EQ(Read(value, QAccessible::Description), "Содержит файлов");
  const auto labelledBy = QAccessible::queryAccessibleInterface(value)->relations(QAccessible::Label);
  ASSERT_EQ(labelledBy.size(), 1);
  EXPECT_EQ(labelledBy[0].first->object(), caption);

  // A value without a caption carries its own description.
  TValueLabel indicator(&form);
  indicator.setAccessibleDescription("Текущие значения");
  indicator.setText("05.03.2008  14:07:09    12,3 kH");
  EXPECT_EQ(Read(&indicator), "05.03.2008  14:07:09    12,3 kH");
  EXPECT_EQ(Read(&indicator, QAccessible::Description), "Текущие значения");
}
