/*
 * Fills one TStokBilgi from the server. A stored procedure supplies the product details, tb_sepet
 * supplies the customer's existing basket line, and the open-order quantity is fetched on request.
 * Yukle runs the first two in that order for the current customer, and each query is its own
 * DbQuery.
 */
#include "stok_bilgi.h"

#include "db_query.h"
#include "messages.h"
#include "program_user.h"

namespace varendo {

namespace {

QString quantityText(double v)
{
    // Shortest decimal form with a comma, for example 2.5 becomes "2,5" and 3.0 becomes "3".
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace

bool TStokBilgi::BilgiGetir(StatementEngine &db, const QString &cariKodu)
{
    DbQuery q(db, QStringLiteral("EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD"));
    q.bind(QStringLiteral(":STOK_KODU"), StokKodu);
    q.bind(QStringLiteral(":CARIKOD"), cariKodu);
    q.exec();
    // Only the first row is read. With no row, no field changes, so the values of the previous
    // product remain.
    if (!q.next())
        return false;
    StokAdi = q.text(u"STOK_ADI");
    ListeFiat = q.real(u"LISTE_FIAT");
    NetFiat = q.real(u"NETMALIYET");
    KdvliNetFiyat = q.real(u"KDVNETMALIYET");
    StokDurum = q.text(u"STOK_DURUM");
    StokDurum1 = q.text(u"STOK_DURUM1");
    StokDurum2 = q.text(u"STOK_DURUM2");
    FabrikaDurum = q.integer(u"TSTOKDURUM");
    MinSiparis = q.integer(u"BR1_PAYDA");
    Image = q.integer(u"IMG");
    KoliAdedi = q.integer(u"BR2_PAYDA");
    Birim = q.text(u"OLCU_BR1");
    IskontoKisit = q.integer(u"KISIT");
    Uyari = q.text(u"UYARI");
    return true;
}

QString TStokBilgi::MevcutSatirMesaji(const QString &kayitId, double miktar)
{
    return QStringLiteral("Bu ürün ") + kayitId + QStringLiteral(" kullanıcı tarafından ") + quantityText(miktar) +
        QStringLiteral(" adet eklenmiş değiştirmek üzeresiniz..");
}

bool TStokBilgi::SepetKotrol(StatementEngine &db, const QString &cariKodu)
{
    DbQuery q(db, QStringLiteral("SELECT inckeyno,miktar,cep_isk,kayit_id,sp_not,OZELFIYAT from tb_sepet where "
                                 "stok_kodu=:stok_kodu\nand cari_kodu=:cari_kodu"));
    q.bind(QStringLiteral(":stok_kodu"), StokKodu);
    q.bind(QStringLiteral(":cari_kodu"), cariKodu);
    q.exec();
    // With no basket line the object is reset to a new line. KayitNumarasi and SatirNot are not
    // touched here.
    if (!q.next()) {
        Yeni = true;
        SiparisMiktar = 0;
        CepIsk = 0;
        OzelFiyat = 0;
        return Yeni;
    }
    // Shown before the fields are copied, and only for adds from the lists. It names the kayit_id
    // of the line and the quantity already on it.
    if (GonderimYeri == QLatin1String("liste"))
        ShowMessageForm(MevcutSatirMesaji(q.text(u"kayit_id"), q.real(u"miktar")), MessageAttention);
    Yeni = false;
    KayitNumarasi = q.integer(u"inckeyno");
    SiparisMiktar = q.real(u"miktar");
    CepIsk = q.real(u"cep_isk");
    SatirNot = q.text(u"sp_not");
    OzelFiyat = q.real(u"OZELFIYAT");
    return Yeni;
}

double TStokBilgi::SiparisKontrol(StatementEngine &db, const QString &cariKodu) const
{
    DbQuery q(db, QStringLiteral("EXEC ap_BekleyenSiparisMiktar :STOKKODU,:CARIKODU"));
    q.bind(QStringLiteral(":STOKKODU"), StokKodu);
    q.bind(QStringLiteral(":CARIKODU"), cariKodu);
    const RowSet &r = q.exec();
    // Takes the first column of the first row. An empty result counts as nothing pending.
    if (r.isEmpty() || r.columnCount() == 0)
        return 0;
    return asReal(r.value(0, 0));
}

bool TStokBilgi::Yukle(StatementEngine &db, const TProgramUser &user, const QString &stokKodu,
                       const QString &gonderimYeri)
{
    StokKodu = stokKodu;
    GonderimYeri = gonderimYeri;
    const bool found = BilgiGetir(db, user.CariKodu);
    // Runs even when BilgiGetir found no row, so the basket fields always belong to StokKodu. Its
    // return value is ignored here.
    SepetKotrol(db, user.CariKodu);
    return found;
}

} // namespace varendo
