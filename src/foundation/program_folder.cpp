/*
 * Finds the folder from VARENDO_HOME; if that is unset, the executable's folder while an
 * application object exists; otherwise the working directory. ProgramFilePath appends "/" and a
 * file name.
 */
#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace varendo {

QString ProgramFolder()
{
    const QString home = qEnvironmentVariable("VARENDO_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString ProgramFilePath(const QString &fileName)
{
    return ProgramFolder() + QLatin1Char('/') + fileName;
}

} // namespace varendo
