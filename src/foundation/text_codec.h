#pragma once

#include <QString>

namespace varendo {

// The program's 64-character text encoding (Base64-like, own alphabet order, no fill characters).
// The same alphabet writes the encoded values kept on the server (VTSUNUCU_PASSWORD, NETSISFIFRE)
// and in the installation settings; never change it.
inline constexpr char kTextCodecAlphabet[] =
    "tF0iHbkNJ8jqnaXzUQD+vm/MLxEAVpBOuWoIG17yTef9hrSw2ZlcC4Kd6Ysg5RP3";

// Characters are taken as 8-bit codes: a character up to U+00FF is its own code; a character above
// takes its Windows-1254 byte (so "ş" is written as 0xFE), or '?' when it has none.
QString EncodeText(const QString &text);

// The reverse; every output character has a code 0..255 (Latin-1), so "ş" encoded comes back as "þ".
// Decoding stops at the first character outside the alphabet (for example "=" or a space).
QString DecodeText(const QString &text);

} // namespace varendo
