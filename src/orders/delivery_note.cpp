/*
 * Builds and runs the SQL for open customer-order lines, turns selected lines into one delivery
 * note through the ERP session, closes lines with two statements each, and records or settles
 * balance actions in tb_siparisbakiyeislem. The column aliases made in LineColumns (KESILECEKMIK,
 * NETTUTAR, INC_KEY_NO, FISNO, STRA_SIPKONT …) are what SelectionTotal, WriteDeliveryNote and
 * CloseOrderLines read back, so the lines must come from LoadDeliveryLines or LoadClosingLines
 * before the row indices in `selected` mean anything. INC_KEY_NO is 0 unless the lines were loaded
 * with balance actions, which is what keeps the settle steps from running on plain lists.
 */
#include "delivery_note.h"

#include "db_error.h"
#include "db_query.h"
#include "order_totals.h"
#include "statement_engine.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace varendo {

using erp::ErpError;

// Example: kalan 5, stock 3 gives 3; kalan 5, stock 8 gives 5; stock -2 gives 0.
double KesilecekMiktar(double kalan, double stokBakiye)
{
    return std::max(0.0, std::min(kalan, stokBakiye));
}

// Indices outside the row set are skipped and a repeated index is added again; an empty selection
// gives 0.
double SelectionTotal(const RowSet &rows, const QList<int> &selected)
{
    double sum = 0;
    for (int r : selected)
        if (r >= 0 && r < rows.rowCount())
            sum += asReal(rows.value(r, u"NETTUTAR"));
    return sum;
}

// QString::number ignores the locale: 1234.5 gives "Seçilenlerin Tutarı : 1234.50", with no
// grouping separator.
QString SelectionTotalText(double total)
{
    return QStringLiteral("Seçilenlerin Tutarı : ") + QString::number(total, 'f', 2);
}

namespace {

// The open-line rule: open, outgoing, not fully delivered lines of valid customer-order headers in
// the branch, without "P" lines.
const char *OpenRule =
    "t.SUBE_KODU = :SUBE AND t.STHAR_HTUR = 'H' AND t.STHAR_GCKOD = 'C' "
    "AND ISNULL(m.UPDATE_KODU, '') <> 'Y' AND m.TIPI NOT IN (1, 3) "
    "AND ((t.L_YEDEK9 <> -1 AND (t.STHAR_GCMIK > t.FIRMA_DOVTUT OR t.STHAR_MALFISK <> t.FIRMA_DOVMAL)) "
    "  OR (t.L_YEDEK9 = -1 AND (t.STHAR_GCMIK2 <> t.FIRMA_DOVTUT OR t.KKMALF <> t.FIRMA_DOVMAL))) "
    "AND ISNULL(t.C_YEDEK6, '') <> 'P' ";

// %1 is the product-name column and %2 the source of INC_KEY_NO, filled in by selectOpenLines.
// Example: GCMIK 10, FIRMA_DOVTUT 4, stock 3, NF 2.5 gives KALANMIK 6, KESILECEKMIK 3 and NETTUTAR
// 15.00. The string ends in a space because FROM is appended directly.
const char *LineColumns =
    "t.STHAR_TARIH, t.FISNO, t.STRA_SIPKONT, t.STHAR_TESTAR, t.STOK_KODU, ISNULL(s.%1, '') AS STOK_ADI, t.STHAR_GCMIK, "
    "t.FIRMA_DOVTUT AS TESLIMMIK, t.STHAR_GCMIK - t.FIRMA_DOVTUT AS KALANMIK, ISNULL(s.STOK_BAKIYE, 0) AS BAKIYE, "
    "CASE WHEN t.STHAR_GCMIK - t.FIRMA_DOVTUT < ISNULL(s.STOK_BAKIYE, 0) THEN t.STHAR_GCMIK - t.FIRMA_DOVTUT "
    "     WHEN ISNULL(s.STOK_BAKIYE, 0) > 0 THEN ISNULL(s.STOK_BAKIYE, 0) ELSE 0 END AS KESILECEKMIK, "
    "t.STHAR_BF, t.INCKEYNO, t.STHAR_CARIKOD, t.KOSULKODU, m.ACIKLAMA, m.FATIRS_NO, m.CARI_KODU, "
    "t.STHAR_SATISK * 100000 AS STHAR_SATISK1, t.STHAR_SATISK2, t.STRA_SATISK3, t.STRA_SATISK4, t.STRA_SATISK5, "
    "t.STRA_SATISK6, t.STHAR_NF, t.DEPO_KODU, %2 AS INC_KEY_NO, "
    "ROUND((t.STHAR_GCMIK - t.FIRMA_DOVTUT) * t.STHAR_NF, 2) AS NETTUTAR, t.EKALAN1, t.VADE_TARIHI, t.STHAR_ODEGUN, "
    "t.STHAR_ACIKLAMA, CASE WHEN t.STHAR_HTUR = 'K' THEN 'Kapalı' WHEN t.STHAR_HTUR = 'H' THEN 'Açık' END AS SIPDURUM ";

// Fills `params` with the values its text refers to; SUBE is always bound. The ERP view and the
// program's view spell the name column differently, hence the STOK_ADI / stok_adi switch.
QString selectOpenLines(const OpenLineFilter &f, bool erpView, QVariantHash &params)
{
    const bool actions = f.actions != OpenLineFilter::NoActions;
    QString sql = QStringLiteral("SELECT ")
                  + QString::fromUtf8(LineColumns)
                        .arg(erpView ? QStringLiteral("STOK_ADI") : QStringLiteral("stok_adi"),
                             actions ? QStringLiteral("b.inc_key_no") : QStringLiteral("0"))
                  + QStringLiteral("FROM TBLSIPATRA t JOIN TBLSIPAMAS m ON m.FATIRS_NO = t.FISNO AND m.FTIRSIP = t.STHAR_FTIRSIP "
                                   "AND m.CARI_KODU = t.STHAR_ACIKLAMA ")
                  + (erpView ? QStringLiteral("JOIN VRD_VW_STOKSABIT s ON s.STOK_KODU = t.STOK_KODU ")
                             : QStringLiteral("JOIN VW_LISTE s ON s.stok_kodu = t.STOK_KODU "));
    // One row per order line however often the customer asked about it: the first open request is
    // the one the note or the closing settles (a plain join would list the line once per request, and
    // a selection of both would deliver it twice).
    if (actions)
        sql += QStringLiteral("JOIN (SELECT cari_kod, stok_kodu, siparis_no, MIN(inc_key_no) AS inc_key_no "
                              "FROM tb_siparisbakiyeislem WHERE durum = 'A' AND islem = :ISLEM "
                              "GROUP BY cari_kod, stok_kodu, siparis_no) b ON b.cari_kod = t.STHAR_ACIKLAMA "
                              "AND b.stok_kodu = t.STOK_KODU AND b.siparis_no = t.FISNO ");
    // OpenRule ends in a space, so the AND fragments below can be appended directly.
    sql += QStringLiteral("WHERE ") + QString::fromLatin1(OpenRule);
    params.insert(QStringLiteral("SUBE"), f.subeKodu);
    // ShipActions matches requests with islem "SEVK", CancelActions those with "IPTAL".
    if (actions)
        params.insert(QStringLiteral("ISLEM"), f.actions == OpenLineFilter::ShipActions ? QStringLiteral("SEVK")
                                                                                          : QStringLiteral("IPTAL"));
    // Only one filter applies, by precedence: an order number wins over a brand, and a brand wins
    // over the customer. Example: fisNo "" and marka set filters by brand and ignores cariKodu.
    if (!f.fisNo.isEmpty()) {
        sql += QStringLiteral("AND t.FISNO = :FISNO ");
        params.insert(QStringLiteral("FISNO"), f.fisNo);
    } else if (!f.marka.isEmpty()) {
        sql += QStringLiteral("AND s.MARKA = :MARKA ");
        params.insert(QStringLiteral("MARKA"), f.marka);
    } else {
        // The customer must match both the header and the line.
        sql += QStringLiteral("AND m.CARI_KODU = :CARI AND t.STHAR_CARIKOD = :CARI ");
        params.insert(QStringLiteral("CARI"), f.cariKodu);
    }
    return sql;
}

} // namespace

// The ERP product view is used exactly when no actions are joined. ORDER BY goes last because
// selectOpenLines ends at the WHERE clause.
RowSet LoadDeliveryLines(StatementEngine &link, const OpenLineFilter &filter)
{
    QVariantHash params;
    const bool erpView = filter.actions == OpenLineFilter::NoActions;
    const QString sql = selectOpenLines(filter, erpView, params) + QStringLiteral("ORDER BY t.STHAR_TARIH DESC, t.INCKEYNO DESC");
    return link.execute(sql, params);
}

// Always the program's view, whatever the action kind.
RowSet LoadClosingLines(StatementEngine &link, const OpenLineFilter &filter)
{
    QVariantHash params;
    const QString sql = selectOpenLines(filter, false, params) + QStringLiteral("ORDER BY t.FISNO, t.STRA_SIPKONT");
    return link.execute(sql, params);
}

// Reads only the first matching row; all fourteen texts are kept, empty ones too, so position i
// stays ACIK(i+1) for setEkAciklama.
std::optional<QStringList> LoadOrderExtraTexts(StatementEngine &link, const QString &fisNo, const QString &cariKodu)
{
    DbQuery q(link, QStringLiteral(
        "SELECT ACIK1,ACIK2,ACIK3,ACIK4,ACIK5,ACIK6,ACIK7,ACIK8,ACIK9,ACIK10,ACIK11,ACIK12,ACIK13,ACIK14 FROM TBLFATUEK "
        "WHERE FATIRSNO = :no AND CKOD = :cari AND FKOD = '6'"));
    q.bind(QStringLiteral("no"), fisNo).bind(QStringLiteral("cari"), cariKodu).exec();
    if (!q.next())
        return std::nullopt;
    QStringList texts;
    for (int i = 1; i <= 14; ++i)
        texts << q.text(QStringLiteral("ACIK%1").arg(i));
    return texts;
}

namespace {

// The branch comes from the caller, not from the settings.
erp::CompanyLogin companyLogin(const DeliverySettings &s, int sube)
{
    erp::CompanyLogin l;
    l.sirket = s.aktarimSirketi;
    l.kullanici = s.erpUser;
    l.sifre = s.erpPassword;
    l.subeKodu = sube;
    return l;
}

// Prefers the message text of the two known error types over what().
QString failureText(const std::exception &e)
{
    if (const auto *x = dynamic_cast<const ErpError *>(&e))
        return x->message();
    if (const auto *x = dynamic_cast<const DbError *>(&e))
        return x->message();
    return QString::fromUtf8(e.what());
}

// Converts through double, so the value carries double precision.
Decimal dec(const QVariant &v) { return Decimal::fromDouble(asReal(v)); }

} // namespace

// Opens the company for the request's branch, creates one delivery note, fills the header and then
// one line per selected row with a positive quantity, and saves once at the end.
QString WriteDeliveryNote(const erp::KernelFactory &kernel, const DeliverySettings &settings, DeliveryRequest &request,
                          const RowSet &rows, const QList<int> &selected)
{
    erp::IFatura *docPtr = nullptr;
    try {
        erp::ErpSession session(kernel);
        session.openCompany(companyLogin(settings, request.subeKodu));
        erp::IFatura &doc = session.newDocument(erp::DocumentKind::DeliveryNote);
        docPtr = &doc;
        // A number is fetched only when none was given and automatic series is on; an empty
        // request series falls back to settings.seriNo.
        if (request.belgeNo.isEmpty() && settings.seriOtomatik) {
            try {
                request.belgeNo = doc.nextNumber(request.seri.isEmpty() ? settings.seriNo : request.seri);
            } catch (const ErpError &e) {
                // This error is caught again by the outer handler, so the caller's message holds
                // both texts, one inside the other.
                throw ErpError(DeliveryTexts::FaturaKaydedilemedi(e.message()));
            }
        }
        // Conditions apply only when the branch parameter C_YEDEK16 is "E" (NULL reads as "H") and
        // the request asks for them.
        const bool conditions = [&] {
            const QString c = session.query().fieldText(
                QStringLiteral("SELECT ISNULL(C_YEDEK16,'H') as C_YEDEK16 FROM TBLSFATUPRM WHERE SUBE_KODU =")
                    + QString::number(request.subeKodu),
                QStringLiteral("C_YEDEK16"));
            return c == QLatin1String("E") && request.isKosul;
        }();
        doc.setOption(0);
        erp::IFaturaUst &u = doc.header();
        u.setBelgeNo(request.belgeNo);
        u.setCariKod(request.cariKodu);
        const QDateTime now = QDateTime::currentDateTime();
        // The first three date slots take the requested date and the next three the current time.
        for (int i = 0; i < 3; ++i)
            u.setTarih(i, request.tarih);
        for (int i = 3; i < 6; ++i)
            u.setTarih(i, now);
        u.setKdvDahil(false);
        if (request.extraTexts)
            for (int i = 0; i < 14 && i < request.extraTexts->size(); ++i)
                u.setEkAciklama(i + 1, request.extraTexts->at(i));
        // The salesperson is set only when conditions are off.
        if (conditions) {
            doc.applyConditions();
        } else {
            doc.conditionsOff();
            u.setPlasiyerKodu(request.plasiyerKodu);
        }
        if (settings.projeAktif)
            u.setProjeKodu(settings.projeKodu);
        // Lines follow the order of `selected`; `!(qty > 0)` also skips a NaN quantity.
        for (int r : selected) {
            const double qty = asReal(rows.value(r, u"KESILECEKMIK"));
            if (!(qty > 0))
                continue;
            erp::IFatKalem &k = doc.newLine(asText(rows.value(r, u"STOK_KODU")));
            k.setMiktar(Decimal::fromDouble(qty));
            k.setBrutFiyat(dec(rows.value(r, u"STHAR_BF")));
            k.setSiparisNo(asText(rows.value(r, u"FISNO")));
            k.setSiparisSira(asInt(rows.value(r, u"STRA_SIPKONT")));
            bool ok = false;
            // Only a header ACIKLAMA that parses as a whole integer after trimming triggers
            // dropPendingCopy: " 42 " gives 42, "abc" is skipped.
            const int programNo = asText(rows.value(r, u"ACIKLAMA")).trimmed().toInt(&ok);
            if (ok)
                doc.dropPendingCopy(programNo, asText(rows.value(r, u"STOK_KODU")));
            k.setIskonto(1, dec(rows.value(r, u"STHAR_SATISK1")));
            k.setIskonto(2, dec(rows.value(r, u"STHAR_SATISK2")));
            for (int i = 3; i <= 6; ++i)
                k.setIskonto(i, dec(rows.value(r, QStringLiteral("STRA_SATISK%1").arg(i))));
            k.setNetFiyat(dec(rows.value(r, u"STHAR_NF")));
            k.setDepoKodu(asInt(rows.value(r, u"DEPO_KODU")));
            k.setAciklama(asText(rows.value(r, u"EKALAN1")));
            const QVariant vade = rows.value(r, u"VADE_TARIHI");
            // Only the first ten characters are parsed, as yyyy-MM-dd; an empty value leaves the
            // due date unset.
            if (!asText(vade).isEmpty())
                k.setVadeTarihi(QDate::fromString(asText(vade).left(10), Qt::ISODate));
            k.setOdemeGunu(asInt(rows.value(r, u"STHAR_ODEGUN")));
            if (settings.projeAktif)
                k.setProjeKodu(settings.projeKodu);
            // INC_KEY_NO is 0 for lines loaded without actions, so nothing is settled for them
            // even with closeActions.
            if (request.closeActions && asInt(rows.value(r, u"INC_KEY_NO")) > 0)
                doc.closeBalanceAction(asInt(rows.value(r, u"INC_KEY_NO")), settings.plasiyerKodu);
        }
        // Reached when every selected row was skipped or nothing was selected; the outer handler
        // wraps it.
        if (doc.lineCount() == 0)
            throw ErpError(DeliveryTexts::StokYok);
        doc.save();
        // request.belgeNo is replaced by the header's number after the save, so the caller sees
        // the saved number.
        request.belgeNo = doc.header().belgeNo();
        return request.belgeNo;
    } catch (const std::exception &e) {
        (void)docPtr;
        // Every std::exception, including the ones thrown above, comes out as a single ErpError
        // with the Netsis warning prefix.
        throw ErpError(SiparisTexts::NetsisUyari(failureText(e)));
    }
}

// Values are embedded through SqlQuoted, not bound. The first statement closes the SIPATRA line
// for that customer and stamps YEDEK17; the second marks the STHAR rows of the same order line,
// with no customer condition.
QStringList ClosingStatements(const QString &fisNo, const QString &stokKodu, const QString &sipKont, const QString &cariKodu)
{
    return {QStringLiteral("UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = %1 AND STOK_KODU = %2 "
                           "AND STRA_SIPKONT = %3 AND STHAR_ACIKLAMA = %4 AND STHAR_GCKOD = 'C'")
                .arg(SqlQuoted(fisNo), SqlQuoted(stokKodu), SqlQuoted(sipKont), SqlQuoted(cariKodu)),
            QStringLiteral("UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = %1 AND STOK_KODU = %2 "
                           "AND STRA_SIPKONT = %3 AND STHAR_GCKOD = 'C'")
                .arg(SqlQuoted(fisNo), SqlQuoted(stokKodu), SqlQuoted(sipKont))};
}

// Each row runs its two statements and then, if asked, settles its action on the program's link.
// There is no enclosing transaction, so a failure stops the loop after the rows already done.
void CloseOrderLines(const erp::KernelFactory &kernel, const DeliverySettings &settings, int subeKodu, StatementEngine &main,
                     const RowSet &rows, const QList<int> &selected, bool settleActions)
{
    try {
        erp::ErpSession session(kernel);
        session.openCompany(companyLogin(settings, subeKodu));
        erp::IQuery &query = session.query();
        for (int r : selected) {
            for (const QString &sql : ClosingStatements(asText(rows.value(r, u"FISNO")), asText(rows.value(r, u"STOK_KODU")),
                                                        asText(rows.value(r, u"STRA_SIPKONT")),
                                                        asText(rows.value(r, u"STHAR_ACIKLAMA"))))
                query.exec(sql);
            if (settleActions && asInt(rows.value(r, u"INC_KEY_NO")) > 0)
                SettleBalanceAction(main, asInt(rows.value(r, u"INC_KEY_NO")), settings.plasiyerKodu);
        }
    } catch (const std::exception &e) {
        throw ErpError(SiparisTexts::NetsisUyari(failureText(e)));
    }
}

// The durum='A' condition makes a repeat call change 0 rows and return false, so an action is
// never settled twice.
bool SettleBalanceAction(StatementEngine &main, int incKeyNo, const QString &plasiyerKodu)
{
    DbQuery q(main, QStringLiteral(
        "update tb_siparisbakiyeislem set durum='K', kapatan_kullanici=:kapatan, kapatma_tarihi=GETDATE() "
        "where inc_key_no=:inc_key_no and durum='A'"));
    q.bind(QStringLiteral("kapatan"), plasiyerKodu).bind(QStringLiteral("inc_key_no"), incKeyNo).exec();
    return q.rowsAffected() == 1;
}

// Reads the lower-case inc_key_no column and counts only actions that were still open.
int SettleAllBalanceActions(StatementEngine &main, const RowSet &actions, const QString &plasiyerKodu)
{
    int n = 0;
    for (int r = 0; r < actions.rowCount(); ++r)
        if (SettleBalanceAction(main, asInt(actions.value(r, u"inc_key_no")), plasiyerKodu))
            ++n;
    return n;
}

// Only the first row with an action is checked for a description. Examples: rows ["", "SEVK" with
// blank text] give AciklamaDoldur; no row with an action, or an empty list, gives IslemSec.
QString BalanceRequestRefusal(const QList<BalanceRequestRow> &rows)
{
    for (const BalanceRequestRow &r : rows) {
        if (r.islem.isEmpty())
            continue;
        return r.aciklama.trimmed().isEmpty() ? DeliveryTexts::AciklamaDoldur : QString();
    }
    return DeliveryTexts::IslemSec;
}

// IPTAL rows add nothing.
double BalanceRequestTotal(const QList<BalanceRequestRow> &rows)
{
    double sum = 0;
    for (const BalanceRequestRow &r : rows)
        if (r.islem == QLatin1String("SEVK"))
            sum += r.netTutar;
    return sum;
}

// One prepared statement is bound again for each row. Each insert starts with durum 'A', so it
// shows up in the balance-action join of selectOpenLines until it is settled.
int SaveBalanceRequests(StatementEngine &main, const QString &cariKod, const QString &kayitId, int terminalNo,
                        const QList<BalanceRequestRow> &rows)
{
    DbQuery q(main, QStringLiteral(
        "insert into tb_siparisbakiyeislem (cari_kod,islem_tarih,stok_kodu,siparis_no,kalan_miktar,islem,ACIKLAMA,durum,"
        "KAYITID,TERMINALNO) values (:cari_kod,:islem_tarih,:stok_kodu,:siparis_no,:kalan_miktar,:islem,:ACIKLAMA,'A',"
        ":KAYITID,:TERMINALNO)"));
    int n = 0;
    for (const BalanceRequestRow &r : rows) {
        // Rows with no action, or with any other text, are not written and are not counted.
        if (r.islem != QLatin1String("SEVK") && r.islem != QLatin1String("IPTAL"))
            continue;
        q.bind(QStringLiteral("cari_kod"), cariKod)
            .bind(QStringLiteral("islem_tarih"), QDate::currentDate().toString(Qt::ISODate))
            .bind(QStringLiteral("stok_kodu"), r.stokKodu)
            .bind(QStringLiteral("siparis_no"), r.fisNo)
            .bind(QStringLiteral("kalan_miktar"), r.kalan)
            .bind(QStringLiteral("islem"), r.islem)
            .bind(QStringLiteral("ACIKLAMA"), r.aciklama.left(200))
            .bind(QStringLiteral("KAYITID"), kayitId)
            .bind(QStringLiteral("TERMINALNO"), terminalNo)
            .exec();
        ++n;
    }
    return n;
}

} // namespace varendo
