// The page setup dialog driven as a person uses it, its page sample measured pixel by pixel.
#include "tests/viewer_ui/SetupSupport.h"

#include "platform/widgets/SpinEdit.h"
#include "viewer/forms/USetupPage.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <map>
#include <memory>
#include <set>

namespace {
// The tests drive the page setup dialog with real key and mouse events and check two results of
// each change: the dialog's working copy, WorkSettings, and the small sheet it draws into Sample.
// ProgramSettings is prepared first, because the dialog copies it on opening and writes it back on
// OK. DottedLines and InkBetween turn the sample into numbers, relying on the margin lines being
// exactly this grey and the page number being darker. ChooseFont must be called before the font
// button is clicked, since the font dialog is answered inside that click.
const QColor Grey(0x80, 0x80, 0x80);

class SetupPage : public SetupDialogTest {
protected:
  // The fixture owns one dialog at a time. A second Open destroys the first dialog, so references
  // from an earlier call, and references into its Sample, must not be used afterwards.
  TFSetupPage &Open() {
    form = std::make_unique<TFSetupPage>();
    Activate(*form);
    return *form;
  }

  // The rows and columns of the sample along which grey dots run.
  static std::pair<std::set<int>, std::set<int>> DottedLines(const QImage &sample) {
    // Grey pixels are counted per row and per column in one pass. A dotted line piles up many in
    // its own row or column, while a line crossing it adds at most one there.
    std::map<int, int> perRow, perColumn;
    for (int y = 0; y < sample.height(); ++y)
      for (int x = 0; x < sample.width(); ++x)
        if (sample.pixelColor(x, y) == Grey) {
          ++perRow[y];
          ++perColumn[x];
        }
    std::pair<std::set<int>, std::set<int>> lines;
    // The limit of 10 separates a real line from the two pixels that a pair of crossing lines
    // leaves, and from stray grey in the page number.
    for (const auto &[y, n] : perRow)
      if (n > 10) lines.first.insert(y);
    for (const auto &[x, n] : perColumn)
      if (n > 10) lines.second.insert(x);
    return lines;
  }

  // Dark pixels of the page-number text between two rows.
  static int InkBetween(const QImage &sample, int fromY, int toY) {
    // The rows run from fromY up to but not including toY and are clamped to the image. The outer
    // columns are left out to keep the sheet's border from counting, so a 116 pixel wide sample is
    // read from x = 1 to 111. The limit of 100 also leaves out the margin dots, whose grey is 128.
    int ink = 0;
    for (int y = std::max(fromY, 0); y < std::min(toY, sample.height()); ++y)
      for (int x = 1; x < sample.width() - 4; ++x)
        if (qGray(sample.pixel(x, y)) < 100 && qAlpha(sample.pixel(x, y)) == 255) ++ink;
    return ink;
  }

  // The next font dialog chooses this font (or cancels without one).
  void ChooseFont(std::optional<QFont> font) {
    // The font is captured by value because the handler runs later, when the button is clicked,
    // after this method has returned.
    SetModalHandler([font](QDialog *dialog) {
      auto *fonts = qobject_cast<QFontDialog *>(dialog);
      EXPECT_NE(fonts, nullptr);
      // EXPECT_NE does not stop the handler, so a dialog of another kind has to be turned away
      // here before the pointer is used.
      if (!fonts || !font) return int(QDialog::Rejected);
      fonts->setCurrentFont(*font);
      return int(QDialog::Accepted);
    });
  }

  std::unique_ptr<TFSetupPage> form;
};
} // namespace

TEST_F(SetupPage, OpensWithTheBlocksPageSettings) {
  ProgramSettings.Orientation = 0;
  ProgramSettings.MargTop = 20;
  ProgramSettings.MargLeft = -5;
  // The copy is taken before the dialog opens, so the last check proves that opening alone alters
  // no byte, not even the negative margin.
  const TProgramSettings stored = ProgramSettings;
  TFSetupPage &f = Open();
  EXPECT_EQ(f.windowTitle(), "Параметры страницы");
  EXPECT_EQ(f.size(), QSize(463, 319));
  EXPECT_EQ(f.ComboBoxPaperSize->count(), 6);
  EXPECT_EQ(f.ComboBoxPaperSize->currentText(), "A4 210x297 мм");
  // The code points are spelled out because Latin "OK" looks the same on screen but would not
  // compare equal.
  EXPECT_EQ(f.ButtonOK->text(), QString::fromUtf16(u"\u041E\u041A")) << "ОК in Cyrillic letters";
  EXPECT_EQ(f.GroupBoxOrientation->title(), "Ориентация");
  EXPECT_TRUE(f.RadioButtonPortrait->isChecked());
  EXPECT_EQ(f.CSpinEditTop->text(), "20");
  EXPECT_EQ(f.CSpinEditLeft->text(), "-5");
  EXPECT_EQ(f.CSpinEditBottom->accessibleName(), "Нижнее поле");
  EXPECT_EQ(f.CheckBoxPageNum->text(), "Печатать номера страниц");
  EXPECT_FALSE(f.CheckBoxReportColor->isVisible());
  EXPECT_TRUE(f.CheckBoxReportColor->isChecked());
  EXPECT_EQ(f.Sample.size(), QSize(116, 156)) << "the sample is drawn as the dialog opens";
  EXPECT_EQ(f.Image1->pixmap().size(), QSize(116, 156));
  EXPECT_TRUE(f.Timer1->isActive());
  EXPECT_TRUE(SameBlock(f.WorkSettings, stored));
}

TEST_F(SetupPage, FifteenMillimetreMarginsInTheSample) {
  ProgramSettings.Orientation = 0;
  TFSetupPage &f = Open();
  // The first set holds rows, the second columns. The top line lies at half the margin: 15 gives
  // row 7, and 30 in the next test gives row 15.
  EXPECT_EQ(DottedLines(f.Sample), (std::pair<std::set<int>, std::set<int>>{{7, 146}, {8, 105}}));
  EXPECT_EQ(f.Sample.pixelColor(0, 7), Grey);
  EXPECT_EQ(f.Sample.pixelColor(1, 7), Qt::white);
  QTest::mouseClick(f.RadioButtonLandscape, Qt::LeftButton);
  EXPECT_EQ(f.WorkSettings.Orientation, 1);
  EXPECT_EQ(f.Sample.size(), QSize(156, 116));
  // Turning the sheet swaps the two sets, so the lines keep their distances to the same paper
  // edges.
  EXPECT_EQ(DottedLines(f.Sample), (std::pair<std::set<int>, std::set<int>>{{8, 105}, {7, 146}}));
  EXPECT_EQ(f.Image1->pixmap().size(), QSize(156, 116));
}

TEST_F(SetupPage, TypedMarginsRedrawTheSample) {
  ProgramSettings.Orientation = 0;
  TFSetupPage &f = Open();
  f.CSpinEditTop->selectAll();
  // The first key replaces the selected text, so the box goes from "15" to "3" to "30" and is not
  // empty in between.
  QTest::keyClicks(f.CSpinEditTop, "30");
  EXPECT_EQ(f.WorkSettings.MargTop, 30);
  EXPECT_EQ(*DottedLines(f.Sample).first.begin(), 15);
  EXPECT_EQ(f.EmptyCheckCountdown.Ticks(), 3);
  // Negative and huge margins are taken; their lines fall off the sheet.
  f.CSpinEditLeft->selectAll();
  QTest::keyClicks(f.CSpinEditLeft, "-40");
  f.CSpinEditRight->selectAll();
  QTest::keyClicks(f.CSpinEditRight, "2147483647");
  // These are stored as typed, without clamping; the right margin here is the largest 32-bit int.
  EXPECT_EQ(f.WorkSettings.MargLeft, -40);
  EXPECT_EQ(f.WorkSettings.MargRight, 2147483647);
  EXPECT_EQ(DottedLines(f.Sample).second, std::set<int>{}) << "both column lines lie outside the sample";
}

TEST_F(SetupPage, AnEmptiedMarginBecomesZeroWhenItsTimeRunsOut) {
  ProgramSettings.Orientation = 0;
  TFSetupPage &f = Open();
  Empty(f.CSpinEditTop);
  EXPECT_EQ(f.CSpinEditTop->text(), "");
  EXPECT_EQ(f.WorkSettings.MargTop, 15) << "the margin keeps its value while the box is empty";
  // The ticks are made by hand instead of waiting for the timer. Emptying the box sets the
  // countdown to 3 and this tick takes it to 2; the backspace below sets it to 3 again, so two
  // more ticks leave 1 and the box is still empty. The third one fills in the 0.
  f.Timer1Timer();
  QTest::keyClick(f.CSpinEditBottom, Qt::Key_Backspace); // a key in any margin box starts the wait again
  f.Timer1Timer();
  f.Timer1Timer();
  EXPECT_EQ(f.CSpinEditTop->text(), "");
  f.Timer1Timer();
  EXPECT_EQ(f.CSpinEditTop->text(), "0");
  EXPECT_EQ(f.WorkSettings.MargTop, 0);
  EXPECT_EQ(f.WorkSettings.MargBottom, 1) << "backspace in \"15\" left 1";
  // A copy is needed because the next Open destroys this dialog together with its Sample.
  const QImage filled = f.Sample;
  EXPECT_EQ(*DottedLines(filled).first.begin(), 0);

  // The same as a typed 0.
  TFSetupPage &g = Open();
  g.CSpinEditTop->selectAll();
  QTest::keyClicks(g.CSpinEditTop, "0");
  g.CSpinEditBottom->selectAll();
  QTest::keyClicks(g.CSpinEditBottom, "1");
  EXPECT_EQ(g.Sample, filled);
  EXPECT_TRUE(SameBlock(g.WorkSettings, form->WorkSettings));
}

TEST_F(SetupPage, OnlyAFourIsOffered) {
  TFSetupPage &f = Open();
  QTest::keyClick(f.ComboBoxPaperSize, Qt::Key_Up); // "A3 297x420 мм"
  // The list starts on entry 1 and the Up key would move it to entry 0; the dialog puts it back.
  EXPECT_EQ(f.ComboBoxPaperSize->currentIndex(), 1);
  EXPECT_EQ(f.ComboBoxPaperSize->currentText(), "A4 210x297 мм");
  QTest::keyClick(f.ComboBoxPaperSize->lineEdit(), Qt::Key_End);
  QTest::keyClicks(f.ComboBoxPaperSize->lineEdit(), "x");
  EXPECT_EQ(f.ComboBoxPaperSize->currentText(), "A4 210x297 мм");
  EXPECT_EQ(f.ComboBoxPaperSize->count(), 6);
  EXPECT_EQ(f.WorkSettings.ConfigPage, ProgramSettings.ConfigPage);
}

TEST_F(SetupPage, TheChosenFontSizeIsCappedByTheOrientation) {
  // The first installed family is used, so the test does not depend on a particular font being
  // present.
  const QString family = QFontDatabase::families().value(0);
  ASSERT_FALSE(family.isEmpty());
  QFont fourteen(family, 14);
  fourteen.setBold(true);
  // The font of 14 points is above both limits, so it comes out as 10 in portrait and 12 in
  // landscape.
  for (const auto &[orientation, capped] : std::vector<std::pair<int, int>>{{0, 10}, {1, 12}}) {
    ProgramSettings.Orientation = orientation;
    TFSetupPage &f = Open();
    ChooseFont(fourteen);
    QTest::mouseClick(f.ButtonFont, Qt::LeftButton);
    EXPECT_EQ(f.WorkSettings.FontSize, capped);
    EXPECT_EQ(QString::fromLocal8Bit(f.WorkSettings.Font), family);
    EXPECT_TRUE(f.WorkSettings.FontBold);
    EXPECT_FALSE(f.WorkSettings.FontItalic);
    // Turning the page afterwards leaves the size alone.
    QTest::mouseClick(orientation == 0 ? f.RadioButtonLandscape : f.RadioButtonPortrait, Qt::LeftButton);
    // In the second round the page turns from landscape to portrait and the size stays 12, above
    // the portrait limit of 10. The cap works when a font is chosen, not when the page is turned.
    EXPECT_EQ(f.WorkSettings.FontSize, capped);
  }
  TFSetupPage &f = Open(); // cancelled: nothing changes
  const TProgramSettings before = f.WorkSettings;
  ChooseFont(std::nullopt);
  QTest::mouseClick(f.ButtonFont, Qt::LeftButton);
  EXPECT_TRUE(SameBlock(f.WorkSettings, before));
}

TEST_F(SetupPage, PageNumbersShowAboveTheBottomMargin) {
  ProgramSettings.Orientation = 0;
  TFSetupPage &f = Open();
  const int bottomLine = 146;
  // The band covers rows 134 to 145, just above the margin line. It must be empty first, or the
  // later count would prove nothing about the page number.
  EXPECT_EQ(InkBetween(f.Sample, bottomLine - 12, bottomLine), 0);
  QTest::mouseClick(f.CheckBoxPageNum, Qt::LeftButton);
  EXPECT_TRUE(f.WorkSettings.PageNumVisible);
  const QImage numbered = f.Sample;
  EXPECT_GT(InkBetween(numbered, bottomLine - 12, bottomLine), 5);
  EXPECT_EQ(InkBetween(numbered, bottomLine + 1, 152), 0) << "nothing between the line and the sheet's border";

  ChooseFont(QFont(QFontDatabase::families().value(0), 8, QFont::Bold, true));
  QTest::mouseClick(f.ButtonFont, Qt::LeftButton);
  EXPECT_NE(f.Sample, numbered) << "the number is drawn again in the new font";
}

TEST_F(SetupPage, OnlyOkStoresAndItStoresTheWholeCopy) {
  ProgramSettings.Orientation = 2;
  ProgramSettings.ReportColor = 1;
  // The dialog has no control for these bytes. A recognisable pattern shows whether OK carries
  // them along with the rest of the block.
  std::memset(ProgramSettings.Graph[0].Reserved20, 0x5A, sizeof ProgramSettings.Graph[0].Reserved20);
  const TProgramSettings stored = ProgramSettings;

  // This dialog is not shown, so the landscape sample and the orientation changed from 2 to 1 must
  // already come from its constructor.
  TFSetupPage opened;
  EXPECT_TRUE(opened.RadioButtonLandscape->isChecked());
  EXPECT_EQ(opened.WorkSettings.Orientation, 1);
  EXPECT_EQ(opened.Sample.size(), QSize(156, 116));

  const auto change = [](TFSetupPage &f) {
    f.CSpinEditTop->selectAll();
    QTest::keyClicks(f.CSpinEditTop, "25");
    QTest::mouseClick(f.CheckBoxPageNum, Qt::LeftButton);
  };
  // Cancel, Escape and the close button store nothing.
  for (const auto &close : std::vector<std::function<void(TFSetupPage &)>>{
           [](TFSetupPage &f) { QTest::mouseClick(f.ButtonCancel, Qt::LeftButton); },
           [](TFSetupPage &f) { QTest::keyClick(&f, Qt::Key_Escape); },
           [](TFSetupPage &f) { f.close(); }}) {
    TFSetupPage f;
    const int result = RunModal(f, [&] {
      change(f);
      close(f);
    });
    EXPECT_EQ(result, mrCancel);
    // The stored orientation is still 2 here, although the dialog's own copy already held 1.
    EXPECT_TRUE(SameBlock(ProgramSettings, stored));
  }

  TFSetupPage f;
  const int result = RunModal(f, [&] {
    change(f);
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  });
  EXPECT_EQ(result, 5);
  // Besides the two edits, OK also brings in the orientation that the dialog turned from 2 into 1
  // when it opened.
  TProgramSettings expected = stored;
  expected.Orientation = 1;
  expected.MargTop = 25;
  expected.PageNumVisible = 1;
  EXPECT_TRUE(SameBlock(ProgramSettings, expected));
}

TEST_F(SetupPage, FOneOpensNothing) {
  TFSetupPage &f = Open();
  QTest::keyClick(f.CSpinEditTop, Qt::Key_F1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(boxes.empty());
}
