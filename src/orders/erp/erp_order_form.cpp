#include "erp_order_form.h"

#include "db_query.h"
#include "erp_component.h"
#include "statement_engine.h"

namespace varendo::erp {

namespace {
QString cell(const QString &text, bool number = false)
{
    return (number ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + text.toHtmlEscaped()
           + QStringLiteral("</td>");
}
QString percent(double v)
{
    return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 6);
}
} // namespace

Report CustomerOrderFormReport(StatementEngine &link, const QString &belgeNo, const QString &cariKod,
                               const ReceiptCompany &company)
{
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
    QVariantHash fields = RowFields(h.rows(), 0);
    fields.insert(QStringLiteral("FIRMA_UNVAN"), company.tradeName);
    fields.insert(QStringLiteral("FIRMA_ADRES"), company.addressLine);

    DbQuery l(link, QStringLiteral(
        "select t.STRA_SIPKONT, t.STOK_KODU, ISNULL(s.STOK_ADI,'') as STOK_ADI, t.STHAR_GCMIK, t.STHAR_BF, t.STHAR_NF, "
        "t.STHAR_KDV, t.STHAR_SATISK, t.STHAR_SATISK2, t.STRA_SATISK3, t.STRA_SATISK4, t.STRA_SATISK5, t.STRA_SATISK6 "
        "from TBLSIPATRA t left join TB_STOKSABIT s on s.STOK_KODU = t.STOK_KODU "
        "where t.FISNO = :no and t.STHAR_ACIKLAMA = :cari and t.STHAR_FTIRSIP = '6' order by t.STRA_SIPKONT"));
    l.bind(QStringLiteral("no"), belgeNo).bind(QStringLiteral("cari"), cariKod).exec();
    QString rows;
    while (l.next()) {
        QStringList isk{percent(l.real(u"STHAR_SATISK") * 100000.0), percent(l.real(u"STHAR_SATISK2"))};
        for (const char *c : {"STRA_SATISK3", "STRA_SATISK4", "STRA_SATISK5", "STRA_SATISK6"})
            isk << percent(l.real(QString::fromLatin1(c)));
        while (!isk.isEmpty() && isk.last() == QLatin1String("0"))
            isk.removeLast();
        const double qty = l.real(u"STHAR_GCMIK");
        rows += QStringLiteral("<tr>") + cell(QString::number(l.integer(u"STRA_SIPKONT")), true) + cell(l.text(u"STOK_KODU"))
                + cell(l.text(u"STOK_ADI")) + cell(QString::number(qty, 'g', 10), true) + cell(MoneyText(l.real(u"STHAR_BF")), true)
                + cell(isk.join(QStringLiteral(" + ")), true) + cell(MoneyText(l.real(u"STHAR_NF")), true)
                + cell(percent(l.real(u"STHAR_KDV")), true) + cell(MoneyText(l.real(u"STHAR_NF") * qty), true)
                + QStringLiteral("</tr>\n");
    }
    Report r;
    r.title = QStringLiteral("Müşteri Siparişi %1").arg(belgeNo);
    r.html = FillTemplate(ReportTemplate(QStringLiteral("musteri_siparisi")), fields);
    r.html.replace(QStringLiteral("<!--KALEMLER-->"), rows);
    return r;
}

} // namespace varendo::erp
