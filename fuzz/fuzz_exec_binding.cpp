// The server's binding of EXEC statements: any argument list for any registered procedure, with
// statement parameters of any type, on a database with the full schema. The call runs or is refused
// with a DbError; nothing else. Every call is rolled back, so the database stays empty.
//
// Input: the first line is what follows "EXEC " (a procedure name and its argument list; a name that is
// not registered is replaced by one chosen from the first byte); every further line is a statement parameter "NAME=value", the value's first character
// giving its type: i integer, d real, s text, b bytes, n NULL (anything else: text).
#include "db_error.h"
#include "embedded_server.h"
#include "fuzz_common.h"
#include "procedure_registry.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

using namespace varendo;
using namespace varendo::server;

namespace {
std::unique_ptr<EmbeddedEngine> g_engine;
QList<const ProcedureDef *> g_procedures;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    EmbeddedServer::CreateOptions options;
    options.demoData = false;
    EmbeddedServer::createDatabase(dir.filePath(QStringLiteral("FUZZ.sqlite")), QStringLiteral("fuzz"),
                                   QStringLiteral("fuzz-pass"), options);
    ConnectionSpec spec;
    spec.kind = ConnectionSpec::Kind::Embedded;
    spec.host = dir.path();
    spec.database = QStringLiteral("FUZZ");
    spec.userName = QStringLiteral("fuzz");
    spec.password = QStringLiteral("fuzz-pass");
    spec.timeoutSeconds = 1;
    g_engine = EmbeddedServer::open(spec, QStringLiteral("fuzz"));
    // Closed at exit before Qt's own SQL connection list (made by the open above) is torn down; as a
    // plain global it would be destroyed after it and crash on the way out.
    std::atexit([] { g_engine.reset(); });
    g_procedures = ProcedureRegistry::instance().all();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || g_procedures.isEmpty())
        return 0;
    const QStringList lines = fuzz::text(data, size).split(u'\n');
    QString call = lines.value(0);
    const QString name = call.section(u' ', 0, 0);
    if (!ProcedureRegistry::instance().contains(name))
        call = g_procedures.at(data[0] % g_procedures.size())->name + u' ' + call.mid(name.size());
    QVariantHash params;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = lines[i].left(eq);
        const QString v = lines[i].mid(eq + 1);
        const QString rest = v.mid(1);
        QVariant value;
        switch (v.isEmpty() ? u's' : v.at(0).unicode()) {
        case u'i': value = rest.toLongLong(); break;
        case u'd': value = rest.toDouble(); break;
        case u'b': value = rest.toUtf8(); break;
        case u'n': value = QVariant(); break;
        default: value = rest; break;
        }
        params.insert(name, value);
    }
    const QString statement = QStringLiteral("EXEC ") + call;
    SqliteSession &s = g_engine->session();
    s.beginTransaction();
    try {
        g_engine->execute(statement, params);
    } catch (const DbError &) {
    }
    s.rollback();
    return 0;
}
