#pragma once
// The fixed texts of the test program's help window and About box.

#include <QStringList>

namespace devtest {

// The help window's paragraphs, in order; empty entries are the blank lines between
// the topics.
QStringList HelpParagraphs();

// The About box's four lines: the program's description, then three empty lines.
QStringList DevtestAboutLines();

} // namespace devtest
