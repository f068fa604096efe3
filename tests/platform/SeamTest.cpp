#include "MessageBox.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBoxSeam, AHandlerAnswersInsteadOfTheBox) {
  QString seenText, seenCaption;
  int seenFlags = -1;
  SetMessageBoxHandler([&](const QString &text, const QString &caption, int flags) {
    seenText = text;
    seenCaption = caption;
    seenFlags = flags;
    return IDNO;
  });
  EXPECT_EQ(ApplicationMessageBox("Удалить?", "Удаление", MB_YESNO | MB_ICONWARNING), IDNO);
  EXPECT_EQ(seenText, "Удалить?");
  EXPECT_EQ(seenCaption, "Удаление");
  EXPECT_EQ(seenFlags, MB_YESNO | MB_ICONWARNING);
  SetMessageBoxHandler({});
}

TEST(MessageBoxSeam, AModalHandlerDrivesTheDialogInsideItsLoop) {
  QDialog dialog;
  auto *ok = new QPushButton("OK", &dialog);
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { dialog.done(10); });
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(1);

  SetModalHandler([&](QDialog *shown) {
    EXPECT_TRUE(shown->isVisible());
    while (ticks < 3) ProcessMessages(); // the dialog's own timers keep running
    ok->click();
    return 0;
  });
  EXPECT_EQ(ShowModal(&dialog), 10);

  SetModalHandler([](QDialog *) { return 2; }); // left open: the result closes it
  EXPECT_EQ(ShowModal(&dialog), 2);
  EXPECT_FALSE(dialog.isVisible());
  SetModalHandler({});
}
