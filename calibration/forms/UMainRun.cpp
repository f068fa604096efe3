// The calibration run: the frames of calibration mode, adding and deleting points, the
// relay level and the stored table's window. They come with the run; until then the
// commands do nothing and received bytes wait for the next request, which drops them.
#include "UMain.h"

namespace calibration {

void TFMain::ComPort1RxDSignal() {}

void TFMain::MenuManagerAddPointClick() {}

void TFMain::MenuManagerDelPointClick() {}

void TFMain::MenuManagerLimitClick() {}

void TFMain::MenuManagerReadCalibrClick() {}

} // namespace calibration
