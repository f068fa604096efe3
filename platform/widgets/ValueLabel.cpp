#include "platform/widgets/ValueLabel.h"

#include <QAccessibleWidget>

namespace {
// What assistive tools see of a value label: a static text named by its text.
class TValueLabelAccessible : public QAccessibleWidget {
public:
  explicit TValueLabelAccessible(TValueLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto *label = static_cast<const TValueLabel *>(widget());
    switch (t) {
    case QAccessible::Name: return label->text();
    case QAccessible::Description:
      return label->Caption() ? label->Caption()->text() : label->accessibleDescription();
    default: return QAccessibleWidget::text(t);
    }
  }
};

QAccessibleInterface *ValueLabelAccessibleFactory(const QString &className, QObject *object) {
  if (className != QLatin1String("TValueLabel")) return nullptr;
  auto *label = qobject_cast<TValueLabel *>(object);
  return label ? new TValueLabelAccessible(label) : nullptr;
}
} // namespace

TValueLabel::TValueLabel(QWidget *parent) : QLabel(parent) {
  // Labels are made on the GUI thread only.
  static const bool factoryInstalled = (QAccessible::installFactory(ValueLabelAccessibleFactory), true);
  (void)factoryInstalled;
  setTextFormat(Qt::PlainText); // painted as it is, like what is read
}

void TValueLabel::SetCaption(QLabel *caption) {
  caption_ = caption;
  if (caption) caption->setBuddy(this);
}
