/*
 * Fills the current customer's fields from the first row of a customer query. Two helpers each
 * read one column of row 0 and fall back to empty or false for a missing row, a missing column, or
 * NULL.
 */
#include "program_user.h"

#include "row_set.h"
#include "statement_engine.h"

namespace varendo {

namespace {

QString text(const RowSet &rows, QStringView column)
{
    if (rows.isEmpty() || !rows.hasColumn(column))
        return QString();
    const QVariant &v = rows.value(0, column);
    return v.isNull() ? QString() : v.toString();
}

// Server flags arrive as bit (0/1), as booleans, or as the texts "E"/"H".
bool flag(const RowSet &rows, QStringView column)
{
    if (rows.isEmpty() || !rows.hasColumn(column))
        return false;
    const QVariant &v = rows.value(0, column);
    if (v.isNull())
        return false;
    // For example, "E", "1" or "TRUE" give true, and "H", "0" or "" give false. Non-text values go
    // through QVariant::toBool, so a bit of 1 is true.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s == QLatin1String("E") || s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

} // namespace

void TProgramUser::MusteriYukle(StatementEngine &db, const QString &kod, int terminalNo)
{
    Q_UNUSED(terminalNo);
    // The code is bound as the :cari_kod parameter rather than pasted into the text. When several
    // rows match, only the first is read.
    const RowSet rows = db.execute(QStringLiteral("select * from VW_CARI") + QStringLiteral(" where cari_kod=:cari_kod"),
                                   {{QStringLiteral("cari_kod"), kod}});
    // CariKodu is set even when no row came back. In that case the other fields are cleared to
    // empty or false.
    CariKodu = kod;
    Cariisim = text(rows, u"cari_isim");
    CariAdres = text(rows, u"adres1");
    CariIl = text(rows, u"il");
    CariIlce = text(rows, u"ilce");
    CariTel = text(rows, u"tel1");
    Durumu = text(rows, u"cari_durumu");
    AyniCari = text(rows, u"AYNICARI");
    KargoLimitAktif = flag(rows, u"IS_KARGOLIMIT");
    KosulKodu = text(rows, u"KOSUL_KODU");
}

} // namespace varendo
