#pragma once
// The forms have fixed pixel layouts: every fixed caption must fit its control.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <string>

// A push button's own size hint has a minimum width of its own, so its room is
// measured from the text, the icon and the style's bevel.
inline int PushButtonNeeds(const QPushButton *button) {
  int width = button->fontMetrics().horizontalAdvance(button->text()) + 12;
  if (!button->icon().isNull()) width += button->iconSize().width() + 4;
  return width;
}

// The captions of the form's labels (those named Label…), check boxes and buttons
// that their controls clip, joined by " | "; empty when all fit.
inline std::string ClippedCaptions(const QWidget *form) {
  QStringList clipped;
  for (const QLabel *label : form->findChildren<QLabel *>()) {
    if (!label->objectName().startsWith("Label")) continue;
    const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                        : label->sizeHint().width() <= label->width();
    if (!fits) clipped << label->text();
  }
  for (const QCheckBox *box : form->findChildren<QCheckBox *>())
    if (box->sizeHint().width() > box->width()) clipped << box->text();
  for (const QPushButton *button : form->findChildren<QPushButton *>())
    if (PushButtonNeeds(button) > button->width()) clipped << button->text();
  return clipped.join(" | ").toStdString();
}
