#pragma once
// Shows what the message-box seam and the wait cursor ask for with Qt Widgets: message
// boxes, modal dialogs (driven by the test's modal handler when one is set) and the
// hourglass. The application object installs them; so does every test or benchmark
// program that makes its own QApplication.

void InstallWidgetPresenters();
