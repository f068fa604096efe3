#pragma once
// The property dialog of a tree entry: it shows FileProperty as the main window
// filled it.

#include "platform/widgets/ModalForm.h"

class QFrame;
class QLabel;
class QPushButton;

namespace viewer {

class TFPropFile : public TModalForm {
  Q_OBJECT

public:
  explicit TFPropFile(QWidget *parent = nullptr);

  QLabel *Label9, *Label11;      // "Тип:" and the type
  QLabel *Label10, *Label8;      // "Размещение:" and the folder
  QLabel *Label2, *StaticText1;  // "Размер:" and the size
  QLabel *Label3, *StaticText2;  // "Создан:" and the creation time
  QLabel *Label4, *StaticText4;  // "Номер прибора:"
  QLabel *Label5, *StaticText5;  // "Начальная дата:"
  QLabel *Label6, *StaticText6;  // "Конечная дата:"
  QLabel *Label7, *StaticText7;  // "Количество записей:"
  QFrame *Bevel1, *Bevel2;
  QPushButton *Button1;

private:
  void FormCreate();
  void Button1Click();
};

} // namespace viewer
