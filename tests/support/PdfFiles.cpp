/*
 * Each reader runs a command-line tool through RunTool and parses what it prints, or for the page
 * picture loads the file it writes. A tool that cannot start or overruns its time gives empty
 * output, so the callers see an empty text, an empty list or a null image.
 */
#include "tests/support/PdfFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QByteArray RunTool(const QString &tool, const QStringList &arguments) {
  QProcess process;
  process.start(QStandardPaths::findExecutable(tool), arguments);
  if (!process.waitForFinished(30000)) return {};
  return process.readAllStandardOutput();
}
} // namespace

QString PdfText(const QString &path) { return QString::fromUtf8(RunTool("pdftotext", {"-layout", path, "-"})); }

QList<TPdfWord> PdfWords(const QString &path) {
  const QString html = QString::fromUtf8(RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"}));
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  QList<TPdfWord> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
    words.append({m.captured(5), QRectF(topLeft, bottomRight)});
  }
  return words;
}

QImage PdfPageImage(const QString &path, int dotsPerInch) {
  QTemporaryDir folder;
  const QString prefix = folder.filePath("page");
  // With -singlefile the tool adds only ".png" to the prefix and no page number, which is the name
  // loaded below.
  RunTool("pdftoppm", {"-r", QString::number(dotsPerInch), "-f", "1", "-l", "1", "-png", "-singlefile", path, prefix});
  return QImage(prefix + ".png");
}

QStringList PdfFontNames(const QString &path) {
  const QStringList lines = QString::fromUtf8(RunTool("pdffonts", {path})).split('\n', Qt::SkipEmptyParts);
  // A subset font carries six capitals and a plus: "ABCDEF+DejaVuSans" becomes "DejaVuSans".
  static const QRegularExpression subset("^[A-Z]{6}\\+");
  QStringList names;
  for (qsizetype i = 2; i < lines.size(); ++i) // after the heading and its rule
    names << lines[i].section(' ', 0, 0).remove(subset);
  return names;
}
