#pragma once
// Test failures show Qt's texts as text, not as the bytes of their characters.

#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
