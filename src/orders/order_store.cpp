/*
 * Reads and writes orders (tb_siparis) and their lines (tb_siparisdetay) for the order dialogs and
 * pages. Header and line rows are turned into SiparisHeader and SiparisLine values through the dec
 * conversion. Finance figures and the margin grade come from separate aggregate queries.
 * UpdateOrderLine and DeleteOrderLine change only the lines, so the header totals move only when
 * RecalculateOrderTotals runs afterwards. Order state is kept in the onaylanmis, kilitli and
 * muhasebe_onay columns, each changed by a single update keyed on siparis_no.
 */
#include "order_store.h"

#include "db_error.h"
#include "db_query.h"
#include "program_user.h"
#include "statement_engine.h"

namespace varendo {

// satir_isk is the line discount left after the three general discount amounts. For example,
// iskonto 100 with general amounts 20, 10 and 5 gives 65. The inner join means an order whose
// customer card is missing returns no row.
const char *const OrderHeaderSql =
    "select o.*, case when isnull(c.kosul_kodu,'') <> '' then 1 else 0 end as ISKOSUL, c.cari_isim as cari_isim, "
    "c.plasiyer_kodu as kart_plasiyer_kodu, c.CARICARPAN as CARICARPAN, c.adres1 as ADRES1, c.il as IL, c.ilce as ILCE, "
    "o.iskonto - o.genel_isk1t - o.genel_isk2t - o.genel_isk3t as satir_isk, o.brut_toplam - o.iskonto as aratoplam "
    "from tb_siparis o join tb_carisabit c on o.cari_kodu = c.cari_kod where o.siparis_no = :siparis_no";

namespace {
// Values pass through double on the way to Decimal, so a Decimal read here carries the double's
// precision.
Decimal dec(const QVariant &v) { return Decimal::fromDouble(asReal(v)); }
} // namespace

SiparisHeader HeaderFromRow(const RowSet &r, int row)
{
    SiparisHeader h;
    // Reads a column as text by its name in the query result.
    auto t = [&](const char *c) { return asText(r.value(row, QString::fromLatin1(c))); };
    h.siparisNo = asInt(r.value(row, u"siparis_no"));
    h.cariKodu = t("cari_kodu");
    h.kayitCariKodu = t("kayit_carikodu");
    h.cariIsim = t("cari_isim");
    h.plasiyermi = t("plasiyermi");
    h.plasiyerKodu = t("plasiyer_kodu");
    h.kartPlasiyerKodu = t("kart_plasiyer_kodu");
    h.siparisNot = t("siparis_not");
    h.sevkTipi = t("SEVKTIPI");
    h.sevkFirma = t("SEVKFIRMA");
    h.subeKodu = asInt(r.value(row, u"SUBE_KODU"));
    h.depoKodu = asInt(r.value(row, u"DEPO_KODU"));
    h.isKosul = asBool(r.value(row, u"ISKOSUL"));
    h.isNakliye = asBool(r.value(row, u"ISNAKLIYE"));
    h.nakliyeTutar = dec(r.value(row, u"NAKLIYE_TUTAR"));
    // A null customer multiplier is taken as 1.
    h.cariCarpan = r.value(row, u"CARICARPAN").isNull() ? Decimal::fromInt(1) : dec(r.value(row, u"CARICARPAN"));
    h.muhasebeOnay = t("muhasebe_onay");
    h.kilitli = t("kilitli");
    h.onaylanmis = t("onaylanmis");
    h.entegreNo = t("entegre_no");
    // The "o" columns are the general discount rates fed to ComputeOrderTotals; the "t" columns
    // are the amounts that RecalculateOrderTotals writes back.
    h.genel = {dec(r.value(row, u"genel_isk1o")), dec(r.value(row, u"genel_isk2o")), dec(r.value(row, u"genel_isk3o"))};
    return h;
}

std::optional<SiparisHeader> LoadOrderHeader(StatementEngine &e, int siparisNo, RowSet *raw)
{
    DbQuery q(e, QString::fromLatin1(OrderHeaderSql));
    q.bind(QStringLiteral("siparis_no"), siparisNo).exec();
    // raw is filled before the empty check, so a missing order leaves the caller an empty row set.
    if (raw)
        *raw = q.rows();
    if (q.isEmpty())
        return std::nullopt;
    return HeaderFromRow(q.rows(), 0);
}

RowSet LoadOrderLineRows(StatementEngine &e, int siparisNo)
{
    DbQuery q(e, QStringLiteral("EXEC ap_SiparisDetayKalem :siparis_no"));
    return q.bind(QStringLiteral("siparis_no"), siparisNo).exec();
}

QList<SiparisLine> LinesFromRows(const RowSet &r)
{
    QList<SiparisLine> out;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        SiparisLine l;
        // inckeyno is the line key later passed to UpdateOrderLine and DeleteOrderLine.
        l.inckeyno = r.value(i, u"inckeyno").toLongLong();
        l.stokKodu = asText(r.value(i, u"STOK_KODU"));
        l.miktar = dec(r.value(i, u"MIKTAR"));
        l.depoKodu = asInt(r.value(i, u"DEPO_KODU"));
        l.kdvOrani = dec(r.value(i, u"KDV_ORANI"));
        for (int k = 0; k < 6; ++k)
            l.isk[size_t(k)] = dec(r.value(i, QStringLiteral("isk%1").arg(k + 1)));
        l.brutfiyat = dec(r.value(i, u"brutfiyat"));
        l.spNot = asText(r.value(i, u"sp_not"));
        out << l;
    }
    return out;
}

FinanceFigures LoadFinance(StatementEngine &e, const QString &kayitCariKodu)
{
    // A sum is kept only when positive, otherwise it is 0. A customer with no ledger rows has NULL
    // sums, which fail the test, so borc and alacak are both 0.
    DbQuery q(e, QStringLiteral(
        "select case when sum(borc) > 0 then sum(borc) else 0 end as TBORC, "
        "case when sum(alacak) > 0 then sum(alacak) else 0 end as TALACAK from tblcahar where cari_kod = :cari_kod"));
    q.bind(QStringLiteral("cari_kod"), kayitCariKodu).exec();
    FinanceFigures f;
    if (q.next()) {
        f.borc = dec(q.value(u"TBORC"));
        f.alacak = dec(q.value(u"TALACAK"));
    }
    return f;
}

QString LoadMarginGrade(StatementEngine &e, int siparisNo)
{
    // The inner join leaves out lines whose stock code has no card in tb_stoksabit.
    DbQuery q(e, QStringLiteral(
        "select sum(d.netfiyat * d.miktar) as nettoplam, sum(s.alis_fiat1 * d.miktar) as alistoplam "
        "from tb_siparisdetay d join tb_stoksabit s on s.stok_kodu = d.stok_kodu where d.siparis_no = :siparis_no"));
    q.bind(QStringLiteral("siparis_no"), siparisNo).exec();
    // An empty grade is returned when the query yields no row.
    if (!q.next())
        return QString();
    return MarginGrade(dec(q.value(u"nettoplam")), dec(q.value(u"alistoplam")));
}

OrderTotals RecalculateOrderTotals(StatementEngine &e, int siparisNo, const QString &cariKodu,
                                   const std::array<Decimal, 3> &genel)
{
    // Lines are selected by both customer code and order number.
    DbQuery q(e, QStringLiteral(
        "select brutfiyat, miktar, kdv_orani, isk1, isk2, isk3, isk4, isk5, isk6 from tb_siparisdetay "
        "where cari_kodu = :cari_kodu and siparis_no = :siparis_no"));
    q.bind(QStringLiteral("cari_kodu"), cariKodu).bind(QStringLiteral("siparis_no"), siparisNo).exec();
    QList<OrderLineAmounts> lines;
    lines.reserve(q.rowCount());
    while (q.next()) {
        OrderLineAmounts l;
        l.brutfiyat = dec(q.value(u"brutfiyat"));
        l.miktar = dec(q.value(u"miktar"));
        l.kdvOrani = dec(q.value(u"kdv_orani"));
        for (int k = 0; k < 6; ++k)
            l.isk[size_t(k)] = dec(q.value(QStringLiteral("isk%1").arg(k + 1)));
        lines << l;
    }
    // The read above and the update below do not run in a transaction.
    const OrderTotals t = ComputeOrderTotals(genel, lines);
    DbQuery u(e, QStringLiteral(
        "update tb_siparis set brut_toplam = :brut, kdv = :kdv, genel_toplam = :genel, iskonto = :iskonto, "
        "genel_isk1t = :g1, genel_isk2t = :g2, genel_isk3t = :g3 where siparis_no = :siparis_no"));
    // Decimal totals are bound as doubles.
    u.bind(QStringLiteral("brut"), t.brutToplam.toDouble())
        .bind(QStringLiteral("kdv"), t.kdv.toDouble())
        .bind(QStringLiteral("genel"), t.genelToplam.toDouble())
        .bind(QStringLiteral("iskonto"), t.iskonto.toDouble())
        .bind(QStringLiteral("g1"), t.genelIskT[0].toDouble())
        .bind(QStringLiteral("g2"), t.genelIskT[1].toDouble())
        .bind(QStringLiteral("g3"), t.genelIskT[2].toDouble())
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .exec();
    // Returned so the caller can show the new totals without reading the header again.
    return t;
}

void UpdateOrderLine(StatementEngine &e, qint64 inckeyno, Decimal miktar, const std::array<Decimal, 6> &isk)
{
    // The net price follows the discounts, so that the margin grade and the lists stay right.
    const Decimal net = DiscountFactor({isk[0], isk[1], isk[2], isk[3], isk[4], isk[5]});
    // The transaction keeps quantity, rates and net price changing together.
    e.beginTransaction();
    try {
        DbQuery q(e, QStringLiteral(
            "update tb_siparisdetay set miktar = :miktar, ISK1 = :isk1, ISK2 = :isk2, ISK3 = :isk3, ISK4 = :isk4, "
            "ISK5 = :isk5, ISK6 = :isk6, netfiyat = round(brutfiyat * :f, 4) where inckeyno = :inckeyno"));
        q.bind(QStringLiteral("miktar"), miktar.toDouble()).bind(QStringLiteral("f"), net.toDouble());
        for (int k = 0; k < 6; ++k)
            q.bind(QStringLiteral("isk%1").arg(k + 1), isk[size_t(k)].toDouble());
        q.bind(QStringLiteral("inckeyno"), inckeyno).exec();
        // If no single row matched, a DbError is thrown, the transaction rolls back and nothing is
        // changed. The order header's totals are not touched in either case.
        if (q.rowsAffected() != 1)
            throw DbError(QStringLiteral("Sipariş satırı bulunamadı: %1").arg(inckeyno));
        e.commit();
    } catch (...) {
        e.rollback();
        throw;
    }
}

void DeleteOrderLine(StatementEngine &e, qint64 inckeyno)
{
    // The number of affected rows is not checked, so deleting a line that is already gone passes
    // silently.
    DbQuery(e, QStringLiteral("DELETE FROM tb_siparisdetay where inckeyno=:inckeyno"))
        .bind(QStringLiteral("inckeyno"), inckeyno)
        .exec();
}

void ApproveForAccounting(StatementEngine &e, int siparisNo, const QString &userCode)
{
    // Sets the approval and the approver whatever the order's current state.
    DbQuery(e, QStringLiteral("update tb_siparis set muhasebe_onay='E',onaylayan=:onaylayan where siparis_no=:siparis_no"))
        .bind(QStringLiteral("onaylayan"), userCode)
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .exec();
}

void DeleteOrder(StatementEngine &e, int siparisNo, const QString &userCode)
{
    // Only an order that is not in the ERP yet can be deleted.
    DbQuery q(e, QStringLiteral(
        "update tb_siparis set onaylanmis='S',ONAYLAYAN =:ONAYLAYAN,ONAY_TARIH =GETDATE() where siparis_no=:siparis_no "
        "and onaylanmis in ('H','X')"));
    // The order is only marked "S", along with the user and the server time; no rows are removed.
    // An order in any other state, such as "E", matches no row.
    q.bind(QStringLiteral("ONAYLAYAN"), userCode).bind(QStringLiteral("siparis_no"), siparisNo).exec();
    if (q.rowsAffected() != 1)
        throw DbError(QStringLiteral("Sipariş silinemedi: sipariş aktarılmış ya da bulunamadı (%1).").arg(siparisNo));
}

void LockOrder(StatementEngine &e, int siparisNo, const QString &sifre, const QString &aciklama, const QString &userCode)
{
    // The reason is cut to 150 characters. The password is stored as given.
    DbQuery(e, QStringLiteral(
        "update tb_siparis set kilitli='E',kilit_sifre=:sifre,kilit_aciklama=:aciklama,kilit_kullanici=:kullanici "
        "where siparis_no=:siparis_no"))
        .bind(QStringLiteral("sifre"), sifre)
        .bind(QStringLiteral("aciklama"), aciklama.left(150))
        .bind(QStringLiteral("kullanici"), userCode)
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .exec();
}

bool UnlockOrder(StatementEngine &e, int siparisNo, const QString &storedSifre, const QString &enteredSifre)
{
    if (enteredSifre != storedSifre) // exact, case-sensitive
        return false;
    // Unlocking also clears the stored password. A mismatch above returns false without writing
    // anything.
    DbQuery(e, QStringLiteral("update tb_siparis set kilitli='H',kilit_sifre='' where siparis_no=:siparis_no"))
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .exec();
    return true;
}

bool RetryFailedOrder(StatementEngine &e, int siparisNo)
{
    // Only an order in "X" changes; for any other state the result is false.
    DbQuery q(e, QStringLiteral("update TB_SIPARIS set ONAYLANMIS='H' where SIPARIS_NO=:SIPARIS_NO and ONAYLANMIS='X'"));
    q.bind(QStringLiteral("SIPARIS_NO"), siparisNo).exec();
    return q.rowsAffected() == 1;
}

void OrderToBasket(StatementEngine &e, int siparisNo, const TProgramUser &u)
{
    DbQuery(e, QStringLiteral("EXEC ap_SiparisToSepet :SIPNO,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:KAYITID"))
        .bind(QStringLiteral("SIPNO"), siparisNo)
        .bind(QStringLiteral("PLASIYERMI"), u.Plasiyermi)
        .bind(QStringLiteral("PLASIYERKODU"), u.PlasiyerKodu)
        .bind(QStringLiteral("TERMINALNO"), u.TerninalNo)
        .bind(QStringLiteral("KAYITID"), u.isSalesperson() ? u.PlasiyerKodu : u.CariKodu)
        .exec();
}

RowSet LoadWaitingOrders(StatementEngine &e, bool kilitlilerGelmesin)
{
    DbQuery q(e, QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"));
    // Passes "H" when locked orders are to be left out, and an empty value otherwise.
    return q.bind(QStringLiteral("KILIT"), kilitlilerGelmesin ? QStringLiteral("H") : QString()).exec();
}

} // namespace varendo
