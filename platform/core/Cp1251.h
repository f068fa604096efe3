#pragma once
// Windows-1251, the code page of every text the programs store or exchange as bytes.

#include <QByteArray>
#include <QString>

QByteArray ToCp1251(const QString &text);
QString FromCp1251(const QByteArray &bytes);
