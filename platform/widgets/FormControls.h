#pragma once
// Controls placed the way the forms are designed: under their designer name, at fixed
// pixel bounds.

#include "platform/widgets/ValueLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>

inline QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, const QRect &bounds) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(bounds);
  return label;
}

// A value shown beside or under its caption, read by assistive tools as it is shown
// and tied to its caption; the text can be selected and copied.
inline TValueLabel *NewValueLabel(QWidget *parent, const char *name, QLabel *caption, const QRect &bounds) {
  auto *value = new TValueLabel(parent);
  value->setObjectName(name);
  value->setGeometry(bounds);
  value->SetCaption(caption);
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

// A button at fixed pixel bounds, without autoDefault (see above).
inline QPushButton *NewButton(QWidget *parent, const char *name, const QString &caption, const QRect &bounds) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(bounds);
  button->setAutoDefault(false);
  return button;
}

inline QCheckBox *NewCheckBox(QWidget *parent, const char *name, const QString &caption, const QRect &bounds) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setGeometry(bounds);
  return box;
}
