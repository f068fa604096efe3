// The memory test of both device kinds: 0x35 starts it, then the device reports
// every page it writes in a frame of its own; the last page written with FFh ends it.
// While it runs it holds the lock that refuses tests mode off, "Сброс", disconnecting
// and closing the window.
#include "UMain.h"

#include "DevtestCommands.h"
#include "LinkState.h"
#include "MemoryTest.h"
#include "PageControl.h"
#include "TestState.h"
#include "ValueLabel.h"
#include "WaitCursor.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace devtest {

namespace {
// The page control is locked while the test runs: its other tabs cannot be chosen,
// by mouse or keyboard, and the running test's page stays readable.
void LockPages(TPageControl *pages, bool locked) {
  for (int i = 0; i < pages->count(); ++i)
    if (!locked || i != pages->currentIndex()) pages->setTabEnabled(i, !locked);
}
} // namespace

TFMain::TMemoryTab TFMain::MemoryTab(int testState) const {
  if (testState == tsUnitMemory)
    return {TabSheet1, ButtonMemoryStart1, MemoMemory1, StaticTextMemoryRes1, ProgressBar2, PageControl1,
            MemoryTestLastPage(2)};
  return {TabSheet5, ButtonMemoryStart, MemoMemory, StaticTextMemoryRes, ProgressBar1, PageControl2,
          MemoryTestLastPage(1)};
}

void TFMain::ButtonMemoryStartClick() { MemoryTestStart(tsMemory); }
void TFMain::ButtonMemoryStart1Click() { MemoryTestStart(tsUnitMemory); }

void TFMain::MemoryTestStart(int testState) {
  int result = 0;
  {
    TWaitCursor hourglass;
    Timer2->stop();
    result = StartMemoryTest(CurrentDevice);
    if (result != 0) ShowLinkError(QStringLiteral("Ошибка"), result);
    Timer2->start();
  }
  if (result != 0) return; // the tab stays unmarked, its controls as they were

  const TMemoryTab tab = MemoryTab(testState);
  SetStarted(tab.Sheet, true);
  tab.Memo->show();
  tab.Result->show();
  tab.Result->setText(QString());
  LastFrameTime = TestNow();
  TestState = testState;
  MemoryErrorCount = 0;
  tab.Start->setEnabled(false);
  LockPages(tab.Pages, true);
  tab.Progress->setValue(0);
  tab.Progress->show();
  tab.Memo->clear();
}

void TFMain::MemoryTestFrame(int testState, const TFrameBuffer &frame) {
  const TMemoryTab tab = MemoryTab(testState);
  const std::optional<TMemoryStep> step = MemoryTestStep(frame, tab.LastPage);
  if (!step) return; // too short to report a page
  MemoryPage = step->Page;
  if (step->Failed) ++MemoryErrorCount;
  tab.Memo->appendPlainText(step->Line);
  tab.Progress->setValue(step->Page);
  if (!step->Ends) {
    tab.Result->setText(QString());
    return;
  }
  tab.Result->setText(MemoryVerdict(MemoryErrorCount));
  tab.Start->setEnabled(true);
  LockPages(tab.Pages, false);
  tab.Progress->setValue(0);
  TestState = tsNone;
}

void TFMain::MemoryTestInterrupted(int testState) {
  const TMemoryTab tab = MemoryTab(testState);
  tab.Result->setText(QStringLiteral("Тест прерван"));
  tab.Start->setEnabled(true);
  LockPages(tab.Pages, false);
}

void TFMain::ResetMemoryTabs() {
  for (int testState : {tsMemory, tsUnitMemory}) {
    const TMemoryTab tab = MemoryTab(testState);
    tab.Memo->clear();
    tab.Memo->hide();
    tab.Result->hide();
    tab.Result->setText(QString());
    tab.Progress->hide();
    tab.Start->setEnabled(true);
  }
}

} // namespace devtest
