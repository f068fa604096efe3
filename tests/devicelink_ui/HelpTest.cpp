// The help window the programs share: 624 × 533 with its frame wherever it opens, the
// program's paragraphs read-only, and its place in the middle of its owner or of the
// desktop.
#include "devicelink/forms/UHelp.h"
#include "tests/devicelink_ui/DialogTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

namespace {
class Help : public DialogTest {
protected:
  // The window as the program shows it: modally, read from inside its loop.
  static void Shown(TFHelp &help, const std::function<void()> &look) {
    SetModalHandler([&](QDialog *shown) {
      EXPECT_EQ(shown, &help);
      look();
      return int(mrCancel);
    });
    ShowModal(&help);
  }
};
} // namespace

TEST_F(Help, IsItsSizeWithTheFrameInTheMiddleOfItsOwnerOrOfTheDesktop) {
  QWidget owner;
  owner.setGeometry(150, 120, 400, 350); // room around it on the 800 × 600 offscreen desktop
  owner.show();
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    THelpPlace place;
    QPoint centre;
  } cases[] = {{THelpPlace::OnOwner, owner.frameGeometry().center()}, {THelpPlace::OnDesktop, desktop.center()}};
  for (const auto &c : cases) {
    TFHelp help(&owner, {}, c.place);
    QRect outer, inner;
    Shown(help, [&] {
      outer = help.frameGeometry();
      inner = help.geometry();
    });
    EXPECT_EQ(outer.size(), QSize(624, 533));
    EXPECT_NE(inner.size(), outer.size()) << "a window with a frame shows the difference";
    EXPECT_LE((outer.center() - c.centre).manhattanLength(), 1) << outer.center().x() << "," << outer.center().y();
    EXPECT_TRUE(desktop.contains(outer));
  }

  // An owner near a corner of the desktop: the window stays on it.
  for (const QPoint corner : {desktop.topLeft(), desktop.bottomRight() - QPoint(300, 200)}) {
    owner.setGeometry(QRect(corner, QSize(300, 200)));
    TFHelp help(&owner, {}, THelpPlace::OnOwner);
    QRect outer;
    Shown(help, [&] { outer = help.frameGeometry(); });
    EXPECT_EQ(outer.size(), QSize(624, 533));
    EXPECT_TRUE(desktop.contains(outer)) << outer.x() << "," << outer.y();
  }
}

TEST_F(Help, ShowsTheProgramsParagraphsReadOnly) {
  const QStringList paragraphs = {"Первый абзац.", "", "2. Второй абзац. "};
  TFHelp help(nullptr, paragraphs, THelpPlace::OnDesktop);
  EXPECT_EQ(help.windowTitle(), "Справка");
  EXPECT_TRUE(help.RichEdit1->isReadOnly());
  EXPECT_EQ(help.RichEdit1->accessibleName(), "Справка");
  EXPECT_EQ(help.RichEdit1->document()->blockCount(), 3);
  EXPECT_EQ(help.RichEdit1->toPlainText(), paragraphs.join('\n'));
  EXPECT_EQ(help.RichEdit1->font().family(), "Arial");
  EXPECT_EQ(help.RichEdit1->font().pixelSize(), 13);
  EXPECT_EQ(help.RichEdit1->textCursor().position(), 0); // read from the top

  TFHelp empty(nullptr, {}, THelpPlace::OnDesktop);
  EXPECT_TRUE(empty.RichEdit1->toPlainText().isEmpty());
}
