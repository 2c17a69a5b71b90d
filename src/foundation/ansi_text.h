#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace varendo {

// Windows-1254 (Turkish ANSI) bytes of a text, the form the central server and the ciphers expect.
// A character that has no Windows-1254 form becomes '?'.
QByteArray ToAnsi(const QString &text);

// Text of Windows-1254 bytes. The few byte values the code page leaves undefined (0x81, 0x8D, 0x8E,
// 0x8F, 0x90, 0x9D, 0x9E) become the character with the same code, as Windows does.
QString FromAnsi(const QByteArray &bytes);

// Turkish letters to the Latin-1 letters with the same Windows-1254 code, for comparisons with the
// ERP's tables: Ş->Þ ş->þ İ->Ý ı->ý Ğ->Ð ğ->ð. Other characters stay.
QString ToLatinChars(const QString &text);

// Replaces every occurrence of `from` in `text` by `to`.
void ReplaceChar(QString &text, QChar from, QChar to);

} // namespace varendo
