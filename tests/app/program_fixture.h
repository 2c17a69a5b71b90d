#pragma once
// The objects the program creates for one run, wired as main() wires them, for tests that drive the
// whole start-up against an embedded database.

#include "data_liste_modul.h"
#include "main_window.h"
#include "program_user.h"
#include "properties.h"
#include "workstation_info.h"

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

} // namespace varendo::testing
