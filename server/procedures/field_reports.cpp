// Salesperson and staff reports of the embedded server: order analysis with its lines, premiums,
// card payments, pending delivery notes, brand sales and purchases, collection and return ratios,
// the customers online now, the customer's own brand analysis; and the return request.
//
// Scope: a salesperson code (PLASIYERKODU) limits a report to the customers whose card carries that
// code; NULL (or empty) means every customer. Periods come as two date-times (whole days, both ends
// included) or as two month numbers: a month not after the current one is this year's, a later
// one last year's, so any choice of months reads the last twelve months.
#include "procedure_registry.h"

#include <QDate>
#include <QDateTime>

namespace varendo::server {

namespace {

QDate dayOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = v.toString();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(text.left(10), QStringLiteral("dd.MM.yyyy"));
    return d;
}

// The half-open text range [from, to) of a day period on ISO date(-time) columns.
struct Range {
    QString from;
    QString to;
};

Range dayRange(ProcContext &ctx, QStringView fromName, QStringView toName)
{
    const QDate from = dayOf(ctx.value(fromName));
    const QDate to = dayOf(ctx.value(toName));
    if (!from.isValid() || !to.isValid())
        ctx.raise(QStringLiteral("Başlangıç ve bitiş tarihi girilmelidir."));
    return {from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)};
}

// Months 1..12: a month after the current one belongs to last year; the end month is the first of
// its number on or after the start month.
Range monthRange(ProcContext &ctx, QStringView startName, QStringView endName)
{
    const int start = ctx.integer(startName);
    const int end = ctx.integer(endName);
    if (start < 1 || start > 12 || end < 1 || end > 12)
        ctx.raise(QStringLiteral("Ay 1 ile 12 arasında olmalıdır."));
    const QDate today = QDate::currentDate();
    const QDate first(start <= today.month() ? today.year() : today.year() - 1, start, 1);
    QDate last(first.year(), end, 1);
    if (last < first)
        last = last.addYears(1);
    return {first.toString(Qt::ISODate), last.addMonths(1).toString(Qt::ISODate)};
}

// NULL for "every customer", else the code.
QVariant scopeOf(ProcContext &ctx, QStringView name)
{
    const QString code = ctx.text(name).trimmed();
    return code.isEmpty() ? QVariant() : QVariant(code);
}

QVariantHash with(const Range &r, const QVariant &pls = QVariant())
{
    return {{QStringLiteral("BAS_"), r.from}, {QStringLiteral("SON_"), r.to}, {QStringLiteral("PLS_"), pls}};
}

// Runs a statement whose "(:PLS_ IS NULL OR <column> = :PLS_)" conditions become "<column> = :PLS_"
// for a salesperson and disappear for everyone: each form keeps its own index (an OR would not).
RowSet scopedQuery(ProcContext &ctx, QString sql, QVariantHash params)
{
    const bool everyone = params.value(QStringLiteral("PLS_")).isNull();
    const QString open = QStringLiteral("(:PLS_ IS NULL OR ");
    for (int i = sql.indexOf(open); i >= 0; i = sql.indexOf(open)) {
        const int end = sql.indexOf(u')', i);
        const QString condition = sql.mid(i + open.size(), end - i - open.size());
        sql.replace(i, end - i + 1, everyone ? QStringLiteral("1=1") : condition);
    }
    if (everyone || !sql.contains(QStringLiteral(":PLS_")))
        params.remove(QStringLiteral("PLS_"));
    return ctx.query(sql, params);
}

// Orders of the period with the customer's region and salesperson.
const char *kOrderFilter =
    "FROM tb_siparis s JOIN tb_carisabit c ON c.cari_kod = s.cari_kodu "
    "WHERE s.tarih >= :BAS_ AND s.tarih < :SON_ AND (:PLS_ IS NULL OR c.plasiyer_kodu = :PLS_) ";

RowSet siparisAnaliz(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT IFNULL(b.KOD_ACIKLAMA, c.bolge_kodu) AS KOD1, s.siparis_no AS siparis_no, c.plasiyer_kodu AS PLSKODU, "
        "s.cari_kodu AS cari_kod, c.cari_isim AS cari_isim, s.tarih AS tarih, s.SEVKTIPI AS SEVKTIPI, "
        "s.SEVKFIRMA AS SEVKFIRMA, s.entegre_no AS entegre_no, s.onaylanmis AS onaylanmis, s.plasiyermi AS plasiyermi, "
        "s.plasiyer_kodu AS plasiyer_kodu, s.genel_toplam AS genel_toplam, s.siparis_not AS siparis_not, "
        "s.IS_NOT AS IS_NOT, s.siparis_yanit AS siparis_yanit ") + QString::fromLatin1(kOrderFilter).replace(
            QStringLiteral("WHERE"), QStringLiteral("LEFT JOIN TB_BOLGE b ON b.BOLGE_KODU = c.bolge_kodu WHERE"))
        + QStringLiteral("ORDER BY s.tarih DESC, s.siparis_no DESC"),
        with(dayRange(ctx, u"BASLANGIC", u"BITIS"), scopeOf(ctx, u"PLASIYERKODU")));
}

RowSet siparisAnalizDetay(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT d.siparis_no AS siparis_no, d.stok_kodu AS stok_kodu, IFNULL(st.STOK_ADI, '') AS stok_adi, "
        "d.cari_kodu AS CARI_KODU, d.miktar AS miktar, "
        "IFNULL((SELECT k.DURUM FROM TB_STOKDEPO k WHERE k.STOK_KODU = d.stok_kodu AND k.DEPO_KODU = d.DEPO_KODU), '') "
        "AS STOK_DURUM, d.isk1 AS ISK1, d.isk2 AS ISK2, d.isk3 AS ISK3, d.isk4 AS ISK4, d.isk5 AS ISK5, d.isk6 AS ISK6, "
        "d.kayit_id AS KAYIT_ID, d.gonderen_id AS GONDEREN_ID, d.netfiyat AS net_fiat, "
        "ROUND(d.netfiyat * d.miktar, 2) AS nettutar, ROUND(d.netfiyat * d.miktar * (1 + d.kdv_orani / 100.0), 2) AS kdvnettutar "
        "FROM tb_siparisdetay d JOIN (SELECT s.siparis_no ") + QString::fromLatin1(kOrderFilter) + QStringLiteral(
        ") o ON o.siparis_no = d.siparis_no LEFT JOIN TB_STOKSABIT st ON st.STOK_KODU = d.stok_kodu "
        "ORDER BY d.siparis_no DESC, d.inckeyno"),
        with(dayRange(ctx, u"BASLANGIC", u"BITIS"), scopeOf(ctx, u"PLASIYERKODU")));
}

// Premiums: sales invoices earn the sales rate, collections the collection rate, returns take the
// return rate back. The rate is the salesperson's row of TB_PLSPRIMORAN (none: no premium).
RowSet plasiyerPrim(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT CASE h.HAREKET_TURU WHEN 'B' THEN 'Satis Prim' WHEN 'C' THEN 'Iade Prim' ELSE 'Tahsilat Prim' END AS TIPI, "
        "h.BELGE_NO AS BELGE_NO, h.TARIH AS TARIH, h.VADE_TARIHI AS VADE_TARIHI, h.CARI_KOD AS CARI_KOD, "
        "c.cari_isim AS CARI_ISIM, h.ACIKLAMA AS ACIKLAMA, "
        "CASE WHEN h.HAREKET_TURU = 'C' THEN -h.ALACAK WHEN h.HAREKET_TURU = 'B' THEN h.BORC ELSE h.ALACAK END AS TUTAR, "
        "ROUND(CASE h.HAREKET_TURU WHEN 'B' THEN h.BORC * IFNULL(r.SATIS_ORAN, 0) "
        "WHEN 'C' THEN -h.ALACAK * IFNULL(r.IADE_ORAN, 0) ELSE h.ALACAK * IFNULL(r.TAHSILAT_ORAN, 0) END / 100.0, 2) AS PRIM, "
        "h.HAREKET_TURU AS HAREKET_TURU, h.PLASIYER_KODU AS PLASIYER_KODU "
        "FROM TBLCAHAR h JOIN tb_carisabit c ON c.cari_kod = h.CARI_KOD "
        "LEFT JOIN TB_PLSPRIMORAN r ON r.PLASIYER_KODU = h.PLASIYER_KODU "
        "WHERE h.TARIH >= :BAS_ AND h.TARIH < :SON_ AND h.HAREKET_TURU <> 'A' "
        "AND (h.BORC > 0 OR h.ALACAK > 0) AND (:PLS_ IS NULL OR h.PLASIYER_KODU = :PLS_) "
        "ORDER BY h.TARIH, h.INCKEYNO"),
        with(dayRange(ctx, u"BASLAMA", u"BITIS"), scopeOf(ctx, u"PLASIYERKODU")));
}

RowSet sanalPosOdeme(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT p.CARI_KOD AS cari_kod, c.cari_isim AS cari_isim, c.plasiyer_kodu AS PLASIYER_KODU, "
        "p.ISLEMTARIHI AS ISLEMTARIHI, p.BANKAADI AS BANKAADI, p.TAKSITSAYISI AS TAKSITSAYISI, "
        "p.KARTUZERINDEKIISIM AS KARTUZERINDEKIISIM, CASE WHEN p.IS3D = 1 THEN 'E' ELSE 'H' END AS IS3D, p.TUTAR AS TUTAR "
        "FROM TB_SANALPOS p JOIN tb_carisabit c ON c.cari_kod = p.CARI_KOD "
        "WHERE p.BASARILI = 1 AND p.ISLEMTARIHI >= :BAS_ AND p.ISLEMTARIHI < :SON_ "
        "AND (:PLS_ IS NULL OR c.plasiyer_kodu = :PLS_) ORDER BY p.ISLEMTARIHI DESC"),
        with(dayRange(ctx, u"BASLAMA", u"BITIS"), scopeOf(ctx, u"PLASIYERKODU")));
}

// Delivery notes no sales invoice has taken up yet.
RowSet plsIrsaliye(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT f.TARIH AS TARIH, f.FATIRS_NO AS FATIRS_NO, IFNULL(e.ACIK4, '') AS ACIK4, f.CARI_KODU AS CARI_KODU, "
        "c.cari_isim AS CARI_ISIM, f.PLA_KODU AS PLA_KODU, f.ACIKLAMA AS ACIKLAMA, f.FATKALEM_ADEDI AS FATKALEM_ADEDI, "
        "f.GENELTOPLAM AS GENELTOPLAM "
        "FROM TBLFATUIRS f JOIN tb_carisabit c ON c.cari_kod = f.CARI_KODU "
        "LEFT JOIN TBLFATUEK e ON e.FATIRSNO = f.FATIRS_NO AND e.CKOD = f.CARI_KODU AND e.FKOD = '3' "
        "WHERE f.FTIRSIP = '3' AND (:PLS_ IS NULL OR c.plasiyer_kodu = :PLS_) "
        "AND NOT EXISTS (SELECT 1 FROM TBLSTHAR t WHERE t.IRSALIYE_NO = f.FATIRS_NO AND t.STHAR_FTIRSIP = '1') "
        "ORDER BY f.TARIH DESC, f.FATIRS_NO DESC"),
        {{QStringLiteral("PLS_"), scopeOf(ctx, u"PLASIYERKODU")}});
}

// Sales invoice lines of the period per brand.
RowSet plsMarkaAnaliz(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT st.MARKA AS marka, ROUND(SUM(t.STHAR_GCMIK * t.STHAR_NF), 2) AS satis_tutari "
        "FROM TBLSTHAR t JOIN TB_STOKSABIT st ON st.STOK_KODU = t.STOK_KODU "
        "WHERE t.STHAR_TARIH >= :BAS_ AND t.STHAR_TARIH < :SON_ AND t.STHAR_GCKOD = 'C' AND t.STHAR_FTIRSIP = '1' "
        "AND (:PLS_ IS NULL OR t.PLASIYER_KODU = :PLS_) "
        "GROUP BY st.MARKA ORDER BY satis_tutari DESC"),
        with(monthRange(ctx, u"STARTMONTH", u"ENDMONTH"), scopeOf(ctx, u"PLASIYERKODU")));
}

// Purchase invoice lines (from suppliers, not customers' returns) of the period per brand.
RowSet markaAlisAnaliz(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT st.MARKA AS marka, ROUND(SUM(t.STHAR_GCMIK * t.STHAR_NF), 2) AS alis_tutari "
        "FROM TBLSTHAR t JOIN TB_STOKSABIT st ON st.STOK_KODU = t.STOK_KODU "
        "WHERE t.STHAR_TARIH >= :BAS_ AND t.STHAR_TARIH < :SON_ AND t.STHAR_GCKOD = 'G' AND t.STHAR_FTIRSIP = '2' "
        "AND NOT EXISTS (SELECT 1 FROM tb_carisabit c WHERE c.cari_kod = t.STHAR_CARIKOD) "
        "GROUP BY st.MARKA ORDER BY alis_tutari DESC"),
        with(monthRange(ctx, u"STARTMONTH", u"ENDMONTH")));
}

// Collections and returns as a share of the period's sales (percent, two decimals).
RowSet plsOdemeAnalizi(ProcContext &ctx)
{
    const RowSet sums = scopedQuery(ctx, QStringLiteral(
        "SELECT IFNULL(SUM(CASE WHEN HAREKET_TURU = 'B' THEN BORC END), 0), "
        "IFNULL(SUM(CASE WHEN HAREKET_TURU = 'C' THEN ALACAK END), 0), "
        "IFNULL(SUM(CASE WHEN HAREKET_TURU NOT IN ('A', 'B', 'C') THEN ALACAK END), 0) "
        "FROM TBLCAHAR WHERE TARIH >= :BAS_ AND TARIH < :SON_ AND (:PLS_ IS NULL OR PLASIYER_KODU = :PLS_)"),
        with(monthRange(ctx, u"BAS", u"BIT"), scopeOf(ctx, u"PLASIYERKODU")));
    const double sales = sums.value(0, 0).toDouble();
    const double returns = sums.value(0, 1).toDouble();
    const double collections = sums.value(0, 2).toDouble();
    auto percent = [sales](double v) { return sales > 0 ? qRound64(v / sales * 10000.0) / 100.0 : 0.0; };
    RowSet out(QStringList{QStringLiteral("ISLEM"), QStringLiteral("MIKTAR")});
    out.addRow({QStringLiteral("Tahsilatın Satışa Oranı"), percent(collections)});
    out.addRow({QStringLiteral("İadenin Satışa Oranı"), percent(returns)});
    out.addRow({QStringLiteral("Tahsilat ve İadenin Satışa Oranı"), percent(collections + returns)});
    return out;
}

// Customers with an open session: a login without its logout, the newest per user and terminal (an
// older session of the same terminal that never logged out is not counted again). COMPANY names the
// company of a multi-company server; this one serves one company.
RowSet onlineMusteri(ProcContext &ctx)
{
    return scopedQuery(ctx, QStringLiteral(
        "SELECT l.CARI_KOD AS cari_kod, c.cari_isim AS cari_isim, "
        "CASE WHEN l.WANIP <> '' THEN l.WANIP ELSE l.LANIP END AS UIP, l.TERMINALNO AS UTERM, l.VERSIYON AS UVERSIYON, "
        "l.SORGU_SAYISI AS SORGU_SAYISI, "
        "CASE WHEN l.AKTIF_SURE > 0 THEN l.AKTIF_SURE ELSE "
        "  CAST(MAX(0, (julianday(IFNULL(l.SON_ISLEM, l.GIRIS_ZAMANI)) - julianday(l.GIRIS_ZAMANI)) * 1440) AS INTEGER) END "
        "AS AKTIF_SURE, l.GIRIS_ZAMANI AS UTIME, "
        "printf('%d sa %02d dk', m.dk / 60, m.dk % 60) AS PERIOD "
        "FROM TB_LOGIN l JOIN tb_carisabit c ON c.cari_kod = l.CARI_KOD "
        "JOIN (SELECT BAGLANTIID AS id, CAST(MAX(0, (julianday('now', 'localtime') - julianday(GIRIS_ZAMANI)) * 1440) "
        "      AS INTEGER) AS dk FROM TB_LOGIN WHERE CIKIS_ZAMANI IS NULL) m ON m.id = l.BAGLANTIID "
        "WHERE l.CIKIS_ZAMANI IS NULL AND l.SONUC = 0 AND l.ISPLASIYER = 0 "
        "AND l.BAGLANTIID = (SELECT MAX(x.BAGLANTIID) FROM TB_LOGIN x WHERE x.KULLID = l.KULLID "
        "    AND x.TERMINALNO = l.TERMINALNO AND x.ISPLASIYER = 0 AND x.SONUC = 0) "
        "AND (:PLS_ IS NULL OR c.plasiyer_kodu = :PLS_) "
        "ORDER BY l.GIRIS_ZAMANI"),
        {{QStringLiteral("PLS_"), scopeOf(ctx, u"PLASIYERKODU")}});
}

// The customer's own sales per brand, and per product under each brand.
const char *kCustomerLines =
    "FROM TBLSTHAR t JOIN TB_STOKSABIT st ON st.STOK_KODU = t.STOK_KODU "
    "WHERE t.STHAR_ACIKLAMA = :CARIKOD AND t.STHAR_CARIKOD = :CARIKOD AND t.STHAR_GCKOD = 'C' "
    "AND t.STHAR_FTIRSIP = '1' AND t.STHAR_TARIH >= :BAS_ AND t.STHAR_TARIH < :SON_ ";

RowSet cariMarkaAnaliz(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT st.MARKA AS marka, ROUND(SUM(t.STHAR_GCMIK * t.STHAR_NF), 2) AS satis_tutari ")
                         + QString::fromLatin1(kCustomerLines) + QStringLiteral("GROUP BY st.MARKA ORDER BY satis_tutari DESC"),
                     with(monthRange(ctx, u"STARTMONTH", u"ENDMONTH")));
}

RowSet cariMarkaAnalizDetay(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT st.MARKA AS MARKA, t.STOK_KODU AS STOK_KODU, MAX(st.STOK_ADI) AS STOK_ADI, "
                                    "SUM(t.STHAR_GCMIK) AS MIKTAR ")
                         + QString::fromLatin1(kCustomerLines)
                         + QStringLiteral("GROUP BY st.MARKA, t.STOK_KODU ORDER BY st.MARKA, MIKTAR DESC"),
                     with(monthRange(ctx, u"STARTMONTH", u"ENDMONTH")));
}

// A return request: its number opens the distributor's return page.
RowSet iadeIstekKaydet(ProcContext &ctx)
{
    const QString cari = ctx.text(u"CARIKOD").trimmed();
    if (cari.isEmpty() || ctx.scalar(QStringLiteral("SELECT 1 FROM tb_carisabit WHERE cari_kod = :c"),
                                     {{QStringLiteral("c"), cari}}).isNull())
        ctx.raise(QStringLiteral("İade isteği için müşteri bulunamadı."));
    ctx.exec(QStringLiteral("INSERT INTO TB_IADEISTEK (CARI_KOD, ROLE, KULLID, KULLISIM, PLASIYERMI) "
                            "VALUES (:c, :r, :k, :i, :p)"),
             {{QStringLiteral("c"), cari},
              {QStringLiteral("r"), ctx.text(u"ROLE").left(50)},
              {QStringLiteral("k"), ctx.text(u"KULLID").left(50)},
              {QStringLiteral("i"), ctx.text(u"KULLISIM").left(100)},
              {QStringLiteral("p"), ctx.flag(u"PLASIYERMI") ? 1 : 0}});
    ctx.setOutput(u"IADENO", int(ctx.lastInsertId()));
    return {};
}

const ProcParamDecl kPls = ProcParamDecl("PLASIYERKODU").withDefault(QVariant());

} // namespace

VARENDO_PROCEDURE_GROUP(field_reports)
{
    const ProcParamDecl dt1("BASLANGIC", QMetaType::QDateTime), dt2("BITIS", QMetaType::QDateTime);
    const ProcParamDecl ba("BASLAMA", QMetaType::QDateTime);
    const ProcParamDecl m1("STARTMONTH", QMetaType::Int), m2("ENDMONTH", QMetaType::Int);
    registry.add({"ap_SiparisAnaliz", {kPls, dt1, dt2}, siparisAnaliz});
    registry.add({"ap_SiparisAnalizDetay", {kPls, dt1, dt2}, siparisAnalizDetay});
    registry.add({"ap_PlasiyerPrim", {kPls, ba, dt2}, plasiyerPrim});
    registry.add({"ap_SanalPOSOdeme", {kPls, ba, dt2}, sanalPosOdeme});
    registry.add({"ap_PlsIrsaliye", {kPls}, plsIrsaliye});
    registry.add({"ap_PlsMarkaAnaliz", {kPls, m1, m2}, plsMarkaAnaliz});
    registry.add({"ap_MarkaAlisAnaliz", {m1, m2}, markaAlisAnaliz});
    registry.add({"ap_PlsOdemeAnalizi", {kPls, ProcParamDecl("BAS", QMetaType::Int), ProcParamDecl("BIT", QMetaType::Int)},
                  plsOdemeAnalizi});
    registry.add({"ap_OnlineMusteri", {kPls, ProcParamDecl("COMPANY").withDefault(QString())}, onlineMusteri});
    registry.add({"ap_CariMarkaAnaliz", {ProcParamDecl("CARIKOD"), m1, m2}, cariMarkaAnaliz});
    registry.add({"ap_CariMarkaAnalizDetay", {ProcParamDecl("CARIKOD"), m1, m2}, cariMarkaAnalizDetay});
    registry.add({"ap_IadeIstekKaydet",
                  {ProcParamDecl("CARIKOD"), ProcParamDecl("ROLE"), ProcParamDecl("KULLID"), ProcParamDecl("KULLISIM"),
                   ProcParamDecl("PLASIYERMI", QMetaType::Bool), ProcParamDecl("IADENO", QMetaType::Int, ParamDirection::Output)},
                  iadeIstekKaydet, ProcedureDef::Writes});
}

} // namespace varendo::server
