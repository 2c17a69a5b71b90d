/*
 * Loads customer account data through stored procedures and queries, and turns it into printable
 * reports: the account statement, last year's statement, debt aging and the invoice. Each loader
 * takes a StatementEngine and returns rows plus output-parameter values in a result struct, or
 * std::nullopt when the procedure returns no rows. The report builders take those results and
 * build Report objects. The statement and aging reports fill a ReportTable with a shared title
 * block, seven columns and a trailing total row. The invoice report writes its own HTML. All of
 * them use the one stylesheet kCss.
 */
#include "account_reports.h"

#include "amount_words.h"
#include "db_query.h"
#include "db_error.h"
#include "display_format.h"
#include "finance_rules.h"

#include <QDateTime>

namespace varendo {

namespace {

QString esc(const QString &s) { return s.toHtmlEscaped(); }

// Turns a date cell into dd.MM.yyyy text. A null value gives an empty string. A value that does
// not convert to a QDateTime is parsed again from its first ten characters as an ISO date, so text
// with a yyyy-MM-dd prefix still formats. If that fails too, the raw text is printed unchanged.
QString dateText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(v.toString().left(10), Qt::ISODate), QTime(0, 0));
    return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
}

// A null amount prints as an empty cell rather than as a formatted zero, so missing columns and
// blank database values stay visibly blank.
QString money(const QVariant &v) { return v.isNull() ? QString() : MoneyText(v.toDouble()); }

// The one stylesheet for every report here. The firma and baslik classes style the title block,
// kart is the caption/value box, satir is the line table with an underlined header, n right-aligns
// numbers, and toplam gives the total row a top rule and bold text.
const char *kCss =
    " body { font-family: 'DejaVu Sans'; font-size: 8pt; color: #000; }"
    " .firma { font-size: 12pt; font-weight: bold; text-align: center; }"
    " .baslik { font-size: 10pt; font-weight: bold; text-align: center; margin-bottom: 4pt; }"
    " table.kart td { padding: 1pt 4pt; font-size: 9pt; }"
    " table.satir { border-collapse: collapse; }"
    " table.satir th { border-bottom: 1px solid #000; font-weight: bold; padding: 2pt 3pt; text-align: left; }"
    " table.satir td { padding: 1pt 3pt; }"
    " td.n, th.n { text-align: right; }"
    " tr.toplam td { border-top: 1px solid #000; font-weight: bold; }";

QString styleTag() { return QStringLiteral("<style>") + QLatin1String(kCss) + QStringLiteral("</style>"); }

// The seven columns both account reports print; the last three are amounts.
QList<ReportColumn> accountColumns(const char *amount, const char *days, const char *total)
{
    return {{QStringLiteral("Tarih"), 1.45},
            {QStringLiteral("Fiş No"), 1.35},
            {QStringLiteral("Açıklama"), 2.3},
            {QStringLiteral("Vade Tarihi"), 1.45},
            {QString::fromUtf8(amount), 1.15, true},
            {QString::fromUtf8(days), 1.15, true},
            {QString::fromUtf8(total), 1.3, true}};
}

// Builds the company line, the report name and a caption/value box for the customer card. Every
// value goes through esc so customer text cannot inject markup.
QString titleBlock(const CariBaslik &b, const QString &reportName, bool withKosul)
{
    QString h;
    h += QStringLiteral("<div class=\"firma\">") + esc(b.firmaUnvan) + QStringLiteral("</div>");
    h += QStringLiteral("<div class=\"baslik\">") + esc(reportName) + QStringLiteral("</div>");
    h += QStringLiteral("<table class=\"kart\" cellspacing=\"0\">");
    auto line = [&](const QString &caption, const QString &value) {
        h += QStringLiteral("<tr><td>") + esc(caption) + QStringLiteral("</td><td>") + esc(value) + QStringLiteral("</td></tr>");
    };
    line(QStringLiteral("Kod        :"), b.kod);
    line(QStringLiteral("Sayın     :"), b.isim);
    line(QStringLiteral("Adres    :"), b.adres);
    // This row has no caption, and the separator is printed even when district and province are
    // both empty.
    line(QString(), b.ilce + QStringLiteral(" / ") + b.il);
    line(QStringLiteral("Tel  :"), b.tel);
    // Only the aging report passes true; the statement never shows the condition row.
    if (withKosul)
        line(QStringLiteral("Koşul :"), b.kosul);
    h += QStringLiteral("</table><br/>");
    return h;
}

} // namespace

// Reads the movement rows and the debit and credit totals that the procedure returns as output
// parameters.
CariHareketSonucu CariHareketGetir(StatementEngine &db, const QString &cariKod)
{
    StoredProcCommand cmd(db, QStringLiteral("ap_CariHareket"));
    cmd.clearParameters();
    cmd.addParameter(QStringLiteral("@CARIKOD"), QMetaType::QString, ParamDirection::Input, cariKod);
    cmd.addParameter(QStringLiteral("@TBORC"), QMetaType::Double, ParamDirection::Output, 0.0);
    cmd.addParameter(QStringLiteral("@TALACAK"), QMetaType::Double, ParamDirection::Output, 0.0);
    CariHareketSonucu s;
    s.rows = cmd.exec();
    // The output parameters are read only when rows came back; for a customer with no movements,
    // borc and alacak keep the values CariHareketSonucu starts with.
    if (!s.rows.isEmpty()) {
        s.borc = asReal(cmd.output(QStringLiteral("@TBORC")));
        s.alacak = asReal(cmd.output(QStringLiteral("@TALACAK")));
    }
    return s;
}

RowSet AylikBorcGetir(StatementEngine &db, const QString &cariKod)
{
    DbQuery q(db, QStringLiteral("EXEC ap_GetAylikBorc :CARIKOD"));
    q.bind(QStringLiteral(":CARIKOD"), cariKod);
    return q.exec();
}

// Lays out one statement row per result row. The total row uses the totals passed in, not a sum of
// the rows, so the caller's source decides the figures.
Report CariHareketRaporu(const RowSet &rows, const CariBaslik &baslik, double toplamBorc, double toplamAlacak)
{
    Report r;
    r.title = QStringLiteral("Cari Hesap Ekstresi");
    r.pageFooter = QStringLiteral("Sayfa %1 / %2");
    auto t = std::make_shared<ReportTable>();
    t->css = QLatin1String(kCss);
    t->headHtml = titleBlock(baslik, QStringLiteral("CARİ HESAP EKSTRESİ"), false);
    t->columns = accountColumns("Borç", "Alacak", "Bakiye");
    // Columns are looked up by name once. A name missing from the result gives -1, and the cell
    // lambda then yields a null QVariant, which prints as blank.
    const int cTarih = rows.columnIndex(u"TARIH"), cBelge = rows.columnIndex(u"BELGE_NO"),
              cAciklama = rows.columnIndex(u"ACIKLAMA"), cVade = rows.columnIndex(u"VADE_TARIHI"),
              cBorc = rows.columnIndex(u"BORC"), cAlacak = rows.columnIndex(u"ALACAK"), cBakiye = rows.columnIndex(u"BAKIYE");
    auto cell = [&](int row, int col) { return col < 0 ? QVariant() : rows.value(row, col); };
    // Reserves one slot more than the row count for the total row appended after the loop.
    t->rows.reserve(rows.rowCount() + 1);
    for (int i = 0; i < rows.rowCount(); ++i)
        t->rows.append({{dateText(cell(i, cTarih)), cell(i, cBelge).toString(), cell(i, cAciklama).toString(),
                         dateText(cell(i, cVade)), money(cell(i, cBorc)), money(cell(i, cAlacak)), money(cell(i, cBakiye))}});
    // The balance is worked out in Decimal and converted back only for printing, so for example
    // 1000.10 debit minus 400.05 credit prints 600.05 without binary rounding residue.
    const Decimal bakiye = Decimal::fromDouble(toplamBorc) - Decimal::fromDouble(toplamAlacak);
    t->rows.append({{QStringLiteral("Toplam"), QString(), QString(), QString(), MoneyText(toplamBorc), MoneyText(toplamAlacak),
                     MoneyText(bakiye.toDouble())},
                    true});
    r.table = t;
    return r;
}

// Fetches the rows, the totals and the customer card in one procedure call, then hands them to
// CariHareketRaporu. No rows means no report, and the caller gets std::nullopt.
std::optional<Report> CariHareketRaporuHazirla(StatementEngine &db, const QString &cariKod, const QString &firmaUnvan)
{
    StoredProcCommand cmd(db, QStringLiteral("ap_CariHareketDokumu"));
    cmd.clearParameters();
    cmd.addParameter(QStringLiteral("@CARIKOD"), QMetaType::QString, ParamDirection::Input, cariKod);
    cmd.addParameter(QStringLiteral("@TBORC"), QMetaType::Double, ParamDirection::Output, 0.0);
    cmd.addParameter(QStringLiteral("@TALACAK"), QMetaType::Double, ParamDirection::Output, 0.0);
    // The trailing number is the output buffer size for each string parameter.
    cmd.addParameter(QStringLiteral("@CARIISIM"), QMetaType::QString, ParamDirection::Output, QString(), 100);
    cmd.addParameter(QStringLiteral("@CARIADRES"), QMetaType::QString, ParamDirection::Output, QString(), 100);
    cmd.addParameter(QStringLiteral("@CARIL"), QMetaType::QString, ParamDirection::Output, QString(), 30);
    cmd.addParameter(QStringLiteral("@CARIILCE"), QMetaType::QString, ParamDirection::Output, QString(), 30);
    cmd.addParameter(QStringLiteral("@CARITEL"), QMetaType::QString, ParamDirection::Output, QString(), 30);
    const RowSet &rows = cmd.exec();
    if (rows.isEmpty())
        return std::nullopt;
    CariBaslik b;
    b.firmaUnvan = firmaUnvan;
    b.kod = cariKod;
    b.isim = asText(cmd.output(QStringLiteral("@CARIISIM")));
    b.adres = asText(cmd.output(QStringLiteral("@CARIADRES")));
    b.il = asText(cmd.output(QStringLiteral("@CARIL")));
    b.ilce = asText(cmd.output(QStringLiteral("@CARIILCE")));
    b.tel = asText(cmd.output(QStringLiteral("@CARITEL")));
    return CariHareketRaporu(rows, b, asReal(cmd.output(QStringLiteral("@TBORC"))),
                             asReal(cmd.output(QStringLiteral("@TALACAK"))));
}

// Uses the card the caller already has and runs two queries: one for last year's movements and one
// for their totals.
std::optional<Report> OncekiSeneRaporuHazirla(StatementEngine &db, const CariBaslik &baslik)
{
    DbQuery q(db, QStringLiteral("EXEC ap_OncekiSeneCariHareket :CARIKOD"));
    q.bind(QStringLiteral(":CARIKOD"), baslik.kod);
    const RowSet rows = q.exec();
    if (rows.isEmpty())
        return std::nullopt;
    DbQuery t(db, QStringLiteral("EXEC ap_OncekiSeneCariToplam :CARIKOD"));
    t.bind(QStringLiteral(":CARIKOD"), baslik.kod);
    const RowSet &tot = t.exec();
    // Totals come from the first row of the totals query: column 0 is the debit and column 1 the
    // credit. A missing row or column gives 0.0 instead of failing.
    const double borc = tot.rowCount() > 0 && tot.columnCount() > 0 ? asReal(tot.value(0, 0)) : 0.0;
    const double alacak = tot.rowCount() > 0 && tot.columnCount() > 1 ? asReal(tot.value(0, 1)) : 0.0;
    Report r = CariHareketRaporu(rows, baslik, borc, alacak);
    // Only the window title changes; the heading inside the table still reads as the normal
    // statement.
    r.title = QStringLiteral("Önceki Sene Cari Hesap Ekstresi");
    return r;
}

// Collects the aging rows, the delay days, the acceptable payment date and the customer card. The
// company name and code are set before the empty check, so even an empty result carries them.
YaslandirmaVerisi YaslandirmaGetir(StatementEngine &db, const QString &cariKod, const QString &firmaUnvan, bool kosulGoster)
{
    StoredProcCommand cmd(db, QStringLiteral("ap_GetYaslandirma"));
    cmd.clearParameters();
    cmd.addParameter(QStringLiteral("@CARIKOD"), QMetaType::QString, ParamDirection::Input, cariKod);
    cmd.addParameter(QStringLiteral("@GECIKMEGUN"), QMetaType::Int, ParamDirection::Output, 0);
    cmd.addParameter(QStringLiteral("@ODEMEVADE"), QMetaType::QDate, ParamDirection::Output, QVariant());
    cmd.addParameter(QStringLiteral("@CARIISIM"), QMetaType::QString, ParamDirection::Output, QString(), 100);
    cmd.addParameter(QStringLiteral("@CARIADRES"), QMetaType::QString, ParamDirection::Output, QString(), 100);
    cmd.addParameter(QStringLiteral("@CARIL"), QMetaType::QString, ParamDirection::Output, QString(), 30);
    cmd.addParameter(QStringLiteral("@CARIILCE"), QMetaType::QString, ParamDirection::Output, QString(), 30);
    cmd.addParameter(QStringLiteral("@CARITEL"), QMetaType::QString, ParamDirection::Output, QString(), 30);
    cmd.addParameter(QStringLiteral("@CARIKOSULKOD"), QMetaType::QString, ParamDirection::Output, QString(), 12);
    YaslandirmaVerisi v;
    v.rows = cmd.exec();
    v.baslik.firmaUnvan = firmaUnvan;
    v.baslik.kod = cariKod;
    if (v.rows.isEmpty())
        return v;
    // Only the delay days and the payment date are guarded. A DbError while reading them is stored
    // in hata with the finance error prefix, and the card fields below are still read.
    try {
        v.cariGun = asInt(cmd.output(QStringLiteral("@GECIKMEGUN")));
        const QVariant odeme = cmd.output(QStringLiteral("@ODEMEVADE"));
        // A value that is not already a date is parsed from its first ten characters as an ISO
        // date; a null value leaves odemeTarihi invalid.
        v.odemeTarihi = odeme.toDate().isValid() ? odeme.toDate() : QDate::fromString(odeme.toString().left(10), Qt::ISODate);
    } catch (const DbError &e) {
        v.hata = FinanceTexts::Hata + e.message();
    }
    v.baslik.isim = asText(cmd.output(QStringLiteral("@CARIISIM")));
    v.baslik.adres = asText(cmd.output(QStringLiteral("@CARIADRES")));
    v.baslik.il = asText(cmd.output(QStringLiteral("@CARIL")));
    v.baslik.ilce = asText(cmd.output(QStringLiteral("@CARIILCE")));
    v.baslik.tel = asText(cmd.output(QStringLiteral("@CARITEL")));
    // The condition code is fetched only when kosulGoster asks for it, and otherwise stays empty,
    // so titleBlock prints the row blank.
    v.baslik.kosul = kosulGoster ? asText(cmd.output(QStringLiteral("@CARIKOSULKOD"))) : QString();
    // The TOPLAM value of the last row is taken as the debt total shown under the amount column of
    // the total row.
    v.borcToplami = asReal(v.rows.value(v.rows.rowCount() - 1, u"TOPLAM"));
    return v;
}

Report YaslandirmaRaporu(const YaslandirmaVerisi &v)
{
    Report r;
    r.title = QStringLiteral("Borç Yaşlandırma");
    r.pageFooter = QStringLiteral("Sayfa %1 / %2");
    const RowSet &rows = v.rows;
    auto t = std::make_shared<ReportTable>();
    t->css = QLatin1String(kCss);
    t->headHtml = titleBlock(v.baslik, QStringLiteral("BORÇ YAŞLANDIRMA"), true);
    // The first and last amount columns are both captioned Tutar. Rows fill them from TUTAR and
    // TOPLAM, and the middle column holds the day count from GUN.
    t->columns = accountColumns("Tutar", "Gün", "Tutar");
    for (int i = 0; i < rows.rowCount(); ++i)
        t->rows.append({{dateText(rows.value(i, u"TARIH")), rows.value(i, u"FISNO").toString(),
                         rows.value(i, u"ACIKLAMA").toString(), dateText(rows.value(i, u"VADE")), money(rows.value(i, u"TUTAR")),
                         QString::number(asInt(rows.value(i, u"GUN"))), money(rows.value(i, u"TOPLAM"))}});
    // The total row holds the debt total under the first amount column and the customer's delay
    // days under the day column; every other cell is empty.
    t->rows.append({{QString(), QString(), QString(), QString(), MoneyText(v.borcToplami), QString::number(v.cariGun), QString()},
                    true});
    // The closing box repeats the delay days and adds the acceptable payment date. An invalid date
    // prints as an empty string.
    t->closingHtml = QStringLiteral("<br/><table class=\"kart\" cellspacing=\"0\"><tr><td>Toplam Gecikme Günü               :</td><td>")
                     + QString::number(v.cariGun) + QStringLiteral("</td></tr><tr><td>Kabul Edilebilir Ödeme Tarihi    :</td><td>")
                     + v.odemeTarihi.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("</td></tr></table>");
    r.table = t;
    return r;
}

// Returns the trimmed e-document server address from the first settings row. Both "no row" and a
// DbError give an empty string.
QString EBelgeSunucusu(StatementEngine &db)
{
    try {
        DbQuery q(db, QStringLiteral("select EBELGE_ADRES from tb_ayarlar"));
        q.exec();
        return q.next() ? q.text(u"EBELGE_ADRES").trimmed() : QString();
    } catch (const DbError &) {
        return QString(); // a server without the setting: the caller says the address is missing
    }
}

// Asks the procedure for the amount past due by more than gecmisGun days and takes S1 of the first
// row. No row gives 0.0.
double VadeKontrolTutari(StatementEngine &db, const QString &cariKod, int gecmisGun)
{
    DbQuery q(db, QStringLiteral("EXEC ap_VadeKontrolSistemi :CARIKOD,:VADE"));
    q.bind(QStringLiteral(":CARIKOD"), cariKod);
    q.bind(QStringLiteral(":VADE"), gecmisGun);
    q.exec();
    return q.next() ? q.real(u"S1") : 0.0;
}

// Loads an invoice in three steps: the header joined with the customer card, the stock lines and
// the extra note fields. The header's document type and branch drive the two later queries.
FaturaVerisi FaturaGetir(StatementEngine &db, const QString &faturaNo, const QString &cariKodu, const QDateTime &tarih)
{
    FaturaVerisi v;
    DbQuery head(db, QStringLiteral(
        "SELECT TB_CARISABIT.CARI_KOD,TB_CARISABIT.CARI_ISIM,TB_CARISABIT.ADRES1,TB_CARISABIT.IL,"
        "dbo.af_EBelge(FATIRS_NO,TB_CARISABIT.CARI_KOD) as EBELGEMI,\n"
        "TB_CARISABIT.ILCE,dbo.TBLFATUIRS.GENELTOPLAM - dbo.TBLFATUIRS.KDV AS ARATOPLAM,TBLFATUIRS.* FROM TBLFATUIRS,TB_CARISABIT \n"
        "WHERE TB_CARISABIT.CARI_KOD =  TBLFATUIRS.CARI_KODU\n"
        "AND FATIRS_NO=:NO AND CARI_KODU=:KOD\n"
        "AND TARIH =:TARIH"));
    head.bind(QStringLiteral(":NO"), faturaNo);
    head.bind(QStringLiteral(":KOD"), cariKodu);
    head.bind(QStringLiteral(":TARIH"), tarih);
    v.header = head.exec();
    // Without a matching header, the function returns at once and lines and extras stay empty;
    // FaturaRaporu checks only the header.
    if (v.header.isEmpty())
        return v;
    const QString ftirsip = asText(v.header.value(0, u"FTIRSIP"));
    const int sube = asInt(v.header.value(0, u"SUBE_KODU"));
    // The document type selects the movement direction and type codes that the line query filters
    // on.
    const FaturaSatirFiltresi f = FaturaSatirFiltresiOf(ftirsip);
    DbQuery lines(db, QStringLiteral(
        "SELECT  TBLSTHAR.STOK_KODU,STOK_ADI,URETICI_KODU,STHAR_GCMIK,STHAR_BF,STHAR_NF,STHAR_SATISK,STHAR_SATISK2,\n"
        "    STRA_SATISK3,STRA_SATISK4,STRA_SATISK5,STRA_SATISK6,\n"
        "STHAR_GCMIK*STHAR_BF AS BRUT_TUTAR,\n"
        "STHAR_GCMIK*STHAR_NF AS NETTUTAR\n"
        "\n"
        "        FROM TB_STOKSABIT,TBLSTHAR WITH (NOLOCK) \n"
        "WHERE TBLSTHAR.STHAR_FTIRSIP =:FTIRSIP\n"
        "AND TBLSTHAR.STHAR_GCKOD = :GCKOD\n"
        "AND TBLSTHAR.STHAR_BGTIP = :BGTIP\n"
        "AND TBLSTHAR.FISNO = :FATIRS_NO\n"
        "AND TBLSTHAR.SUBE_KODU = :SUBEKODU\n"
        "AND TBLSTHAR.STHAR_ACIKLAMA=:CARIKOD\n"
        "AND TB_STOKSABIT.STOK_KODU = TBLSTHAR.STOK_KODU\n"
        "ORDER BY TBLSTHAR.SIRA "));
    lines.bind(QStringLiteral(":FTIRSIP"), ftirsip);
    lines.bind(QStringLiteral(":GCKOD"), f.gcKod);
    lines.bind(QStringLiteral(":BGTIP"), f.bgTip);
    lines.bind(QStringLiteral(":FATIRS_NO"), faturaNo);
    lines.bind(QStringLiteral(":SUBEKODU"), sube);
    lines.bind(QStringLiteral(":CARIKOD"), cariKodu);
    // The line rows are copied into a new RowSet that has one more column, ISK1, appended at the
    // end of each row.
    RowSet raw = lines.exec();
    // The ERP keeps the first discount as percent / 100000.
    QStringList cols = raw.columns();
    cols << QStringLiteral("ISK1");
    v.lines = RowSet(cols);
    const int cIsk = raw.columnIndex(u"STHAR_SATISK");
    for (int i = 0; i < raw.rowCount(); ++i) {
        QVector<QVariant> row = raw.row(i);
        // Scales the stored first discount back to a percent in Decimal, so a stored 0.0001
        // becomes 0.0001 × 100000 = 10.
        row << (Decimal::fromDouble(asReal(raw.value(i, cIsk))) * Decimal::fromInt(100000)).toDouble();
        v.lines.addRow(row);
    }
    DbQuery ek(db, QStringLiteral("SELECT  ACIK1,ACIK2,ACIK3,ACIK4  FROM TBLFATUEK\nWHERE\n  SUBE_KODU=:SUBE_KODU AND\n"
                                  "  FKOD=:FKOD AND\n  FATIRSNO=:FATIRSNO AND\n  CKOD=:CKOD"));
    ek.bind(QStringLiteral(":SUBE_KODU"), sube);
    ek.bind(QStringLiteral(":FKOD"), ftirsip);
    ek.bind(QStringLiteral(":FATIRSNO"), faturaNo);
    ek.bind(QStringLiteral(":CKOD"), cariKodu);
    v.extras = ek.exec();
    return v;
}

// Renders the invoice as one HTML document in html rather than a ReportTable. The result carries a
// customer and invoice header, nine line columns, the amount in words and a box of totals.
Report FaturaRaporu(const FaturaVerisi &v)
{
    Report r;
    r.title = QStringLiteral("Fatura");
    r.page.marginsMm = QMarginsF(10, 10, 10, 10);
    r.pageFooter = QStringLiteral("P09-FROI      Sayfa %1 / %2");
    // With no header, the report keeps its generic title and footer but has no body.
    if (v.header.isEmpty())
        return r;
    auto hv = [&](const char *name) { return v.header.value(0, QString::fromLatin1(name)); };
    const QString yazi = QStringLiteral("YALNIZ : ") + AmountToWords(asReal(hv("GENELTOPLAM")), 0);
    // Prints quantities with up to 15 significant digits and no forced decimals, so 12.0 shows as
    // 12 and 2.5 as 2.5.
    auto num = [](double d) { return QString::number(d, 'g', 15); };
    QString h;
    h += QStringLiteral("<html><head><meta charset=\"utf-8\">") + styleTag() + QStringLiteral("</head><body>");
    h += QStringLiteral("<table class=\"satir\" width=\"100%\" cellspacing=\"0\"><thead>");
    // The header row spans all nine line columns: six for the customer block and three for the
    // invoice number and date.
    h += QStringLiteral("<tr><td colspan=\"6\">") + esc(asText(hv("CARI_KOD"))) + QStringLiteral("<br/><b>")
         + esc(asText(hv("CARI_ISIM"))) + QStringLiteral("</b><br/>") + esc(asText(hv("ADRES1"))) + QStringLiteral("<br/>")
         + esc(asText(hv("ILCE"))) + QStringLiteral(" / ") + esc(asText(hv("IL")))
         + QStringLiteral("</td><td colspan=\"3\" class=\"n\">") + esc(asText(hv("FATIRS_NO"))) + QStringLiteral("<br/>")
         + dateText(hv("TARIH")) + QStringLiteral("</td></tr>");
    h += QStringLiteral("<tr><th>Stok Kodu</th><th class=\"n\">Miktar</th><th>Stok Adı</th><th class=\"n\">İsk1</th>"
                        "<th class=\"n\">İsk2</th><th class=\"n\">İsk3</th><th class=\"n\">Fiyat</th><th class=\"n\">İsk4</th>"
                        "<th class=\"n\">Tutar</th></tr></thead>");
    const RowSet &l = v.lines;
    for (int i = 0; i < l.rowCount(); ++i) {
        // The column order here must match the heading above. İsk1 comes from the computed ISK1
        // column, and Tutar shows the gross amount BRUT_TUTAR, not the net one.
        h += QStringLiteral("<tr><td>") + esc(asText(l.value(i, u"STOK_KODU"))) + QStringLiteral("</td><td class=\"n\">")
             + num(asReal(l.value(i, u"STHAR_GCMIK"))) + QStringLiteral("</td><td>") + esc(asText(l.value(i, u"STOK_ADI")))
             + QStringLiteral("</td><td class=\"n\">") + money(l.value(i, u"ISK1")) + QStringLiteral("</td><td class=\"n\">")
             + money(l.value(i, u"STHAR_SATISK2")) + QStringLiteral("</td><td class=\"n\">") + money(l.value(i, u"STRA_SATISK3"))
             + QStringLiteral("</td><td class=\"n\">") + money(l.value(i, u"STHAR_BF")) + QStringLiteral("</td><td class=\"n\">")
             + money(l.value(i, u"STRA_SATISK4")) + QStringLiteral("</td><td class=\"n\">") + money(l.value(i, u"BRUT_TUTAR"))
             + QStringLiteral("</td></tr>");
    }
    h += QStringLiteral("</table><br/><table width=\"100%\" cellspacing=\"0\"><tr><td width=\"55%\" valign=\"bottom\">")
         + esc(yazi) + QStringLiteral("</td><td><table class=\"kart\" cellspacing=\"0\" align=\"right\">");
    // The rate and value cells are inserted unescaped; only the caption goes through esc, and
    // every caller passes money() text or an empty string.
    auto pair = [&](const QString &caption, const QString &rate, const QString &value) {
        h += QStringLiteral("<tr><td>") + esc(caption) + QStringLiteral("</td><td class=\"n\">") + rate
             + QStringLiteral("</td><td>:</td><td class=\"n\">") + value + QStringLiteral("</td></tr>");
    };
    pair(QStringLiteral("BRÜT TOPLAM"), QString(), money(hv("BRUTTUTAR")));
    pair(QStringLiteral("SATIR İSKONTO"), QString(), money(hv("SAT_ISKT")));
    // Each of the three general discounts prints a rate cell and an amount cell from its own pair
    // of header columns.
    pair(QStringLiteral("İSKONTO"), money(hv("GEN_ISK1O")), money(hv("GEN_ISK1T")));
    pair(QStringLiteral("İSKONTO"), money(hv("GEN_ISK2O")), money(hv("GEN_ISK2T")));
    pair(QStringLiteral("İSKONTO"), money(hv("GEN_ISK3O")), money(hv("GEN_ISK3T")));
    pair(QStringLiteral("ARA TOPLAM"), QString(), money(hv("ARATOPLAM")));
    pair(QStringLiteral("K.D.V.   "), QString(), money(hv("KDV")));
    pair(QStringLiteral("GENEL TOPLAM"), QString(), money(hv("GENELTOPLAM")));
    h += QStringLiteral("</table></td></tr></table></body></html>");
    r.html = h;
    // The generic title is replaced only after the body is built, so it carries the invoice number
    // only when a header existed.
    r.title = QStringLiteral("Fatura ") + asText(hv("FATIRS_NO"));
    return r;
}

} // namespace varendo
