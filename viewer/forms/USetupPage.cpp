/*
 * Runs the page setup dialog on a private copy of the program settings. The constructor builds the
 * controls, connects them and then calls FormCreate, which loads the copy, draws the sample and
 * starts the timer; this order matters because each step uses what the one before it made. From
 * then on the handlers write their control's value into WorkSettings, and those that affect the
 * sample redraw it from that copy. Closing ends in done(), where CloseResult decides whether the
 * copy replaces ProgramSettings or is dropped.
 */
#include "viewer/forms/USetupPage.h"

#include "platform/core/MessageBox.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/SpinEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

namespace viewer {

namespace {
constexpr int PageSetupWidth = 463, PageSetupHeight = 319;
constexpr int PageButtonWidth = 80, PageButtonHeight = 25;
constexpr int SampleSize = 156;
// Index of the A4 entry in the list that CreateControls fills; reordering that list means changing
// this too.
constexpr int A4Item = 1;
constexpr double PageNumberPoints = 5;

// The sheets of the page sample: white with a black border and a dark shadow of 3
// pixels along the right and bottom edges, upright or on its side.
QImage SheetPicture(const TPagePreviewLayout &layout) {
  // Starting from transparent matters: the shadow strips begin 3 pixels in, so the top right and
  // bottom left corners of the bitmap are never painted and let the dialog show through.
  QImage sheet(layout.Bitmap, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::transparent);
  QPainter painter(&sheet);
  const QColor shadow(0x40, 0x40, 0x40);
  painter.fillRect(3, layout.H, layout.W, 3, shadow);
  painter.fillRect(layout.W, 3, 3, layout.H, shadow);
  painter.fillRect(0, 0, layout.W, layout.H, Qt::white);
  painter.setPen(Qt::black);
  // drawRect with a one-pixel pen covers one pixel more than the size it is given, hence the - 1:
  // with W = 100 the border runs from column 0 to 99 and stays off the shadow at column 100.
  painter.drawRect(0, 0, layout.W - 1, layout.H - 1);
  return sheet;
}

TSpinEdit *NewMarginEditor(QWidget *parent, const char *name, QLabel *caption, QRect bounds) {
  auto *editor = new TSpinEdit(parent);
  editor->setObjectName(name);
  editor->setGeometry(bounds);
  editor->setAccessibleName(caption->text());
  caption->setBuddy(editor);
  return editor;
}
} // namespace

TFSetupPage::TFSetupPage(QWidget *parent) : TModalForm(parent), WorkSettings{} {
  setObjectName("FSetupPage");
  UseFormFont(this);
  setWindowTitle("Параметры страницы");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(PageSetupWidth, PageSetupHeight);
  CreateControls();
  BindHandlers();
  FormCreate();
  // The size is frozen only after FormCreate, which may have shrunk the form for a small screen;
  // the centring below uses that final size as well.
  setFixedSize(size());
  // The parent may be a child widget, so its top-level window is taken, whose geometry is in
  // screen coordinates as move() needs here. Without a parent no position is set.
  if (parent) { // centred on the main window
    QRect frame(QPoint(), size());
    frame.moveCenter(parent->window()->geometry().center());
    move(frame.topLeft());
  }
}

// Positions are fixed pixels with no layout behind them, so a change to one control's size or text
// moves none of its neighbours. No signal is connected yet, so the initial values set here run no
// handler.
void TFSetupPage::CreateControls() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setGeometry(0, 0, PageSetupWidth, PageSetupHeight);

  LabelPaperSize = NewLabel(Panel1, "LabelPaperSize", "Формат страницы", {12, 12, 180, 16});
  ComboBoxPaperSize = new QComboBox(Panel1);
  ComboBoxPaperSize->setObjectName("ComboBoxPaperSize");
  ComboBoxPaperSize->setEditable(true);
  ComboBoxPaperSize->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxPaperSize->addItems({"A3 297x420 мм", "A4 210x297 мм", "A5 148x210 мм", "B4 250x354 мм", "B5 182x257 мм", ""});
  ComboBoxPaperSize->setCurrentIndex(A4Item);
  ComboBoxPaperSize->setGeometry(12, 30, 180, 22);
  ComboBoxPaperSize->setAccessibleName(LabelPaperSize->text());
  LabelPaperSize->setBuddy(ComboBoxPaperSize);

  GroupBoxOrientation = new QGroupBox("Ориентация", Panel1);
  GroupBoxOrientation->setObjectName("GroupBoxOrientation");
  GroupBoxOrientation->setGeometry(12, 62, 180, 46);
  RadioButtonPortrait = new QRadioButton("книжная", GroupBoxOrientation);
  RadioButtonPortrait->setObjectName("RadioButtonPortrait");
  RadioButtonPortrait->setGeometry(8, 20, 80, 18);
  RadioButtonLandscape = new QRadioButton("альбомная", GroupBoxOrientation);
  RadioButtonLandscape->setObjectName("RadioButtonLandscape");
  RadioButtonLandscape->setGeometry(92, 20, 84, 18);
  OrientationItems = new QButtonGroup(this);
  // The ids 0 and 1 are the very values kept in WorkSettings.Orientation: FormCreate looks the
  // button up by id and GroupBoxOrientationClick stores the checked id.
  OrientationItems->addButton(RadioButtonPortrait, 0);
  OrientationItems->addButton(RadioButtonLandscape, 1);

  // Builds one margin row and hands the three new widgets back through the reference parameters
  // into the members. Rows are 28 pixels apart from 120 down: row 3 starts at 204 and its editor
  // ends at 226, above the check box at 240.
  const auto marginRow = [&](int row, const char *labelName, const char *caption, const char *editorName,
                             const char *unitName, QLabel *&label, TSpinEdit *&editor, QLabel *&unit) {
    const int top = 120 + row * 28;
    label = NewLabel(Panel1, labelName, caption, {12, top + 3, 96, 16});
    editor = NewMarginEditor(Panel1, editorName, label, {110, top, 56, 22});
    unit = NewLabel(Panel1, unitName, "мм", {170, top + 3, 20, 16});
  };
  marginRow(0, "LabelTop", "Верхнее поле", "CSpinEditTop", "LabelTopUnit", LabelTop, CSpinEditTop, LabelTopUnit);
  marginRow(1, "LabelBottom", "Нижнее поле", "CSpinEditBottom", "LabelBottomUnit", LabelBottom, CSpinEditBottom,
            LabelBottomUnit);
  marginRow(2, "LabelRight", "Правое поле", "CSpinEditRight", "LabelRightUnit", LabelRight, CSpinEditRight,
            LabelRightUnit);
  marginRow(3, "LabelLeft", "Левое поле", "CSpinEditLeft", "LabelLeftUnit", LabelLeft, CSpinEditLeft, LabelLeftUnit);

  CheckBoxPageNum = new QCheckBox("Печатать номера страниц", Panel1);
  CheckBoxPageNum->setObjectName("CheckBoxPageNum");
  CheckBoxPageNum->setGeometry(12, 240, 190, 18);
  CheckBoxReportColor = new QCheckBox("Цветная печать", Panel1);
  CheckBoxReportColor->setObjectName("CheckBoxReportColor");
  CheckBoxReportColor->setGeometry(12, 264, 190, 18);
  // While the box is hidden the user cannot toggle it, so the stored ReportColor goes through the
  // working copy unchanged.
  CheckBoxReportColor->setVisible(false);

  LabelSample = NewLabel(Panel1, "LabelSample", "Образец", {206, 12, 156, 16});
  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setGeometry(206, 30, SampleSize, SampleSize);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setAccessibleName(LabelSample->text());

  ButtonFont = NewButton(Panel1, "ButtonFont", "Шрифт...", {PageButtonWidth, PageButtonHeight});
  ButtonFont->move(206, 196);

  // 463 - 12 - 80 = 371, which leaves 9 pixels beside the sample that ends at 206 + 156 = 362.
  const int buttonLeft = PageSetupWidth - 12 - PageButtonWidth;
  ButtonOK = NewButton(Panel1, "ButtonOK", "ОК", {PageButtonWidth, PageButtonHeight}); // Cyrillic О and К
  ButtonOK->move(buttonLeft, 30);
  ButtonOK->setDefault(true);
  ButtonCancel = NewButton(Panel1, "ButtonCancel", "Отмена", {PageButtonWidth, PageButtonHeight});
  ButtonCancel->move(buttonLeft, 62);
  BitBtnHelp = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), "Справка", Panel1);
  BitBtnHelp->setObjectName("BitBtnHelp");
  // Keeps the help button from becoming the one that Enter presses just because it has the focus.
  BitBtnHelp->setAutoDefault(false);
  BitBtnHelp->setGeometry(buttonLeft, 94, PageButtonWidth, PageButtonHeight);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
}

void TFSetupPage::BindHandlers() {
  connect(ComboBoxPaperSize, &QComboBox::activated, this, &TFSetupPage::ComboBoxPaperSizeChange);
  connect(ComboBoxPaperSize, &QComboBox::editTextChanged, this, &TFSetupPage::ComboBoxPaperSizeChange);
  // Switching the orientation toggles two buttons, one off and one on; acting only on the checked
  // one runs the handler once, with the new id in force.
  connect(OrientationItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) GroupBoxOrientationClick();
  });
  // The member pointer lets one handler serve all four margins. The inner lambda copies editor and
  // field, since these parameters are gone by the time a signal arrives.
  const auto margin = [this](TSpinEdit *editor, std::int32_t TProgramSettings::*field) {
    connect(editor, &TSpinEdit::Changed, this, [=, this] { MarginChange(editor, field); });
    // A key press in any margin editor puts off the filling of empty ones.
    connect(editor, &TSpinEdit::KeyPress, this, [this] { EmptyCheckCountdown.Restart(); });
  };
  margin(CSpinEditTop, &TProgramSettings::MargTop);
  margin(CSpinEditBottom, &TProgramSettings::MargBottom);
  margin(CSpinEditRight, &TProgramSettings::MargRight);
  margin(CSpinEditLeft, &TProgramSettings::MargLeft);
  connect(CheckBoxPageNum, &QCheckBox::toggled, this, &TFSetupPage::CheckBoxPageNumClick);
  connect(CheckBoxReportColor, &QCheckBox::toggled, this, &TFSetupPage::CheckBoxReportColorClick);
  connect(ButtonFont, &QPushButton::clicked, this, &TFSetupPage::ButtonFontClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TFSetupPage::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFSetupPage::ButtonCancelClick);
  connect(BitBtnHelp, &QPushButton::clicked, this, &TFSetupPage::BitBtnHelpClick);
  connect(Timer1, &QTimer::timeout, this, &TFSetupPage::Timer1Timer);
  // F1 in this dialog presses its help button; the main window's keys do not act here.
  auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, BitBtnHelp, &QPushButton::click);
}

void TFSetupPage::FormCreate() {
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QSize available = screen->size();
    // If either dimension does not fit, both are set to three quarters of the screen: 400 x 300
    // gives 300 x 225. The test uses the whole screen, not the part left free by panels.
    if (available.height() < height() || available.width() < width())
      resize(int(available.width() * 0.75), int(available.height() * 0.75));
  }
  WorkSettings = ProgramSettings;
  CloseResult = mrCancel;
  {
    // The controls show the copy without running their handlers; the handlers' effects
    // that loading needs follow below.
    const QSignalBlocker orientation(OrientationItems), top(CSpinEditTop), bottom(CSpinEditBottom),
        left(CSpinEditLeft), right(CSpinEditRight), pageNum(CheckBoxPageNum), reportColor(CheckBoxReportColor);
    // The group has two items: a stored value above 1 selects "альбомная" and becomes 1.
    WorkSettings.Orientation = WorkSettings.Orientation == 0 ? 0 : 1;
    // button() returns null for an id it does not know, so the orientation has to be reduced to 0
    // or 1 before this call.
    OrientationItems->button(WorkSettings.Orientation)->setChecked(true);
    CSpinEditBottom->SetValue(WorkSettings.MargBottom);
    CSpinEditTop->SetValue(WorkSettings.MargTop);
    CSpinEditLeft->SetValue(WorkSettings.MargLeft);
    CSpinEditRight->SetValue(WorkSettings.MargRight);
    CheckBoxPageNum->setChecked(WorkSettings.PageNumVisible != 0);
    CheckBoxReportColor->setChecked(WorkSettings.ReportColor != 0);
  }
  // The countdown is reset before the timer that ticks it starts, and the sample is drawn
  // explicitly because the blocked handlers did not do it.
  EmptyCheckCountdown = {};
  DrawPagePreview();
  Timer1->start();
}

// Rebuilds the whole sample from WorkSettings, so a handler must store its value before calling
// this.
void TFSetupPage::DrawPagePreview() {
  const TPagePreviewLayout layout = PagePreviewLayout(WorkSettings);
  QImage bitmap = SheetPicture(layout);
  for (const QPoint &dot : MarginDotPixels(layout)) bitmap.setPixel(dot, QColor(0x80, 0x80, 0x80).rgba());
  if (WorkSettings.PageNumVisible) {
    QPainter painter(&bitmap);
    QFont font(ReportFontName(WorkSettings));
    // The page number has a fixed size in the sample; of the chosen font only the name, bold and
    // italic show here, not FontSize.
    font.setPointSizeF(PageNumberPoints);
    font.setBold(WorkSettings.FontBold != 0);
    font.setItalic(WorkSettings.FontItalic != 0);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = QStringLiteral("стр.1");
    const int textHeight = painter.fontMetrics().height();
    // Centred in the text rectangle (-1, top, W, H), just above the bottom margin line.
    const long long top = (long long)layout.H - layout.Bottom - textHeight;
    // Draws only if at least one text row falls on the bitmap, which also guarantees that top fits
    // an int. With a height of 8, -8 is skipped while -7 still shows the last row.
    if (top > -textHeight && top < bitmap.height())
      painter.drawText(QRect(-1, int(top), layout.W + 1, textHeight), Qt::AlignHCenter | Qt::AlignTop, text);
  }
  Sample = bitmap;
  Image1->setPixmap(QPixmap::fromImage(bitmap));
}

// The countdown restarts whatever the text is, but a text that yields no value leaves the stored
// margin and the sample as they were.
void TFSetupPage::MarginChange(TSpinEdit *editor, std::int32_t TProgramSettings::*margin) {
  EmptyCheckCountdown.Restart();
  if (const std::optional<int> value = MarginOfText(editor->text())) {
    WorkSettings.*margin = *value;
    DrawPagePreview();
  }
}

void TFSetupPage::SetMargin(TSpinEdit *editor, std::int32_t TProgramSettings::*margin, int value) {
  {
    // Without the blocker the editor's Changed signal would run MarginChange and restart the
    // countdown; storing and drawing are therefore done here directly.
    const QSignalBlocker quiet(editor);
    editor->SetValue(value);
  }
  WorkSettings.*margin = value;
  DrawPagePreview();
}

void TFSetupPage::Timer1Timer() {
  if (!EmptyCheckCountdown.Tick()) return;
  // Pairs each editor with its field, so the loop below fills every editor that is empty at this
  // moment and leaves the others alone.
  const std::pair<TSpinEdit *, std::int32_t TProgramSettings::*> editors[] = {
      {CSpinEditBottom, &TProgramSettings::MargBottom},
      {CSpinEditTop, &TProgramSettings::MargTop},
      {CSpinEditLeft, &TProgramSettings::MargLeft},
      {CSpinEditRight, &TProgramSettings::MargRight},
  };
  // The 0 is stored and drawn as a typed 0 would be.
  for (const auto &[editor, margin] : editors)
    if (editor->text().isEmpty()) SetMargin(editor, margin, 0);
}

void TFSetupPage::GroupBoxOrientationClick() {
  WorkSettings.Orientation = OrientationItems->checkedId();
  DrawPagePreview();
}

void TFSetupPage::CheckBoxPageNumClick() {
  WorkSettings.PageNumVisible = CheckBoxPageNum->isChecked();
  DrawPagePreview();
}

// Needs no redraw: the sheet, the margin dots and the page number are painted in fixed colours.
void TFSetupPage::CheckBoxReportColorClick() { WorkSettings.ReportColor = CheckBoxReportColor->isChecked(); }

void TFSetupPage::ComboBoxPaperSizeChange() {
  // Only A4 is offered: any other choice, or typing, puts it back.
  const QSignalBlocker quiet(ComboBoxPaperSize);
  // The text is set along with the index because in an editable box it can differ from the current
  // item. The blocker keeps these two calls from entering this slot again through editTextChanged.
  ComboBoxPaperSize->setCurrentIndex(A4Item);
  ComboBoxPaperSize->setEditText(ComboBoxPaperSize->itemText(A4Item));
}

void TFSetupPage::ButtonFontClick() {
  QFont initial(ReportFontName(WorkSettings));
  // Qt accepts only point sizes above 0; otherwise the dialog opens with the font's default size.
  if (WorkSettings.FontSize > 0) initial.setPointSize(WorkSettings.FontSize);
  initial.setBold(WorkSettings.FontBold != 0);
  initial.setItalic(WorkSettings.FontItalic != 0);
  QFontDialog dialog(initial, this);
  dialog.setObjectName("FontDialog1");
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (ShowModal(&dialog) != QDialog::Accepted) return;
  const QFont chosen = dialog.selectedFont();
  SetReportFontName(WorkSettings, chosen.family());
  // The cap depends on the orientation selected at this moment, and the capped size is what the
  // copy keeps, not the size picked in the dialog.
  WorkSettings.FontSize = CappedReportFontSize(chosen.pointSize(), WorkSettings.Orientation);
  WorkSettings.FontBold = chosen.bold();
  WorkSettings.FontItalic = chosen.italic();
  DrawPagePreview();
}

void TFSetupPage::ButtonOkClick() {
  // Has to be set before close(), which leads to done() and the test in FormClose. That test only
  // asks whether the value differs from mrCancel.
  CloseResult = 5;
  close();
}

void TFSetupPage::ButtonCancelClick() { close(); }

void TFSetupPage::BitBtnHelpClick() {} // no help exists

// The result passed in is ignored in favour of CloseResult, so a close by any route other than OK
// reports cancel. The timer stops first so that no tick alters the copy any more, and the settings
// are stored before the base class ends the dialog.
void TFSetupPage::done(int) {
  Timer1->stop();
  FormClose();
  TModalForm::done(CloseResult);
}

void TFSetupPage::FormClose() {
  // The whole block is assigned, so anything written to ProgramSettings while the dialog was open
  // is replaced by the values copied at opening plus the edits made here.
  if (CloseResult != mrCancel) ProgramSettings = WorkSettings;
}

} // namespace viewer
