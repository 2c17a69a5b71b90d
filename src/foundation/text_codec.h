#pragma once

#include <QString>

namespace varendo {

// The program's 64-character text encoding (Base64-like, own alphabet order, no fill characters).
// The same alphabet writes the encoded values kept on the server (VTSUNUCU_PASSWORD, NETSISFIFRE)
// and in the installation settings; never change it.
inline constexpr char kTextCodecAlphabet[] =
    "tF0iHbkNJ8jqnaXzUQD+vm/MLxEAVpBOuWoIG17yTef9hrSw2ZlcC4Kd6Ysg5RP3";

// Characters are taken as their Windows-1254 (Turkish ANSI) bytes, the code page the stored values
// were written in: "ş" is 0xFE. A character the code page does not have is written as '?'.
QString EncodeText(const QString &text);

// The reverse: the bytes are read as Windows-1254, so any Windows-1254 text comes back exactly
// ("ş" stays "ş"). Decoding stops at the first character outside the alphabet (for example "=" or a
// space).
QString DecodeText(const QString &text);

} // namespace varendo
