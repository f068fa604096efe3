#pragma once
// Controls placed the way the forms are designed: under their designer name, at fixed
// pixel bounds.

#include <QLabel>
#include <QPushButton>
#include <QRect>

inline QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, const QRect &bounds) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(bounds);
  return label;
}

// A value shown beside or under its caption, named by it for the screen reader; the
// text can be selected and copied.
inline QLabel *NewValueLabel(QWidget *parent, const char *name, const QLabel *caption, const QRect &bounds) {
  QLabel *value = NewLabel(parent, name, QString(), bounds);
  value->setAccessibleName(caption->text());
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return value;
}

// A button of a fixed size. Without autoDefault, Enter presses only the dialog's
// default button, never the one that happens to have the focus.
inline QPushButton *NewButton(QWidget *parent, const char *name, const QString &caption, QSize size,
                              bool autoDefault = false) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setFixedSize(size);
  button->setAutoDefault(autoDefault);
  return button;
}
