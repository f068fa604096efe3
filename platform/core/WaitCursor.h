#pragma once
// The hourglass for the length of a scope; the cursor shown before comes back after.
// Shown by the widgets layer's presenter; without one (no windows) nothing is shown.

#include <functional>

// Called with true when a wait begins and with false when it ends; waits may nest.
using WaitCursorPresenter = std::function<void(bool busy)>;
void SetWaitCursorPresenter(WaitCursorPresenter presenter);
void ShowWaitCursor(bool busy);

class TWaitCursor {
public:
  TWaitCursor() { ShowWaitCursor(true); }
  ~TWaitCursor() { ShowWaitCursor(false); }
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
};
