#pragma once
// The page setup dialog "Параметры страницы": orientation, margins, page numbers and
// the report font of the settings block, with a sample of the page. It edits a
// working copy; only OK stores it, whole, into the live block when the dialog closes.

#include "platform/widgets/ModalForm.h"
#include "viewer/core/PageSetup.h"
#include "viewer/core/ProgramSettings.h"

#include <QImage>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class TSpinEdit;

namespace viewer {

class TFSetupPage : public TModalForm {
  Q_OBJECT

public:
  explicit TFSetupPage(QWidget *parent = nullptr);

  TProgramSettings WorkSettings;
  // The cancel result until OK; decides at closing whether the copy is stored.
  int CloseResult = mrCancel;
  TEmptyCheckCountdown EmptyCheckCountdown;

  QFrame *Panel1;
  QLabel *LabelPaperSize;
  QComboBox *ComboBoxPaperSize;
  QGroupBox *GroupBoxOrientation;
  QRadioButton *RadioButtonPortrait, *RadioButtonLandscape;
  QButtonGroup *OrientationItems;
  QLabel *LabelTop, *LabelBottom, *LabelRight, *LabelLeft;
  TSpinEdit *CSpinEditTop, *CSpinEditBottom, *CSpinEditRight, *CSpinEditLeft;
  QLabel *LabelTopUnit, *LabelBottomUnit, *LabelRightUnit, *LabelLeftUnit;
  QCheckBox *CheckBoxPageNum, *CheckBoxReportColor;
  QLabel *LabelSample, *Image1;
  QPushButton *ButtonFont, *ButtonOK, *ButtonCancel, *BitBtnHelp;
  QTimer *Timer1;

  // The page sample as last drawn.
  QImage Sample;

  void DrawPagePreview();
  // Once a second: when the countdown ends, empty margin editors get 0.
  void Timer1Timer();

  // Every way of closing passes here; only after OK is the working copy stored.
  void done(int result) override;

private:
  void CreateControls();
  void BindHandlers();
  void FormCreate();
  void FormClose();
  void MarginChange(TSpinEdit *editor, std::int32_t TProgramSettings::*margin);
  void SetMargin(TSpinEdit *editor, std::int32_t TProgramSettings::*margin, int value);
  void GroupBoxOrientationClick();
  void CheckBoxPageNumClick();
  void CheckBoxReportColorClick();
  void ComboBoxPaperSizeChange();
  void ButtonFontClick();
  void ButtonOkClick();
  void ButtonCancelClick();
  void BitBtnHelpClick();
};

} // namespace viewer
