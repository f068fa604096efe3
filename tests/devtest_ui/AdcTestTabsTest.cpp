// The converter and thermometer tests in the window against a ВСК-4М in memory that
// streams their frames: what the tabs show, the interval, the stops, the silences on a
// clock the test sets, and the ends that tests mode off, the reset and leaving the tab
// bring.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/core/TestProtocol.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/ValueLabel.h"
#include "tests/support/AssistiveTool.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Number = 1234;

class AdcTests : public DevtestWindowTest {
protected:
  // In tests mode with a ВСК-4М whose second lasts `second`.
  TFMain &InTestsMode(std::chrono::milliseconds second = 20ms) {
    SimDeviceState state = TestModeIndicator(Number);
    state.testSecond = second;
    sim = &AddDevice(3, state);
    TFMain &w = Start();
    ConnectThrough(3);
    EXPECT_TRUE(Link().DeviceConnected);
    w.Timer1->stop();
    w.BitBtnStartTestMode->click();
    sim->clearRequests();
    boxes.clear();
    return w;
  }

  // The payload of the last request the device received.
  Bytes LastRequest() const {
    const std::vector<SimRequest> sent = sim->requests();
    return sent.empty() ? Bytes{} : sent.back().payload;
  }

  static Bytes Request(std::uint8_t command, std::uint8_t interval) {
    return {command, 0xD2, 0x04, 0x00, 0x01, 0x00, interval};
  }

  bool Streams(std::uint8_t frameCommand) const { return sim->state().ownStreams.count(frameCommand) != 0; }

  // A clock the test moves; the test timer ticks only when the test calls it.
  void OwnClock(TFMain &w) {
    w.Session.Clock = [this] { return now; };
    w.Timer2->stop();
  }
  void Advance(int ms) { now += ms / 86400000.0; }

  QString Protocol(TFMain &w) const { return ProtocolText(Link().CurrentDevice, w.Session.Results(), "STAMP"); }

  InMemoryDevice *sim = nullptr;
  TDateTime now = 40000.5;
};
} // namespace

TEST_F(AdcTests, ConverterShowsTheStreamedSamplesAndTheCurrent) {
  TFMain &w = InTestsMode();
  w.PageControl2->setCurrentWidget(w.TabSheet6);
  EXPECT_FALSE(w.CSpinEditIntervalADC->isVisibleTo(w.TabSheet6)); // hidden until the first start
  w.ButtonADCStart->click();
  EXPECT_EQ(LastRequest(), Request(0x39, 1));
  EXPECT_EQ(main->Session.State, tsConverter);
  EXPECT_TRUE(TFMain::Started(w.TabSheet6));
  EXPECT_TRUE(w.Timer2->isActive());
  for (QWidget *shown : std::initializer_list<QWidget *>{w.CheckBoxADCOK, w.StaticTextADC, w.StaticTextADCRes, w.StaticText5,
                                                         w.LabelADC, w.CSpinEditIntervalADC, w.ButtonIntervalADC,
                                                         w.ButtonStopADC})
    EXPECT_TRUE(shown->isVisibleTo(w.TabSheet6)) << shown->objectName().toStdString();

  struct Case {
    std::uint16_t sample;
    const char *current;
  } cases[] = {{1000, "I = 4,9 mA"}, {4063, "I = 20,0 mA"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sample);
    sim->state().converterSamples.fill(c.sample);
    ASSERT_TRUE(PassUntil([&] { return w.StaticTextADCRes->text() == c.current; }, 3s)) << w.StaticTextADCRes->text().toStdString();
    EXPECT_EQ(SpokenText(w.StaticTextADCRes), c.current);
  }
  EXPECT_EQ(w.StaticTextADC->text(), QString("4063  ").repeated(16));
  EXPECT_EQ(SpokenText(w.StaticTextADC), w.StaticTextADC->text());

  w.CheckBoxADCOK->click(); // the verdict stops the frames
  EXPECT_EQ(LastRequest(), Request(0x39, 0));
  EXPECT_EQ(main->Session.State, tsNone);
  EXPECT_FALSE(Streams(0x0C));
  EXPECT_TRUE(Protocol(w).contains("7. Тест АЦП.\r\n" + QString("4063  ").repeated(16) +
                                   "\r\nI = 20,0 mA\r\nЗначение в допустимых пределах\r\n\r\n"))
      << Protocol(w).toStdString();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AdcTests, IntervalEditorRetimesAndEveryClickOnTheVerdictStops) {
  TFMain &w = InTestsMode(1000ms);
  w.ButtonADCStart->click();
  w.CSpinEditIntervalADC->SetValue(7);
  w.ButtonIntervalADC->click();
  EXPECT_EQ(LastRequest(), Request(0x39, 7));
  EXPECT_EQ(sim->state().ownStreams.at(0x0C).every, 7s);
  w.CheckBoxADCOK->click();
  EXPECT_TRUE(w.CheckBoxADCOK->isChecked());
  EXPECT_EQ(LastRequest(), Request(0x39, 0));
  EXPECT_EQ(main->Session.State, tsNone);

  // "Изменить" starts stopped frames again; unticking the verdict stops them again.
  w.ButtonIntervalADC->click();
  EXPECT_EQ(main->Session.State, tsConverter);
  EXPECT_TRUE(Streams(0x0C));
  w.CheckBoxADCOK->click();
  EXPECT_FALSE(w.CheckBoxADCOK->isChecked());
  EXPECT_EQ(LastRequest(), Request(0x39, 0));
  EXPECT_EQ(main->Session.State, tsNone);
  EXPECT_FALSE(Streams(0x0C));
}

// An assistive tool's Toggle of a verdict box stops its test as a click does.
TEST_F(AdcTests, TheVerdictBoxesStopTheirTestOnAnAssistiveToolsToggle) {
  TFMain &w = InTestsMode(1000ms);
  const struct {
    QPushButton *start;
    QCheckBox *verdict;
    std::uint8_t command;
  } tests[] = {{w.ButtonADCStart, w.CheckBoxADCOK, 0x39}, {w.ButtonTermoStart, w.CheckBoxTermoRes, 0x3A}};
  for (const auto &t : tests) {
    SCOPED_TRACE(t.verdict->objectName().toStdString());
    for (const bool ticked : {true, false}) {
      t.start->click();
      ASSERT_NE(main->Session.State, tsNone);
      ASSERT_TRUE(ToggleAsAssistiveTool(t.verdict));
      EXPECT_EQ(t.verdict->isChecked(), ticked);
      EXPECT_EQ(LastRequest(), Request(t.command, 0));
      EXPECT_EQ(main->Session.State, tsNone);
    }
  }
  EXPECT_TRUE(boxes.empty());
}

// The converter may stay silent three intervals (interval 20: 60 s), the thermometer 15 s;
// then the link-error box, once, and "Тест прерван".
TEST_F(AdcTests, SilenceEndsTheTestAfterItsLimit) {
  struct Case {
    int interval, limitMs;
    bool converter;
  } cases[] = {{20, 60000, true}, {1, 3000, true}, {20, 15000, false}};
  TFMain &w = InTestsMode(1000ms);
  OwnClock(w);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.interval << (c.converter ? " converter" : " thermometer"));
    boxes.clear();
    Link().CurrentDevice.BadPackets = 0;
    w.CSpinEditIntervalADC->SetValue(c.interval);
    (c.converter ? w.ButtonADCStart : w.ButtonTermoStart)->click();
    w.Timer2->stop();
    sim->state().ownStreams.clear(); // the device falls silent
    TValueLabel *result = c.converter ? w.StaticTextADCRes : w.StaticTextTermo;
    (c.converter ? main->Session.Converter.Current : main->Session.Thermometer.Reading) = "shown";
    Advance(c.limitMs);
    w.Timer2Timer();
    EXPECT_EQ(main->Session.State, c.converter ? tsConverter : tsThermometer);
    EXPECT_EQ(result->text(), "shown");
    Advance(1);
    w.Timer2Timer();
    EXPECT_EQ(main->Session.State, tsNone);
    EXPECT_EQ(result->text(), "Тест прерван");
    EXPECT_EQ(BoxesSaying("Нет связи с прибором"), 1);
    EXPECT_EQ(Link().CurrentDevice.BadPackets, 1);
    w.Timer2Timer();
    EXPECT_EQ(BoxesSaying("Нет связи с прибором"), 1);
  }
}

TEST_F(AdcTests, AFailedStopLeavesTheTestWatched) {
  struct Case {
    QPushButton *TFMain::*stop;
    int state;
  } cases[] = {{&TFMain::ButtonStopADC, tsConverter}, {&TFMain::ButtonTermoStop, tsThermometer}};
  TFMain &w = InTestsMode(1000ms);
  OwnClock(w);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    boxes.clear();
    (c.state == tsConverter ? w.ButtonADCStart : w.ButtonTermoStart)->click();
    ASSERT_EQ(main->Session.State, c.state);
    sim->queueReplyTo(c.state == tsConverter ? 0x39 : 0x3A, SimReply::WrongChecksum(), 3);
    (w.*c.stop)->click();
    EXPECT_EQ(BoxesSaying("Ошибка при передаче данных"), 1);
    EXPECT_EQ(main->Session.State, c.state);
    EXPECT_TRUE(w.Timer2->isActive()); // on again after the command, whatever came of it
    w.Timer2->stop();
    Advance(15001);
    w.Timer2Timer();
    EXPECT_EQ(main->Session.State, tsNone);
  }
}

TEST_F(AdcTests, ThermometerShowsItsReadingAtTheConverterInterval) {
  TFMain &w = InTestsMode();
  w.PageControl2->setCurrentWidget(w.TabSheet6);
  w.CSpinEditIntervalADC->SetValue(2); // the thermometer has no editor of its own
  w.PageControl2->setCurrentWidget(w.TabSheet7);
  w.ButtonTermoStart->click();
  EXPECT_EQ(LastRequest(), Request(0x3A, 2));
  EXPECT_EQ(main->Session.State, tsThermometer);
  EXPECT_TRUE(TFMain::Started(w.TabSheet7));
  EXPECT_TRUE(w.CheckBoxTermoRes->isVisibleTo(w.TabSheet7));

  struct Case {
    std::uint16_t raw;
    const char *shown;
  } cases[] = {{650, "25,0"}, {0, "-40,0"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.raw);
    sim->state().thermometerRaw = c.raw;
    ASSERT_TRUE(PassUntil([&] { return w.StaticTextTermo->text() == c.shown; }, 3s));
    EXPECT_EQ(SpokenText(w.StaticTextTermo), c.shown);
  }
  w.CheckBoxTermoRes->click();
  EXPECT_EQ(LastRequest(), Request(0x3A, 0));
  EXPECT_EQ(main->Session.State, tsNone);
  EXPECT_FALSE(Streams(0x0D));
  EXPECT_TRUE(Protocol(w).contains("8. Тест микросхемы термометра.\r\nТермометр исправен\r\n"));
}

// A thermometer frame carries the converter's bits: during the converter test it is
// shown as converter samples.
TEST_F(AdcTests, AThermometerFrameCountsAsAConverterFrame) {
  TFMain &w = InTestsMode(1000ms);
  w.CSpinEditIntervalADC->SetValue(20);
  w.ButtonADCStart->click();
  DeviceSends(*sim, SimThermometerFrame(sim->state()));
  ASSERT_TRUE(PassUntil([&] { return !w.StaticTextADC->text().isEmpty(); }, 3s));
  EXPECT_EQ(w.StaticTextADC->text(), "650  " + QString("0  ").repeated(15));
  EXPECT_EQ(w.StaticTextADCRes->text(), "I = 0,2 mA");
}

// Tests mode off, the reset and leaving the tab each stop the running stream; the reset
// and tests mode off also hide the tabs' controls.
TEST_F(AdcTests, LeavingTheTestStopsItsFrames) {
  enum class End { TestsModeOff, Reset, OtherTab };
  const End ends[] = {End::TestsModeOff, End::Reset, End::OtherTab};
  TFMain &w = InTestsMode(1000ms);
  for (End end : ends) {
    for (int state : {tsConverter, tsThermometer}) {
      SCOPED_TRACE(testing::Message() << int(end) << " in state " << state);
      if (!main->Session.ModeOn) w.BitBtnStartTestMode->click();
      QWidget *tab = state == tsConverter ? w.TabSheet6 : w.TabSheet7;
      w.PageControl2->setCurrentWidget(tab);
      // The verdicts ticked in the records: drawn without their handlers, which would
      // stop the test.
      if (state == tsConverter) {
        w.ButtonADCStart->click();
        main->Session.Converter.InLimits = true;
        main->Session.Converter.Current = "I = 4,9 mA";
      } else {
        w.ButtonTermoStart->click();
        main->Session.Thermometer.Ok = true;
        main->Session.Thermometer.Reading = "25,0";
      }
      ASSERT_EQ(main->Session.State, state);
      sim->clearRequests();
      switch (end) {
      case End::TestsModeOff: w.BitBtnStartTestMode->click(); break;
      case End::Reset: w.ButtonClear->click(); break;
      case End::OtherTab: w.PageControl2->setCurrentWidget(w.TabSheet2); break;
      }
      EXPECT_EQ(main->Session.State, tsNone);
      ASSERT_GE(sim->requests().size(), 1u);
      EXPECT_EQ(sim->requests().front().payload, Request(state == tsConverter ? 0x39 : 0x3A, 0));
      EXPECT_FALSE(Streams(state == tsConverter ? 0x0C : 0x0D));
      if (end == End::OtherTab) continue;
      for (QWidget *hidden : std::initializer_list<QWidget *>{w.CheckBoxADCOK, w.StaticTextADC, w.StaticTextADCRes, w.LabelADC,
                                                              w.CSpinEditIntervalADC, w.ButtonIntervalADC, w.ButtonStopADC,
                                                              w.StaticText5, w.StaticTextTermo, w.ButtonTermoStop,
                                                              w.CheckBoxTermoRes})
        EXPECT_FALSE(hidden->isVisibleTo(hidden->parentWidget())) << hidden->objectName().toStdString();
      EXPECT_FALSE(TFMain::Started(tab));
      // Kept: the verdict ticks, the converter's result; the thermometer's goes.
      EXPECT_TRUE(w.CheckBoxADCOK->isChecked() || state != tsConverter);
      EXPECT_TRUE(w.CheckBoxTermoRes->isChecked() || state != tsThermometer);
      if (state == tsConverter) {
        EXPECT_EQ(w.StaticTextADCRes->text(), "I = 4,9 mA");
      }
      EXPECT_EQ(w.StaticTextTermo->text(), "");
    }
  }
}
