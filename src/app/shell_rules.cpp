/*
 * Holds the main window's fixed tables and a few pure decisions taken from widget code. Each table
 * is a function-local static, built on the first call and then returned by reference, so every
 * caller shares one list. PlanTimers turns the server effects and the user into the set of running
 * timers. DecideClose fixes the order of the exit questions. ColumnFlagStatement builds the query
 * for the user row, and PlanColumnFlags maps that row's flags to basket columns.
 * ApplyCompanyLayout finds a per-company block and runs it; widgets are changed only through
 * LayoutTarget and the questions go through AskQuestion.
 */
#include "shell_rules.h"

#include "messages.h"
#include "program_user.h"
#include "server_settings.h"

namespace varendo {

// Entries are {page, button, caption, buttonVisible, subPages} in the order the pages are listed.
// A page with an empty sub-page list has no inner tabs. tabOemWeb has an empty button and caption,
// so no toolbar button opens it.
const QList<PageSpec> &WorkAreaPages()
{
    static const QList<PageSpec> pages = {
        {QStringLiteral("tabArama"), QStringLiteral("btnArama"), QStringLiteral("Arama"), true,
         {{QStringLiteral("tabStokListesi"), QStringLiteral("Stok Listesi")},
          {QStringLiteral("tabOemNumaralari"), QStringLiteral("OEM Numaraları")}}},
        {QStringLiteral("tabSepet"), QStringLiteral("btnSepet"), QStringLiteral("Sepet"), true, {}},
        {QStringLiteral("tabSiparis"), QStringLiteral("btnSiparis"), QStringLiteral("Sipariş"), true,
         {{QStringLiteral("tab_bekleyensiparistakibi"), QStringLiteral("Onaylanmamış Siparişler")},
          {QStringLiteral("tab_onaylanmissiparistakibi"), QStringLiteral("Onaylanmış Siparişler")},
          {QStringLiteral("tab_stoktakibi"), QStringLiteral("Takip Edilecek Stok Listesi")},
          {QStringLiteral("tab_SiparisBakiye"), QStringLiteral("Sipariş Bakiyeleri")}}},
        {QStringLiteral("tabStok"), QStringLiteral("btnStok"), QStringLiteral("Stok"), true,
         {{QStringLiteral("tabBugunGirenler"), QStringLiteral("Bugün Giren Ürünler")},
          {QStringLiteral("tabBugunCikan"), QStringLiteral("Bugün Çıkanlar")},
          {QStringLiteral("tabEnCokSatan"), QStringLiteral("En Çok Satan Ürünler")},
          {QStringLiteral("tabMarkaSatis"), QStringLiteral("Marka Satış Analizi")},
          {QStringLiteral("tabAlinanUrunler"), QStringLiteral("Alınan Ürünler")}}},
        {QStringLiteral("tabKampanya"), QStringLiteral("btnKampanya"), QStringLiteral("Kampanya ve Duyurular"), false,
         {{QStringLiteral("tabKampanyalar"), QStringLiteral("Kampanyalar")},
          {QStringLiteral("tabDuyurular"), QStringLiteral("Duyurular")}}},
        {QStringLiteral("tabFinans"), QStringLiteral("btnFinans"), QStringLiteral("Finans"), true,
         {{QStringLiteral("tabCariHareket"), QStringLiteral("Cari Hareket")},
          {QStringLiteral("tabEvrakListesi"), QStringLiteral("Beklemedeki Evrak Listesi")},
          {QStringLiteral("tabBABS"), QStringLiteral("BA / BS")},
          {QStringLiteral("tabBankaHesaplari"), QStringLiteral("Banka Hesapları")},
          {QStringLiteral("tabPuan"), QStringLiteral("Kazanılan Puanlar")}}},
        {QStringLiteral("tabTeccat"), QStringLiteral("btnTaccat"), QStringLiteral("Katalog"), false, {}},
        {QStringLiteral("tabKatalog"), QStringLiteral("btnKatalog"), QStringLiteral("Kataloglar"), true, {}},
        {QStringLiteral("tabPlasiyer"), QStringLiteral("btnPlasiyer"), QStringLiteral("Plasiyer"), false,
         {{QStringLiteral("tabBugunSiparis"), QStringLiteral("Plasiyer Sipariş Analiz")},
          {QStringLiteral("tabPlsPrim"), QStringLiteral("Plasiyer Prim Hesabı")},
          {QStringLiteral("tabPlsTumPrim"), QStringLiteral("Tüm Plasiyer Prim Hesabı")},
          {QStringLiteral("tabPlsSanalPos"), QStringLiteral("Sanal POS Raporu")},
          {QStringLiteral("tabPlsTahsilat"), QStringLiteral("Tahsilat Listesi")},
          {QStringLiteral("tabPlsBolgeYaslandirma"), QStringLiteral("Bölge Yaşlandırma Listesi")},
          {QStringLiteral("tabPlasiyerBildirim"), QStringLiteral("Plasiyer Bildirim Ekranı")},
          {QStringLiteral("tabPlsBABS"), QStringLiteral("BA - BS")},
          {QStringLiteral("tabPlsMarkaSatis"), QStringLiteral("Marka Satış Analizi")},
          {QStringLiteral("tabPlsTahsilatIade"), QStringLiteral("Tahsilat ve İade Analizi")},
          {QStringLiteral("tabPlsOnlineMusteri"), QStringLiteral("Online Müşteri")},
          {QStringLiteral("tabPlsOluStok"), QStringLiteral("Hareketsiz Stoklar")},
          {QStringLiteral("tabPlsFiyatDegisim"), QStringLiteral("Fiyatı Değişen Ürünler")},
          {QStringLiteral("tabPlsAramaLog"), QStringLiteral("Arama Raporu")},
          {QStringLiteral("tabPlsTakipListesi"), QStringLiteral("Takip Listesi Kontrol")},
          {QStringLiteral("tabBekleyenIrsaliyeler"), QStringLiteral("Bekleyen İrsaliyeler")},
          {QStringLiteral("tabPlsSiparisBakiye"), QStringLiteral("Müşteri Sipariş Bakiyeleri")}}},
        {QStringLiteral("tabSatisDestek"), QStringLiteral("btnSatisDestek"), QStringLiteral("Satış Destek"), false,
         {{QStringLiteral("tabSiparisOnay"), QStringLiteral("Sipariş Onay")},
          {QStringLiteral("tabSdIrsaliye"), QStringLiteral("Siparişten İrsaliye")},
          {QStringLiteral("tabSdSiparisKapama"), QStringLiteral("Sipariş Kapama")},
          {QStringLiteral("tabSdBakiyeIslem"), QStringLiteral("Sipariş Bakiye İşlemleri")},
          {QStringLiteral("tabSdMarkaSatis"), QStringLiteral("Marka Satiş Analizi")},
          {QStringLiteral("tabSdMarkaAlis"), QStringLiteral("Marka Alış Analizi")},
          {QStringLiteral("tabSdKritikStok"), QStringLiteral("Kritik Stok Raporu")},
          {QStringLiteral("tabSdOnlineMusteri"), QStringLiteral("Online Müşteri")},
          {QStringLiteral("tabSdTumPrim"), QStringLiteral("Tüm Plasiyer Prim Hesabı")},
          {QStringLiteral("tabIslemler"), QStringLiteral("İşlemler")}}},
        {QStringLiteral("TabOemFiyatlar"), QStringLiteral("btnOemFiyatlar"), QStringLiteral("Oem Fiyatlar"), false, {}},
        {QStringLiteral("tabOemWeb"), QString(), QString(), false, {}},
        {QStringLiteral("tabSanalPOS"), QStringLiteral("btnSanalPos"), QStringLiteral("Sanal Pos"), false,
         {{QStringLiteral("tabPosDuyuru"), QStringLiteral("Sanal Pos Duyuru")},
          {QStringLiteral("tabPos"), QStringLiteral("Sanal Pos İşlem")},
          {QStringLiteral("tabPos2"), QStringLiteral("Sanal Pos 2")},
          {QStringLiteral("tabPosMakbuz"), QStringLiteral("Pos Makbuzları")}}},
        {QStringLiteral("TabIade"), QStringLiteral("btnIade"), QStringLiteral("İade"), false, {}},
    };
    return pages;
}

// QHash::value returns an empty QString for a missing key, so any page not in the table gets "".
// For example, "tabFinans" gives "tabCariHareket", while "tabArama" and "tabSepet" give "". For
// tabArama the caller keeps its first sub-page.
QString DefaultSubPage(const QString &page)
{
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("tabFinans"), QStringLiteral("tabCariHareket")},
        {QStringLiteral("tabPlasiyer"), QStringLiteral("tabBugunSiparis")},
        {QStringLiteral("tabSatisDestek"), QStringLiteral("tabSiparisOnay")},
        {QStringLiteral("tabSiparis"), QStringLiteral("tab_bekleyensiparistakibi")},
        {QStringLiteral("tabStok"), QStringLiteral("tabBugunGirenler")},
    };
    return defaults.value(page);
}

// For a today in year Y, the order pair dtSiparisBas/dtSiparisBit runs from 1 January of Y-1 to 31
// December of Y, a two-year window. The order pair is always the first of the six entries.
QList<DateRangeDefault> DefaultDateRanges(const QDate &today)
{
    // The order list: from the start of last year to the end of this one; the rest: today.
    QList<DateRangeDefault> ranges = {
        {QStringLiteral("dtSiparisBas"), QStringLiteral("dtSiparisBit"), QDate(today.year() - 1, 1, 1),
         QDate(today.year(), 12, 31)},
    };
    // Each of these five pairs starts and ends on today. They are appended after the order pair,
    // so callers reading the list in order meet dtSiparisBas first. The names are plain ASCII, so
    // fromLatin1 keeps them intact.
    for (const auto &pair : {std::pair{"dtsPlsSanalPOSBas", "dtsPlsSanalPOSBit"}, std::pair{"dtTahsilatBas", "dtTahsilatBit"},
                             std::pair{"dtBaslangic", "dtBitis"}, std::pair{"dtCikBaslama", "dtCikBitis"},
                             std::pair{"dtPAnalizIlk", "dtPAnalizSon"}})
        ranges.append({QString::fromLatin1(pair.first), QString::fromLatin1(pair.second), today, today});
    return ranges;
}

// Each entry names the button, its hint text and the toolbar that holds it; RzToolbar5 to
// RzToolbar7 hold none of these buttons.
const QList<ToolButtonSpec> &SmallToolButtons()
{
    static const QList<ToolButtonSpec> buttons = {
        {QStringLiteral("btnHelp"), QStringLiteral("VRD Yazılım"), QStringLiteral("RzToolbar1")},
        {QStringLiteral("btnRemoteDesktop"), QStringLiteral("Uzaktan Yardım"), QStringLiteral("RzToolbar1")},
        {QStringLiteral("btnPasswordChange"), QStringLiteral("Şifre değiştir"), QStringLiteral("RzToolbar2")},
        {QStringLiteral("btnTakipDenetle"), QStringLiteral("Takip Listesi Denetle"), QStringLiteral("RzToolbar2")},
        {QStringLiteral("RzToolButton1"), QStringLiteral("Kısayol Tuşları"), QStringLiteral("RzToolbar3")},
        {QStringLiteral("btnCariRehber"), QStringLiteral("Cari Rehber"), QStringLiteral("RzToolbar3")},
        {QStringLiteral("btnVade"), QStringLiteral("Ortalama Vade Hesabı"), QStringLiteral("RzToolbar4")},
        {QStringLiteral("btnMusteriBilgi"), QStringLiteral("Müşteri Bilgileri"), QStringLiteral("RzToolbar8")},
    };
    return buttons;
}

// ackCariSecim is the only action with two keys (Ctrl+F1 and Ctrl+1); every other action has one.
// The text is what the shortcut information dialog lists, including the unused Ctrl+O entry.
const QList<ShortcutSpec> &WindowShortcuts()
{
    static const QList<ShortcutSpec> shortcuts = {
        {QStringLiteral("ackCariSecim"), {QStringLiteral("Ctrl+F1"), QStringLiteral("Ctrl+1")}, QStringLiteral("Cari seçimi")},
        {QStringLiteral("actTemizle"), {QStringLiteral("F3")}, QStringLiteral("Aramayı temizle")},
        {QStringLiteral("ackSepet"), {QStringLiteral("Ctrl+S")}, QStringLiteral("Sepet")},
        {QStringLiteral("ackHizliArama"), {QStringLiteral("Ctrl+F")}, QStringLiteral("Hızlı arama")},
        {QStringLiteral("ackResim"), {QStringLiteral("Ctrl+R")}, QStringLiteral("Ürün resmi")},
        {QStringLiteral("ackIskonto"), {QStringLiteral("F12")}, QStringLiteral("İskonto paneli")},
        {QStringLiteral("ackSepetSecim"), {QStringLiteral("Ctrl+M")}, QStringLiteral("Açık sepet seçimi")},
        {QStringLiteral("ackCalculator"), {QStringLiteral("Ctrl+H")}, QStringLiteral("Hesap makinesi")},
        {QStringLiteral("ackOdemeSecim"), {QStringLiteral("Ctrl+O")}, QStringLiteral("(kullanılmıyor)")},
        {QStringLiteral("ackTumSepetSecim"), {QStringLiteral("Ctrl+N")}, QStringLiteral("Tüm açık sepetler")},
        {QStringLiteral("ackMusteriSepetSecim"), {QStringLiteral("Ctrl+B")}, QStringLiteral("Müşterinin açık sepetleri")},
        {QStringLiteral("actFooter"), {QStringLiteral("F11")}, QStringLiteral("Alt banner")},
        {QStringLiteral("actMusteriBilgileri"), {QStringLiteral("Ctrl+X")}, QStringLiteral("Müşteri bilgileri")},
    };
    return shortcuts;
}

// Intervals are in milliseconds, the unit PlanTimers produces from seconds times 1000. So
// tmrTakipListesi is one hour, tmrSiparisOnay one minute and the three banner timers start at
// kBannerFirstInterval, 18 seconds. The banner interval is later replaced by
// TimerPlan::bannerInterval.
const QList<TimerSpec> &WindowTimers()
{
    static const QList<TimerSpec> timers = {
        {QStringLiteral("tmrTakipListesi"), 3600000, QStringLiteral("takip listesi denetimi")},
        {QStringLiteral("tmrReklam"), 405000, QStringLiteral("mesajlar")},
        {QStringLiteral("tmrReklam2"), 360000, QStringLiteral("mesajlar")},
        {QStringLiteral("tmrSiparisOnay"), 60000, QStringLiteral("sipariş onay listesi")},
        {QStringLiteral("tmrYuruyenYazi"), 30000, QStringLiteral("kayan yazı")},
        {QStringLiteral("tmrBannerLeft"), kBannerFirstInterval, QStringLiteral("sol banner")},
        {QStringLiteral("tmrBannerRight"), kBannerFirstInterval, QStringLiteral("sağ banner")},
        {QStringLiteral("tmrFooter"), kBannerFirstInterval, QStringLiteral("alt banner")},
        {QStringLiteral("TimerPos"), 65000, QStringLiteral("POS bildirimi")},
        {QStringLiteral("TimerVersiyonKontrol"), 600000, QStringLiteral("versiyon kontrolü")},
    };
    return timers;
}

// The order-approval and POS timers run only for user type 2 with the matching message setting on.
// The scrolling text and the banners follow the server effects alone, and both side banners share
// UstBanner. For example, bannerSure 30 gives 30000; bannerSure 0 or -5 keeps 18000.
TimerPlan PlanTimers(const ServerSettingsEffects &effects, int userType, bool siparisMessage, bool posMessage,
                     int bannerSure)
{
    TimerPlan plan;
    plan.siparisOnay = userType == 2 && siparisMessage;
    plan.pos = userType == 2 && posMessage;
    plan.yuruyenYazi = effects.YuruyenYazi;
    plan.bannerLeft = plan.bannerRight = effects.UstBanner;
    plan.footer = effects.AltBanner;
    plan.bannerInterval = bannerSure > 0 ? bannerSure * 1000 : kBannerFirstInterval;
    return plan;
}

// At most one question is asked. basketLines is called only when the user is logged in,
// isSepetSorgu is set and the function is not empty; an empty std::function skips the basket
// question. Example: logged in, 3 basket lines, "Hayır" gives CancelOpenBasket, while "Evet" gives
// CloseAfterLogout without asking the general exit question.
CloseDecision DecideClose(bool loggedIn, bool isSepetSorgu, const std::function<int()> &basketLines)
{
    if (!loggedIn)
        return CloseDecision::CloseWithoutQuestion;
    if (isSepetSorgu && basketLines && basketLines() > 0) {
        if (!AskQuestion(QString::fromUtf8(kBasketExitQuestion)))
            return CloseDecision::CancelOpenBasket;
        return CloseDecision::CloseAfterLogout;
    }
    if (!AskQuestion(QString::fromUtf8(kExitQuestion)))
        return CloseDecision::Cancel;
    return CloseDecision::CloseAfterLogout;
}

namespace {

// The basket grid's columns each flag governs (the search page applies the flags to its own grid).
struct FlagRule {
    // The column of the user row looked up by this name; a name missing from the row counts as
    // off.
    const char *flag;
    // Basket grid field names the flag switches; kl_kdv_dahil_net_maliyet drives two fields at
    // once.
    QStringList basket;
    // With stores set, a field gets two extra entries with the suffixes "1" and "2", and stokDurum
    // limits those (see PlanColumnFlags).
    bool stores = false; // the columns repeat per store: name, name1, name2
};

// Sixteen rules, each naming a flag that ColumnFlagNames also selects, so a flag never goes
// missing for lack of a column. Only kl_stok_durumu and kl_bakiye repeat per store.
const QList<FlagRule> &flagRules()
{
    static const QList<FlagRule> rules = {
        {"kl_TedarikciDurum", {QStringLiteral("TSTOKDURUM")}},
        {"kl_birim", {QStringLiteral("olcu_br1")}},
        {"kl_stok_durumu", {QStringLiteral("stok_durum")}, true},
        {"kl_bakiye", {QStringLiteral("stok_bakiye")}, true},
        {"kl_liste_fiyati", {QStringLiteral("LISTE_FIAT")}},
        {"kl_ureticikodu", {QStringLiteral("uretici_kodu")}},
        {"kl_isk1", {QStringLiteral("oran1")}},
        {"kl_isk2", {QStringLiteral("oran2")}},
        {"kl_isk3", {QStringLiteral("oran3")}},
        {"kl_isk4", {QStringLiteral("oran4")}},
        {"kl_isk5", {QStringLiteral("ORAN5")}},
        {"kl_isk6", {QStringLiteral("ORAN6")}},
        {"kl_isk7", {QStringLiteral("ORAN7")}},
        {"kl_net_maliyet", {QStringLiteral("netmaliyet")}},
        {"kl_kdv_dahil_net_maliyet", {QStringLiteral("KDVNETMALIYET"), QStringLiteral("KDVLINETTOPLAM")}},
        {"kl_rafkodu", {QStringLiteral("raf_kodu")}},
    };
    return rules;
}

} // namespace

// The order here is the column order of the SELECT that ColumnFlagStatement builds. Only the
// sixteen flags in flagRules reach the basket plan; the others are read by callers from the same
// row.
QStringList ColumnFlagNames()
{
    return {QStringLiteral("kl_baslik"), QStringLiteral("kl_carpan"), QStringLiteral("kl_iskcarpan"),
            QStringLiteral("kl_resim"), QStringLiteral("kl_stok_kodu"), QStringLiteral("kl_stok_adi"),
            QStringLiteral("kl_marka"), QStringLiteral("kl_arac"), QStringLiteral("kl_TedarikciDurum"),
            QStringLiteral("kl_birim"), QStringLiteral("kl_min_siparisadet"), QStringLiteral("kl_stok_durumu"),
            QStringLiteral("kl_bakiye"), QStringLiteral("kl_liste_fiyati"), QStringLiteral("kl_ureticikodu"),
            QStringLiteral("kl_stoknot"), QStringLiteral("kl_isk1"), QStringLiteral("kl_isk2"),
            QStringLiteral("kl_isk3"), QStringLiteral("kl_isk4"), QStringLiteral("kl_isk5"),
            QStringLiteral("kl_isk6"), QStringLiteral("kl_isk7"), QStringLiteral("kl_net_maliyet"),
            QStringLiteral("kl_kdv_dahil_net_maliyet"), QStringLiteral("kl_sizin_fiyatiniz"),
            QStringLiteral("kl_isk_fiat"), QStringLiteral("kl_muadil"), QStringLiteral("kl_tamamlayici"),
            QStringLiteral("kl_kampanya_fiyati"), QStringLiteral("kl_rafkodu"), QStringLiteral("kl_kampanya"),
            QStringLiteral("kl_dovizfiat"), QStringLiteral("kl_doviztipi"), QStringLiteral("KL_KOLIADEDI")};
}

// Example: false gives "SELECT kl_baslik,...,KL_KOLIADEDI from tb_carisabit where cari_kod=:kod",
// and true swaps in tb_plasiyer and plasiyer_giris_kodu. The caller must bind :kod before running
// it.
QString ColumnFlagStatement(bool salesperson)
{
    // The user's code is bound, never pasted into the statement.
    return QStringLiteral("SELECT ") + ColumnFlagNames().join(u',') + u' '
        + (salesperson ? QStringLiteral("from tb_plasiyer where plasiyer_giris_kodu=:kod")
                       : QStringLiteral("from tb_carisabit where cari_kod=:kod"));
}

// Only row 0 of userRow is read. Every basket field of every rule gets an entry, so a hidden
// column is an explicit false, not a missing key. The points flags come from the arguments, not
// from the row.
ColumnFlagPlan PlanColumnFlags(const RowSet &userRow, int stokDurum, bool puanUygulamasi, bool puanDeger)
{
    ColumnFlagPlan plan;
    const bool hasRow = userRow.rowCount() > 0;
    auto flag = [&](const char *name) -> bool {
        if (!hasRow)
            return false;
        const int column = userRow.columnIndex(QString::fromLatin1(name));
        if (column < 0)
            return false;
        const QVariant v = userRow.value(0, column);
        // A NULL, a 0, a 2 or a value that does not convert to a number (toInt gives 0) all hide
        // the column; only exactly 1 shows it.
        return !v.isNull() && v.toInt() == 1;
    };
    for (const FlagRule &rule : flagRules()) {
        const bool on = flag(rule.flag);
        // The lambda captures rule and on by reference and writes into the hash it is given.
        auto set = [&](QHash<QString, bool> &target, const QStringList &fields) {
            for (const QString &f : fields) {
                if (!rule.stores) {
                    target.insert(f, on);
                    continue;
                }
                target.insert(f, on);
                // Example for kl_bakiye = 1: stokDurum 2 shows stok_bakiye and stok_bakiye1 but
                // hides stok_bakiye2, and stokDurum 3 shows all three. With the flag at 0, all
                // three stay hidden whatever stokDurum is.
                target.insert(f + u'1', on && stokDurum > 1);
                target.insert(f + u'2', on && stokDurum == 3);
            }
        };
        set(plan.basket, rule.basket);
    }
    plan.pointsVisible = puanUygulamasi;
    plan.pointValueVisible = puanDeger;
    return plan;
}

// Each value is a CompanyBlock lambda; adding a company means adding a keyed entry whose lambda
// uses only LayoutTarget calls.
const QHash<QString, CompanyBlock> &CompanyLayouts()
{
    static const QHash<QString, CompanyBlock> table = {
        // Original part codes instead of names for users marked by the server, no basket export,
        // net costs in euro.
        {QStringLiteral("Dorvik"),
         [](LayoutTarget &t, const TProgramUser &user) {
             // bYedek changes only the field behind the stok_adi column, in both grids; the column
             // keeps its caption.
             if (user.bYedek) {
                 t.setColumnField(QString::fromLatin1(kSearchGrid), QStringLiteral("stok_adi"), QStringLiteral("ORJINAL_KOD"));
                 t.setColumnField(QString::fromLatin1(kBasketGrid), QStringLiteral("stok_adi"), QStringLiteral("ORJINAL_KOD"));
             }
             t.setWidgetVisible(QStringLiteral("mnItemSepet_Excel"), false);
             // One format string is applied to netmaliyet in both grids, so the search and basket
             // grids show net cost the same way.
             const QString euro = QStringLiteral(",0.00 €;-,0.00 €");
             t.setColumnFormat(QString::fromLatin1(kSearchGrid), QStringLiteral("netmaliyet"), euro);
             t.setColumnFormat(QString::fromLatin1(kBasketGrid), QStringLiteral("netmaliyet"), euro);
             // The item is only ever made visible here, never hidden; at start-up step 20 the item
             // is enabled exactly when it is visible.
             if (user.KullaniciTipi == 2)
                 t.setWidgetVisible(QStringLiteral("mmStokHareket"), true);
         }},
        // Two stores named after the head office and the branch, and the head office's shelf code.
        {QStringLiteral("Fidmar"),
         [](LayoutTarget &t, const TProgramUser &user) {
             // Both grids get the same captions. stok_durum1 is the second-store column, which
             // PlanColumnFlags shows only when stokDurum is above 1.
             for (const char *grid : {kSearchGrid, kBasketGrid}) {
                 const QString g = QString::fromLatin1(grid);
                 t.setColumnCaption(g, QStringLiteral("stok_durum"), QStringLiteral("MERKEZ"));
                 t.setColumnCaption(g, QStringLiteral("stok_durum1"), QStringLiteral("ŞUBE"));
                 t.setColumnCaption(g, QStringLiteral("raf_kodu"), QStringLiteral("M.Raf Kodu"));
             }
             if (user.KullaniciTipi == 2)
                 t.setWidgetVisible(QStringLiteral("mmStokHareket"), true);
         }},
    };
    return table;
}

// An unknown code returns false without touching the target. A known one runs its block once per
// call, so repeated calls repeat every change.
bool ApplyCompanyLayout(const QString &companyCode, LayoutTarget &target, const TProgramUser &user)
{
    const auto &table = CompanyLayouts();
    const auto it = table.constFind(companyCode); // QHash compares exactly: "dorvik" is not "Dorvik"
    if (it == table.constEnd())
        return false;
    it.value()(target, user);
    return true;
}

} // namespace varendo
