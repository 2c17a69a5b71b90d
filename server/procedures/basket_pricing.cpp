/*
 * Prices a customer's basket lines with fixed-point Money, which has six decimal places and rounds
 * ties half to even, instead of doubles. PriceBasket runs ListingSql once and converts each row's
 * quantity, prices, discount rates and VAT rate to Money. It works out the unit and line amounts
 * and writes them back into the row's placeholder columns, so the same RowSet can go to the
 * client. MarkedTotals then sums the PricedLines from PriceBasket, counting only marked lines.
 */
#include "basket_pricing.h"

#include "db_error.h"

#include <QDate>
#include <QLocale>

#include <limits>

namespace varendo::server {

namespace {
// Divides with ties rounded to even, in 128 bits so a product of two unit counts cannot overflow
// first. A negative divisor flips both signs, and truncating division is turned into a floor with
// a non-negative remainder. For example, 25/10 gives 2, 35/10 gives 4, and -25/10 floors to -3
// with remainder 5, a tie with an odd quotient, so the result is -2.
qint64 divHalfEven(__int128 n, __int128 d)
{
    if (d == 0)
        throw DbError(QStringLiteral("Divide by zero error encountered."));
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d, r = n % d;
    if (r < 0) {
        q -= 1;
        r += d;
    }
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        q += 1;
    return qint64(q);
}

// Handles doubles whose shortest text uses an exponent. NaN (unequal to itself) and magnitudes
// above 9e12 give zero. Otherwise the value is printed with nine places and rounded half-even to
// millionths: 2.5e-06 prints as 0.000002500, and 2500/1000 is a tie with the even quotient 2, so
// the result is 2 units.
Money parseShortest(double v)
{
    if (!(v == v) || v > 9e12 || v < -9e12)
        return {};
    const QString s = QString::number(v, 'f', 9); // 9 places: beyond the six kept, rounded below
    const bool neg = s.startsWith(u'-');
    const QStringView body = QStringView(s).mid(neg ? 1 : 0);
    const qsizetype dot = body.indexOf(u'.');
    const qint64 whole = body.left(dot).toLongLong();
    const qint64 frac9 = body.mid(dot + 1).toLongLong();
    __int128 total9 = __int128(whole) * 1000000000 + frac9;
    qint64 units = divHalfEven(total9, 1000);
    return {neg ? -units : units};
}
} // namespace

Money Money::fromDouble(double v)
{
    // The shortest text of the double is what the writer meant (19.99, not 19.989999...).
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // Exponent text cannot be read digit by digit below.
    if (s.contains(u'e', Qt::CaseInsensitive))
        return parseShortest(v);
    const bool neg = s.startsWith(u'-');
    if (neg)
        s.remove(0, 1);
    const qsizetype dot = s.indexOf(u'.');
    QString whole = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    __int128 n = whole.toLongLong();
    int places = 0;
    // Whole and fraction digits form one integer, and places counts the fraction digits: 19.99
    // gives n = 1999 with places = 2.
    for (QChar c : frac) {
        n = n * 10 + (c.unicode() - '0');
        ++places;
    }
    qint64 units;
    // Six places or fewer are padded with zeros, so 1999 becomes 19990000 units. More places are
    // rounded half-even: 0.1234565 gives 1234565/10, a tie kept at the even 123456.
    if (places <= 6) {
        for (int i = places; i < 6; ++i)
            n *= 10;
        units = qint64(n);
    } else {
        __int128 d = 1;
        for (int i = 6; i < places; ++i)
            d *= 10;
        units = divHalfEven(n, d);
    }
    return {neg ? -units : units};
}

// Rounds to a multiple of 10^(6-decimals) units; six or more decimals leave the value unchanged.
// For example, 12.345 to two decimals is 12345000/10000, a tie kept even, so 12.34.
Money Money::rounded(int decimals) const
{
    qint64 step = 1;
    for (int i = decimals; i < 6; ++i)
        step *= 10;
    return {divHalfEven(units, step) * step};
}

// The 128-bit product carries twelve places, and dividing by One brings it back to six.
Money Money::operator*(Money o) const { return {divHalfEven(__int128(units) * o.units, One)}; }
// The dividend is scaled by One first so the quotient keeps six places; a zero divisor throws
// DbError.
Money Money::operator/(Money o) const { return {divHalfEven(__int128(units) * One, o.units)}; }

namespace {
// Returns one row per basket line, with 0.0 columns that PriceBasket fills. Each rate comes from
// the customer's row for the stock, else the customer's condition for the brand, else the
// condition's empty-brand row, else 0. A type-2 campaign replaces ORAN7. The campaign is the
// highest active id whose dates enclose :BUGUN. :SEL_TUMU = 1 lists all the customer's lines,
// otherwise only the given salesman and terminal. :SEL_MARKED = 1 keeps only approved lines.
const QString ListingSql = QStringLiteral(R"SQL(
SELECT b.inckeyno AS INCKEYNO, b.sp_onay AS sp_onay, b.stok_kodu AS stok_kodu,
       IFNULL(s.STOK_ADI, '') AS STOK_ADI,
       CASE WHEN EXISTS (SELECT 1 FROM TB_STOKRESIM r WHERE r.STOK_KODU = b.stok_kodu) THEN '1' ELSE '0' END AS IMG,
       b.sp_not AS sp_not,
       b.kayit_id || CASE WHEN b.plasiyermi = 'E' THEN ' (Plasiyer)' ELSE '' END AS sepet_kayit,
       IFNULL(s.URETICI_KODU, '') AS uretici_kodu, b.kayit_zamani AS kayit_zamani, IFNULL(s.MARKA, '') AS marka,
       CASE WHEN IFNULL(s.MUADILID, 0) <> 0
            THEN (SELECT COUNT(*) - 1 FROM TB_STOKSABIT m WHERE m.MUADILID = s.MUADILID AND m.MUADILID <> 0) ELSE 0 END AS muadil,
       IFNULL(s.MUADILID, 0) AS muadil_kod, b.miktar AS miktar,
       IFNULL(d1.DURUM, '5YOK') AS stok_durum, IFNULL(d2.DURUM, '5YOK') AS stok_durum1,
       IFNULL(d3.DURUM, '5YOK') AS stok_durum2,
       MIN(IFNULL(d1.DURUM, '5YOK'), IFNULL(d2.DURUM, '5YOK'), IFNULL(d3.DURUM, '5YOK')) AS stok_durum3,
       IFNULL(s.TSTOKDURUM, 0) AS TSTOKDURUM,
       IFNULL(d1.BAKIYE, 0) AS STOK_BAKIYE, IFNULL(d2.BAKIYE, 0) AS STOK_BAKIYE1, IFNULL(d3.BAKIYE, 0) AS STOK_BAKIYE2,
       IFNULL(d1.BAKIYE, 0) + IFNULL(d2.BAKIYE, 0) + IFNULL(d3.BAKIYE, 0) AS STOK_BAKIYE3,
       IFNULL(s.OLCU_BR1, 'ADET') AS olcu_br1, IFNULL(s.LISTE_FIAT, 0) AS Liste_fiat,
       CASE WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN1 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN1 ELSE IFNULL(kd.ORAN1, 0) END AS ORAN1,
       CASE WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN2 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN2 ELSE IFNULL(kd.ORAN2, 0) END AS ORAN2,
       CASE WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN3 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN3 ELSE IFNULL(kd.ORAN3, 0) END AS ORAN3,
       CASE WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN4 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN4 ELSE IFNULL(kd.ORAN4, 0) END AS ORAN4,
       CASE WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN5 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN5 ELSE IFNULL(kd.ORAN5, 0) END AS ORAN5,
       CASE WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN6 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN6 ELSE IFNULL(kd.ORAN6, 0) END AS ORAN6,
       CASE WHEN k.KAMPANYA_TIPI = 2 THEN k.KMP_ORAN
            WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN7 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN7 ELSE IFNULL(kd.ORAN7, 0) END AS ORAN7,
       b.cep_isk AS cep_isk, b.OZELFIYAT AS OZELFIYAT,
       0.0 AS NETMALIYET, 0.0 AS KDVNETMALIYET, 0.0 AS NETTOPLAM, 0.0 AS KDVLINETTOPLAM,
       IFNULL(s.RAF_KODU, '') AS raf_kodu, IFNULL(k.KAMPANYA_ID, 0) AS KAMPANYA, IFNULL(s.RENK1, 0) AS RENK1,
       IFNULL(k.KAMPANYA_TIPI, 0) AS KAMPANYA_TIPI, IFNULL(k.KMP_FIAT, 0) AS KMP_FIAT,
       IFNULL(s.KDV_ORANI, 20) AS KDV_ORANI, IFNULL(s.BR1_PAYDA, 1) AS br1_payda, IFNULL(s.BR2_PAYDA, 1) AS br2_payda,
       b.plasiyermi AS plasiyermi, b.plasiyer_kodu AS plasiyer_kodu, b.terminal_no AS terminal_no, b.kayit_id AS kayit_id
  FROM tb_sepet b
  LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = b.stok_kodu
  LEFT JOIN tb_carisabit c ON c.cari_kod = b.cari_kodu
  LEFT JOIN TB_CARISTOKISKONTO ci ON ci.CARI_KOD = b.cari_kodu AND ci.STOK_KODU = b.stok_kodu
  LEFT JOIN TB_KOSULISKONTO km ON km.KOSUL_KODU = c.kosul_kodu AND km.MARKA = s.MARKA
  LEFT JOIN TB_KOSULISKONTO kd ON kd.KOSUL_KODU = c.kosul_kodu AND kd.MARKA = ''
  LEFT JOIN TB_STOKDEPO d1 ON d1.STOK_KODU = b.stok_kodu AND d1.DEPO_KODU = 1
  LEFT JOIN TB_STOKDEPO d2 ON d2.STOK_KODU = b.stok_kodu AND d2.DEPO_KODU = 2
  LEFT JOIN TB_STOKDEPO d3 ON d3.STOK_KODU = b.stok_kodu AND d3.DEPO_KODU = 3
  LEFT JOIN TB_KAMPANYA k ON k.KAMPANYA_ID =
       (SELECT MAX(x.KAMPANYA_ID) FROM TB_KAMPANYA x
         WHERE x.STOK_KODU = b.stok_kodu AND x.AKTIF = 1 AND :BUGUN BETWEEN x.BASLAMA AND x.BITIS)
 WHERE b.cari_kodu = :SEL_CARI
   AND (:SEL_TUMU = 1 OR (b.plasiyermi = :SEL_PLSMI AND b.plasiyer_kodu = :SEL_PLSKOD AND b.terminal_no = :SEL_TERM))
   AND (:SEL_MARKED = 0 OR b.sp_onay = 1)
 ORDER BY b.inckeyno
)SQL");
} // namespace

QVector<PricedLine> PriceBasket(ProcContext &ctx, const BasketSelection &sel, RowSet *rowsOut)
{
    QVariantHash p;
    // Today's date as YYYY-MM-DD for the campaign's BETWEEN test.
    p.insert(QStringLiteral("BUGUN"), QDate::currentDate().toString(Qt::ISODate));
    p.insert(QStringLiteral("SEL_CARI"), sel.cariKodu);
    p.insert(QStringLiteral("SEL_TUMU"), sel.tumu ? 1 : 0);
    p.insert(QStringLiteral("SEL_PLSMI"), sel.plasiyermi);
    p.insert(QStringLiteral("SEL_PLSKOD"), sel.plasiyerKodu);
    p.insert(QStringLiteral("SEL_TERM"), sel.terminalNo);
    p.insert(QStringLiteral("SEL_MARKED"), sel.markedOnly ? 1 : 0);
    RowSet rows = ctx.query(ListingSql, p);

    // ORAN1 to ORAN7 must stay adjacent in ListingSql, because they are read below as cOran1 + i.
    const int cKey = rows.columnIndex(u"INCKEYNO"), cOnay = rows.columnIndex(u"sp_onay"),
              cStok = rows.columnIndex(u"stok_kodu"), cQty = rows.columnIndex(u"miktar"),
              cList = rows.columnIndex(u"Liste_fiat"), cOran1 = rows.columnIndex(u"ORAN1"),
              cCep = rows.columnIndex(u"cep_isk"), cOzel = rows.columnIndex(u"OZELFIYAT"),
              cKdv = rows.columnIndex(u"KDV_ORANI"), cTip = rows.columnIndex(u"KAMPANYA_TIPI"),
              cKmp = rows.columnIndex(u"KMP_FIAT"), cNet = rows.columnIndex(u"NETMALIYET"),
              cNetK = rows.columnIndex(u"KDVNETMALIYET"), cTop = rows.columnIndex(u"NETTOPLAM"),
              cTopK = rows.columnIndex(u"KDVLINETTOPLAM"), cB1 = rows.columnIndex(u"STOK_BAKIYE"),
              cB2 = rows.columnIndex(u"STOK_BAKIYE1"), cB3 = rows.columnIndex(u"STOK_BAKIYE2"),
              cNot = rows.columnIndex(u"sp_not"), cKayit = rows.columnIndex(u"kayit_id"),
              cPm = rows.columnIndex(u"plasiyermi"), cPk = rows.columnIndex(u"plasiyer_kodu"),
              cTerm = rows.columnIndex(u"terminal_no");
    const Money hundred = Money::fromInt(100);
    QVector<PricedLine> lines;
    lines.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Because row is a reference, the amounts written at the end of the loop land in rows
        // itself.
        QVector<QVariant> &row = rows.row(r);
        PricedLine l;
        l.inckeyno = row[cKey].toLongLong();
        l.marked = row[cOnay].toInt() != 0;
        l.stokKodu = row[cStok].toString();
        l.quantity = Money::fromDouble(row[cQty].toDouble());
        l.listPrice = Money::fromDouble(row[cList].toDouble());
        for (int i = 0; i < 7; ++i)
            l.oran[i] = Money::fromDouble(row[cOran1 + i].toDouble());
        l.cepIskRaw = row[cCep].toDouble();
        l.ozelFiyatRaw = row[cOzel].toDouble();
        l.pocket = Money::fromDouble(l.cepIskRaw);
        l.specialPrice = Money::fromDouble(l.ozelFiyatRaw);
        l.kdvRate = Money::fromDouble(row[cKdv].toDouble());
        l.campaignType = row[cTip].toInt();
        l.note = row[cNot].toString();
        l.kayitId = row[cKayit].toString();
        l.plasiyermi = row[cPm].toString();
        l.plasiyerKodu = row[cPk].toString();
        l.terminalNo = row[cTerm].toInt();

        // Discounts 1 to 3 give the general price and 4 to 7 the net. A type-1 campaign replaces
        // that net with its fixed price, the pocket discount applies next, and a positive special
        // price overrides all of it. For example, list 100 with ORAN1 10 and pocket 5 gives
        // general 90 and net 85.5; at VAT 20 the unit price with VAT is 102.6.
        Money general = l.listPrice;
        for (int i = 0; i < 3; ++i)
            general = general * (hundred - l.oran[i]) / hundred;
        Money net = general;
        for (int i = 3; i < 7; ++i)
            net = net * (hundred - l.oran[i]) / hundred;
        if (l.campaignType == 1)
            net = Money::fromDouble(row[cKmp].toDouble());
        net = net * (hundred - l.pocket) / hundred;
        if (l.specialPrice.units > 0)
            net = l.specialPrice;
        // Unit prices keep four places and line amounts two. lineKdv comes from the rounded line
        // net, so in the example a quantity of 2 gives lineNet 171 and lineKdv 34.2.
        l.unitNet = net.rounded(4);
        l.unitNetKdv = (l.unitNet * (hundred + l.kdvRate) / hundred).rounded(4);
        l.lineGross = (l.listPrice * l.quantity).rounded(2);
        l.lineAfterGeneral = (general * l.quantity).rounded(2);
        l.lineNet = (l.unitNet * l.quantity).rounded(2);
        l.lineKdv = (l.lineNet * l.kdvRate / hundred).rounded(2);
        Money stock = Money::fromDouble(row[cB1].toDouble()) + Money::fromDouble(row[cB2].toDouble())
            + Money::fromDouble(row[cB3].toDouble());
        // A negative total across the three depots counts as zero available.
        l.available = stock.units < 0 ? Money{} : stock;

        row[cNet] = l.unitNet.toDouble();
        row[cNetK] = l.unitNetKdv.toDouble();
        row[cTop] = l.lineNet.toDouble();
        // This is lineNet plus lineKdv, which need not equal unitNetKdv times the quantity.
        row[cTopK] = (l.lineNet + l.lineKdv).toDouble();
        lines.push_back(l);
    }
    // The row set is handed over only when asked for; otherwise it is dropped.
    if (rowsOut)
        *rowsOut = std::move(rows);
    return lines;
}

// toplamIsk covers everything between gross and net, while satirIsk covers only what follows the
// general price.
BasketPriceTotals MarkedTotals(const QVector<PricedLine> &lines)
{
    BasketPriceTotals t;
    for (const PricedLine &l : lines) {
        if (!l.marked)
            continue;
        t.brut += l.lineGross;
        t.toplamIsk += l.lineGross - l.lineNet;
        t.satirIsk += l.lineAfterGeneral - l.lineNet;
        t.kdv += l.lineKdv;
        t.net += l.lineNet;
    }
    return t;
}

} // namespace varendo::server
