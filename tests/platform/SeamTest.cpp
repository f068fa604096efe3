#include "platform/core/MessageBox.h"
#include "platform/widgets/WidgetPresenters.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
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

// Below the widgets (the simulator, a core test without a presenter) a box has no
// window to show in: it is written to stderr and its first button is taken; a dialog
// is not run. The widgets' presenters, once installed, show both again.
TEST(MessageBoxSeam, WithoutPresentersBoxesGoToStderrAndDialogsAreNotRun) {
  SetMessageBoxPresenter({});
  SetModalPresenter({});
  testing::internal::CaptureStderr();
  const int yesNo = ApplicationMessageBox("Удалить?", "Удаление", MB_YESNO | MB_ICONWARNING);
  const int ok = ApplicationMessageBox("Отсутствует COM3", "Ошибка", MB_ICONERROR);
  const std::string printed = testing::internal::GetCapturedStderr();
  QDialog dialog;
  const int modal = ShowModal(&dialog);
  InstallWidgetPresenters();

  EXPECT_EQ(yesNo, IDYES);
  EXPECT_EQ(ok, IDOK);
  EXPECT_EQ(QString::fromStdString(printed), "Удаление: Удалить?\nОшибка: Отсутствует COM3\n");
  EXPECT_EQ(modal, IDCANCEL);
  EXPECT_FALSE(dialog.isVisible());

  int presented = 0;
  SetModalHandler([&](QDialog *shown) {
    presented += shown->isVisible();
    return 7;
  });
  EXPECT_EQ(ShowModal(&dialog), 7);
  EXPECT_EQ(presented, 1);
  SetModalHandler({});
}

// Once a box or a dialog has closed, the window that had the focus has it again, so
// that its keys work; nothing else would give it back where no window manager runs.
TEST(MessageBoxSeam, TheWindowsKeysWorkAgainAfterABoxOrADialog) {
  QWidget window;
  QAction print("Печать", &window);
  print.setShortcut(QKeySequence("Ctrl+P"));
  print.setShortcutContext(Qt::WindowShortcut);
  window.addAction(&print);
  int printed = 0;
  QObject::connect(&print, &QAction::triggered, [&] { ++printed; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));

  // The box is answered with its button, as a person does.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) box->button(QMessageBox::Ok)->click();
  });
  answer.start(1);
  EXPECT_EQ(ApplicationMessageBox("Файл-протокол создан", QString(), MB_OK), IDOK);
  answer.stop();
  EXPECT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));
  QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printed, 1);

  QDialog dialog(&window);
  SetModalHandler([](QDialog *) { return int(QDialog::Accepted); });
  EXPECT_EQ(ShowModal(&dialog), int(QDialog::Accepted));
  SetModalHandler({});
  EXPECT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));
  QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printed, 2);
}
