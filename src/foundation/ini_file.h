#pragma once

#include <QString>

namespace varendo {

// Plain ini files in the program folder ("[Section]" lines and "key=value" lines, UTF-8; a file that is
// not valid UTF-8 is read as Windows-1254). Section and key names compare without regard to case;
// values are kept verbatim (only the spaces around them are trimmed). Writing keeps every other line.

// ProgramFolder()/fileName. Missing file or key: the default, silently. A file that exists but cannot
// be read: the error box "Ini dosyadan okunamadı" (caption "Hata") through the message presenter, and
// the default.
QString ReadIniValue(const QString &fileName, const QString &section, const QString &key,
                     const QString &defaultValue = QString());

// Writes ProgramFolder()/fileName (created when missing). False when the file cannot be written, and
// for what would not read back as written: a key that is empty, holds "=" or starts with ";", "#" or
// "[", or a line break in the section, key or value. Names are trimmed on both sides.
bool WriteIniValue(const QString &fileName, const QString &section, const QString &key, const QString &value);

// The same on a full path (set-up tools writing another folder). ReadIniFile reports an unreadable
// file exactly like ReadIniValue.
QString ReadIniFile(const QString &path, const QString &section, const QString &key,
                    const QString &defaultValue = QString());
bool WriteIniFile(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace varendo
