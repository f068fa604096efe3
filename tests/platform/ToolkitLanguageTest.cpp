// The toolkit's own texts on a Russian desktop: the question boxes' standard buttons and
// the file dialogs read in Russian, as the program's application object makes them;
// without a translation for the locale, or without the files, they stay English and
// nothing is shown. The file dialogs show each filter as the program gives it.
//
// The application object is the process's own and reads the desktop's locale when it is
// made, so this program has a main of its own, which sets a Russian locale first.
#include "platform/core/MessageBox.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/ToolkitTranslation.h"
#include "tests/support/AssistiveTool.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ShownBox.h"
#include "tests/support/ShownFilters.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
// A button as a person and an assistive tool meet it: the text painted (its mnemonic
// mark taken off) must be the text spoken.
QString ButtonText(QAbstractButton *button) {
  if (!button) return "(no button)";
  const QString painted = button->text().remove(u'&');
  EXPECT_EQ(SpokenText(button), painted);
  return painted;
}

// The buttons of a Yes/No/Cancel question made through the message-box seam, read
// while the box is up; the box is then cancelled.
QStringList QuestionButtons() {
  QStringList texts;
  QTimer::singleShot(0, [&texts] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) return;
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
      texts << ButtonText(box->button(b));
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(ApplicationMessageBox("Запомнить параметры калибровки?", "Калибровка",
                                  MB_YESNOCANCEL | MB_ICONQUESTION),
            IDCANCEL);
  return texts;
}

// What a file dialog shows: its accept and cancel buttons, the file-name label and the
// filters, each as it reads on the screen.
struct ShownFileDialog {
  QString accept;
  QString cancel;
  QString fileNameLabel;
  QStringList filters;
  QString filterSpoken; // the filter chosen, as an assistive tool reads the list
};

ShownFileDialog ShowFileDialog(bool save) {
  ShownFileDialog shown;
  SetModalHandler([&shown, save](QDialog *dialog) {
    auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
    if (buttons) {
      shown.accept = ButtonText(buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open));
      shown.cancel = ButtonText(buttons->button(QDialogButtonBox::Cancel));
    }
    if (auto *label = dialog->findChild<QLabel *>("fileNameLabel")) shown.fileNameLabel = label->text().remove(u'&');
    if (const auto *files = qobject_cast<QFileDialog *>(dialog)) shown.filters = ShownFilters(*files);
    if (auto *types = dialog->findChild<QComboBox *>("fileTypeCombo")) {
      QAccessibleInterface *face = QAccessible::queryAccessibleInterface(types);
      shown.filterSpoken = face ? face->text(QAccessible::Value) : QString();
    }
    return int(QDialog::Rejected);
  });
  const TFileDialogSettings settings{"Dialog", "Файл", ".dat", "Файлы с данными(*.dat)|*.dat|Все файлы|*.*",
                                     QDir::tempPath()};
  const QString chosen = save ? ExecuteSaveDialog(settings, nullptr) : ExecuteOpenDialog(settings, nullptr);
  SetModalHandler({});
  EXPECT_TRUE(chosen.isEmpty());
  return shown;
}

class ToolkitLanguage : public ::testing::Test {
protected:
  void SetUp() override { RecordShownBoxes(boxes); }
  // Back to what the application object installed, for the next test in this process.
  void TearDown() override {
    SetMessageBoxHandler({});
    InstallToolkitTranslation(QLocale::system());
  }

  // Installs the translation for a locale as the application object would, and checks
  // that it told the user nothing.
  bool Install(const QLocale &locale, const QString &folder = ToolkitTranslationsFolder()) {
    const bool installed = InstallToolkitTranslation(locale, folder);
    EXPECT_TRUE(boxes.empty());
    return installed;
  }

  // The question boxes' buttons are asked for through the real box, not the handler.
  QStringList Question() {
    SetMessageBoxHandler({});
    const QStringList texts = QuestionButtons();
    RecordShownBoxes(boxes);
    return texts;
  }

  std::vector<ShownBox> boxes;
};
} // namespace

TEST_F(ToolkitLanguage, OnARussianDesktopTheQuestionBoxesButtonsReadInRussian) {
  EXPECT_EQ(Question(), QStringList({"Да", "Нет", "Отмена"}));
}

TEST_F(ToolkitLanguage, OnARussianDesktopTheFileDialogsReadInRussianWithTheFiltersAsGiven) {
  const ShownFileDialog open = ShowFileDialog(false);
  EXPECT_EQ(open.accept, "Открыть");
  EXPECT_EQ(open.cancel, "Отмена");
  EXPECT_EQ(open.fileNameLabel, "Имя файла:");
  EXPECT_EQ(open.filters, QStringList({"Файлы с данными(*.dat)", "Все файлы"}));
  EXPECT_EQ(open.filterSpoken, "Файлы с данными(*.dat)");

  const ShownFileDialog save = ShowFileDialog(true);
  EXPECT_EQ(save.accept, "Сохранить");
  EXPECT_EQ(save.cancel, "Отмена");
  EXPECT_EQ(save.filters, open.filters);
}

TEST_F(ToolkitLanguage, UnderTheCOrAnEnglishLocaleTheToolkitStaysEnglish) {
  for (const char *name : {"C.UTF-8", "C", "en_US.UTF-8"}) {
    SCOPED_TRACE(name);
    Install(QLocale(QString::fromLatin1(name)));
    EXPECT_EQ(Question(), QStringList({"Yes", "No", "Cancel"}));
    const ShownFileDialog open = ShowFileDialog(false);
    EXPECT_EQ(std::make_pair(open.accept, open.cancel), std::make_pair(QString("Open"), QString("Cancel")));
    EXPECT_EQ(ShowFileDialog(true).accept, "Save");
  }
}

TEST_F(ToolkitLanguage, WithoutTheTranslationFilesTheToolkitStaysEnglishAndSaysNothing) {
  const QTemporaryDir empty;
  EXPECT_FALSE(Install(QLocale(QLocale::Russian, QLocale::Russia), empty.path()));
  EXPECT_FALSE(Install(QLocale(QLocale::Russian, QLocale::Russia), empty.filePath("missing")));
  EXPECT_EQ(Question(), QStringList({"Yes", "No", "Cancel"}));
  EXPECT_EQ(ShowFileDialog(false).accept, "Open");

  EXPECT_TRUE(Install(QLocale(QLocale::Russian, QLocale::Russia))) << "and back, with the files";
  EXPECT_EQ(Question(), QStringList({"Да", "Нет", "Отмена"}));
}

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A Russian desktop, whatever the shell that runs the tests speaks.
  for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  setenv("LANG", "ru_RU.UTF-8", 1);
  TApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
