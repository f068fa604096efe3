/*
 * Passes the start and end of waits to a replaceable presenter, if set.
 */
#include "platform/core/WaitCursor.h"

namespace {
WaitCursorPresenter presenter;
} // namespace

void SetWaitCursorPresenter(WaitCursorPresenter p) { presenter = std::move(p); }

void ShowWaitCursor(bool busy) {
  if (presenter) presenter(busy);
}
