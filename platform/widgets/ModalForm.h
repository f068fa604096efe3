#pragma once
// A dialog whose modal results keep the numbers the programs were written against:
// closing it any other way than through a button that sets a result (window close
// button, Escape) gives mrCancel, as it did on the original class library.

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

enum : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TModalForm : public QDialog {
public:
  using QDialog::QDialog;

  void reject() override { done(mrCancel); }
};

// Places a window in the middle of the desktop's free area.
inline void CentreOnDesktop(QWidget *window) {
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
}

// The forms are laid out in pixels for the classic 8-point dialog font; a larger
// desktop font would not fit their fixed sizes.
inline void UseFormFont(QWidget *form) {
  QFont font = form->font();
  font.setPointSize(8);
  form->setFont(font);
}
