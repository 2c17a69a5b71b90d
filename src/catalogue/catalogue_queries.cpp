/*
 * Wraps the catalogue's database reads and the search-log insert as free functions. Each one
 * builds a DbQuery on the given StatementEngine, binds named parameters and returns a RowSet or
 * text built from it. The helper run covers the common bind-and-execute path. asDateText and
 * asNumberText turn server values into the dd.MM.yyyy dates and comma-decimal numbers used in the
 * hint texts. The functions share no state, so they can be called in any order; errors from the
 * query layer pass through, except in StokNotIpucu, which turns any exception into an empty
 * string.
 */
#include "catalogue_queries.h"

#include "db_error.h"
#include "db_query.h"
#include "program_user.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

namespace varendo {

namespace {

// Names are passed with their leading colon, as in ":KOD", and bound in list order; with no
// parameters the statement runs as written.
RowSet run(StatementEngine &db, const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> params = {})
{
    DbQuery q(db, sql);
    for (const auto &[name, value] : params)
        q.bind(QString::fromLatin1(name), value);
    return q.exec();
}

// Date and number as the server hands them over, written the way the user reads them.
QString asDateText(const QVariant &v)
{
    // Null gives an empty string, so a missing date leaves only the label; otherwise the variant's
    // own date-time conversion is tried first, then the first ten characters read as yyyy-MM-dd,
    // and if both fail the raw text is returned unchanged.
    if (v.isNull())
        return QString();
    QDateTime dt = v.toDateTime();
    if (!dt.isValid()) {
        const QString t = v.toString();
        dt = QDateTime::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!dt.isValid())
            return t;
    }
    return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString asNumberText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v.toString();
    // 'g' with 15 significant digits drops trailing zeros, so 12.50 becomes "12.5" and then
    // "12,5", and 3.0 becomes "3"; values of 1e15 and above switch to exponent form.
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The two statements differ in STHAR_GCKOD ('G' here, 'C' in the second), and only this one also
// returns the latest STHAR_TARIH; the filter on a single STOK_KODU, grouped by it, yields at most
// one row.
const char *const AcikSiparisSql1 =
    "SELECT MAX(STHAR_TARIH),SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)\n"
    "AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='G') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))\n"
    "AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))\n"
    "AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU\n"
    "GROUP BY STOK_KODU";

const char *const AcikSiparisSql2 =
    "SELECT SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)\n"
    "AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='C') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))\n"
    "AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))\n"
    "AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU\n"
    "GROUP BY STOK_KODU";

} // namespace

RowSet AramaCalistir(StatementEngine &db, const QString &procedure, const AramaParametreleri &p)
{
    // AramaSorgusu builds the statement text from the procedure name, and the values travel only
    // as bindings, one bind per hash entry; hash order does not matter for named parameters.
    DbQuery q(db, AramaSorgusu(procedure));
    const QVariantHash b = p.bindings();
    for (auto it = b.constBegin(); it != b.constEnd(); ++it)
        q.bind(it.key(), it.value());
    return q.exec();
}

AramaKaydi AramaKaydiHazirla(const TProgramUser &user, const QString &kisit1, int sonuc, int aktifSure, int loginId)
{
    AramaKaydi k;
    // The salesperson check decides which code is logged as KULLID.
    k.KULLID = user.isSalesperson() ? user.PlasiyerKodu : user.CariKodu;
    k.TERMINALNO = user.TerninalNo;
    k.KISIT1 = kisit1;
    k.SONUC = sonuc;
    k.AKTIFSURE = aktifSure;
    k.LOGINID = loginId;
    return k;
}

void AramaKaydet(StatementEngine &db, const AramaKaydi &k)
{
    // Nothing is read back, so a failure shows only as the error thrown by exec.
    DbQuery q(db, QStringLiteral("INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE,LOGINID)\n"
                                 "VALUES(:KULLID,:TERMINALNO,:KISIT1,:SONUC,:AKTIFSURE,:LOGINID)"));
    q.bind(QStringLiteral(":KULLID"), k.KULLID);
    q.bind(QStringLiteral(":TERMINALNO"), k.TERMINALNO);
    q.bind(QStringLiteral(":KISIT1"), k.KISIT1);
    q.bind(QStringLiteral(":SONUC"), k.SONUC);
    q.bind(QStringLiteral(":AKTIFSURE"), k.AKTIFSURE);
    q.bind(QStringLiteral(":LOGINID"), k.LOGINID);
    q.exec();
}

RowSet AnaKategoriler(StatementEngine &db) { return run(db, QStringLiteral("EXEC ap_AnaKategori")); }
RowSet AltKategoriler(StatementEngine &db, const QString &kod)
{
    return run(db, QStringLiteral("EXEC ap_AltKategori :KOD"), {{":KOD", kod}});
}
RowSet AltKategoriler2(StatementEngine &db) { return run(db, QStringLiteral("EXEC ap_AltKategori2")); }
RowSet AracMarkalari(StatementEngine &db) { return run(db, QStringLiteral("EXEC ap_AracMarka")); }
RowSet AracModelleri(StatementEngine &db, const QString &marka)
{
    return run(db, QStringLiteral("EXEC ap_AracModel :MARKA"), {{":MARKA", marka}});
}
RowSet Markalar(StatementEngine &db) { return run(db, QStringLiteral("EXEC ap_Marka")); }

QStringList TedarikciListesi(StatementEngine &db)
{
    const RowSet rows = run(db, QStringLiteral("SELECT DISTINCT MARKA FROM VW_LISTE WHERE MARKA IS NOT NULL "
                                               "AND MARKA <> '' ORDER BY MARKA"));
    QStringList names;
    for (int i = 0; i < rows.rowCount(); ++i)
        names << asText(rows.value(i, 0));
    // Ascending the way the user reads it (Ç after C, Ş after S), not by character codes.
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    // stable_sort keeps the server's order among names that the Turkish collator treats as equal.
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

QString AcikSiparisSatir1(StatementEngine &db, const QString &stokKodu)
{
    // No row gives an empty line; otherwise the date and sum fill "Siparis Tarihi:<date> <n>
    // Adet".
    const RowSet r = run(db, QString::fromLatin1(AcikSiparisSql1), {{":STOKKODU", stokKodu}});
    if (r.isEmpty())
        return QString();
    return QStringLiteral("Siparis Tarihi:") + asDateText(r.value(0, 0)) + QLatin1Char(' ') +
        asNumberText(r.value(0, 1)) + QStringLiteral(" Adet");
}

QString AcikSiparisSatir2(StatementEngine &db, const QString &stokKodu, bool plasiyer)
{
    const RowSet r = run(db, QString::fromLatin1(AcikSiparisSql2), {{":STOKKODU", stokKodu}});
    // The second line is empty when no row comes back or when plasiyer is false, whatever the
    // query returned.
    if (r.isEmpty() || !plasiyer)
        return QString();
    return QStringLiteral("Müşteri Siparişi :") + asNumberText(r.value(0, 0)) + QStringLiteral(" Adet");
}

QString AcikSiparisMetni(StatementEngine &db, const QString &stokKodu, bool plasiyer)
{
    const QString l1 = AcikSiparisSatir1(db, stokKodu);
    const QString l2 = AcikSiparisSatir2(db, stokKodu, plasiyer);
    // The lines are always joined by a carriage return, even when one or both are empty, so the
    // shortest result is "\r".
    return l1 + QLatin1Char('\r') + l2;
}

QString DigerSepetMiktar(StatementEngine &db, const QString &stokKodu, const QString &cariKodu)
{
    const RowSet r = run(db, QStringLiteral("EXEC ap_StokDigerSepetMiktar :STOKKODU,:CARIKODU"),
                         {{":STOKKODU", stokKodu}, {":CARIKODU", cariKodu}});
    // A missing row or column gives "0" rather than an empty string, so the hint always shows a
    // number.
    if (r.isEmpty() || r.columnCount() == 0)
        return QStringLiteral("0");
    return asNumberText(r.value(0, 0));
}

QString StokNotIpucu(StatementEngine &db, const QString &stokKodu) noexcept
{
    // Every exception, DbError or any other, is caught to keep the noexcept promise; a failure
    // then looks the same as a product without a note.
    try {
        const RowSet r = run(db, QStringLiteral("EXEC ap_GetStokBilgi :STOKKODU"), {{":STOKKODU", stokKodu}});
        if (r.isEmpty() || r.columnCount() == 0)
            return QString();
        return asText(r.value(0, 0));
    } catch (...) {
        return QString();
    }
}

QString TedarikciStokIpucu(StatementEngine &db, const QString &stokKodu, bool plasiyer)
{
    const RowSet r = run(db, QStringLiteral("EXEC ap_TedarikciStokAciklama :STOKKODU,:PLASIYERMI"),
                         {{":STOKKODU", stokKodu}, {":PLASIYERMI", plasiyer}});
    if (r.isEmpty() || r.columnCount() == 0)
        return QString();
    return asText(r.value(0, 0));
}

QString StokNotu(StatementEngine &db, const QString &stokKodu)
{
    const RowSet r = run(db, QStringLiteral("select BILGI from TBLSTOKBIL WHERE STOK_KODU=:STOKKODU"),
                         {{":STOKKODU", stokKodu}});
    return r.isEmpty() ? QString() : asText(r.value(0, 0));
}

RowSet StokOemNumaralari(StatementEngine &db, const QString &stokKodu)
{
    return run(db, QStringLiteral("exec ap_GetStokOEM :STOKKODU"), {{":STOKKODU", stokKodu}});
}

QList<StokResmi> StokResimleri(StatementEngine &db, const QString &kod)
{
    const RowSet r = run(db, QStringLiteral("SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD"),
                         {{":KOD", kod}});
    QList<StokResmi> list;
    const int cu = r.columnIndex(u"UZANTI");
    const int cb = r.columnIndex(u"BILGI");
    // Both columns are looked up by name; if either is missing the call throws instead of
    // returning pictures without a type or bytes, while a result with the columns but no rows
    // gives an empty list.
    if (cu < 0 || cb < 0)
        throw DbError(QStringLiteral("TBLEVRAK: UZANTI / BILGI missing from the result"));
    for (int i = 0; i < r.rowCount(); ++i)
        list.append({asText(r.value(i, cu)).toUpper(), r.value(i, cb).toByteArray()});
    return list;
}

RowSet StokMusteriSiparisleri(StatementEngine &db, const QString &stokKodu, int subeKodu)
{
    return run(db, QStringLiteral("EXEC ap_StokMusteriSiparis :STOKKODU,:SUBEKODU"),
               {{":STOKKODU", stokKodu}, {":SUBEKODU", subeKodu}});
}

RowSet MusteriSiparisBakiyeleri(StatementEngine &db, const QString &cariKodu, const QDate &ilk, const QDate &son)
{
    // The bounds are bound as date-times at midnight, so the last day is included only from its
    // first instant.
    return run(db, QStringLiteral("EXEC ap_MSiparisBak :CARKODS,:ILKTARIH,:SONTARIH"),
               {{":CARKODS", cariKodu}, {":ILKTARIH", QDateTime(ilk, QTime(0, 0))}, {":SONTARIH", QDateTime(son, QTime(0, 0))}});
}

RowSet StokSepetListesi(StatementEngine &db, const QString &stokKodu)
{
    return run(db, QStringLiteral("EXEC ap_StokSepetListesi :STOKKODU"), {{":STOKKODU", stokKodu}});
}

} // namespace varendo
