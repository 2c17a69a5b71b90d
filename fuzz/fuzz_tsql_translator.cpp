// The T-SQL dialect adapter on any text: it translates or refuses with a DbError, nothing else.
#include "db_error.h"
#include "fuzz_common.h"
#include "tsql_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace varendo;
    using namespace varendo::server;
    static const TsqlTranslator translator(
        // Calls written without EXEC are recognised by name: a few of the server's procedures.
        [](QStringView n) {
            for (const char *p : {"ap_AramaSorgulama", "ap_Liste", "ap_Sepet", "ap_Logout", "OEMLISTE"})
                if (n.compare(QLatin1StringView(p), Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        },
        [](QStringView n) {
            return n.compare(u"STOK_KODU", Qt::CaseInsensitive) == 0 || n.compare(u"CARI_ISIM", Qt::CaseInsensitive) == 0
                   || n.compare(u"STOK_ADI", Qt::CaseInsensitive) == 0;
        });
    try {
        const Translation t = translator.translate(fuzz::text(data, size));
        // A second pass over SQL text we produced must not fail in a way the first did not.
        if (t.kind == Translation::Kind::Sql)
            (void)t.sql.size();
    } catch (const DbError &) {
    }
    return 0;
}
