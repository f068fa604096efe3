#pragma once
// The application-wide key filter of a main window's shortcuts (the class library's
// OnShortCut of the application events): while the window is the active one and none
// of its menus is open, a key that the window's table claims is taken before the
// focused control and Qt's own shortcuts see it, and handed to the window's handler.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// The focus lies in a control that takes typed text: a line or text edit, a spin or
// date-time box, an editable combo box.
bool FocusInTextField();

class TShortcutFilter : public QObject {
public:
  // Whether the table has a row for the key (a Qt::Key, letters and digits by their
  // place on the keyboard) with the modifiers held now.
  using Claims = std::function<bool(int key, bool focusInTextField)>;
  // The window's shortcut handler; Handled keeps the key from everything else.
  using Handler = std::function<void(int key, bool focusInTextField, bool &Handled)>;

  // Installed on the application for the life of the object.
  TShortcutFilter(QWidget *window, Claims claims, Handler handler);
  ~TShortcutFilter() override;

  // The window is the active one and none of its menus is open.
  bool Active() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPointer<QWidget> window_;
  Claims claims_;
  Handler handler_;
};
