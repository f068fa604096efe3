#pragma once
// A status bar of panels side by side, each of a set width: a text panel shows its
// text, an owner-drawn panel is painted by the OnDrawPanel event. The space after the
// last panel stays empty.

#include <QFrame>
#include <functional>
#include <vector>

class QLabel;

class TStatusBar : public QFrame {
  Q_OBJECT

public:
  enum TPanelStyle { psText, psOwnerDraw };

  // panel index, painter, the panel's rectangle in the panel's own coordinates.
  using TDrawPanelEvent = std::function<void(int, QPainter &, const QRect &)>;

  explicit TStatusBar(QWidget *parent = nullptr);

  void AddPanel(TPanelStyle style, int width);
  int PanelCount() const { return int(panels_.size()); }

  void SetPanelText(int panel, const QString &text);
  QString PanelText(int panel) const;
  void SetPanelWidth(int panel, int width);
  int PanelWidth(int panel) const;
  QWidget *Panel(int panel) const { return panels_[std::size_t(panel)]; }

  TDrawPanelEvent OnDrawPanel;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void LayOutPanels();

  std::vector<QWidget *> panels_;
  std::vector<int> widths_;
};
