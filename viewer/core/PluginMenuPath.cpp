/*
 * Cuts a plug-in's menu path into captions and compares captions. SplitMenuPath collects raw bytes
 * and converts each part only at the end, so the length limit counts Windows-1251 bytes.
 */
#include "viewer/core/PluginMenuPath.h"

#include "platform/core/Cp1251.h"

#include <QByteArray>
#include <cstring>

namespace viewer {

const QString PluginsMenuCaption = QStringLiteral("Плагины");

// "Tools\Data\Export" gives Count 3, and "a\b\c\d\e" keeps "d\e" as its fourth part. An empty
// field gives one empty part.
TPluginMenuPath SplitMenuPath(const char (&menuPath)[sizeof(TPlgInfo::MenuPath)]) {
  // A plug-in may leave the field without a NUL: it is never read past its end.
  const std::size_t length = strnlen(menuPath, sizeof menuPath);
  std::array<QByteArray, 4> parts;
  int ended = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = menuPath[i];
    if (c == '\\' && ended < 3) {
      ++ended;
      continue;
    }
    QByteArray &part = parts[std::size_t(ended)];
    // Bytes past the limit are dropped while the scan goes on, so later parts are still found.
    if (part.size() < MenuPathPartMax) part.append(c);
  }
  TPluginMenuPath path;
  path.Count = ended + 1;
  for (int i = 0; i < path.Count; ++i) path.Parts[std::size_t(i)] = FromCp1251(parts[std::size_t(i)]);
  return path;
}

QString BareCaption(const QString &text) {
  const qsizetype tab = text.indexOf(u'\t');
  const QString caption = tab < 0 ? text : text.left(tab);
  QString bare;
  bare.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      // Steps over the mark and takes the next character as it is: "&File" gives "File", "A&&B"
      // gives "A&B", and a lone "&" at the end vanishes.
      if (++i == caption.size()) break;
    }
    bare.append(caption[i]);
  }
  return bare;
}

bool SameCaption(const QString &menuText, const QString &caption) {
  return QString::compare(BareCaption(menuText), BareCaption(caption), Qt::CaseInsensitive) == 0;
}

} // namespace viewer
