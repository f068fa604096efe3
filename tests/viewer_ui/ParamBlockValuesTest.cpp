// The viewer's part of the device parameters window against the simulated device in
// memory, the link's clock and the window's ticks in the test's hands: the stored
// parameter block's two intervals and relay load limit, read at opening and shown
// read-only, and the window with them as designed.
#include "devicelink/core/Link.h"
#include "devicelink/forms/UParam.h"
#include "tests/devicelink_ui/CaptionFit.h"
#include "tests/devicelink_ui/DialogTestSupport.h"
#include "tests/devicelink_ui/ParamFixture.h"
#include "tests/support/Screenshots.h"
#include "viewer/forms/ParamBlockValues.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using viewer::TParamBlockValues;

namespace {

using ParamBlockValues = MemoryParamDialogTest;

TEST_F(ParamBlockValues, OpensWithTheStoredBlocksValues) {
  struct Case {
    const char *name;
    std::uint16_t relayCode;
    bool answers;
    const char *save, *output, *limit;
  } const cases[] = {
      {"level at 1234 tenths", 1234, true, "30", "5", "123,4"},
      {"level in no segment", 0, true, "30", "5", "0,0"},
      {"no answer", 1234, false, "0", "0", "0,0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim->state().relayCode = c.relayCode;
    if (!c.answers) sim->setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + 1min);
    sim->clearRequests();
    const auto values = std::make_shared<TParamBlockValues>();
    TFParam form(nullptr, values);

    const std::vector<SimRequest> reads = sim->requests();
    ASSERT_EQ(reads.size(), c.answers ? 1u : 3u);
    EXPECT_EQ(reads[0].payload, (Bytes{0x3F, 0x45, 0x23, 0x01, 0x04, 0x00, 0x00, 0x10, 0x08, 0x01}));
    EXPECT_EQ(values->Edit2->text(), c.save);
    EXPECT_EQ(values->Edit3->text(), c.output);
    EXPECT_EQ(values->Edit1->text(), c.limit);
    EXPECT_TRUE(boxes.empty()); // the read's result is not examined
    sim->clearReplies();
  }
}

// Opened while another request waits, the window gets no parameter block: it shows
// zeros and tells nothing, and once that request is over its next tick reads the block,
// once.
TEST_F(ParamBlockValues, OpenedDuringAnotherRequestItShowsZerosUntilItsNextTick) {
  sim->queueReplyTo(0x01, SimReply::Delayed(300ms));
  const auto values = std::make_shared<TParamBlockValues>();
  std::unique_ptr<TFParam> form;
  QTimer::singleShot(0, [&] { form = std::make_unique<TFParam>(nullptr, values); }); // served during the wait
  TFrameBuffer otherAnswer{};
  ASSERT_EQ(SendRequest(&port, RequestBuffer(0x01, Number), otherAnswer, device, 3000, false), lrOk);
  ASSERT_TRUE(form);
  EXPECT_EQ(values->Edit2->text(), "0");
  EXPECT_EQ(values->Edit3->text(), "0");
  EXPECT_EQ(values->Edit1->text(), "0,0");
  EXPECT_TRUE(RequestsOf(0x3F).empty());

  Tick(*form);
  ASSERT_EQ(values->Edit2->text(), "30");
  EXPECT_EQ(values->Edit3->text(), "5");
  EXPECT_EQ(values->Edit1->text(), "123,4");
  const std::size_t clockReads = RequestsOf(0x01).size();
  Tick(*form);
  Tick(*form);
  ASSERT_GE(RequestsOf(0x01).size(), clockReads + 2);
  EXPECT_EQ(RequestsOf(0x3F).size(), 1u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ParamBlockValues, TheWindowAsDesigned) {
  const auto values = std::make_shared<TParamBlockValues>();
  TFParam form(nullptr, values);
  EXPECT_EQ(form.size(), QSize(231, 375));
  EXPECT_EQ(form.findChild<QSpinBox *>(), nullptr) << "nothing to edit";
  EXPECT_EQ(form.findChild<QPushButton *>("ButtonWriteParam"), nullptr);
  const struct {
    QLabel *label;
    QLineEdit *edit;
    const char *name, *caption;
  } rows[] = {{values->Label1, values->Edit2, "Edit2", "Интервал сохранения данных в памяти"},
              {values->Label2, values->Edit3, "Edit3", "Интервал выдачи данных  в порт"},
              {values->Label5, values->Edit1, "Edit1", "Предельное значение нагрузки"}};
  for (const auto &row : rows) {
    EXPECT_EQ(row.label->text(), row.caption);
    EXPECT_EQ(row.edit->accessibleName(), row.caption);
    EXPECT_TRUE(row.edit->isReadOnly());
    EXPECT_EQ(form.findChild<QLineEdit *>(row.name), row.edit);
    EXPECT_GE(row.label->geometry().top(), form.Bevel1->geometry().bottom());
  }
  EXPECT_EQ(values->Label3->text(), "сек.");
  EXPECT_EQ(values->Label4->text(), "сек.");
  form.show();
  EXPECT_EQ(ClippedCaptions(&form), "");
}

using ParamScreenshot = MemoryParamDialogTest;

TEST_F(ParamScreenshot, SavesTheParameterWindow) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(ShotFolder());
  TDateTime clock = 0;
  TryEncodeDateTime({2024, 3, 5, 13, 45, 10, 0}, clock);
  SetSimDeviceClock(sim->state(), clock);
  TFParam param(nullptr, std::make_shared<TParamBlockValues>());
  RunModal(param, [&](QDialog *shown) {
    Tick(param);
    EXPECT_FALSE(param.StaticTextDateTime->text().isEmpty());
    SaveShot(shown, "param");
  });
}
} // namespace
