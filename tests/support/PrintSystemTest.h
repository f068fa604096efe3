#pragma once
// A window test that prints through the private print system: the scheduler of this
// test program (the test is skipped, with the reason, where one cannot run), and every
// dialog refused as a failure, since printing asks nothing. Cases that make the print
// system fail put it right again with TPrintSystemRestore.

#include "platform/widgets/ModalForm.h"
#include "tests/support/PrivateCups.h"

#include <QDialog>
#include <QString>
#include <gtest/gtest.h>

// Brings the print system back as it was when a case that broke it ends, however it ends.
class TPrintSystemRestore {
public:
  explicit TPrintSystemRestore(TPrivateCups &cups) : cups_(cups) {}
  ~TPrintSystemRestore() {
    QString error;
    if (!cups_.Restore(error)) ADD_FAILURE() << "the print system is not back: " << error.toStdString();
  }
  TPrintSystemRestore(const TPrintSystemRestore &) = delete;
  TPrintSystemRestore &operator=(const TPrintSystemRestore &) = delete;

private:
  TPrivateCups &cups_;
};

template <class WindowTest>
class PrintSystemTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    cups = SharedCups(whyNot);
    if (!cups && !TPrivateCups::Unavailable().isEmpty()) GTEST_SKIP() << whyNot.toStdString();
    ASSERT_NE(cups, nullptr) << whyNot.toStdString();
    SetModalHandler([](QDialog *dialog) {
      ADD_FAILURE() << "a dialog opened: " << dialog->windowTitle().toStdString();
      return int(QDialog::Rejected);
    });
  }

  TPrivateCups *cups = nullptr;
  QString whyNot;
};
