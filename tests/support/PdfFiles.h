#pragma once
// Reading PDF files in tests with the poppler tools: their text, their words with
// their boxes, and a page as a picture.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// The text of a PDF as pdftotext gives it with its layout.
QString PdfText(const QString &path);

struct TPdfWord {
  QString Text;
  QRectF Box; // in points from the page's top-left corner
};
// The words of the first page with their boxes.
QList<TPdfWord> PdfWords(const QString &path);

// The first page rendered at the given resolution; a null image when it fails.
QImage PdfPageImage(const QString &path, int dotsPerInch);

// The names of the fonts the PDF uses, without the prefix of a font subset.
QStringList PdfFontNames(const QString &path);
