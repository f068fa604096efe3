// The memory test of both device kinds: 0x35 starts it, then the device reports
// every page it writes in a frame of its own, which the session takes into its
// record; the last page written with FFh ends it. While it runs it holds the lock that
// refuses tests mode off, "Сброс", disconnecting and closing the window, and its page
// control keeps the other tabs closed.
#include "devtest/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/core/MemoryTestRun.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ValueLabel.h"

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
  if (Session.Deferred.Defer([this, testState] { MemoryTestStart(testState); })) return;
  if (RunTestCommand([this, testState] { return Session.StartMemoryTest(Link().CurrentDevice, testState); }) != 0)
    return; // the tab stays unmarked, its controls as they were
  const TMemoryTab tab = MemoryTab(testState);
  tab.Memo->show();
  tab.Result->show();
  tab.Progress->show();
  DrawRecords();
}

// Each tab shows the record when it is that kind's: its lines (appended as they come,
// anew after a start or the reset), its verdict and progress; its start button and the
// other tabs are closed while it runs.
void TFMain::DrawMemoryTabs() {
  static const QStringList none;
  const TMemoryRecord &record = Session.Memory;
  for (int testState : {tsMemory, tsUnitMemory}) {
    const TMemoryTab tab = MemoryTab(testState);
    TMemoryDrawn &drawn = memoryDrawn_[testState == tsMemory ? 0 : 1];
    const bool ours = record.Test == testState;
    const QStringList &lines = ours ? record.Lines : none;
    if (drawn.Generation != record.Generation || drawn.Lines > lines.size()) {
      tab.Memo->clear();
      drawn.Generation = record.Generation;
      drawn.Lines = 0;
    }
    for (; drawn.Lines < lines.size(); ++drawn.Lines) tab.Memo->appendPlainText(lines[drawn.Lines]);
    tab.Result->setText(ours ? record.Verdict : QString());
    tab.Progress->setValue(ours ? Session.MemoryProgress() : 0);
    const bool running = Session.State == testState;
    tab.Start->setEnabled(!running);
    if (drawn.Locked != running) {
      LockPages(tab.Pages, running);
      drawn.Locked = running;
    }
  }
}

void TFMain::HideMemoryTabs() {
  for (int testState : {tsMemory, tsUnitMemory}) {
    const TMemoryTab tab = MemoryTab(testState);
    tab.Memo->hide();
    tab.Result->hide();
    tab.Progress->hide();
  }
}

} // namespace devtest
