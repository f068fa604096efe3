#pragma once
// The report form: never shown, it carries the report that is printed and previewed.

#include <QWidget>

namespace viewer {

class TFRep : public QWidget {
  Q_OBJECT

public:
  explicit TFRep(QWidget *parent = nullptr);
};

extern TFRep *FRep;

} // namespace viewer
