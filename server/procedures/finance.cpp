// Account and finance procedures of the embedded server: account movements and statement, monthly
// debt, aging (per customer and per region), the overdue check, cheques and notes, BA/BS, bank
// accounts, points, the previous year, visits, e-document look-up and stock movements per year.
//
// Open debt is found the way the accounts are kept: payments settle the oldest debts first, so the
// open balance is made of the newest debit movements (the same rule as af_YaslandirmaToplami).
#include "procedure_registry.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace varendo::server {

namespace {

// Rounds to cents through std::round on the scaled value, e.g. 12.3456 → 1234.56 → 1235 → 12.35.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// An ISO yyyy-MM-dd text, compared as text against the date columns.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// A null value, or text whose first ten characters are not yyyy-MM-dd, gives an invalid QDate.
// Callers treat that as "no date".
QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The customer's card for the report outputs.
void cardOutputs(ProcContext &ctx, bool withKosul)
{
    // No parameter hash is passed, so :CARIKOD is bound from the procedure's own call parameters.
    const RowSet card = ctx.query(QStringLiteral(
        "SELECT cari_isim, adres1, il, ilce, tel1, kosul_kodu FROM tb_carisabit WHERE cari_kod = :CARIKOD"));
    // An unknown customer still sets every output, each as an empty string.
    const bool has = card.rowCount() > 0;
    auto v = [&](int c) { return has ? card.value(0, c).toString() : QString(); };
    // Truncation matches the sizes declared for these outputs at registration (100, 30 and 12).
    ctx.setOutput(u"CARIISIM", v(0).left(100));
    ctx.setOutput(u"CARIADRES", v(1).left(100));
    ctx.setOutput(u"CARIL", v(2).left(30));
    ctx.setOutput(u"CARIILCE", v(3).left(30));
    ctx.setOutput(u"CARITEL", v(4).left(30));
    // Only the aging procedure declares CARIKOSULKOD. The statement procedure passes false so it
    // does not set an undeclared output.
    if (withKosul)
        ctx.setOutput(u"CARIKOSULKOD", v(5).left(12));
}

// Movements with the running balance, oldest first.
const char *kMovementColumns =
    "SELECT h.TARIH AS TARIH, h.BELGE_NO AS BELGE_NO, h.ACIKLAMA AS ACIKLAMA, h.PLASIYER_KODU AS PLASIYER_KODU, "
    "h.VADE_TARIHI AS VADE_TARIHI, h.BORC AS BORC, h.ALACAK AS ALACAK, "
    "ROUND(SUM(h.BORC - h.ALACAK) OVER (ORDER BY h.TARIH, h.INCKEYNO ROWS UNBOUNDED PRECEDING), 2) AS BAKIYE";

RowSet cariHareket(ProcContext &ctx)
{
    // E-document and cargo rows are joined only for movement types B and C. Other movements always
    // get empty UUID/TIP/KARGOHTML and blank link columns.
    RowSet rows = ctx.query(QString::fromLatin1(kMovementColumns) + QStringLiteral(
        ", CASE WHEN e.UUID IS NULL THEN '' ELSE 'Getir' END AS EBELGE, "
        "CASE WHEN k.KARGOHTML IS NULL OR k.KARGOHTML = '' THEN '' ELSE 'Getir' END AS KARGO, "
        "IFNULL(e.UUID, '') AS UUID, IFNULL(e.TIP, '') AS TIP, IFNULL(k.KARGOHTML, '') AS KARGOHTML, "
        "h.HAREKET_TURU AS HAREKET_TURU "
        "FROM TBLCAHAR h "
        "LEFT JOIN TB_EBELGE e ON e.BELGE_NO = h.BELGE_NO AND e.CARI_KOD = h.CARI_KOD AND h.HAREKET_TURU IN ('B','C') "
        "LEFT JOIN TB_KARGOTAKIP k ON k.BELGE_NO = h.BELGE_NO AND k.CARI_KOD = h.CARI_KOD AND h.HAREKET_TURU IN ('B','C') "
        "WHERE h.CARI_KOD = :CARIKOD ORDER BY h.TARIH, h.INCKEYNO"));
    // Totals cover every movement of the customer. IFNULL makes a customer without movements
    // report 0 and 0 rather than NULL.
    const RowSet t = ctx.query(QStringLiteral(
        "SELECT ROUND(IFNULL(SUM(BORC),0),2), ROUND(IFNULL(SUM(ALACAK),0),2) FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD"));
    ctx.setOutput(u"TBORC", t.value(0, 0).toDouble());
    ctx.setOutput(u"TALACAK", t.value(0, 1).toDouble());
    return rows;
}

// Debit per calendar month of the last twelve months.
RowSet aylikBorc(ProcContext &ctx)
{
    // This is the first day of the month eleven months back, so together with the current month it
    // spans twelve calendar months.
    const QDate first = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-11);
    // substr(TARIH,1,7) is the yyyy-MM key. Months without a debit produce no row and are not
    // filled with zero.
    const RowSet sums = ctx.query(QStringLiteral(
        "SELECT substr(TARIH,1,7) AS AY, ROUND(SUM(BORC),2) AS BORCT FROM TBLCAHAR "
        "WHERE CARI_KOD = :CARIKOD AND TARIH >= :ILK AND BORC > 0 GROUP BY substr(TARIH,1,7) ORDER BY 1"),
        {{QStringLiteral("ILK"), first.toString(Qt::ISODate)}});
    RowSet out(QStringList{QStringLiteral("SURE"), QStringLiteral("BORCT")});
    for (int r = 0; r < sums.rowCount(); ++r) {
        // The month key plus "-01" rebuilds the first day, and one month minus a day gives the
        // last day, e.g. 2 → 28 or 29 days as the year dictates.
        const QDate start = QDate::fromString(sums.value(r, 0).toString() + QStringLiteral("-01"), Qt::ISODate);
        const QDate end = start.addMonths(1).addDays(-1);
        out.addRow({QVariant(start.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                             + end.toString(QStringLiteral("dd.MM.yyyy"))),
                    sums.value(r, 1)});
    }
    return out;
}

RowSet cariHareketDokumu(ProcContext &ctx)
{
    RowSet rows = ctx.query(QString::fromLatin1(kMovementColumns)
                            + QStringLiteral(" FROM TBLCAHAR h WHERE h.CARI_KOD = :CARIKOD ORDER BY h.TARIH, h.INCKEYNO"));
    const RowSet t = ctx.query(QStringLiteral(
        "SELECT ROUND(IFNULL(SUM(BORC),0),2), ROUND(IFNULL(SUM(ALACAK),0),2) FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD"));
    ctx.setOutput(u"TBORC", t.value(0, 0).toDouble());
    ctx.setOutput(u"TALACAK", t.value(0, 1).toDouble());
    cardOutputs(ctx, false);
    return rows;
}

// One open debit item: the part of a debit movement still unpaid (tutar), with its document, text,
// due date and movement date.
struct OpenDebt {
    QString fisNo, aciklama;
    QDate vade, tarih;
    double tutar = 0;
};

// The open debit items of a balance: newest first until the balance is used up, returned oldest first.
QList<OpenDebt> openDebts(ProcContext &ctx, const QString &cari)
{
    const QVariantHash p{{QStringLiteral("CARIKOD"), cari}};
    // The net balance (debit minus credit) of all the customer's movements.
    const double balance = ctx.scalar(QStringLiteral(
        "SELECT ROUND(IFNULL(SUM(BORC - ALACAK),0),2) FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD"), p).toDouble();
    QList<OpenDebt> out;
    // A balance of half a cent or less, or a credit balance, leaves nothing open, so the result is
    // empty.
    if (balance <= 0.005)
        return out;
    // Debits are walked from the latest due date backward, with TARIH and INCKEYNO breaking ties.
    const RowSet debits = ctx.query(QStringLiteral(
        "SELECT BELGE_NO, ACIKLAMA, VADE_TARIHI, TARIH, BORC FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD AND BORC > 0 "
        "ORDER BY VADE_TARIHI DESC, TARIH DESC, INCKEYNO DESC"), p);
    double remaining = balance;
    // Each debit takes min(amount, remaining). For example, balance 150 with debits 100 then 80
    // gives parts 100 and 50, and the remaining 0 stops the loop.
    for (int r = 0; r < debits.rowCount() && remaining > 0.005; ++r) {
        const double part = round2(std::min(debits.value(r, 4).toDouble(), remaining));
        remaining = round2(remaining - part);
        // Prepending reverses the walk, so the list ends oldest first: [50, 100] in the example.
        out.prepend({debits.value(r, 0).toString(), debits.value(r, 1).toString(), dateOf(debits.value(r, 2)),
                     dateOf(debits.value(r, 3)), part});
    }
    return out;
}

// Aging of the open debt: each open item with its days past due (negative = not yet due), its
// interest base (amount × days) and the running total; the weighted delay and the date by which
// paying the whole balance keeps the average within terms.
RowSet yaslandirma(ProcContext &ctx)
{
    const QString cari = ctx.text(u"CARIKOD");
    const QList<OpenDebt> items = openDebts(ctx, cari);
    RowSet out(QStringList{QStringLiteral("FISNO"), QStringLiteral("ACIKLAMA"), QStringLiteral("VADE"),
                           QStringLiteral("TUTAR"), QStringLiteral("ADAT"), QStringLiteral("GUN"),
                           QStringLiteral("TOPLAM"), QStringLiteral("TARIH")});
    const QDate now = QDate::currentDate();
    double total = 0, adatSum = 0;
    for (const OpenDebt &d : items) {
        // Days from due date to today, positive when overdue. A missing due date counts as 0 days.
        const qint64 gun = d.vade.isValid() ? d.vade.daysTo(now) : 0;
        // The interest base is amount × days, e.g. 100 at 10 days → 1000, or 50 due in 20 days →
        // -1000.
        const double adat = round2(d.tutar * double(gun));
        total = round2(total + d.tutar);
        adatSum += adat;
        out.addRow({d.fisNo, d.aciklama.left(80), QDateTime(d.vade, QTime(0, 0)), d.tutar, adat, double(gun), total,
                    QDateTime(d.tarih, QTime(0, 0))});
    }
    // The weighted delay is the adat sum over the open total. In the example (1000 − 1000) / 150
    // rounds to 0 days. With no open total it is 0.
    const int gecikme = total > 0.005 ? int(std::lround(adatSum / total)) : 0;
    ctx.setOutput(u"GECIKMEGUN", gecikme);
    // Today moved back by the weighted delay. A negative delay (debt mostly not yet due) gives a
    // later date.
    ctx.setOutput(u"ODEMEVADE", now.addDays(-gecikme));
    cardOutputs(ctx, true);
    return out;
}

RowSet vadeKontrol(ProcContext &ctx)
{
    // The aging total comes from the SQL function af_YaslandirmaToplami, fed the customer, its
    // current net balance, the VADE parameter and 0. The result is rounded to two decimals as S1.
    return ctx.query(QStringLiteral(
        "SELECT ROUND(af_YaslandirmaToplami(:CARIKOD, "
        "(SELECT IFNULL(SUM(BORC - ALACAK),0) FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD), :VADE, 0), 2) AS S1"));
}

// The shared select for both cheque lists: the customer's documents in state B or C. Callers
// append the due-date filter and ordering.
const char *kCekColumns =
    "SELECT EVRAK_TIPI, EVRAKNO, VADETARIH, ASIL_BORCLU, TUTAR, EVRAK_BILGI, CIRO_TARIH, CIRO_ISIM, SERINO "
    "FROM TB_CEKSENET WHERE CARI_KOD = :CARIKOD AND DURUM IN ('B','C') ";

RowSet cekSenet(ProcContext &ctx)
{
    // The due date is compared as text with today's yyyy-MM-dd, so lexical order matches date
    // order.
    return ctx.query(QString::fromLatin1(kCekColumns) + QStringLiteral("AND VADETARIH >= :BUGUN ORDER BY VADETARIH, EVRAKNO"),
                     {{QStringLiteral("BUGUN"), today()}});
}

RowSet cekSenetBugun(ProcContext &ctx)
{
    return ctx.query(QString::fromLatin1(kCekColumns) + QStringLiteral("AND VADETARIH = :BUGUN ORDER BY EVRAKNO"),
                     {{QStringLiteral("BUGUN"), today()}});
}

// Monthly document totals of 5,000 TL and more (sales "BS", purchases and returns "BA").
RowSet babs(ProcContext &ctx)
{
    // Invoices are grouped per customer, month (yyyy-MM) and kind, with FTIRSIP 1 → BS and 2 → BA.
    // The HAVING filter works on totals net of VAT. A NULL CARIKOD lists every customer.
    return ctx.query(QStringLiteral(
        "SELECT c.cari_kod AS CARI_KODU, c.cari_isim AS CARI_ISIM, c.vergi_dairesi AS vergi_dairesi, "
        "c.vergi_no AS vergi_no, substr(f.TARIH,1,7) AS AY, COUNT(*) AS BELGE_ADEDI, "
        "CASE f.FTIRSIP WHEN '1' THEN 'BS' ELSE 'BA' END AS TIP, ROUND(SUM(f.GENELTOPLAM - f.KDV),2) AS NETTOPLAM "
        "FROM TBLFATUIRS f JOIN tb_carisabit c ON c.cari_kod = f.CARI_KODU "
        "WHERE f.FTIRSIP IN ('1','2') AND (:CARIKOD IS NULL OR f.CARI_KODU = :CARIKOD) "
        "GROUP BY c.cari_kod, substr(f.TARIH,1,7), CASE f.FTIRSIP WHEN '1' THEN 'BS' ELSE 'BA' END "
        "HAVING SUM(f.GENELTOPLAM - f.KDV) >= 5000 ORDER BY AY DESC, c.cari_kod, TIP"));
}

RowSet bankaBilgileri(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT banka_adi, subesi, hesap_no, iban_no, aciklama FROM TB_BANKA ORDER BY INCKEYNO"));
}

RowSet puan(ProcContext &ctx)
{
    // Point movements of the customer, oldest first, with INCKEYNO keeping same-day entries in
    // entry order.
    return ctx.query(QStringLiteral(
        "SELECT TARIH, BELGE_NO, ACIKLAMA, PUAN FROM TB_PUAN WHERE CARI_KOD = :CARIKOD ORDER BY TARIH, INCKEYNO"));
}

// The previous calendar year as ISO bounds for BETWEEN, both ends included.
QVariantHash previousYear()
{
    const int y = QDate::currentDate().year() - 1;
    return {{QStringLiteral("BAS"), QDate(y, 1, 1).toString(Qt::ISODate)},
            {QStringLiteral("BIT"), QDate(y, 12, 31).toString(Qt::ISODate)}};
}

RowSet oncekiSeneHareket(ProcContext &ctx)
{
    return ctx.query(QString::fromLatin1(kMovementColumns)
                         + QStringLiteral(" FROM TBLCAHAR h WHERE h.CARI_KOD = :CARIKOD AND h.TARIH BETWEEN :BAS AND :BIT "
                                          "ORDER BY h.TARIH, h.INCKEYNO"),
                     previousYear());
}

RowSet oncekiSeneToplam(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT ROUND(IFNULL(SUM(BORC),0),2) AS TBORC, ROUND(IFNULL(SUM(ALACAK),0),2) AS TALACAK "
                                    "FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD AND TARIH BETWEEN :BAS AND :BIT"),
                     previousYear());
}

// Open debt of every customer (of one salesperson) in six buckets of days past due.
RowSet bolgeYaslandirma(ProcContext &ctx)
{
    // Only active customers are listed. A NULL PLASIYERKODU takes the IS NULL branch and lists
    // every salesperson's customers. Ordering is by the region text, then code.
    const RowSet customers = ctx.query(QStringLiteral(
        "SELECT IFNULL(b.KOD_ACIKLAMA, c.bolge_kodu), c.plasiyer_kodu, c.il, c.ilce, c.cari_kod, c.cari_isim, "
        "c.kosul_kodu, c.VADE_GUN, ROUND(c.BAKIYE,2), c.cari_durumu "
        "FROM tb_carisabit c LEFT JOIN TB_BOLGE b ON b.BOLGE_KODU = c.bolge_kodu "
        "WHERE (:PLASIYERKODU IS NULL OR c.plasiyer_kodu = :PLASIYERKODU) AND c.AKTIF = 1 "
        "ORDER BY 1, c.cari_kod"));
    RowSet out(QStringList{QStringLiteral("KOD_ACIKLAMA"), QStringLiteral("PLASIYER_KODU"), QStringLiteral("IL"),
                           QStringLiteral("ILCE"), QStringLiteral("CARI_KOD"), QStringLiteral("CARI_ISIM"),
                           QStringLiteral("KOSUL_KODU"), QStringLiteral("VADE"), QStringLiteral("BAKIYE"),
                           QStringLiteral("KILIT"), QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"),
                           QStringLiteral("S4"), QStringLiteral("S5"), QStringLiteral("S6")});
    const QDate now = QDate::currentDate();
    // These are the bucket upper bounds in days late: ≤0 → S1, 1–15 → S2, 16–30 → S3, 31–45 → S4,
    // 46–90 → S5, and anything later falls to S6. For example, 20 days late → index 2 → S3.
    static const int upper[] = {0, 15, 30, 45, 90};
    for (int r = 0; r < customers.rowCount(); ++r) {
        double s[6] = {0, 0, 0, 0, 0, 0};
        // Open items are computed per customer with the same newest-first rule, which runs two
        // queries for each customer row.
        for (const OpenDebt &d : openDebts(ctx, customers.value(r, 4).toString())) {
            const qint64 late = d.vade.isValid() ? d.vade.daysTo(now) : 0;
            if (late < -60)
                continue; // not due within the next two months
            int b = 5;
            for (int i = 0; i < 5; ++i)
                if (late <= upper[i]) {
                    b = i;
                    break;
                }
            s[b] = round2(s[b] + d.tutar);
        }
        QVector<QVariant> row;
        // The ten card columns are copied in select order, followed by the six bucket sums,
        // matching the sixteen output columns.
        for (int c = 0; c < 10; ++c)
            row << customers.value(r, c);
        for (double v : s)
            row << v;
        out.addRow(row);
    }
    return out;
}

RowSet ziyaretListesi(ProcContext &ctx)
{
    // A missing start or end becomes a far-past or far-future date, so an omitted bound does not
    // limit the visit list.
    QDate bas = dateOf(ctx.value(u"BAS"));
    QDate bit = dateOf(ctx.value(u"BIT"));
    if (!bas.isValid())
        bas = QDate(2000, 1, 1);
    if (!bit.isValid())
        bit = QDate(2999, 12, 31);
    // A NULL PLSKODU lists every salesperson. TAHSILAT sums the collections of the same customer
    // on the visit's own day, or 0.
    return ctx.query(QStringLiteral(
        "SELECT z.plasiyer_kodu AS PLASIYER_KODU, z.tarih AS TARIH, z.cari_kod AS CARI_KOD, c.cari_isim AS CARI_ISIM, "
        "c.il AS IL, c.ilce AS ILCE, ROUND(IFNULL((SELECT SUM(t.TL_MIKTAR) FROM TB_TAHSILATLISTESI t "
        "WHERE t.TL_CARIKOD = z.cari_kod AND t.TL_TARIH = z.tarih),0),2) AS TAHSILAT "
        "FROM TB_ZIYARET z LEFT JOIN tb_carisabit c ON c.cari_kod = z.cari_kod "
        "WHERE (:PLSKODU IS NULL OR z.plasiyer_kodu = :PLSKODU) AND z.tarih BETWEEN :D1 AND :D2 "
        "ORDER BY z.tarih DESC, z.giristarih DESC"),
        {{QStringLiteral("D1"), bas.toString(Qt::ISODate)}, {QStringLiteral("D2"), bit.toString(Qt::ISODate)}});
}

RowSet eBelgeBilgi(ProcContext &ctx)
{
    // Looks up by document number alone, so documents of different customers that share a number
    // all come back.
    return ctx.query(QStringLiteral("SELECT TIP, UUID FROM TB_EBELGE WHERE BELGE_NO = :BELGENO"));
}

// Stock movement lines of one product in one financial year (the year's company database name).
QString stockMovementSql(bool perCustomer)
{
    // YBAKIYE is a running quantity, with entries (G) added and everything else subtracted, in
    // date and entry order within the filtered lines. The customer name is looked up through
    // STHAR_ACIKLAMA, and the per-customer form filters on that same column.
    return QStringLiteral(
               "SELECT s.STHAR_TARIH AS STHAR_TARIH, s.FISNO AS FISNO, "
               "CASE s.STHAR_FTIRSIP WHEN '1' THEN 'Satış Faturası' WHEN '2' THEN 'İade / Alış Faturası' "
               "WHEN '3' THEN 'Satış İrsaliyesi' WHEN '4' THEN 'Alış İrsaliyesi' ELSE s.STHAR_HTUR END AS STHAR_HTUR, "
               "s.STHAR_NF AS STHAR_NF, ROUND(s.STHAR_NF * (1 + s.STHAR_KDV / 100.0), 4) AS KDVLI, "
               "CASE s.STHAR_DOVTIP WHEN 1 THEN 'USD' WHEN 2 THEN 'EUR' WHEN 3 THEN 'GBP' ELSE 'TL' END AS STHAR_DOVTIP, "
               "s.STHAR_DOVFIAT AS STHAR_DOVFIAT, s.SUBE_KODU AS SUBE_KODU, s.DEPO_KODU AS DEPO_KODU, "
               "CASE WHEN s.STHAR_GCKOD = 'G' THEN s.STHAR_GCMIK ELSE 0 END AS CLC_GIRIS_MIK, "
               "CASE WHEN s.STHAR_GCKOD = 'G' THEN 0 ELSE s.STHAR_GCMIK END AS CLC_CIKIS_MIK, "
               "SUM(CASE WHEN s.STHAR_GCKOD = 'G' THEN s.STHAR_GCMIK ELSE -s.STHAR_GCMIK END) "
               "  OVER (ORDER BY s.STHAR_TARIH, s.INCKEYNO ROWS UNBOUNDED PRECEDING) AS YBAKIYE, "
               "IFNULL(c.cari_isim, s.STHAR_ACIKLAMA) AS ACIKLAMA, s.STHAR_GCKOD AS STHAR_GCKOD, "
               "CASE WHEN s.STHAR_GCKOD = 'G' THEN s.STHAR_GCMIK ELSE -s.STHAR_GCMIK END AS BAKIYE, "
               "ROUND(s.STHAR_GCMIK * s.STHAR_BF, 2) AS tutar, ROUND(s.STHAR_GCMIK * s.STHAR_NF, 2) AS iskonto_yapilmis_tutar, "
               "ROUND(s.STHAR_GCMIK * s.STHAR_NF * s.STHAR_KDV / 100.0, 2) AS kdv_tutar, "
               "s.STHAR_BF AS STHAR_BF, s.STHAR_KDV AS STHAR_KDV, s.PLASIYER_KODU AS PLASIYER_KODU, "
               "s.STHAR_ACIKLAMA AS STHAR_ACIKLAMA, s.IRSALIYE_NO AS IRSALIYE_NO, s.IRSALIYE_TARIH AS IRSALIYE_TARIH, "
               "ROUND(s.STHAR_SATISK * 100000, 2) AS STHAR_SATISK1, s.STHAR_SATISK2 AS STHAR_SATISK2, "
               "s.STRA_SATISK3 AS STRA_SATISK3, s.STRA_SATISK4 AS STRA_SATISK4, s.STRA_SATISK5 AS STRA_SATISK5, "
               "s.STRA_SATISK6 AS STRA_SATISK6, s.STHAR_MALFISK AS STHAR_MALFISK, s.STHAR_ODEGUN AS STHAR_ODEGUN, "
               "s.S_YEDEK2 AS S_YEDEK2 "
               "FROM TBLSTHAR s LEFT JOIN tb_carisabit c ON c.cari_kod = s.STHAR_ACIKLAMA "
               "WHERE s.STOK_KODU = :STOKKODU AND s.STHAR_TARIH BETWEEN :D1 AND :D2 "
               "AND s.STHAR_FTIRSIP IN ('1','2','3','4') "
               "AND (:PLASIYERKODU IS NULL OR s.PLASIYER_KODU = :PLASIYERKODU) ")
        + (perCustomer ? QStringLiteral("AND s.STHAR_ACIKLAMA = :CARIKOD ") : QString())
        + QStringLiteral("ORDER BY s.STHAR_TARIH, s.INCKEYNO");
}

QVariantHash yearRange(ProcContext &ctx)
{
    // YIL is matched against TB_STOKTABLO.SIRKET. The year number itself comes from that row's YIL
    // column, and an unknown name raises an error.
    const QVariant y = ctx.scalar(QStringLiteral("SELECT YIL FROM TB_STOKTABLO WHERE SIRKET = :YIL"));
    if (y.isNull())
        ctx.raise(QStringLiteral("Mali yıl bulunamadı: ") + ctx.text(u"YIL"));
    const int year = y.toInt();
    // "~" sorts after any character of a time part, so a line stamped late on the last day still
    // falls at or before D2.
    return {{QStringLiteral("D1"), QVariant(QDate(year, 1, 1).toString(Qt::ISODate))},
            {QStringLiteral("D2"), QVariant(QDate(year, 12, 31).toString(Qt::ISODate) + QStringLiteral("~"))}};
}

RowSet stokHareket(ProcContext &ctx) { return ctx.query(stockMovementSql(false), yearRange(ctx)); }
RowSet cariStokHareket(ProcContext &ctx) { return ctx.query(stockMovementSql(true), yearRange(ctx)); }

} // namespace

// Each entry names the procedure, its parameters in order, and the handler. Output parameters are
// declared here so the handlers can set them.
VARENDO_PROCEDURE_GROUP(finance)
{
    using T = QMetaType;
    const auto out = ParamDirection::Output;
    auto text = [](const char *n) { return ProcParamDecl(n, T::QString); };
    // A defaulted NULL lets an omitted parameter take the `:X IS NULL OR ...` branch of the
    // queries, which drops that filter.
    auto textOrNull = [](const char *n) { return ProcParamDecl(n, T::QString).withDefault(QVariant()); };

    registry.add({"ap_CariHareket", {text("CARIKOD"), {"TBORC", T::Double, out}, {"TALACAK", T::Double, out}}, cariHareket});
    registry.add({"ap_GetAylikBorc", {text("CARIKOD")}, aylikBorc});
    registry.add({"ap_CariHareketDokumu",
                  {text("CARIKOD"), {"TBORC", T::Double, out}, {"TALACAK", T::Double, out},
                   ProcParamDecl("CARIISIM", T::QString, out).withSize(100), ProcParamDecl("CARIADRES", T::QString, out).withSize(100),
                   ProcParamDecl("CARIL", T::QString, out).withSize(30), ProcParamDecl("CARIILCE", T::QString, out).withSize(30),
                   ProcParamDecl("CARITEL", T::QString, out).withSize(30)},
                  cariHareketDokumu});
    registry.add({"ap_GetYaslandirma",
                  {text("CARIKOD"), {"GECIKMEGUN", T::Int, out}, {"ODEMEVADE", T::QDate, out},
                   ProcParamDecl("CARIISIM", T::QString, out).withSize(100), ProcParamDecl("CARIADRES", T::QString, out).withSize(100),
                   ProcParamDecl("CARIL", T::QString, out).withSize(30), ProcParamDecl("CARIILCE", T::QString, out).withSize(30),
                   ProcParamDecl("CARITEL", T::QString, out).withSize(30),
                   ProcParamDecl("CARIKOSULKOD", T::QString, out).withSize(12)},
                  yaslandirma});
    registry.add({"ap_VadeKontrolSistemi", {text("CARIKOD"), {"VADE", T::Int}}, vadeKontrol});
    registry.add({"ap_CekSenet", {text("CARIKOD")}, cekSenet});
    registry.add({"ap_CekSenet_BuGun", {text("CARIKOD")}, cekSenetBugun});
    registry.add({"ap_BABS", {textOrNull("CARIKOD")}, babs});
    registry.add({"ap_BankaBilgileri", {}, bankaBilgileri});
    registry.add({"ap_Puan", {text("CARIKOD")}, puan});
    registry.add({"ap_OncekiSeneCariHareket", {text("CARIKOD")}, oncekiSeneHareket});
    registry.add({"ap_OncekiSeneCariToplam", {text("CARIKOD")}, oncekiSeneToplam});
    registry.add({"ap_BolgeYaslandirmaListesi", {textOrNull("PLASIYERKODU")}, bolgeYaslandirma});
    // BAS and BIT are declared as date-times, and ziyaretListesi reduces them to days through
    // dateOf.
    registry.add({"ap_ZiyaretListesi", {textOrNull("PLSKODU"), {"BAS", T::QDateTime}, {"BIT", T::QDateTime}}, ziyaretListesi});
    registry.add({"ap_eBelgeBilgi", {text("BELGENO")}, eBelgeBilgi});
    registry.add({"ap_GetStokHareket",
                  {text("STOKKODU"), ProcParamDecl("SUBEKODU", T::Int).withDefault(0), text("YIL"), textOrNull("PLASIYERKODU")},
                  stokHareket});
    registry.add({"ap_GetCariStokHareket", {text("STOKKODU"), text("CARIKOD"), text("YIL"), textOrNull("PLASIYERKODU")},
                  cariStokHareket});
}

} // namespace varendo::server
