/*
 * Turns the coded values of a product row into icon indexes, hint texts, cell colours, row styles
 * and legend items for the product grids. Two static tables, one for stock-state codes and one for
 * purchase/basket icon codes, are searched by trimmed code. The hint functions add per-column and
 * per-user rules on top of those tables. Texts that need the server arrive as callbacks and are
 * invoked only in the branches that print them. Apart from those callbacks every function is pure,
 * so the calls can come in any order.
 */
#include "stock_presentation.h"

#include "db_query.h"
#include "display_format.h"
#include "server_settings.h"

namespace varendo {

const QList<StokDurumBilgi> &StokDurumTablosu()
{
    // Built once on first use and kept for the program run, so the pointers StokDurumBul returns
    // stay valid.
    static const QList<StokDurumBilgi> table = {
        {QStringLiteral("1VAR"), QStringLiteral("Var"), 11, QStringLiteral("Stok Var")},
        {QStringLiteral("2KRT"), QStringLiteral("Kritik"), 13, QStringLiteral("Stok Kritik Miktarda")},
        {QStringLiteral("3YOL"), QStringLiteral("Tedarik Sürecinde"), 25, QStringLiteral("Stok Tedarik Sürecinde")},
        {QStringLiteral("3ARA"), QStringLiteral("Arayınız !!"), 19, QString()},
        {QStringLiteral("3MAL"), QStringLiteral("Toplama Aşamasında"), 27, QStringLiteral("Mal Kabul Aşamasında.")},
        {QStringLiteral("3TOP"), QStringLiteral("Fabrikada var"), 29, QStringLiteral("Fabrikada var.")},
        {QStringLiteral("4SU"), QStringLiteral("Sipariş ile"), 15, QStringLiteral("Sipariş Üzerine Getirtilir.")},
        {QStringLiteral("5YOK"), QStringLiteral("Yok"), 12, QStringLiteral("Stok Yok")},
    };
    return table;
}

// The code is trimmed before the search, so "1VAR " still finds the first entry. The first match
// wins, and an unknown or empty code gives nullptr.
const StokDurumBilgi *StokDurumBul(const QString &kod)
{
    const QString k = kod.trimmed();
    for (const StokDurumBilgi &b : StokDurumTablosu())
        if (b.kod == k)
            return &b;
    return nullptr;
}

QString StokDurumIpucu(const QString &kod, StokDurumKolonu kolon, const StokIpucuBaglami &b)
{
    // A lambda, so the open-order query behind the callback runs only in the branches that return
    // its text. A missing callback gives an empty hint.
    auto acikSiparis = [&b]() { return b.acikSiparisMetni ? b.acikSiparisMetni() : QString(); };
    const QString k = kod.trimmed();
    const StokDurumBilgi *info = StokDurumBul(k);

    switch (kolon) {
    case StokDurumKolonu::AramaAna:
    case StokDurumKolonu::SepetAna:
        // For a salesperson with YoldaSiparisMiktari on, the main columns always show the
        // open-order text, even for an unknown code. That is why this test comes before the table
        // lookup.
        if (b.plasiyer && b.yoldaSiparisMiktari)
            return acikSiparis();
        if (!info)
            return QString();
        // For a salesperson, 3YOL shows open orders instead of the table hint. Other users get the
        // table text.
        if (k == u"3YOL" && b.plasiyer)
            return acikSiparis();
        // The hint for 3ARA follows the legend label's caption passed in the context, not the
        // table.
        if (k == u"3ARA")
            return b.arayinizCaption;
        return info->ipucu;
    case StokDurumKolonu::AramaDiger:
        // The secondary store columns give no hint for factory stock (3TOP). They have no
        // salesperson rule, and otherwise behave like the main columns.
        if (!info || k == u"3TOP")
            return QString();
        if (k == u"3ARA")
            return b.arayinizCaption;
        return info->ipucu;
    case StokDurumKolonu::SiparisBakiye:
        // The order-balance grid shows the open-order text to every salesperson, whatever the
        // code.
        if (b.plasiyer)
            return acikSiparis();
        if (!info || k == u"3TOP")
            return QString();
        if (k == u"3ARA")
            return b.arayinizCaption;
        return info->ipucu;
    }
    return QString();
}

QString AcikSiparisMetniBirlestir(const QString &satir1, const QString &satir2)
{
    // The two lines are joined with a carriage return, the same line break FiyatIpucu uses. For
    // example, "A" and "B" give "A\rB".
    return satir1 + QLatin1Char('\r') + satir2;
}

const QList<StokIconBilgi> &StokIconTablosu()
{
    // Each code lists, as digits in ascending order, which of four facts hold: 1 bought this year,
    // 2 bought last year, 3 in the basket, 4 in other baskets. For example, "13" selects icon 5.
    // Hints containing %N wait for the count of other baskets.
    static const QList<StokIconBilgi> table = {
        {QStringLiteral("1"), 0, QStringLiteral("Bu sene almış")},
        {QStringLiteral("2"), 1, QStringLiteral("Geçen sene almış")},
        {QStringLiteral("3"), 2, QStringLiteral("Sepette var")},
        {QStringLiteral("4"), 3, QStringLiteral("Farklı sepetlerde %N adet  var")},
        {QStringLiteral("12"), 4, QStringLiteral("Bu Sene ve geçen sene almış")},
        {QStringLiteral("13"), 5, QStringLiteral("Bu Sene almış ve sepette var")},
        {QStringLiteral("14"), 6, QStringLiteral("Bu Sene almış ve farklı sepetlerde %N adet  var")},
        {QStringLiteral("23"), 7, QStringLiteral("Geçen Sene almış ve sepette var")},
        {QStringLiteral("24"), 8, QStringLiteral("Geçen Sene almış ve farklı sepetlerde %N adet  var")},
        {QStringLiteral("34"), 9, QStringLiteral("Sepette var ve farklı sepetlerde %N adet  var")},
        {QStringLiteral("123"), 10, QStringLiteral("Bu Sene, geçen sene almış ve sepette var")},
        {QStringLiteral("124"), 11, QStringLiteral("Bu Sene, geçen sene almış ve farklı sepetlerde %N adet  var")},
        {QStringLiteral("134"), 12, QStringLiteral("Bu Sene almış, Sepette var ve farklı sepetlerde %N adet  var")},
        {QStringLiteral("234"), 13, QString()},
        {QStringLiteral("1234"), 14,
         QStringLiteral("Bu Sene, geçen sene almış,sepette var ve farklı sepetlerde %N adet  var")},
    };
    return table;
}

// Returns -1 for any code not in the table, for example "31", because the digits must be
// ascending.
int StokIconIndex(const QString &kod)
{
    const QString k = kod.trimmed();
    for (const StokIconBilgi &b : StokIconTablosu())
        if (b.kod == k)
            return b.ikon;
    return -1;
}

QString StokIconIpucu(const QString &kod, const std::function<QString()> &digerSepetMiktar)
{
    const QString k = kod.trimmed();
    for (const StokIconBilgi &b : StokIconTablosu()) {
        if (b.kod != k)
            continue;
        if (b.ipucu.isEmpty())
            return QString();
        if (!b.ipucu.contains(QLatin1String("%N")))
            return b.ipucu;
        // The callback, which may query the server, runs only for hints that contain %N. With no
        // callback or an empty answer, 0 is printed. For example, "4" with a callback answering
        // "3" gives "Farklı sepetlerde 3 adet  var".
        QString n = digerSepetMiktar ? digerSepetMiktar() : QString();
        if (n.isEmpty())
            n = QStringLiteral("0");
        QString text = b.ipucu;
        return text.replace(QLatin1String("%N"), n);
    }
    return QString();
}

int MuadilIkon(const QVariant &muadil, bool muadilVarYok)
{
    const int v = asInt(muadil);
    // Only 1 and 2 mean an equivalent exists. Any other value, a null one included, gives no icon.
    if (v != 1 && v != 2)
        return -1;
    if (!muadilVarYok)
        return 2;
    // v - 1 maps 1 and 2 onto icons 0 and 1.
    return v - 1;
}

QString MuadilIpucu(const QVariant &muadil, bool muadilVarYok, bool sepetGrid)
{
    const int v = asInt(muadil);
    if (v != 1 && v != 2)
        return QString();
    // Only the search grid with MuadilVarYok off hides the stock state. The basket grid always
    // says whether the equivalent is in stock.
    if (!muadilVarYok && !sepetGrid)
        return QStringLiteral("Muadili var");
    return v == 1 ? QStringLiteral("Muadili var, stokta mevcut") : QStringLiteral("Muadili var, stokta mevcut değil");
}

int TamamlayiciIkon(const QVariant &v) { return asInt(v) == 1 ? IkonTamamlayici : -1; }
// The icon needs exactly 1, while the hint accepts any positive value.
QString TamamlayiciIpucu(const QVariant &v) { return asInt(v) > 0 ? QStringLiteral("Tamamlayıcısı var") : QString(); }

int KampanyaIkon(const QVariant &v)
{
    switch (asInt(v)) {
    case 1: return IkonKampanyaNet;
    case 2: return IkonKampanyaYuzde;
    default: return -1;
    }
}

QString KampanyaIpucu(const QVariant &v)
{
    switch (asInt(v)) {
    case 1: return QStringLiteral("Net Fiyat Kampanyası");
    case 2: return QStringLiteral("Yüzde Kampanyası");
    default: return QString();
    }
}

int KmpAciklamaIkon(const QVariant &v) { return asInt(v) == 1 ? SayfaIkonKampanya : -1; }
int StokNotIkon(const QVariant &v) { return asInt(v) == 1 ? SayfaIkonNot : -1; }
// The factory-stock and picture flags are compared as the trimmed text "1", unlike the integer
// flags above.
int FabrikaStokIkon(const QVariant &v) { return asText(v).trimmed() == u"1" ? IkonFabrikaStok : -1; }
bool ResimVar(const QVariant &img) { return asText(img).trimmed() == u"1"; }

QString OranMetni(double rate)
{
    // The 'g' format with 15 digits drops trailing zeros: 12.5 becomes "12,5" and 10.0 becomes
    // "10".
    QString s = QString::number(rate, 'g', 15);
    s.replace(QLatin1Char('.'), kDecimalSeparator);
    return s;
}

QString FiyatIpucu(const std::array<double, 7> &o, double netMaliyet, double kdvNetMaliyet)
{
    // Rates above zero are joined with plus signs and zero rates are skipped. For example,
    // {10,5,0,2,0,3,0} gives "İskonto : %10+5+2+3": the first three carry a trailing plus, the
    // fourth none, and the last three a leading plus.
    QString s = QStringLiteral("İskonto : %");
    for (int i = 0; i < 3; ++i)
        if (o[i] > 0)
            s += OranMetni(o[i]) + QLatin1Char('+');
    if (o[3] > 0)
        s += OranMetni(o[3]);
    for (int i = 4; i < 7; ++i)
        if (o[i] > 0)
            s += QLatin1Char('+') + OranMetni(o[i]);
    const QString mask = QString::fromLatin1(FormatIpucuTutar);
    // Two carriage returns leave a blank line between the discounts and the two price lines.
    s += QStringLiteral("\r\r");
    s += QStringLiteral("Net Fiyat : ") + FormatFloat(mask, netMaliyet) + QStringLiteral(" TL") + QLatin1Char('\r');
    s += QStringLiteral("KDV'li Net Fiyat : ") + FormatFloat(mask, kdvNetMaliyet) + QStringLiteral(" TL");
    return s;
}

QString SizinFiatIpucu(double kdvNetMaliyet)
{
    return FormatFloat(QString::fromLatin1(FormatIpucuTutar), kdvNetMaliyet);
}

HucreRengi BakiyeHucreRengi(double bakiye, bool anaKolon, bool fabrikaStok)
{
    // Any positive balance is green on every column. A zero or negative balance is blue only on
    // the first balance column when the factory holds stock; otherwise it is red with white text.
    if (bakiye > 0)
        return {QColor(121, 255, 121), QColor(Qt::black)};
    if (anaKolon && fabrikaStok)
        return {QColor(9, 154, 233), QColor(Qt::black)};
    return {QColor(255, 91, 91), QColor(Qt::white)};
}

SatirStili AramaSatirStili(const QVariant &kampanya, const QVariant &renk1)
{
    // The campaign style is set first, and RENK1 values 1..3 overwrite it. For example, KAMPANYA 1
    // with RENK1 2 gives Renk2.
    SatirStili s = SatirStili::Yok;
    if (asInt(kampanya) > 0)
        s = SatirStili::Kampanya;
    switch (asInt(renk1)) {
    case 1: s = SatirStili::Renk1; break;
    case 2: s = SatirStili::Renk2; break;
    case 3: s = SatirStili::Renk3; break;
    default: break;
    }
    return s;
}

QColor WindowsRenk(int value)
{
    if (value < 0 || value == DefaultStyleColor || value > 0xFFFFFF)
        return QColor();
    // Windows colours keep red in the low byte, so 0x0000FF becomes QColor(255,0,0) and 0xFF0000
    // becomes blue. Values wider than 24 bits give an invalid colour, like the rejected cases
    // above.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QList<LejantOgesi> AramaLejanti(bool muadilVarYok)
{
    using L = LejantOgesi;
    // Only the three equivalent items depend on the option. The in-stock and out-of-stock items
    // show when it is on, and the plain one when it is off. Their icons 0, 1 and 2 match
    // MuadilIkon. All other items are always visible.
    QList<L> items = {
        {QStringLiteral("lblStokDurumInfoTamamlayici"), QStringLiteral("Tamamlayıcısı var"), QString(), L::Kucuk,
         IkonTamamlayici, true},
        {QStringLiteral("lblStokDurumInfoTedarik"), QStringLiteral("Tedarik Sürecinde"), QString(), L::Kucuk, 25, true},
        {QStringLiteral("lblStokDurumInfoKritik"), QStringLiteral("Kritik Miktar"), QString(), L::Kucuk, 13, true},
        {QStringLiteral("lblStokDurumInfoYok"), QStringLiteral("Stok Yok"), QString(), L::Kucuk, 12, true},
        {QStringLiteral("lblStokDurumInfoVar"), QStringLiteral("Stok Var"), QString(), L::Kucuk, 11, true},
        {QStringLiteral("lblStokDurumInfoSiparis"), QStringLiteral("Sipariş İle"), QString(), L::Kucuk, 15, true},
        {QStringLiteral("lblStokDurumInfoMuadilYok"), QStringLiteral("Muadili var"),
         QStringLiteral("Muadili var Stokta mevcut değil"), L::Muadil, 1, muadilVarYok},
        {QStringLiteral("lblStokDurumInfoKampanya"), QStringLiteral("Kampanyalı ürünler"), QString(), L::Kucuk,
         IkonKampanyaNet, true},
        {QStringLiteral("lblStokDurumInfoArayiniz"), QStringLiteral("Arayınız.."), QString(), L::Kucuk, 19, true},
        {QStringLiteral("lblStokDurumInfoMuadilVar"), QStringLiteral("Muadili var"),
         QStringLiteral("Muadili var Stokta mevcut"), L::Muadil, 0, muadilVarYok},
        {QStringLiteral("lblStokDurumInfoMuadil"), QStringLiteral("Muadili var"), QStringLiteral("Muadili var"),
         L::Muadil, 2, !muadilVarYok},
    };
    return items;
}

} // namespace varendo
