/*
 * Checks how an exception becomes the text and the box a user sees. ExceptionMessage is tried
 * alone for the wording, then ShowException through a handler that records its arguments instead
 * of opening a box. Title and handler outlive a call, so the second test resets both.
 */
#include "platform/core/MessageBox.h"
#include "platform/widgets/Application.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Application, TheExceptionBoxShowsTheMessageEndedByAFullStop) {
  const auto message = [](auto thrown) { return ExceptionMessage(std::make_exception_ptr(thrown)); };
  EXPECT_EQ(message(std::runtime_error("Нет файла")), "Нет файла.");
  EXPECT_EQ(message(std::runtime_error("code 42")), "code 42.");
  EXPECT_EQ(message(std::runtime_error("Готово.")), "Готово.");
  // The character code decides: '!' is 0x21, below '.' at 0x2E, and gets nothing added; '?' is
  // 0x3F and gets the stop.
  EXPECT_EQ(message(std::runtime_error("Стоп!")), "Стоп!") << "'!' comes before '.'";
  EXPECT_EQ(message(std::runtime_error("Что?")), "Что?.") << "'?' comes after it";
  EXPECT_EQ(message(std::runtime_error("")), "");
  EXPECT_EQ(message(42), "") << "anything not a std::exception has no message";
  EXPECT_EQ(ExceptionMessage(nullptr), "");
}

TEST(Application, ShowExceptionUsesTheTitleAndTheErrorIcon) {
  SetApplicationTitle("Kalvero 1.0");
  QString text, caption;
  int flags = -1;
  SetMessageBoxHandler([&](const QString &t, const QString &c, int f) {
    text = t;
    caption = c;
    flags = f;
    return IDOK;
  });
  ShowException(std::make_exception_ptr(std::logic_error("Сбой")));
  SetMessageBoxHandler({});
  EXPECT_EQ(text, "Сбой.");
  EXPECT_EQ(caption, "Kalvero 1.0");
  EXPECT_EQ(flags, MB_OK | MB_ICONERROR);
  SetApplicationTitle({});
}
