#pragma once

#include <QString>

namespace varendo {

// "major.minor.release.build" read from the version stamp compiled into every executable that links
// the foundation library; empty when the file has no stamp or cannot be read.
QString GetFileVersionText(const QString &path);

// The running program's version: the stamp of its own file, VARENDO_VERSION when that cannot be read.
QString ProgramVersionText();

} // namespace varendo
