#pragma once
// The settings dialog "Настройки": the look of each chart type with a sample chart,
// the axis limits the three types share, and the table colours with a sample table.
// It edits a working copy of the settings block; Apply and OK copy the whole copy
// into the live block, Cancel copies nothing (an earlier Apply stays in force).
//
// The controls are loaded with their signals blocked: loading changes nothing in the
// working copy and leaves Apply disabled. Every handler runs only for what a person
// does (or what the code does on a person's behalf, such as the up-down writing into
// its edit box).

#include "platform/widgets/ModalForm.h"
#include "viewer/core/ProgramSettings.h"

#include <QSharedPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TAreaSeries;
class TBarSeries;
class TChart;
class TChartData;
class TLineSeries;
class TSpinEdit;
class TUpDown;
enum class TUDBtnType;

namespace viewer {

// Set by every change of a chart setting while the dialog is open (cleared when it
// opens); the main window re-applies its chart after the dialog when it is set.
extern bool GraphSettingsChanged;
// The page the dialog opens on: 0 "Графики", 1 "Таблица".
extern int SetupStartPage;

class TFSetup : public TModalForm {
  Q_OBJECT

public:
  explicit TFSetup(QWidget *parent = nullptr);
  ~TFSetup() override;

  TProgramSettings WorkSettings;

  QTabWidget *PageControl1;
  QWidget *TabSheetGraph, *TabSheetTable;

  // Page "Графики".
  QLabel *LabelType;
  QComboBox *ComboBoxType;
  QGroupBox *GroupBoxSetka;
  QCheckBox *CheckBoxSetkaVisible;
  QLabel *StaticTextColorSetka, *StaticTextColorScale;
  QPushButton *ButtonColorSetka, *ButtonColorScale;
  QGroupBox *GroupBoxFon;
  QCheckBox *CheckBoxFon, *CheckBoxGradientVisible;
  QLabel *StaticTextColorFon, *StaticTextGradientStartColor, *StaticTextGradientEndColor;
  QPushButton *ButtonColorFon, *ButtonGradientStartColor, *ButtonGradientEndColor;
  QComboBox *ComboBoxSelectGradient;
  QGroupBox *GroupBoxView;
  QCheckBox *CheckBoxView3D, *CheckBoxPoint;
  QLabel *LabelLineWidth;
  TSpinEdit *CSpinEditLineWidth;
  QLabel *StaticTextColorGraph;
  QPushButton *ButtonColorGraph;
  QGroupBox *GroupBoxAxis;
  QCheckBox *CheckBoxAxis;
  QLabel *LabelAxis, *LabelAxis1;
  QLineEdit *EditAxisMax;
  TUpDown *UpDownAxisMax;
  QGroupBox *GroupBoxBottomAxis;
  QCheckBox *CheckBoxBottomAxis;
  QLabel *LabelBottomAxis, *Label5;
  QLineEdit *EditBottomAxis;
  TUpDown *UpDownBottomAxis;
  QLabel *LabelChart;
  TChart *Chart1;
  TLineSeries *Series1;
  TBarSeries *Series2;
  TAreaSeries *Series3;

  // Page "Таблица".
  QCheckBox *CheckBoxTableColor;
  QLabel *StaticTextColorTable1, *StaticTextColorTable2, *StaticTextColorSelectTable, *StaticTextColorFont1,
      *StaticTextColorFont2, *StaticTextColorSelectFont;
  QPushButton *ButtonColorTable1, *ButtonColorTable2, *ButtonColorSelectTable, *ButtonColorFont1, *ButtonColorFont2,
      *ButtonColorSelectFont;
  QLabel *LabelGrid;
  QTableWidget *StringGrid1;

  QPushButton *ButtonOK, *ButtonCancel, *ButtonApply, *BitBtnHelp;

  // The chart type being edited, from the type combo.
  int EditedType() const;

  void ApplySettings();
  void ShowGraphSettings(int t);
  void UpdateGradientControls(int t);
  void UpdateSampleChart(int t);
  void UpdateTableColorControls();
  void FillSampleGrid();
  // Paints one cell of the sample table.
  void StringGrid1DrawCell(QPainter &painter, int column, int row, const QRect &rect, bool selected);

private:
  void CreateGraphPage();
  void CreateTableSheet();
  void CreateButtons();
  void BindHandlers();
  void FormCreate();
  void LoadAxisLimits(int t);
  void ShowGridControls(int t);
  void ShowTransparentBackground();
  // Runs the colour dialog from a colour; false when the user cancels.
  bool ExecuteColorDialog(TColor &color);
  // The closing steps of every change of a chart setting.
  void GraphChanged();

  void ComboBoxTypeChange();
  void CheckBoxSetkaVisibleClick();
  void CheckBoxFonClick();
  void CheckBoxGradientVisibleClick();
  void CheckBoxPointClick();
  void CheckBoxView3DClick();
  void CSpinEditLineWidthChange();
  void ComboBoxSelectGradientChange();
  void GraphColorButtonClick(TColor TGraphSettings::*field, QLabel *swatch);
  void CheckBoxAxisClick();
  void EditAxisMaxChange();
  void EditAxisMaxKeyPress(QChar &key);
  void UpDownAxisMaxClick(TUDBtnType button);
  void CheckBoxBottomAxisClick();
  void EditBottomAxisChange();
  void EditBottomAxisKeyPress(QChar &key);
  void CheckBoxTableColorClick();
  void TableColorButtonClick(TColor TProgramSettings::*field, QLabel *swatch);
  void ButtonOkClick();
  void ButtonApplyClick();
  void BitBtnHelpClick();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QSharedPointer<TChartData> samplePoints_;
};

} // namespace viewer
