#pragma once
// The one seam through which every message box, modal dialog and "process pending
// messages" of the system passes, so that tests can answer instead of a person. It
// needs no widgets: the widgets layer installs the presenters that show boxes and run
// dialogs (InstallWidgetPresenters), and code below it can still ask a question.

#include <QString>
#include <functional>

class QDialog;

// Flags and results keep the values the programs were written against.
enum : int {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a message box (text, caption, MB_ flags) and returns the ID of the button.
// Without a presenter (no widgets in the process) the box goes to stderr and the
// first button is taken.
int ApplicationMessageBox(const QString &text, const QString &caption, int flags);

// Runs a dialog modally and returns its result.
int ShowModal(QDialog *dialog);

// Lets the event loop handle what is pending (timers, input, repaints).
void ProcessMessages();

// Test hooks, in force until reset with an empty function. The message-box handler
// answers instead of the box. The modal handler is called inside the dialog's modal
// loop with the dialog shown; when it returns with the dialog still open, its result
// closes the dialog.
using MessageBoxHandler = std::function<int(const QString &text, const QString &caption, int flags)>;
using ModalHandler = std::function<int(QDialog *dialog)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
void SetModalHandler(ModalHandler handler);

// The presenters: what shows a box and what runs a dialog (given the modal handler
// in force, possibly empty). Installed once by the widgets layer.
using MessageBoxPresenter = std::function<int(const QString &text, const QString &caption, int flags)>;
using ModalPresenter = std::function<int(QDialog *dialog, const ModalHandler &handler)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
void SetModalPresenter(ModalPresenter presenter);
