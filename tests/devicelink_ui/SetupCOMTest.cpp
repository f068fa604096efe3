/*
 * Checks how the port dialog turns the stored port number into its controls and back.
 * Link().SerialComNumber is read when the form is built and written on OK; 0 means search for
 * devices, any other value a fixed port. Between the two, SelectedPort holds the form's choice,
 * which can differ from the entry the combo shows. The list comes from the folder named in
 * SERIALCOMM_DIR, so a PortListFolder has to exist before the form is built.
 */
#include "devicelink/core/DeviceText.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/USetupCOM.h"
#include "tests/devicelink_ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// A port list of its own for each test: COMn symlinks in a scratch SERIALCOMM_DIR.
class PortListFolder {
public:
  // The old value is saved in the initialiser list, before the body overwrites the variable. An
  // empty list of numbers leaves an empty folder, which stands for a machine without ports.
  explicit PortListFolder(std::initializer_list<int> numbers) : saved(qgetenv("SERIALCOMM_DIR")) {
    for (int n : numbers) QFile::link("/dev/null", dir.file(QString("COM%1").arg(n)));
    qputenv("SERIALCOMM_DIR", dir.path().toLocal8Bit());
  }
  ~PortListFolder() {
    // A null array means the variable was not set at all, which differs from set but empty, so it
    // is removed again instead of being set to nothing.
    if (saved.isNull())
      qunsetenv("SERIALCOMM_DIR");
    else
      qputenv("SERIALCOMM_DIR", saved);
  }

private:
  TempDir dir;
  QByteArray saved;
};

QStringList Entries(const QComboBox *combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// Picks an entry the way a user does, from the keyboard, so that the change handler runs.
void ChooseEntry(QComboBox *combo, const QString &text) {
  // The combo must be enabled: a disabled one takes no keys, and the loop below would not end. A
  // failed ASSERT leaves only this helper, and the calling test goes on.
  const int wanted = combo->findText(text);
  ASSERT_GE(wanted, 0) << text.toStdString();
  // Home gives a known start at entry 0, from which Down moves one entry at a time.
  QTest::keyClick(combo, Qt::Key_Home);
  while (combo->currentIndex() < wanted) QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_EQ(combo->currentText(), text);
}
} // namespace

using SetupCOM = DialogTest;

TEST_F(SetupCOM, TheFormAsItOpens) {
  PortListFolder ports({3, 12, 5});
  Link().SerialComNumber = 5;
  TFSetupCOM form;
  EXPECT_EQ(form.windowTitle(), "Настройка СОМ-порта");
  EXPECT_EQ(form.size(), QSize(272, 130));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.CheckBox1->text(), "Автопоиск всех  подключенных приборов");
  EXPECT_EQ(form.Label1->text(), "Порт связи");
  EXPECT_EQ(form.ButtonOK->text(), "OK");
  EXPECT_EQ(form.ButtonCancel->text(), "Отмена");
  EXPECT_FALSE(form.ComboBox1->isEditable());
  // The ports were given as 3, 12, 5 and come out by number; sorted as text, COM12 would stand
  // first.
  EXPECT_EQ(Entries(form.ComboBox1), QStringList({"COM3", "COM5", "COM12"}));
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_TRUE(form.ComboBox1->isEnabled());
  EXPECT_EQ(form.ComboBox1->currentText(), "COM5");
  EXPECT_EQ(form.SelectedPort, 5);
}

// The combo shows COM3, but merely showing it is no choice: with nothing picked, OK leaves the
// stored 0 and so the search.
TEST_F(SetupCOM, UntickingTheSearchWithoutAChoiceKeepsTheSearch) {
  PortListFolder ports({3, 5});
  Link().SerialComNumber = 0;
  TFSetupCOM form;
  EXPECT_TRUE(form.CheckBox1->isChecked());
  EXPECT_FALSE(form.ComboBox1->isEnabled());
  EXPECT_FALSE(form.Label1->isEnabled());
  EXPECT_EQ(form.ComboBox1->currentText(), "COM3");
  bool enabledAfterUntick = false;
  const int result = RunModal(form, [&](QDialog *) {
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    // The state is taken while the dialog is open, before OK closes it.
    enabledAfterUntick = form.ComboBox1->isEnabled() && form.Label1->isEnabled();
    form.ButtonOK->click();
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_TRUE(enabledAfterUntick);
  EXPECT_EQ(Link().SerialComNumber, 0);
}

TEST_F(SetupCOM, AFixedPortNoLongerListedIsKept) {
  PortListFolder ports({3, 5, 12});
  Link().SerialComNumber = 7;
  TFSetupCOM form;
  // Port 7 is not in the list, so the combo falls back to its first entry, COM3, while
  // SelectedPort keeps 7. OK stores the latter.
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form.SelectedPort, 7);
  RunModal(form, [&](QDialog *) { form.ButtonOK->click(); });
  EXPECT_EQ(Link().SerialComNumber, 7);
}

TEST_F(SetupCOM, WithoutListedPortsCom1IsOffered) {
  PortListFolder ports({});
  Link().SerialComNumber = 0;
  TFSetupCOM form;
  EXPECT_EQ(Entries(form.ComboBox1), QStringList({"COM1"}));
  // Here the offered COM1 counts as selected from the start, so unticking the search and pressing
  // OK stores 1 without a pick from the list.
  EXPECT_EQ(form.SelectedPort, 1);
  RunModal(form, [&](QDialog *) {
    form.CheckBox1->click();
    form.ButtonOK->click();
  });
  EXPECT_EQ(Link().SerialComNumber, 1);
}

TEST_F(SetupCOM, AChosenPortIsStoredOnOk) {
  PortListFolder ports({3, 5, 12});
  Link().SerialComNumber = 0;
  TFSetupCOM form;
  RunModal(form, [&](QDialog *) {
    // The search is unticked first, because the combo is disabled while it is on.
    form.CheckBox1->click();
    ChooseEntry(form.ComboBox1, "COM12");
    form.ButtonOK->click();
  });
  EXPECT_EQ(form.SelectedPort, 12);
  EXPECT_EQ(Link().SerialComNumber, 12);
}

TEST_F(SetupCOM, CancelOrCloseChangesNothing) {
  PortListFolder ports({3, 5, 12});
  Link().SerialComNumber = 5;
  {
    TFSetupCOM form;
    const int result = RunModal(form, [&](QDialog *) {
      ChooseEntry(form.ComboBox1, "COM12");
      form.ButtonCancel->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Link().SerialComNumber, 5);
  }
  {
    TFSetupCOM form;
    const int result = RunModal(form, [&](QDialog *dialog) {
      ChooseEntry(form.ComboBox1, "COM3");
      // With port 5 stored the search starts unticked, so this click turns it on. Closing must
      // drop both this and the new port.
      form.CheckBox1->click();
      dialog->close();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Link().SerialComNumber, 5);
  }
}

// Reading stops at the first character that is not a digit, so COM7a gives 7 and COMx7 gives 0.
// Nine digits are read but ten give 0, although 1234567890 would still fit a 32-bit int. Names too
// short to have a fourth character give 0 as well.
TEST(PortNumberOf, ReadsTheLeadingDigitsFromTheFourthCharacter) {
  const struct {
    const char *name;
    int number;
  } cases[] = {{"COM3", 3},   {"COM12", 12}, {"COM007", 7},   {"COM7a", 7}, {"COMx7", 0},
               {"COM", 0},    {"CO", 0},     {"", 0},       {"COM-3", 0}, {"COM123456789", 123456789},
               {"COM1234567890", 0}};
  for (const auto &c : cases) EXPECT_EQ(PortNumberOf(c.name), c.number) << c.name;
}
