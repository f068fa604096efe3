/*
 * Shows the finished pages of a report in a window of their own, with buttons for zoom, paging and
 * printing. ShowReport keeps the report and hands its pages to the preview, whose PageAvailable
 * signal then fits the page to the window. The zoom and page buttons follow one pattern: change
 * the preview, redraw it, rewrite the status bar. Printing uses the report kept by ShowReport, so
 * that call has to come first. The window deletes itself when closed.
 */
#include "viewer/forms/UPreview.h"

#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/StatusBar.h"
#include "viewer/forms/ReportPrint.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace viewer {

// Becomes null by itself when the window it points to is destroyed, so test it before use. Giving
// it a new window does not delete the former one.
QPointer<TFPreview> FPreview;

// The Qt::Window flag makes this a separate window although it has a parent; the parent still
// deletes it if it is open when the parent goes.
TFPreview::TFPreview(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName("FPreview");
  setWindowTitle("Просмотр");
  setAttribute(Qt::WA_DeleteOnClose);
  // Has to come before the buttons, which index it from 0 to 9, so the list needs at least ten
  // pictures.
  ImageList1 = PreviewToolImages();

  auto *rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setIconSize(QSize(16, 16));
  // A check-style button acts whenever its state flips, also by an assistive tool's
  // Toggle, which does not click it.
  enum Style { Plain, CheckStyle };
  // Toggled fires when the button is pressed in and also when it is released, so each press of a
  // check-style button runs its handler, and so does a setChecked call that changes the state.
  const auto button = [&](const char *name, const QString &hint, int image, void (TFPreview::*handler)(),
                          Style style = Plain) {
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(ImageList1[image]);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    ToolBar1->addWidget(b);
    if (style == CheckStyle) {
      b->setCheckable(true);
      connect(b, &QToolButton::toggled, this, handler);
    } else {
      connect(b, &QToolButton::clicked, this, handler);
    }
    return b;
  };
  ToolButtonPrint = button("ToolButtonPrint", "Вывод на печать", 0, &TFPreview::ToolButtonPrintClick);
  ToolBar1->addSeparator();
  ToolButtonZoomFit = button("ToolButtonZoomFit", "Страница целиком", 3, &TFPreview::ToolButtonZoomFitClick);
  ToolButtonZoomWidth =
      button("ToolButtonZoomWidth", "По ширине страницы", 1, &TFPreview::ToolButtonZoomWidthClick, CheckStyle);
  ToolButtonZoom100 = button("ToolButtonZoom100", "100%", 2, &TFPreview::ToolButtonZoom100Click, CheckStyle);
  ToolButtonZoomIn = button("ToolButtonZoomIn", "Увеличить", 4, &TFPreview::ToolButtonZoomInClick);
  ToolButtonZoomOut = button("ToolButtonZoomOut", "Уменьшить", 5, &TFPreview::ToolButtonZoomOutClick);
  ToolBar1->addSeparator();
  ToolButtonFirst = button("ToolButtonFirst", "На первую страницу", 6, &TFPreview::ToolButtonFirstClick);
  // The picture numbers do not follow the order of the buttons: this one takes 8 and the next one
  // 7.
  ToolButtonBack = button("ToolButtonBack", "Предыдущая страница", 8, &TFPreview::ToolButtonBackClick);
  ToolButtonForward = button("ToolButtonForward", "Следующая страница", 7, &TFPreview::ToolButtonForwardClick);
  ToolButtonLast = button("ToolButtonLast", "На последнюю страницу", 9, &TFPreview::ToolButtonLastClick);
  ToolBar1->addSeparator();
  ButtonClose = new QToolButton(ToolBar1);
  ButtonClose->setObjectName("ButtonClose");
  ButtonClose->setAutoRaise(true);
  ButtonClose->setText("Закрыть");
  ButtonClose->setToolTip("Выход");
  ButtonClose->setAccessibleName("Закрыть");
  ButtonClose->setFixedWidth(70);
  ToolBar1->addWidget(ButtonClose);
  connect(ButtonClose, &QToolButton::clicked, this, &TFPreview::ButtonCloseClick);
  rows->addWidget(ToolBar1);

  QRPreview1 = new TReportPreview(this);
  QRPreview1->setObjectName("QRPreview1");
  rows->addWidget(QRPreview1, 1);
  // The status bar is a child of the preview and goes into the preview's own layout, below what is
  // already there. TReportPreview therefore has to have its layout by the end of its constructor.
  StatusBar1 = new TStatusBar(QRPreview1);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->AddPanel(TStatusBar::psText, 60);
  StatusBar1->AddPanel(TStatusBar::psText, 200);
  QRPreview1->layout()->addWidget(StatusBar1);
  // Connected here, before ShowReport can hand over any pages, so that the first signal is not
  // missed.
  connect(QRPreview1, &TReportPreview::PageAvailable, this, &TFPreview::QRPreview1PageAvailable);
  // A page fitted to the window follows its size; the status follows the page.
  connect(QRPreview1, &TReportPreview::ZoomChanged, this, &TFPreview::ShowPageInfo);
}

void TFPreview::ShowReport(const TReportPages &pages) {
  report_ = pages;
  QRPreview1->SetPages(pages.PageLayout(), pages.Pages);
}

// Panel 0 holds the zoom and panel 1 the page. At a zoom of 100 on the second of five pages they
// read "100%" and "Страница 2 из 5".
void TFPreview::ShowPageInfo() {
  StatusBar1->SetPanelText(0, QString::number(QRPreview1->Zoom()) + "%");
  StatusBar1->SetPanelText(1, QString("Страница %1 из %2").arg(QRPreview1->PageNumber()).arg(QRPreview1->PageCount()));
}

// New pages open fitted to the window, whatever zoom was set before.
void TFPreview::QRPreview1PageAvailable() {
  QRPreview1->ZoomToFit();
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonZoomFitClick() {
  QRPreview1->ZoomToFit();
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonZoomWidthClick() {
  QRPreview1->ZoomToWidth();
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonZoom100Click() {
  QRPreview1->SetZoom(100);
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonZoomInClick() {
  // The limit is tested before the step: 490 goes to 500 and stops there, while 495 asks for 505.
  // A fitted zoom need not be a multiple of 10, and the steps count on from it.
  if (QRPreview1->Zoom() < 500) QRPreview1->SetZoom(QRPreview1->Zoom() + 10);
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonZoomOutClick() {
  if (QRPreview1->Zoom() > 0) QRPreview1->SetZoom(QRPreview1->Zoom() - 10);
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonFirstClick() {
  QRPreview1->SetPageNumber(1);
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonBackClick() {
  QRPreview1->SetPageNumber(QRPreview1->PageNumber() - 1);
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonForwardClick() {
  QRPreview1->SetPageNumber(QRPreview1->PageNumber() + 1);
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonLastClick() {
  // Pages are numbered from 1, so the count is also the number of the last page.
  QRPreview1->SetPageNumber(QRPreview1->PageCount());
  QRPreview1->Redraw();
  ShowPageInfo();
}

void TFPreview::ToolButtonPrintClick() {
  // Changes only the view, which stays at 100% afterwards; what is printed comes from report_.
  QRPreview1->SetZoom(100);
  PrintReportPages(report_);
}

void TFPreview::ButtonCloseClick() {
  QRPreview1->SetPageNumber(1);
  ShowPageInfo();
  // Comes last because closing leads to the deletion of this window and its preview.
  close();
}

} // namespace viewer
