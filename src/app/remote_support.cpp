/*
 * Starts the remote-support executable from the program folder, trying the ".exe" name first and
 * then the bare name. It runs the program detached with the program folder as working directory,
 * and shows an attention message and returns false when it is missing or fails to start.
 */
#include "remote_support.h"

#include "messages.h"
#include "program_folder.h"

#include <QFile>
#include <QProcess>

namespace varendo {

bool StartRemoteSupportProgram()
{
    QString program = ProgramFilePath(QStringLiteral("vrdyazilimCMXD.exe"));
    if (!QFile::exists(program)) {
        const QString bare = ProgramFilePath(QStringLiteral("vrdyazilimCMXD"));
        if (QFile::exists(bare))
            program = bare;
    }
    if (!QFile::exists(program) || !QProcess::startDetached(program, {}, ProgramFolder())) {
        ShowMessageForm(QStringLiteral("Uzaktan yardım programı başlatılamadı: %1").arg(program), MessageAttention);
        return false;
    }
    return true;
}

} // namespace varendo
