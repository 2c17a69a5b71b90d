/*
 * Turns a snapshot of the search criteria into the parameters of the stored search procedure, and
 * supplies the helpers around a search. These are the criterion check, the no-result message, the
 * log summary, the stopwatch-to-minutes conversion, the stock-state combo items and a fixed-size
 * history of past searches. AramaParametreleriniHazirla fills the fourteen fields; bindings() maps
 * them to the named placeholders that AramaSorgusu writes, so the two lists of names must stay the
 * same. TAramaGecmisi keeps 21 slots with the newest at the end, plus a cursor that onceki moves
 * backwards, wrapping from 0 to 20.
 */
#include "search_criteria.h"

#include "program_user.h"

#include <QStringList>

namespace varendo {

QVariantHash AramaParametreleri::bindings() const
{
    // The keys include the colon and match, one for one, the placeholders written by AramaSorgusu.
    return {{QStringLiteral(":METIN"), METIN},         {QStringLiteral(":MARKA"), MARKA},
            {QStringLiteral(":CARIKOD"), CARIKOD},     {QStringLiteral(":ANAGRUP"), ANAGRUP},
            {QStringLiteral(":ALTGRUP1"), ALTGRUP1},   {QStringLiteral(":ALTGRUP2"), ALTGRUP2},
            {QStringLiteral(":ARACMARKA"), ARACMARKA}, {QStringLiteral(":ARACMODEL"), ARACMODEL},
            {QStringLiteral(":MUADIL"), MUADIL},       {QStringLiteral(":TAMAMLAYICI"), TAMAMLAYICI},
            {QStringLiteral(":STOKDURUM"), STOKDURUM}, {QStringLiteral(":KMP"), KMP},
            {QStringLiteral(":YENI"), YENI},           {QStringLiteral(":ISPLASIYER"), ISPLASIYER}};
}

QString AramaSorgusu(const QString &procedure)
{
    // The procedure name is joined as given. For example, ap_Liste gives "EXEC ap_Liste
    // :METIN,...,:ISPLASIYER" with the fourteen placeholders in parameter order.
    return QStringLiteral("EXEC ") + procedure +
        QStringLiteral(" :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,:ARACMODEL,:MUADIL,"
                       ":TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER");
}

AramaParametreleri AramaParametreleriniHazirla(const AramaKriterleri &k, const QString &companyBr,
                                               const TProgramUser &user)
{
    AramaParametreleri p;
    p.METIN = k.HizliArama;
    p.MARKA = k.Marka;
    p.CARIKOD = user.CariKodu;
    // Index 0 is the blank item, so a main category is sent only from index 1 up, with % appended;
    // for example, the value "12" is sent as "12%".
    p.ANAGRUP = k.AnaIndex < 1 ? QString() : k.Ana.value + QLatin1Char('%');
    // The sub-category boxes have no blank item, so any selection (index >= 0) is sent as it is.
    p.ALTGRUP1 = k.Alt1Index < 0 ? QString() : k.Alt1.value;
    p.ALTGRUP2 = k.Alt2Index < 0 ? QString() : k.Alt2.value;
    p.ARACMARKA = k.AracMarka;
    p.ARACMODEL = k.AracModel;
    p.MUADIL = k.Muadil;
    p.TAMAMLAYICI = k.Tamamlayici;
    // With a selection, an empty value is replaced by a single space; with no selection, STOKDURUM
    // stays a default-constructed QString.
    if (k.DurumIndex >= 0)
        p.STOKDURUM = k.Durum.value.isEmpty() ? QStringLiteral(" ") : k.Durum.value;
    p.KMP = k.Kampanya;
    p.YENI = k.Yeni;
    p.ISPLASIYER = user.isSalesperson();

    // The installation variants override the standard values already set. The first reuses
    // ALTGRUP2 as a flag for LDYedek. The second reuses ALTGRUP1 and ALTGRUP2 as flags. The last
    // two send the original code and the group code in place of whatever the category boxes gave.
    if (companyBr == QLatin1String("Fidmar")) {
        if (k.LDYedek)
            p.ALTGRUP2 = QStringLiteral("E");
    } else if (companyBr == QLatin1String("hoptan")) {
        if (k.LDYedek)
            p.ALTGRUP1 = QStringLiteral("E");
        if (!k.GrupKodu.isEmpty())
            p.ALTGRUP2 = QStringLiteral("E");
    } else if (companyBr == QLatin1String("Pelmat") || companyBr == QLatin1String("zumrak")) {
        p.ANAGRUP = k.OrjinalKodu;
        p.ALTGRUP1 = k.GrupKodu;
    }
    return p;
}

bool KriterVarMi(const AramaKriterleri &k)
{
    // Categories count by description, so a selected item with empty text counts as no criterion.
    const QString texts[] = {k.HizliArama, k.Ana.description, k.Alt1.description, k.Alt2.description,
                             k.Marka,      k.AracModel,       k.GrupKodu,         k.OrjinalKodu,
                             k.AracMarka,  k.Muadil,          k.Tamamlayici};
    for (const QString &t : texts)
        if (!t.isEmpty())
            return true;
    // Any selected stock state counts, even the blank item at index 0.
    return k.DurumIndex >= 0 || k.Kampanya || k.Yeni || k.LDYedek;
}

QString SonucYokMesaji(const AramaKriterleri &k)
{
    QString s;
    // Only the brand, campaign, new and quick-search criteria produce a message. For example,
    // brand X with campaign checked gives "X Markalı  Kampanyalı  ürün bulunamadı.. ".
    if (!k.Marka.isEmpty())
        s = k.Marka + QStringLiteral(" Markalı ");
    if (k.Kampanya)
        s += QStringLiteral(" Kampanyalı ");
    if (k.Yeni)
        s += QStringLiteral(" Yeni ");
    if (!k.HizliArama.isEmpty())
        s = s + QLatin1Char(' ') + k.HizliArama + QStringLiteral(" aramalı ");
    if (!s.isEmpty())
        s += QStringLiteral(" ürün bulunamadı.. ");
    return s;
}

QString AramaOzeti(const AramaKriterleri &k)
{
    QString s;
    auto piece = [&s](const char *label, const QString &value) {
        s += QLatin1Char('[') + QString::fromUtf8(label) + QStringLiteral("]->{") + value + QStringLiteral("} ");
    };
    if (!k.HizliArama.isEmpty())
        piece("Hızlı Arama", k.HizliArama);
    if (!k.AracMarka.isEmpty())
        piece("Araç Marka", k.AracMarka);
    if (!k.AracModel.isEmpty())
        piece("Araç Model", k.AracModel);
    // Index 0 is the blank stock-state item, so the summary skips it, unlike KriterVarMi.
    if (k.DurumIndex > 0)
        piece("Stok Durumu", k.Durum.description);
    if (!k.Marka.isEmpty())
        piece("Tedarikçi", k.Marka);
    if (!k.Ana.description.isEmpty())
        piece("Ana Ürün Grubu", k.Ana.description);
    if (!k.Alt1.description.isEmpty())
        piece("Alt Ürün Grubu 1", k.Alt1.description);
    if (!k.Alt2.description.isEmpty())
        piece("Alt Ürün Grubu 2", k.Alt2.description);
    if (k.Kampanya)
        piece("Kampanya", QStringLiteral("x"));
    if (k.Yeni)
        piece("Yeni", QStringLiteral("x"));
    if (!k.Muadil.isEmpty())
        piece("Muadil", k.Muadil);
    if (!k.OrjinalKodu.isEmpty())
        piece("Orjinal Kodu", k.OrjinalKodu);
    if (!k.GrupKodu.isEmpty())
        piece("Grup Kodu", k.GrupKodu);
    return s;
}

int AktifSureDakika(const QString &stopwatch)
{
    // Only the first two colon-separated parts count. For example, "01:25:40" gives 1 * 60 + 25 =
    // 85 and drops the seconds, while "25" or "ab:10" gives 0.
    const QStringList parts = stopwatch.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2)
        return 0;
    bool okH = false, okM = false;
    const int h = parts.at(0).toInt(&okH);
    const int m = parts.at(1).toInt(&okM);
    return okH && okM ? h * 60 + m : 0;
}

const QList<ComboItem> &StokDurumKriterleri()
{
    // The first item is the blank one, with value " ", no description and no icon; the others pair
    // a code and a caption with a small-icon index.
    static const QList<ComboItem> items = {
        {QStringLiteral(" "), QString(), -1},
        {QStringLiteral("S1"), QStringLiteral("Var"), 11},
        {QStringLiteral("S2"), QStringLiteral("Kritik"), 13},
        {QStringLiteral("S3"), QStringLiteral("Tedarik Sürecinde"), 25},
        {QStringLiteral("S4"), QStringLiteral("Sipariş İle"), 22},
        {QStringLiteral("S5"), QStringLiteral("Yok"), 12},
        {QStringLiteral("S6"), QStringLiteral("Arayınız"), 19},
        {QStringLiteral("S7"), QStringLiteral("Mal Kabul Aşamasında"), 27},
        {QStringLiteral("S8"), QStringLiteral("Fabrikada var"), 29},
    };
    return items;
}

TAramaGecmisi::Kayit TAramaGecmisi::fromKriter(const AramaKriterleri &k)
{
    Kayit r;
    r.HizliArama = k.HizliArama;
    r.Kampanya = k.Kampanya;
    r.Yeni = k.Yeni;
    r.DurumIndex = k.DurumIndex;
    r.Marka = k.Marka;
    r.AracMarka = k.AracMarka;
    r.AracModel = k.AracModel;
    r.OrjinalKodu = k.OrjinalKodu;
    r.GrupKodu = k.GrupKodu;
    return r;
}

void TAramaGecmisi::push(const Kayit &kayit)
{
    // Shifts every slot one place toward 0, losing slot 0 and freeing slot 20 for the new entry;
    // the cursor is not touched.
    for (int i = 0; i < SlotCount - 1; ++i)
        m_slots[i] = m_slots[i + 1];
    m_slots[SlotCount - 1] = kayit;
}

const TAramaGecmisi::Kayit &TAramaGecmisi::onceki()
{
    // The cursor moves back before the read. From the reset value 0, the first call wraps to 20,
    // the newest entry; the next gives 19, and it wraps again after 0.
    m_cursor = m_cursor == 0 ? SlotCount - 1 : m_cursor - 1;
    return m_slots[m_cursor];
}

} // namespace varendo
