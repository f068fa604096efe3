// The device parameters window against the simulated device in memory, the link's
// clock and the window's ticks in the test's hands: the program's part read at opening
// and written through the window, the live device clock, writing the clock, and the
// link failures.
#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UParam.h"
#include "tests/devicelink_ui/DialogTestSupport.h"
#include "tests/devicelink_ui/ParamFixture.h"
#include "tests/devicelink_ui/ParamTestPart.h"
#include "tests/devicelink_ui/ParamTiming.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {
TDateTime At(int year, int month, int day, int hour, int minute, int second) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDateTime({year, month, day, hour, minute, second, 0}, value));
  return value;
}

std::int64_t SecondsApart(TDateTime a, TDateTime b) {
  return std::abs(DateTimeToLinearMSecs(a) - DateTimeToLinearMSecs(b)) / 1000;
}

TDateTime PickerValue(const QDateTimeEdit *picker) { return FromQDateTime(picker->dateTime()); }

using Param = MemoryParamDialogTest;

TEST_F(Param, OpensWithThePartReadTheBoxTickedAndThePickersAtNow) {
  struct Case {
    const char *name;
    bool answers;
    int result;
    const char *shown;
  } const cases[] = {
      {"answered", true, lrOk, "30"},
      {"no answer", false, lrNoAnswer, "0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.answers) sim->setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + 1min);
    sim->clearRequests();
    const auto part = std::make_shared<TTestPart>();
    const TDateTime before = Now();
    TFParam form(nullptr, part);
    const TDateTime after = Now();

    const std::vector<SimRequest> reads = sim->requests();
    ASSERT_EQ(reads.size(), c.answers ? 1u : 3u);
    EXPECT_EQ(reads[0].payload, (Bytes{0x3F, 0x45, 0x23, 0x01, 0x04, 0x00, 0x00, 0x10, 0x08, 0x01}));
    EXPECT_EQ(part->ShownReads, std::vector<int>{c.result}) << "shown once, with the read's result";
    EXPECT_EQ(part->Edit->text(), c.shown);
    EXPECT_EQ(part->Edit->parentWidget(), &form);
    EXPECT_TRUE(boxes.empty()); // the window tells nothing of the part's read

    EXPECT_TRUE(form.CheckBoxCur->isChecked());
    EXPECT_FALSE(form.DateTimePicker1->isEnabled());
    EXPECT_FALSE(form.DateTimePicker2->isEnabled());
    for (const QDateTimeEdit *picker : {form.DateTimePicker1, form.DateTimePicker2}) {
      EXPECT_GE(PickerValue(picker), before);
      EXPECT_LE(PickerValue(picker), after);
    }
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_EQ(form.StaticTextDateTime->text(), ""); // until the first tick
    sim->clearReplies();
  }
}

TEST_F(Param, ShowsTheDeviceClockOnceASecondWithOneTryEach) {
  SetSimDeviceClock(sim->state(), At(2024, 3, 5, 13, 45, 10));
  TFParam form(nullptr, std::make_shared<TTestPart>());
  Tick(form);
  ASSERT_FALSE(form.StaticTextDateTime->text().isEmpty());
  const QString first = form.StaticTextDateTime->text();
  EXPECT_TRUE(QRegularExpression("^05\\.03\\.24 13:45:[1-5]\\d$").match(first).hasMatch()) << first.toStdString();
  const QAccessibleInterface *clock = QAccessible::queryAccessibleInterface(form.StaticTextDateTime);
  EXPECT_EQ(clock->text(QAccessible::Name), first) << "read as shown";
  EXPECT_EQ(clock->text(QAccessible::Description), "Часы прибора");
  EXPECT_EQ(RequestsOf(0x01).back().payload, (Bytes{0x01, 0x45, 0x23, 0x01, 0x00, 0x00}));

  // The clock runs on, and the display with it.
  SetSimDeviceClock(sim->state(), At(2024, 3, 5, 13, 45, 11));
  ASSERT_TRUE(TickUntil(form, [&] { return form.StaticTextDateTime->text() > first; }));

  // A read that goes unanswered is not tried again: the next read is a tick later.
  sim->setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + 1min);
  sim->clearRequests();
  ASSERT_TRUE(TickUntil(form, [&] { return sim->requestCount() >= 2; }));
  const std::vector<SimRequest> reads = sim->requests();
  EXPECT_EQ(reads[0].command(), 0x01);
  EXPECT_EQ(reads[1].command(), 0x01);
  EXPECT_GE(reads[1].completedAt - reads[0].completedAt, 900ms);
}

TEST_F(Param, TheDisplayEmptiesWithoutAMessageWhileTheDeviceIsSilent) {
  SetMessageBoxHandler([](const QString &text, const QString &caption, int) {
    ADD_FAILURE() << "message box " << caption.toStdString() << ": " << text.toStdString();
    return IDOK;
  });
  TFParam form(nullptr, std::make_shared<TTestPart>());
  ASSERT_TRUE(TickUntil(form, [&] { return !form.StaticTextDateTime->text().isEmpty(); }));
  sim->setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + 1min);
  ASSERT_TRUE(TickUntil(form, [&] { return form.StaticTextDateTime->text().isEmpty(); }));
  EXPECT_TRUE(form.Timer1->isActive());
  sim->clearReplies(); // answering again: shown again
  ASSERT_TRUE(TickUntil(form, [&] { return !form.StaticTextDateTime->text().isEmpty(); }));
}

TEST_F(Param, WritesTheDateOfOnePickerWithTheTimeOfTheOtherOrThePresentTime) {
  TFParam form(nullptr, std::make_shared<TTestPart>());
  form.CheckBoxCur->click();
  EXPECT_TRUE(form.DateTimePicker1->isEnabled());
  EXPECT_TRUE(form.DateTimePicker2->isEnabled());
  form.DateTimePicker1->setDateTime(ToQDateTime(At(2024, 3, 5, 8, 0, 0)));
  form.DateTimePicker2->setDateTime(ToQDateTime(At(2011, 7, 20, 13, 45, 10)));
  form.ButtonWrite->click();

  ASSERT_EQ(RequestsOf(0x02).size(), 1u);
  EXPECT_EQ(RequestsOf(0x02)[0].payload,
            (Bytes{0x02, 0x45, 0x23, 0x01, 0x06, 0x00, 0x24, 0x03, 0x05, 0x13, 0x45, 0x10}));
  EXPECT_LE(SecondsApart(SimDeviceClock(sim->state()), At(2024, 3, 5, 13, 45, 10)), 5);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Unticked, the ticks leave the pickers as the user set them and show the new clock.
  ASSERT_TRUE(TickUntil(form, [&] { return form.StaticTextDateTime->text().startsWith("05.03.24 13:4"); }));
  EXPECT_EQ(PickerValue(form.DateTimePicker1), At(2024, 3, 5, 8, 0, 0));
  EXPECT_EQ(PickerValue(form.DateTimePicker2), At(2011, 7, 20, 13, 45, 10));

  form.CheckBoxCur->click();
  EXPECT_FALSE(form.DateTimePicker1->isEnabled());
  const TDateTime clicked = Now();
  form.ButtonWrite->click();
  ASSERT_EQ(RequestsOf(0x02).size(), 2u);
  const std::vector<std::uint8_t> data = RequestsOf(0x02)[1].data();
  ASSERT_EQ(data.size(), 6u);
  EXPECT_LE(SecondsApart(DecodeDeviceClock(data.data()), clicked), 3);
}

TEST_F(Param, AFailedWriteShowsTheLinkErrorUnderRecord) {
  struct Case {
    const char *name;
    SimReply reply;
    const char *text; // nullptr: no box
  } const cases[] = {
      {"no answer", SimReply::NoAnswer(), "Нет связи с прибором"},
      {"wrong checksum", SimReply::WrongChecksum(), "Ошибка при передаче данных"},
      {"device error 3", SimReply::DeviceError(3), nullptr},
  };
  TFParam form(nullptr, std::make_shared<TTestPart>());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    sim->clearRequests();
    sim->queueReply(c.reply, 3); // every try of the write
    form.ButtonWrite->click();
    EXPECT_EQ(RequestsOf(0x02).size(), 3u);
    if (c.text) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.text);
      EXPECT_EQ(boxes[0].caption, "Запись");
      EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(Param, AfterADisconnectNothingIsSent) {
  TFParam form(nullptr, std::make_shared<TTestPart>());
  ASSERT_TRUE(TickUntil(form, [&] { return !form.StaticTextDateTime->text().isEmpty(); }));
  Link().DeviceConnected = false;
  sim->clearRequests();
  ASSERT_TRUE(TickUntil(form, [&] { return form.StaticTextDateTime->text().isEmpty(); }));

  form.ButtonWrite->click(); // ticked
  form.CheckBoxCur->click();
  form.ButtonWrite->click(); // from the pickers
  // Ticked again, the next tick moves the pickers (set far from now, so that the move
  // shows at once): it sends nothing either.
  form.DateTimePicker1->setDateTime(ToQDateTime(At(2011, 7, 20, 0, 0, 0)));
  form.CheckBoxCur->click();
  const TDateTime picked = PickerValue(form.DateTimePicker1);
  ASSERT_TRUE(TickUntil(form, [&] { return PickerValue(form.DateTimePicker1) != picked; }));
  EXPECT_EQ(sim->requestCount(), 0u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form.StaticTextDateTime->text(), "");
}

TEST_F(Param, AWriteAskedForDuringAClockReadFollowsIt) {
  TFParam form(nullptr, std::make_shared<TTestPart>());
  form.CheckBoxCur->click();
  form.DateTimePicker1->setDateTime(ToQDateTime(At(2024, 3, 5, 0, 0, 0)));
  form.DateTimePicker2->setDateTime(ToQDateTime(At(2024, 3, 5, 13, 45, 10)));
  sim->setReplyUntil(SimReply::Delayed(200ms), ports.clock.Now() + 1min);
  sim->clearRequests();
  DuringRequests click(*sim, [&] { form.ButtonWrite->click(); }); // the next request is a tick's clock read
  ASSERT_TRUE(TickUntil(form, [&] { return !RequestsOf(0x02).empty() && !Link().RequestBusy; }));
  EXPECT_TRUE(click.ran());

  const std::vector<SimRequest> requests = sim->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].command(), 0x01);
  EXPECT_EQ(requests[1].data(), (Bytes{0x24, 0x03, 0x05, 0x13, 0x45, 0x10}));
  EXPECT_TRUE(boxes.empty()); // not refused as a request inside a request
  EXPECT_TRUE(form.Timer1->isActive());
}

// Another request waits (the window was opened, or is served, from inside it): the
// tick's clock read is refused and the display keeps its value, and a write asked for
// meanwhile is refused too; once that request is over, the next tick reads the clock
// and the write follows it. No box says the link was lost.
TEST_F(Param, RefusedWhileAnotherRequestWaitsItKeepsTheDisplayAndTriesAgainAtTheNextTick) {
  SetSimDeviceClock(sim->state(), At(2024, 3, 5, 13, 45, 10));
  TFParam form(nullptr, std::make_shared<TTestPart>());
  form.CheckBoxCur->click();
  form.DateTimePicker1->setDateTime(ToQDateTime(At(2024, 3, 6, 0, 0, 0)));
  form.DateTimePicker2->setDateTime(ToQDateTime(At(2024, 3, 6, 8, 30, 0)));
  ASSERT_TRUE(TickUntil(form, [&] { return !form.StaticTextDateTime->text().isEmpty(); }));

  // The other request's answer comes after one and a half ticks.
  sim->queueReplyTo(0x01, SimReply::Delayed(1500ms));
  sim->clearRequests();
  QString shownBefore;
  std::vector<QString> shownDuring;
  QTimer watch; // looks at every pass of the wait
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] { shownDuring.push_back(form.StaticTextDateTime->text()); });
  OnTheClock steps(ports.clock, {{100ms,
                                  [&] {
                                    shownBefore = form.StaticTextDateTime->text();
                                    watch.start();
                                    form.ButtonWrite->click();
                                  }},
                                 {1000ms, [&] { TimerTick(form); }}});
  const auto start = ports.clock.Now();
  TFrameBuffer otherAnswer{};
  ASSERT_EQ(SendRequest(&port, RequestBuffer(0x01, Number), otherAnswer, device, 3000, false), lrOk);
  watch.stop();
  ASSERT_TRUE(steps.done());
  ASSERT_GE(ports.clock.Now() - start, 1400ms) << "a tick fell into the wait";
  ASSERT_FALSE(shownDuring.empty());
  for (const QString &shown : shownDuring) EXPECT_EQ(shown, shownBefore) << "kept, neither blanked nor zero";
  EXPECT_EQ(sim->requestCount(), 1u) << "nothing of the window's reached the device meanwhile";

  ASSERT_TRUE(TickUntil(form, [&] { return !RequestsOf(0x02).empty() && !Link().RequestBusy; }));
  const std::vector<SimRequest> requests = sim->requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[1].command(), 0x01) << "the next tick's clock read";
  EXPECT_EQ(requests[2].data(), (Bytes{0x24, 0x03, 0x06, 0x08, 0x30, 0x00})) << "then the write";
  ASSERT_TRUE(TickUntil(form, [&] { return form.StaticTextDateTime->text().startsWith("06.03.24 08:3"); }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(form.Timer1->isActive());
}

// Opened while another request waits, the window's read of its part is refused: the
// part shows what the refused read left and nothing is told, and once that request is
// over the window's next tick reads the part again, once.
TEST_F(Param, OpenedDuringAnotherRequestItReadsThePartAtItsNextTick) {
  sim->queueReplyTo(0x01, SimReply::Delayed(300ms));
  const auto part = std::make_shared<TTestPart>();
  std::unique_ptr<TFParam> form;
  OnTheClock open(ports.clock, {{50ms, [&] { form = std::make_unique<TFParam>(nullptr, part); }}});
  TFrameBuffer otherAnswer{};
  ASSERT_EQ(SendRequest(&port, RequestBuffer(0x01, Number), otherAnswer, device, 3000, false), lrOk);
  ASSERT_TRUE(form);
  EXPECT_EQ(part->ShownReads, std::vector<int>{lrRequestRefused});
  EXPECT_EQ(part->Edit->text(), "0");
  EXPECT_TRUE(RequestsOf(0x3F).empty());

  ASSERT_TRUE(TickUntil(*form, [&] { return part->Edit->text() == "30"; }));
  EXPECT_EQ(part->ShownReads, (std::vector<int>{lrRequestRefused, lrOk}));
  const std::size_t clockReads = RequestsOf(0x01).size();
  ASSERT_TRUE(TickUntil(*form, [&] { return RequestsOf(0x01).size() >= clockReads + 2; }));
  EXPECT_EQ(RequestsOf(0x3F).size(), 1u);
  EXPECT_EQ(part->ShownReads.size(), 2u);
  EXPECT_TRUE(boxes.empty());
}

// The part's write keeps the clock write's rules: asked for during a clock read it
// follows the read; refused while another request waits it runs after the next tick;
// the part is told the result of a write that ran, and a part that may not write is
// never asked to.
TEST_F(Param, ThePartsWriteFollowsTheRulesOfTheClockWrite) {
  sim->setEcho(TTestPart::WriteCommand, {});
  const auto part = std::make_shared<TTestPart>();
  TFParam form(nullptr, part);

  part->Button->click();
  ASSERT_EQ(RequestsOf(TTestPart::WriteCommand).size(), 1u);
  EXPECT_EQ(RequestsOf(TTestPart::WriteCommand)[0].data(), (Bytes{0x34, 0x12}));
  EXPECT_EQ(part->ShownWrites, std::vector<int>{lrOk});
  EXPECT_TRUE(form.Timer1->isActive());

  // Asked for during a tick's clock read.
  sim->setReplyUntil(SimReply::Delayed(200ms), ports.clock.Now() + 1min);
  sim->clearRequests();
  part->Value = 0x0102;
  {
    DuringRequests click(*sim, [&] { part->Button->click(); });
    ASSERT_TRUE(
        TickUntil(form, [&] { return !RequestsOf(TTestPart::WriteCommand).empty() && !Link().RequestBusy; }));
    EXPECT_TRUE(click.ran());
  }
  std::vector<SimRequest> requests = sim->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].command(), 0x01);
  EXPECT_EQ(requests[1].data(), (Bytes{0x02, 0x01}));
  EXPECT_EQ(part->ShownWrites, (std::vector<int>{lrOk, lrOk}));
  sim->clearReplies();

  // Asked for while another request waits: refused, then after the next tick's read.
  sim->queueReplyTo(0x01, SimReply::Delayed(1500ms));
  sim->clearRequests();
  part->Value = 0x0304;
  OnTheClock steps(ports.clock, {{100ms, [&] { part->Button->click(); }}, {1000ms, [&] { TimerTick(form); }}});
  TFrameBuffer otherAnswer{};
  ASSERT_EQ(SendRequest(&port, RequestBuffer(0x01, Number), otherAnswer, device, 3000, false), lrOk);
  EXPECT_EQ(sim->requestCount(), 1u) << "nothing of the window's reached the device meanwhile";
  EXPECT_EQ(part->ShownWrites.size(), 2u) << "a refused write is not the part's to tell";
  ASSERT_TRUE(steps.done());
  ASSERT_TRUE(
      TickUntil(form, [&] { return !RequestsOf(TTestPart::WriteCommand).empty() && !Link().RequestBusy; }));
  requests = sim->requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[1].command(), 0x01) << "the next tick's clock read";
  EXPECT_EQ(requests[2].data(), (Bytes{0x04, 0x03})) << "then the write";
  EXPECT_EQ(part->ShownWrites, (std::vector<int>{lrOk, lrOk, lrOk}));

  // A failed write is handed to the part; the window shows no box of its own.
  sim->clearRequests();
  sim->queueReplyTo(TTestPart::WriteCommand, SimReply::DeviceError(7), 3);
  part->Button->click();
  EXPECT_EQ(part->ShownWrites.back(), DeviceErrorResult(7));
  EXPECT_TRUE(boxes.empty());

  part->Writable = false;
  const int writes = part->Writes;
  part->Button->click();
  EXPECT_EQ(part->Writes, writes);
  EXPECT_TRUE(form.Timer1->isActive());
}

TEST_F(Param, ClosedDuringAClockReadItStartsNothingMore) {
  sim->setReplyUntil(SimReply::Delayed(200ms), ports.clock.Now() + 1min);
  TFParam form(nullptr, std::make_shared<TTestPart>());
  std::unique_ptr<DuringRequests> click;
  const int result = RunModal(form, [&](QDialog *shown) {
    click = std::make_unique<DuringRequests>(*sim, [&] { form.ButtonExit->click(); });
    EXPECT_TRUE(TickUntil(form, [&] { return !shown->isVisible() && !Link().RequestBusy; }));
  });
  EXPECT_TRUE(click->ran());
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_EQ(RequestsOf(0x01).size(), 1u);
}

TEST_F(Param, DestroyedDuringAClockReadTheHandlerLeavesItAlone) {
  sim->setReplyUntil(SimReply::Delayed(200ms), ports.clock.Now() + 1min);
  QPointer<TFParam> form = new TFParam(nullptr, std::make_shared<TTestPart>());
  const DuringRequests destroy(*sim, [&] { delete form.data(); }, DuringRequests::Every);
  Tick(*form);
  ASSERT_TRUE(!form && !Link().RequestBusy);
  EXPECT_EQ(RequestsOf(0x01).size(), 1u);

  // Destroyed during a write: the hourglass is taken back all the same.
  form = new TFParam(nullptr, std::make_shared<TTestPart>());
  form->CheckBoxCur->click();
  form->ButtonWrite->click(); // the form goes during the write
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(boxes.empty());

  // Destroyed during the part's write: the part stays until its write has returned
  // and goes then.
  sim->setEcho(TTestPart::WriteCommand, {});
  auto part = std::make_shared<TTestPart>();
  const std::weak_ptr<TTestPart> partLeft = part;
  form = new TFParam(nullptr, part);
  QPushButton *partButton = part->Button;
  part.reset(); // the window holds it alone
  partButton->click(); // the form goes during the write
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(RequestsOf(TTestPart::WriteCommand).size(), 1u);
  EXPECT_TRUE(partLeft.expired());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Param, TheWindowAsDesigned) {
  QWidget mainWindow;
  mainWindow.setGeometry(100, 50, 600, 500);
  mainWindow.show();
  const auto part = std::make_shared<TTestPart>(300);
  TFParam form(&mainWindow, part);
  EXPECT_EQ(form.windowTitle(), "Параметры прибора");
  EXPECT_EQ(form.size(), QSize(231, 300)) << "the part's height";
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  RunModal(form, [&](QDialog *shown) {
    const QPoint offset = shown->geometry().center() - mainWindow.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
    EXPECT_TRUE(form.ButtonExit->isVisible());
    EXPECT_FALSE(form.ButtonHelp->isVisible());
  });

  EXPECT_EQ(form.CheckBoxCur->text(), "Текущие дата и время");
  EXPECT_EQ(form.ButtonWrite->text(), "Запись даты и времени");
  EXPECT_EQ(form.ButtonExit->text(), "Выход");
  EXPECT_EQ(form.ButtonHelp->text(), "Справка");
  // The part lies between the clock group and the window's buttons.
  EXPECT_GE(part->Label->geometry().top(), form.Bevel1->geometry().bottom());
  EXPECT_LT(part->Button->geometry().bottom(), form.ButtonExit->geometry().top());
  EXPECT_EQ(form.ButtonExit->geometry().bottom(), 300 - 8 - 1);

  EXPECT_EQ(form.DateTimePicker1->displayFormat(), "dd.MM.yyyy");
  EXPECT_TRUE(form.DateTimePicker1->calendarPopup());
  EXPECT_EQ(form.DateTimePicker2->displayFormat(), "HH:mm:ss");
  EXPECT_FALSE(form.DateTimePicker1->accessibleName().isEmpty());
  EXPECT_FALSE(form.DateTimePicker2->accessibleName().isEmpty());

  const QPalette clock = form.StaticTextDateTime->palette();
  EXPECT_EQ(clock.color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(clock.color(QPalette::WindowText), QColor(0, 255, 0));
  EXPECT_TRUE(form.StaticTextDateTime->font().bold());
  EXPECT_EQ(form.StaticTextDateTime->alignment(), Qt::AlignCenter);
  EXPECT_EQ(form.StaticTextDateTime->frameShadow(), QFrame::Sunken);
}
} // namespace
