#pragma once

#include <QString>

namespace varendo {

// The password hash the server protocol speaks: MD5 of the Windows-1254 bytes of the text, as 32
// upper-case hexadecimal digits. Never log or show the result.
QString HashPassword(const QString &text);

} // namespace varendo
