#pragma once
// The objects the program creates for one run, wired as main() wires them, for tests that drive the
// whole start-up against an embedded database.

#include "data_liste_modul.h"
#include "embedded_server.h"
#include "main_window.h"
#include "program_user.h"
#include "properties.h"
#include "workstation_info.h"

#include <QDir>

namespace varendo::testing {

inline WorkstationInfo fixedWorkstation()
{
    return {QStringLiteral("hdd-test"), QStringLiteral("cpu-test"), QStringLiteral("Debian GNU/Linux 12"),
            QStringLiteral("192.168.1.20"), QString()};
}

struct Program {
    TProperties props;
    TProgramUser user;
    TfrmListeMain window{props, user};
    TDataListeModul module{props, user};
    Program()
    {
        window.setDataModule(&module);
        module.setWorkstationInfoProvider(fixedWorkstation);
        module.setBeforeOpenHook([] {});
    }
};

// A small demo database "merkez" in `home` (login b2b / b2b-pass) and the installation settings that
// point the program at it. The caller sets VARENDO_HOME to `home` first.
inline bool CreateTestInstallation(const QString &home, const QString &password = QStringLiteral("b2b-pass"))
{
    server::EmbeddedServer::registerEngine();
    server::EmbeddedServer::CreateOptions options;
    options.products = 100;
    options.customers = 20;
    server::EmbeddedServer::createDatabase(QDir(home).filePath(QStringLiteral("merkez.sqlite")), QStringLiteral("b2b"),
                                           password, options);
    InstallationValues v;
    v.engine = QStringLiteral("embedded");
    v.host = home;
    v.userName = QStringLiteral("b2b");
    v.password = password;
    v.database = QStringLiteral("merkez");
    v.company = QStringLiteral("torval");
    return WriteInstallation(home, v);
}

} // namespace varendo::testing
