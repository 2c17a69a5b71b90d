#pragma once

#include <QString>

namespace varendo {

// The folder that holds the program's ini files (Ayarlar.ini, installation.ini): the environment
// variable VARENDO_HOME when it is set and not empty, otherwise the folder of the program file.
QString ProgramFolder();

// ProgramFolder() + "/" + fileName.
QString ProgramFilePath(const QString &fileName);

} // namespace varendo
