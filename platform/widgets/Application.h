#pragma once
// The program's application object. It speaks the desktop's language in the toolkit's
// own texts where Qt has a translation for it. An exception that escapes an event
// handler reaches notify(), is shown in the exception box, and the program runs on.

#include <QApplication>
#include <QString>
#include <exception>

class TApplication : public QApplication {
public:
  TApplication(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;
};

// The title the exception box carries (the program's name and version).
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();

// The exception box's text: the message of a std::exception with a full stop added
// when it ends in a character after '.', or the empty text for any other exception.
QString ExceptionMessage(std::exception_ptr error);

// Shows the exception box: the text, the application title, OK and the error icon.
void ShowException(std::exception_ptr error);
