// Basket and order procedures of the embedded server: the basket listing with its totals, the
// satisfiable totals, deleting and moving basket lines, the payment redirection rule, payment
// requests, the order write, shipping types and card receipts.
#include "basket_pricing.h"
#include "procedure_registry.h"

#include <QDate>
#include <QDateTime>

namespace varendo::server {

namespace {

// Collects the basket scope that the listing, satisfiable-total and order procedures share.
// markedOnly keeps its default, and the callers that want only marked lines set it themselves.
BasketSelection selectionOf(ProcContext &ctx)
{
    BasketSelection s;
    s.cariKodu = ctx.text(u"CARIKOD");
    s.plasiyermi = ctx.text(u"PLASIYERMI");
    s.plasiyerKodu = ctx.text(u"PLASIYERKODU");
    s.terminalNo = ctx.integer(u"TERMINALNO");
    s.tumu = ctx.flag(u"TUMU");
    return s;
}

// PriceBasket fills rows with the listed basket lines and returns the priced lines. MarkedTotals
// reduces those lines to the four totals that ap_Sepet declares as output parameters.
RowSet sepet(ProcContext &ctx)
{
    RowSet rows;
    const QVector<PricedLine> lines = PriceBasket(ctx, selectionOf(ctx), &rows);
    const BasketPriceTotals t = MarkedTotals(lines);
    ctx.setOutput(u"BRUTTUTAR", t.brut.toDouble());
    ctx.setOutput(u"SATIRISK", t.satirIsk.toDouble());
    ctx.setOutput(u"TOPLAMISK", t.toplamIsk.toDouble());
    ctx.setOutput(u"KDV", t.kdv.toDouble());
    return rows;
}

// What the stores can deliver of the marked lines now: each line up to the stock of the three stores.
RowSet sepetKarsilanabilirTutar(ProcContext &ctx)
{
    BasketSelection sel = selectionOf(ctx);
    // Only marked lines are priced, so unmarked basket lines never enter the deliverable total.
    sel.markedOnly = true;
    const QVector<PricedLine> lines = PriceBasket(ctx, sel);
    // The two columns are declared up front, so an empty basket returns a zero-row result with the
    // expected shape instead of nothing.
    RowSet out(QStringList{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("KDVTUTAR")});
    if (lines.isEmpty())
        return out;
    const Money hundred = Money::fromInt(100);
    Money total, kdv;
    for (const PricedLine &l : lines) {
        // Each line counts the smaller of ordered and available quantity. For example, with
        // quantity 5, available 3 and unitNet 12.34, the net is 37.02, and at a kdvRate of 20 the
        // VAT is 7.404, rounded to 7.40. Net and VAT are rounded per line before summing.
        const Money qty = l.available < l.quantity ? l.available : l.quantity;
        const Money net = (l.unitNet * qty).rounded(2);
        total += net;
        kdv += (net * l.kdvRate / hundred).rounded(2);
    }
    out.addRow({total.toDouble(), kdv.toDouble()});
    return out;
}

RowSet sepetDelete(ProcContext &ctx)
{
    // With TUMU set, the customer's whole basket is deleted. Otherwise only lines with the same
    // salesperson flag, code and terminal go. TUMU is bound as 1 or 0 so that the ":TUMU = 1" test
    // compares integers. The other placeholders are not in the hash and take the call's values of
    // the same name.
    ctx.exec(QStringLiteral(
        "DELETE FROM tb_sepet WHERE cari_kodu = :CARIKOD AND (:TUMU = 1 OR "
        "(plasiyermi = :PLASIYERMI AND plasiyer_kodu = :PLASIYERKODU AND terminal_no = :TERMINALNO))"),
        {{QStringLiteral("TUMU"), ctx.flag(u"TUMU") ? 1 : 0}});
    return {};
}

RowSet sepetDeleteId(ProcContext &ctx)
{
    // Deletes the single line whose key is KEY. An unknown key deletes nothing and raises no
    // error.
    ctx.exec(QStringLiteral("DELETE FROM tb_sepet WHERE inckeyno = :KEY"));
    return {};
}

// Moves the old customer's marked lines to the new customer. Without "Tüm Sepet" only the lines the
// user wrote move (the user's login code is resolved to the salesperson code of its lines). A product
// the new customer has already gets the quantities added, so one line per product stays.
RowSet sepetCariDegisim(ProcContext &ctx)
{
    const QString eski = ctx.text(u"EskiCariKod");
    const QString yeni = ctx.text(u"YeniCariKod");
    // Codes that differ only in letter case count as the same customer and are refused like an
    // empty new code. raise ends the call here.
    if (yeni.isEmpty() || eski.compare(yeni, Qt::CaseInsensitive) == 0)
        ctx.raise(QStringLiteral("Yeni cari Kod girmelisiniz."));
    // The new customer must exist in tb_carisabit before any line is touched.
    if (ctx.scalar(QStringLiteral("SELECT cari_kod FROM tb_carisabit WHERE cari_kod = :YeniCariKod")).isNull())
        ctx.raise(QStringLiteral("Cari bulunamadı: ") + yeni);
    const QString login = ctx.text(u"PLASIYERKODU");
    QVariant pls = ctx.scalar(
        QStringLiteral("SELECT plasiyer_kodu FROM tb_plasiyer WHERE plasiyer_giris_kodu = :PLASIYERKODU"));
    // When no salesperson has this login code, the login code itself is matched against the lines.
    const QString writer = pls.isNull() ? login : pls.toString();
    QVariantHash p{{QStringLiteral("TUM"), ctx.flag(u"TumSepet") ? 1 : 0}, {QStringLiteral("WRITER"), writer}};
    // Only marked lines (sp_onay = 1) of the old customer are read. Without TUM, a line moves when
    // either its salesperson code or its kayit_id equals the resolved code. Key order makes the
    // merges below happen in a fixed order.
    const RowSet moving = ctx.query(QStringLiteral(
        "SELECT inckeyno, stok_kodu, miktar FROM tb_sepet WHERE cari_kodu = :EskiCariKod AND sp_onay = 1 "
        "AND (:TUM = 1 OR plasiyer_kodu = :WRITER OR kayit_id = :WRITER) ORDER BY inckeyno"), p);
    for (int r = 0; r < moving.rowCount(); ++r) {
        QVariantHash q{{QStringLiteral("K"), moving.value(r, 0)}, {QStringLiteral("S"), moving.value(r, 1)},
                       {QStringLiteral("M"), moving.value(r, 2)}};
        // The lowest-keyed line of the new customer for the same product is found. Lines moved
        // earlier in this loop count too, so two old lines of one product end as one.
        const QVariant existing = ctx.scalar(
            QStringLiteral("SELECT inckeyno FROM tb_sepet WHERE cari_kodu = :YeniCariKod AND stok_kodu = :S "
                           "ORDER BY inckeyno LIMIT 1"), q);
        if (existing.isNull()) {
            // With no line to merge into, the row is re-pointed and keeps its key and every other
            // field.
            ctx.exec(QStringLiteral("UPDATE tb_sepet SET cari_kodu = :YeniCariKod WHERE inckeyno = :K"), q);
        } else {
            q.insert(QStringLiteral("E"), existing);
            // The quantity is added to the existing line, which is marked, and then the moved row
            // is deleted. For example, 2 already there plus 3 moving gives one line of 5.
            ctx.exec(QStringLiteral("UPDATE tb_sepet SET miktar = miktar + :M, sp_onay = 1 WHERE inckeyno = :E"), q);
            ctx.exec(QStringLiteral("DELETE FROM tb_sepet WHERE inckeyno = :K"), q);
        }
    }
    return {};
}

// Payment first when the card page is active and the customer is one that pays before ordering
// (ODEME_ONCE), or the order would take the balance over the customer's risk limit. Salespeople's
// orders are not held.
RowSet odemeyeYonlendir(ProcContext &ctx)
{
    // Exactly one row is always returned, even for an unknown customer or an inactive card page.
    RowSet out(QStringList{QStringLiteral("ODEMEONCE"), QStringLiteral("ODENECEKTUTAR")});
    const double tutar = ctx.real(u"TUTAR");
    bool first = false;
    // MAX under IFNULL yields 0 when tb_ayarlar has no row or a null flag, which counts as
    // inactive.
    const bool posActive = ctx.scalar(QStringLiteral("SELECT IFNULL(MAX(SANALPOS_ISACTIVE), 0) FROM tb_ayarlar")).toInt() != 0;
    if (posActive && !ctx.flag(u"PLASIYERMI")) {
        const RowSet c = ctx.query(QStringLiteral(
            "SELECT ODEME_ONCE, RISK_LIMITI, BAKIYE FROM tb_carisabit WHERE cari_kod = :CARIKOD"));
        // A customer code with no row leaves first false, so the order is not held.
        if (!c.isEmpty()) {
            const bool odemeOnce = c.value(0, 0).toInt() != 0;
            const double risk = c.value(0, 1).toDouble();
            const double bakiye = c.value(0, 2).toDouble();
            // A limit of 0 or below means no limit. For example, risk 10000, balance 9500 and
            // amount 600 give 10100 > 10000, so payment comes first.
            first = odemeOnce || (risk > 0 && bakiye + tutar > risk);
        }
    }
    // The amount is echoed back unchanged as ODENECEKTUTAR.
    out.addRow({first ? 1 : 0, tutar});
    return out;
}

RowSet odemeIstekKaydet(ProcContext &ctx)
{
    // TUMU is stored as 1 or 0 under TUMU_I. CARIKOD, PLASIYERMI and TERMINALNO are not in the
    // hash and come from the call's values of those names.
    ctx.exec(QStringLiteral(
        "INSERT INTO TB_ODEMEISTEK (CARI_KOD, PLASIYERMI, PLASIYER_KODU, TERMINALNO, TUMU, SIPARISNOT, SEVKTIPI, "
        "SEVKFIRMA, GONDERENID, NAKLIYE, SUBEKODU, DEPOKODU, TUTAR) VALUES (:CARIKOD, :PLASIYERMI, :PLASIYERKODU, "
        ":TERMINALNO, :TUMU_I, :SIPARISNOT, :SEVKTIPI, :SEVKFIRMA, :GONDERENID, :NAKLIYE, :SUBEKODU, :DEPOKODU, :TUTAR)"),
        {{QStringLiteral("TUMU_I"), ctx.flag(u"TUMU") ? 1 : 0},
         {QStringLiteral("PLASIYERKODU"), ctx.text(u"PLASIYERKODU")},
         {QStringLiteral("SIPARISNOT"), ctx.text(u"SIPARISNOT")},
         {QStringLiteral("SEVKTIPI"), ctx.text(u"SEVKTIPI")},
         {QStringLiteral("SEVKFIRMA"), ctx.text(u"SEVKFIRMA")},
         {QStringLiteral("GONDERENID"), ctx.text(u"GONDERENID")},
         {QStringLiteral("NAKLIYE"), ctx.real(u"NAKLIYE")},
         {QStringLiteral("SUBEKODU"), ctx.text(u"SUBEKODU")},
         {QStringLiteral("DEPOKODU"), ctx.text(u"DEPOKODU")},
         {QStringLiteral("TUTAR"), ctx.real(u"TUTAR")}});
    // The generated key is read straight after the insert and returned as ODEMENO.
    ctx.setOutput(u"ODEMENO", ctx.lastInsertId());
    return {};
}

// Turns the marked lines of the selection into an order: header with totals, one order line per
// basket line, the basket lines removed. Runs as one transaction (the procedure writes); a second
// call for the same lines finds none and fails, so an order cannot be sent twice.
RowSet siparisKaydetDepo(ProcContext &ctx)
{
    BasketSelection sel = selectionOf(ctx);
    sel.markedOnly = true;
    const QVector<PricedLine> lines = PriceBasket(ctx, sel);
    // This refusal is what makes a repeated call fail, because the first call deleted the marked
    // lines.
    if (lines.isEmpty())
        ctx.raise(QStringLiteral("Sepette sipariş verilecek işaretli ürün bulunmuyor."));
    const BasketPriceTotals t = MarkedTotals(lines);
    // The LEFT JOIN keeps customers without a condition row, and IFNULL makes their three general
    // discounts 0.
    const RowSet cari = ctx.query(QStringLiteral(
        "SELECT c.kosul_kodu, c.VADE_GUN, IFNULL(k.GENEL_ISK1, 0), IFNULL(k.GENEL_ISK2, 0), IFNULL(k.GENEL_ISK3, 0) "
        "FROM tb_carisabit c LEFT JOIN TB_KOSUL k ON k.KOSUL_KODU = c.kosul_kodu WHERE c.cari_kod = :CARIKOD"));
    // A customer missing from tb_carisabit stops the order before anything is written.
    if (cari.isEmpty())
        ctx.raise(QStringLiteral("Cari bulunamadı: ") + sel.cariKodu);
    // Only the exact text "E" marks a salesperson order. Any other value is stored as "H".
    const bool salesperson = sel.plasiyermi == QLatin1String("E");
    const QString gonderen = ctx.text(u"GONDERENID");
    const QString subeText = ctx.text(u"SUBEKODU");
    // KAYITID is the salesperson code for salesperson orders and the customer code otherwise. SUBE
    // and DEPO go through toInt, so non-numeric text is stored as 0. GENEL is net plus VAT.
    QVariantHash h{
        {QStringLiteral("KOSUL"), cari.value(0, 0)},
        {QStringLiteral("VADE"), cari.value(0, 1)},
        {QStringLiteral("G1"), cari.value(0, 2)},
        {QStringLiteral("G2"), cari.value(0, 3)},
        {QStringLiteral("G3"), cari.value(0, 4)},
        {QStringLiteral("PLSMI"), salesperson ? QStringLiteral("E") : QStringLiteral("H")},
        {QStringLiteral("PLSKOD"), sel.plasiyerKodu},
        {QStringLiteral("KAYITID"), salesperson ? sel.plasiyerKodu : sel.cariKodu},
        {QStringLiteral("GONDEREN"), gonderen},
        {QStringLiteral("TERM"), sel.terminalNo},
        {QStringLiteral("SIPNOT"), ctx.text(u"SIPARISNOT")},
        {QStringLiteral("SEVKTIPI"), ctx.text(u"SEVKTIPI")},
        {QStringLiteral("SEVKFIRMA"), ctx.text(u"SEVKFIRMA")},
        {QStringLiteral("SUBE"), subeText.toInt()},
        {QStringLiteral("DEPO"), ctx.text(u"DEPOKODU").toInt()},
        {QStringLiteral("NAKLIYE_I"), ctx.flag(u"NAKLIYE") ? 1 : 0},
        {QStringLiteral("BRUT"), t.brut.toDouble()},
        {QStringLiteral("ISK"), t.toplamIsk.toDouble()},
        {QStringLiteral("KDVT"), t.kdv.toDouble()},
        {QStringLiteral("GENEL"), (t.net + t.kdv).toDouble()},
    };
    // CARIKOD fills both cari_kodu and kayit_carikodu.
    ctx.exec(QStringLiteral(
        "INSERT INTO tb_siparis (cari_kodu, kayit_carikodu, plasiyermi, plasiyer_kodu, kayit_id, gonderen_id, "
        "terminal_no, kosul_kodu, siparis_not, SEVKTIPI, SEVKFIRMA, SUBE_KODU, DEPO_KODU, ISNAKLIYE, vade, "
        "brut_toplam, iskonto, kdv, genel_toplam, genel_isk1o, genel_isk2o, genel_isk3o) VALUES "
        "(:CARIKOD, :CARIKOD, :PLSMI, :PLSKOD, :KAYITID, :GONDEREN, :TERM, :KOSUL, :SIPNOT, :SEVKTIPI, :SEVKFIRMA, "
        ":SUBE, :DEPO, :NAKLIYE_I, :VADE, :BRUT, :ISK, :KDVT, :GENEL, :G1, :G2, :G3)"), h);
    // The order number must be taken before the line inserts, which would replace the last insert
    // id.
    const qint64 siparisNo = ctx.lastInsertId();
    h.insert(QStringLiteral("SIPNO"), siparisNo);
    // L_LISTE fills both brutfiyat and liste_fiat. Rates 4 to 7 go to isk1 to isk4. The pocket
    // discount goes to isk5 and cep_isk. isk6 is 0. Rates 1 to 3 go to genel_isk1 to genel_isk3.
    const QString lineSql = QStringLiteral(
        "INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, liste_fiat, "
        "kdv_orani, isk1, isk2, isk3, isk4, isk5, isk6, genel_isk1, genel_isk2, genel_isk3, cep_isk, OZELFIYAT, "
        "kosul_kodu, DEPO_KODU, kayit_id, gonderen_id, terminal_no, plasiyermi, sp_not) VALUES "
        "(:SIPNO, :CARIKOD, :L_STOK, :L_MIKTAR, :L_LISTE, :L_NET, :L_LISTE, :L_KDV, :L_I4, :L_I5, :L_I6, :L_I7, "
        ":L_CEP, 0, :L_I1, :L_I2, :L_I3, :L_CEP, :L_OZEL, :KOSUL, :DEPO, :L_KAYIT, :GONDEREN, :L_TERM, :L_PLSMI, :L_NOT)");
    // The header hash is reused: the L_ keys are overwritten on each line while the header keys
    // stay.
    for (const PricedLine &l : lines) {
        h.insert(QStringLiteral("L_STOK"), l.stokKodu);
        h.insert(QStringLiteral("L_MIKTAR"), l.quantity.toDouble());
        h.insert(QStringLiteral("L_LISTE"), l.listPrice.toDouble());
        h.insert(QStringLiteral("L_NET"), l.unitNet.toDouble());
        h.insert(QStringLiteral("L_KDV"), l.kdvRate.toDouble());
        // oran[0] to oran[6] become L_I1 to L_I7.
        for (int i = 0; i < 7; ++i)
            h.insert(QStringLiteral("L_I%1").arg(i + 1), l.oran[i].toDouble());
        h.insert(QStringLiteral("L_CEP"), l.cepIskRaw);
        h.insert(QStringLiteral("L_OZEL"), l.ozelFiyatRaw);
        h.insert(QStringLiteral("L_KAYIT"), l.kayitId);
        h.insert(QStringLiteral("L_TERM"), l.terminalNo);
        h.insert(QStringLiteral("L_PLSMI"), l.plasiyermi);
        h.insert(QStringLiteral("L_NOT"), l.note);
        h.insert(QStringLiteral("L_KEY"), l.inckeyno);
        ctx.exec(lineSql, h);
        // Each basket line is removed right after its order line is written.
        ctx.exec(QStringLiteral("DELETE FROM tb_sepet WHERE inckeyno = :L_KEY"), h);
    }
    // The message holds the header's generated number after a leading space.
    ctx.setOutput(u"MESAJ", QStringLiteral(" Sipariş No : %1").arg(siparisNo));
    return {};
}

RowSet cariSepetSevkTipiGetir(ProcContext &ctx)
{
    // General shipping types (CARI_KOD empty) and the customer's own are listed. TIP selects
    // salesperson or customer types. MAX over no orders is NULL, so the concatenation is NULL and
    // the stored detail is used. Otherwise substr keeps the first ten characters of the latest
    // order time.
    return ctx.query(QStringLiteral(
        "SELECT t.SEVK_TIPI AS SEVK_TIPI, t.SEVK_ACIKLAMA AS SEVK_ACIKLAMA, "
        "IFNULL((SELECT 'Son sipariş: ' || substr(MAX(o.tarih), 1, 10) FROM tb_siparis o "
        "         WHERE o.cari_kodu = :CARIKOD AND o.SEVKFIRMA = t.SEVK_TIPI), t.SEVK_DETAY) AS SEVK_DETAY "
        "FROM TB_SEVKTIPI t WHERE (t.CARI_KOD = '' OR t.CARI_KOD = :CARIKOD) "
        "AND ((:TIP_I = 1 AND t.PLASIYER = 1) OR (:TIP_I = 0 AND t.MUSTERI = 1)) "
        "ORDER BY t.SIRA, t.INCKEYNO"),
        {{QStringLiteral("TIP_I"), ctx.flag(u"TIP") ? 1 : 0}});
}

RowSet bankaMakbuz(ProcContext &ctx)
{
    // Lists customer KOD's successful card payments, oldest first. CARI_ISIM is empty when the
    // customer row is missing.
    return ctx.query(QStringLiteral(
        "SELECT p.ISLEMTARIHI AS ISLEMTARIHI, p.BANKAADI AS BANKAADI, p.TAKSITSAYISI AS TAKSITSAYISI, "
        "p.KARTUZERINDEKIISIM AS KARTUZERINDEKIISIM, p.CepTelefonu AS CepTelefonu, p.ONAYKODU AS ONAYKODU, "
        "p.ISLEMNO AS ISLEMNO, p.KOMISYONLUTUTAR AS KOMISYONLUTUTAR, p.CARI_KOD AS CARI_KOD, "
        "IFNULL(c.cari_isim, '') AS CARI_ISIM, p.KARTNO AS KARTNO, p.IPADRES AS IPADRES, p.TUTAR AS TUTAR "
        "FROM TB_SANALPOS p LEFT JOIN tb_carisabit c ON c.cari_kod = p.CARI_KOD "
        "WHERE p.CARI_KOD = :KOD AND p.BASARILI = 1 ORDER BY p.ISLEMTARIHI, p.INCKEYNO"));
}

} // namespace

VARENDO_PROCEDURE_GROUP(orders)
{
    using T = QMetaType;
    const auto out = ParamDirection::Output;
    // These five parameters are the selection scope that selectionOf reads. Only ap_Sepet adds the
    // four output totals to them.
    const QList<ProcParamDecl> scope{{"CARIKOD"}, {"PLASIYERMI"}, {"PLASIYERKODU"}, {"TERMINALNO", T::Int},
                                     {"TUMU", T::Bool}};
    registry.add({"ap_Sepet",
                  scope + QList<ProcParamDecl>{{"BRUTTUTAR", T::Double, out}, {"SATIRISK", T::Double, out},
                                               {"TOPLAMISK", T::Double, out}, {"KDV", T::Double, out}},
                  sepet});
    registry.add({"ap_SepetKarsilanabilirTutar", scope, sepetKarsilanabilirTutar});
    registry.add({"ap_SepetDelete", scope, sepetDelete, ProcedureDef::Writes});
    registry.add({"ap_SepetDeleteID", {{"KEY", T::LongLong}}, sepetDeleteId, ProcedureDef::Writes});
    registry.add({"ap_SepetCariDegisim",
                  {{"EskiCariKod"}, {"YeniCariKod"}, {"PLASIYERKODU"}, {"TumSepet", T::Bool}},
                  sepetCariDegisim, ProcedureDef::Writes});
    registry.add({"ap_OdemeyeYonlendir",
                  {{"CARIKOD"}, {"TUTAR", T::Double}, {"NAKLIYE", T::Bool}, {"PLASIYERMI", T::Bool}},
                  odemeyeYonlendir});
    registry.add({"ap_OdemeIstekKaydet",
                  {{"CARIKOD"}, {"PLASIYERMI"}, {"PLASIYERKODU"}, {"TERMINALNO", T::Int}, {"TUMU", T::Bool},
                   {"SIPARISNOT"}, {"SEVKTIPI"}, {"SEVKFIRMA"}, {"GONDERENID"}, {"NAKLIYE", T::Double},
                   {"SUBEKODU"}, {"DEPOKODU"}, {"TUTAR", T::Double}, {"ODEMENO", T::Int, out}},
                  odemeIstekKaydet, ProcedureDef::Writes});
    registry.add({"ap_SiparisKaydetDepo",
                  {{"CARIKOD"}, {"PLASIYERMI"}, {"PLASIYERKODU"}, {"TERMINALNO", T::Int}, {"TUMU", T::Bool},
                   {"SIPARISNOT"}, {"SEVKTIPI"}, {"SEVKFIRMA"}, {"NAKLIYE", T::Bool}, {"SUBEKODU"},
                   {"DEPOKODU"}, ProcParamDecl("MESAJ", T::QString, ParamDirection::InputOutput).withSize(200),
                   {"GONDERENID"}},
                  siparisKaydetDepo, ProcedureDef::Writes});
    registry.add({"ap_CariSepetSevkTipiGetir", {{"CARIKOD"}, {"TIP", T::Bool}}, cariSepetSevkTipiGetir});
    registry.add({"ap_BankaMakbuz", {{"KOD"}}, bankaMakbuz});
}

} // namespace varendo::server
