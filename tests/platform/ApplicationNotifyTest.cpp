// The application object under test is the process's own, so this program has a main
// of its own instead of the shared one.
#include "platform/core/MessageBox.h"
#include "platform/widgets/Application.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Throws from event() itself, so the exception leaves through the application's delivery of a
// posted event: a std::exception for User, a plain int for User + 1. Other events go on to
// QObject.
class Thrower : public QObject {
public:
  bool event(QEvent *event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Сбой обработчика");
    if (event->type() == QEvent::User + 1) throw 7;
    return QObject::event(event);
  }
};

std::vector<std::pair<QString, QString>> shown;
} // namespace

TEST(ApplicationNotify, AnExceptionFromAHandlerIsShownAndTheLoopRunsOn) {
  SetApplicationTitle("Kalvero 1.0");
  SetMessageBoxHandler([](const QString &text, const QString &caption, int) {
    shown.emplace_back(text, caption);
    return IDOK;
  });
  Thrower thrower;
  // Posted events wait until exec() runs and arrive in posting order, so shown[0] belongs to the
  // runtime_error and shown[1] to the int.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
  bool ranOn = false;
  // ranOn stays false if exec() ends before this timer fires.
  QTimer::singleShot(0, [&] {
    ranOn = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  SetMessageBoxHandler({});
  EXPECT_TRUE(ranOn);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], std::make_pair(QString("Сбой обработчика."), QString("Kalvero 1.0")));
  EXPECT_EQ(shown[1], std::make_pair(QString(), QString("Kalvero 1.0"))) << "any other exception: an empty message";
}

int main(int argc, char **argv) {
  // Must precede the application, which loads its platform plugin on construction. The final 0
  // keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
