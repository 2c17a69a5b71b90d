/*
 * Builds two printable reports from the ERP tables. CustomerOrderFormReport reads an order header
 * (TBLSIPAMAS with customer and extra-text joins) and fills the "musteri_siparisi" template. It
 * then replaces the KALEMLER marker with HTML rows built from TBLSIPATRA. DeliveryControlReport
 * reads a delivery note from TBLFATUIRS, gathers the orders it delivers and their latest record
 * date, and puts its stock lines into a ReportTable. The table's head and closing HTML come from
 * splitting the filled "siparis_kontrol_fisi" template at that same marker. Both throw ErpError
 * when the header row is missing.
 */
#include "erp_order_form.h"

#include "db_query.h"
#include "erp_component.h"
#include "statement_engine.h"

namespace varendo::erp {

namespace {
// The text is HTML-escaped, so a code or name containing < or & cannot break the row markup.
// Numeric cells get the "n" class.
QString cell(const QString &text, bool number = false)
{
    return (number ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + text.toHtmlEscaped()
           + QStringLiteral("</td>");
}
QString percent(double v)
{
    // Zero is rendered exactly as "0" so the trailing-zero trim in the line loop can match it.
    // Other values keep up to six significant digits, for example 12.5 stays "12.5".
    return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 6);
}
} // namespace

Report CustomerOrderFormReport(StatementEngine &link, const QString &belgeNo, const QString &cariKod,
                               const ReceiptCompany &company)
{
    // The header row must have FTIRSIP '6'. The ISNULL wrappers make a missing customer or
    // extra-text row give empty strings in the template. GENEL_ISK is the sum of the three general
    // discount amounts.
    DbQuery h(link, QStringLiteral(
        "select m.FATIRS_NO, m.CARI_KODU, m.TARIH, m.ACIKLAMA, m.PLA_KODU, m.ODEMEGUNU, m.ODEMETARIHI, m.BRUTTUTAR, "
        "m.SAT_ISKT, m.GEN_ISK1T + m.GEN_ISK2T + m.GEN_ISK3T as GENEL_ISK, m.KDV, m.GENELTOPLAM, m.NAKLIYE_TUTAR, ISNULL(c.CARI_ISIM,'') as CARI_ISIM, "
        "ISNULL(c.CARI_ADRES,'') as CARI_ADRES, ISNULL(c.CARI_IL,'') as CARI_IL, ISNULL(c.CARI_ILCE,'') as CARI_ILCE, "
        "ISNULL(c.CARI_TEL,'') as CARI_TEL, ISNULL(e.ACIK3,'') as ACIK3, ISNULL(e.ACIK4,'') as ACIK4, "
        "ISNULL(e.ACIK8,'') as ACIK8, ISNULL(e.ACIK9,'') as ACIK9, ISNULL(e.ACIK10,'') as ACIK10, "
        "ISNULL(e.ACIK11,'') as ACIK11, ISNULL(e.ACIK14,'') as ACIK14 "
        "from TBLSIPAMAS m left join TBLCASABIT c on c.CARI_KOD = m.CARI_KODU "
        "left join TBLFATUEK e on e.FATIRSNO = m.FATIRS_NO and e.FKOD = '6' and e.CKOD = m.CARI_KODU and e.SUBE_KODU = m.SUBE_KODU "
        "where m.FTIRSIP = '6' and m.FATIRS_NO = :no and m.CARI_KODU = :cari"));
    h.bind(QStringLiteral("no"), belgeNo).bind(QStringLiteral("cari"), cariKod).exec();
    if (!h.next())
        throw ErpError(QStringLiteral("Sipariş belgesi bulunamadı: %1 / %2").arg(belgeNo, cariKod));
    // The first row becomes the template fields. The company's trade name and address are added
    // under their own keys next to them.
    QVariantHash fields = RowFields(h.rows(), 0);
    fields.insert(QStringLiteral("FIRMA_UNVAN"), company.tradeName);
    fields.insert(QStringLiteral("FIRMA_ADRES"), company.addressLine);

    // Lines are matched on STHAR_ACIKLAMA holding the customer code, which is where the order
    // writer in erp_tables stores it. They are printed in line-number order.
    DbQuery l(link, QStringLiteral(
        "select t.STRA_SIPKONT, t.STOK_KODU, ISNULL(s.STOK_ADI,'') as STOK_ADI, t.STHAR_GCMIK, t.STHAR_BF, t.STHAR_NF, "
        "t.STHAR_KDV, t.STHAR_SATISK, t.STHAR_SATISK2, t.STRA_SATISK3, t.STRA_SATISK4, t.STRA_SATISK5, t.STRA_SATISK6 "
        "from TBLSIPATRA t left join TB_STOKSABIT s on s.STOK_KODU = t.STOK_KODU "
        "where t.FISNO = :no and t.STHAR_ACIKLAMA = :cari and t.STHAR_FTIRSIP = '6' order by t.STRA_SIPKONT"));
    l.bind(QStringLiteral("no"), belgeNo).bind(QStringLiteral("cari"), cariKod).exec();
    QString rows;
    while (l.next()) {
        // The first discount is stored as percent / 100000, so it is scaled back here. For
        // example, a stored 0.0001 prints as 10.
        QStringList isk{percent(l.real(u"STHAR_SATISK") * 100000.0), percent(l.real(u"STHAR_SATISK2"))};
        for (const char *c : {"STRA_SATISK3", "STRA_SATISK4", "STRA_SATISK5", "STRA_SATISK6"})
            isk << percent(l.real(QString::fromLatin1(c)));
        // Trailing zero discounts are dropped, so 10, 5, 0, 0, 0, 0 prints as "10 + 5". A line
        // without any discount gets an empty cell.
        while (!isk.isEmpty() && isk.last() == QLatin1String("0"))
            isk.removeLast();
        const double qty = l.real(u"STHAR_GCMIK");
        // The line total is the net price times the quantity, left unrounded before MoneyText
        // formats it.
        rows += QStringLiteral("<tr>") + cell(QString::number(l.integer(u"STRA_SIPKONT")), true) + cell(l.text(u"STOK_KODU"))
                + cell(l.text(u"STOK_ADI")) + cell(QString::number(qty, 'g', 10), true) + cell(MoneyText(l.real(u"STHAR_BF")), true)
                + cell(isk.join(QStringLiteral(" + ")), true) + cell(MoneyText(l.real(u"STHAR_NF")), true)
                + cell(percent(l.real(u"STHAR_KDV")), true) + cell(MoneyText(l.real(u"STHAR_NF") * qty), true)
                + QStringLiteral("</tr>\n");
    }
    Report r;
    r.title = QStringLiteral("Müşteri Siparişi %1").arg(belgeNo);
    // The rows are spliced in after FillTemplate has run, so the rows' HTML never passes through
    // the template filling.
    r.html = FillTemplate(ReportTemplate(QStringLiteral("musteri_siparisi")), fields);
    r.html.replace(QStringLiteral("<!--KALEMLER-->"), rows);
    return r;
}

} // namespace varendo::erp

namespace varendo::erp {

Report DeliveryControlReport(StatementEngine &link, const QString &belgeNo, const QString &cariKod,
                             const QString &yazdiran, const QDateTime &now)
{
    // Reads the delivery note header (FTIRSIP '3'). Its extra texts are the TBLFATUEK row with
    // FKOD '3' for the same customer and branch.
    DbQuery h(link, QStringLiteral(
        "select f.FATIRS_NO, f.CARI_KODU, f.TARIH, ISNULL(c.CARI_ISIM,'') as CARI_ISIM, ISNULL(c.CARI_ADRES,'') as CARI_ADRES, "
        "ISNULL(c.CARI_ILCE,'') as CARI_ILCE, ISNULL(c.CARI_IL,'') as CARI_IL, ISNULL(c.CARI_TEL,'') as CARI_TEL, "
        "ISNULL(c.PLASIYER_KODU,'') as PLASIYER_KODU, ISNULL(e.ACIK4,'') as ACIK4, ISNULL(e.ACIK8,'') as ACIK8, "
        "ISNULL(e.ACIK9,'') as ACIK9, ISNULL(e.ACIK10,'') as ACIK10 "
        "from TBLFATUIRS f left join TBLFATUEK e on e.FATIRSNO = f.FATIRS_NO and e.CKOD = f.CARI_KODU and e.FKOD = '3' "
        "and e.SUBE_KODU = f.SUBE_KODU left join TBLCASABIT c on c.CARI_KOD = f.CARI_KODU "
        "where f.FTIRSIP = '3' and f.FATIRS_NO = :no and f.CARI_KODU = :cari"));
    h.bind(QStringLiteral("no"), belgeNo).bind(QStringLiteral("cari"), cariKod).exec();
    if (!h.next())
        throw ErpError(QStringLiteral("Sipariş bulunamadı tekrar kontrol ediniz..."));
    QVariantHash fields = RowFields(h.rows(), 0);
    // District and province are trimmed and joined as "district / province". A blank part is
    // skipped, so a card with only a province prints just the province.
    QStringList place;
    for (const QString &p : {h.text(u"CARI_ILCE"), h.text(u"CARI_IL")})
        if (!p.trimmed().isEmpty())
            place << p.trimmed();
    fields.insert(QStringLiteral("ILCE_IL"), place.join(QStringLiteral(" / ")));
    fields.insert(QStringLiteral("BASIM_SAATI"), now.toString(QStringLiteral("hh:mm:ss")));
    fields.insert(QStringLiteral("Yazdiran"), yazdiran);

    // The distinct, non-empty order numbers the note's movements refer to are joined with single
    // spaces for the header.
    DbQuery o(link, QStringLiteral(
        "select distinct STHAR_SIPNUM from TBLSTHAR where FISNO = :no and STHAR_FTIRSIP = '3' and STHAR_ACIKLAMA = :cari "
        "order by STHAR_SIPNUM"));
    o.bind(QStringLiteral("no"), belgeNo).bind(QStringLiteral("cari"), cariKod).exec();
    QStringList orders;
    while (o.next())
        if (!o.text(u"STHAR_SIPNUM").isEmpty())
            orders << o.text(u"STHAR_SIPNUM");
    fields.insert(QStringLiteral("SiparisNumaralari"), orders.join(u' '));
    // SiparisTarihi is the greatest KAYITTARIHI among those orders, compared by its text. It stays
    // an invalid QVariant when no order row is found.
    QVariant last;
    for (const QString &no : orders) {
        DbQuery t(link, QStringLiteral("select TARIH, KAYITTARIHI from TBLSIPAMAS where FTIRSIP = '6' and FATIRS_NO = :no"));
        t.bind(QStringLiteral("no"), no).exec();
        if (t.next()) {
            const QVariant v = t.rows().value(0, u"KAYITTARIHI");
            if (!last.isValid() || v.toString() > last.toString())
                last = v;
        }
    }
    fields.insert(QStringLiteral("SiparisTarihi"), last);

    // Only movement rows with STHAR_HTUR 'H' and STHAR_GCKOD 'C' are listed, sorted by shelf code
    // and then stock code. BAKIYE is the view's stock balance plus this line's quantity.
    DbQuery l(link, QStringLiteral(
        "select t.STOK_KODU, ISNULL(s.URETICI_KODU,'') as URETICI_KODU, ISNULL(s.STOK_ADI,'') as STOK_ADI, "
        "ISNULL(s.GRUP_KODU,'') as MARKA, t.STHAR_GCMIK, ISNULL(s.RAF_KODU,'') as RAF_KODU, t.EKALAN, "
        "ISNULL(s.STOK_BAKIYE,0) + t.STHAR_GCMIK as BAKIYE "
        "from TBLSTHAR t left join VRD_VW_STOKSABIT s on s.STOK_KODU = t.STOK_KODU "
        "where t.FISNO = :no and t.STHAR_FTIRSIP = '3' and t.STHAR_ACIKLAMA = :cari and t.STHAR_HTUR = 'H' "
        "and t.STHAR_GCKOD = 'C' order by ISNULL(s.RAF_KODU,''), t.STOK_KODU"));
    l.bind(QStringLiteral("no"), belgeNo).bind(QStringLiteral("cari"), cariKod).exec();
    // The title block and the customer's lines stand on every page; the items are a table of the
    // report layer; the notes close the slip.
    auto t = std::make_shared<ReportTable>();
    // The grid and a header repeated on every page apply to the item table only. The second value
    // of each column is its relative width.
    t->grid = true;
    t->headOnEveryPage = true;
    t->columns = {{QStringLiteral("Stok Kodu"), 2.3},  {QStringLiteral("Miktar"), 0.8, true},
                  {QStringLiteral("Ürün Adı"), 2.6},   {QStringLiteral("Marka"), 1.1},
                  {QStringLiteral("Not"), 1.3},        {QStringLiteral("Bakiye"), 0.8, true},
                  {QStringLiteral("Raf"), 0.8}};
    while (l.next())
        t->rows.append({{l.text(u"STOK_KODU") + QStringLiteral("  ") + l.text(u"URETICI_KODU"),
                         QString::number(l.real(u"STHAR_GCMIK"), 'g', 10), l.text(u"STOK_ADI"), l.text(u"MARKA"),
                         l.text(u"EKALAN"), QString::number(l.real(u"BAKIYE"), 'g', 10), l.text(u"RAF_KODU")}});
    const QString filled = FillTemplate(ReportTemplate(QStringLiteral("siparis_kontrol_fisi")), fields);
    // The filled template is cut at the marker. The part before it becomes the head, closed with
    // </body></html>. The part from the marker on becomes the closing block, reopened with
    // <html><body>. Without a marker the whole page is the head and there is no closing block.
    const qsizetype mark = filled.indexOf(QStringLiteral("<!--KALEMLER-->"));
    const qsizetype styleFrom = filled.indexOf(QStringLiteral("<style>")), styleTo = filled.indexOf(QStringLiteral("</style>"));
    // 7 is the length of "<style>", so css receives only the text between the two style tags.
    if (styleFrom >= 0 && styleTo > styleFrom)
        t->css = filled.mid(styleFrom + 7, styleTo - styleFrom - 7);
    t->headHtml = mark < 0 ? filled : filled.left(mark) + QStringLiteral("</body></html>");
    if (mark >= 0)
        t->closingHtml = QStringLiteral("<html><body>") + filled.mid(mark);
    Report r;
    r.title = QStringLiteral("Sipariş Kontrol Fişi %1").arg(belgeNo);
    r.table = t;
    // The report layer fills the page footer's two placeholders with the page number and the page
    // count.
    r.pageFooter = QStringLiteral("Sayfa %1 / %2");
    return r;
}

} // namespace varendo::erp
