/*
 * Builds one page for each stock list kind: a header row with the list's inputs and a fetch
 * button, a DataGrid whose columns depend on the list, and the row actions behind Enter and double
 * click. The constructor lays out the header, then kolonlariKur adds the columns. Getir checks the
 * inputs, runs the list's statement on the host's link and replaces the grid's rows. Keys and
 * double clicks reach eventFilter, which passes them to HucreCiftTiklandi and SatiriEkle; these
 * act only through the StokListeHost callbacks (add to order, picture, equivalents, open address).
 * StokListeTanimlari is the shared table of names and titles for each list.
 */
#include "stock_lists.h"

#include "catalogue_icons.h"
#include "data_grid.h"
#include "db_query.h"
#include "display_format.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "statement_engine.h"
#include "stock_presentation.h"
#include "watch_list.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace varendo {

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// for the whole run. Each entry pairs a list kind with its tab object name, grid object name and
// shown title.
const QList<StokListeTanimi> &StokListeTanimlari()
{
    static const QList<StokListeTanimi> t = {
        {StokListesi::BugunGiren, "tabBugunGirenler", "grdBugunGiren", "Bugün Giren Ürünler"},
        {StokListesi::BugunCikan, "tabBugunCikan", "grdBugunCikan", "Bugün Çıkanlar"},
        {StokListesi::CokSatan, "tabEnCokSatan", "grdEnCokSatan", "En Çok Satan Ürünler"},
        {StokListesi::AlinanUrunler, "tabAlinanUrunler", "grdAlinanUrunler", "Alınan Ürünler"},
        {StokListesi::HareketsizStok, "tabPlsOluStok", "grdHareketsizStok", "Hareketsiz Stok"},
        {StokListesi::FiyatiDegisen, "tabPlsFiyatDegisim", "grdFiyatDegisen", "Fiyatı Değişen Ürünler"},
        {StokListesi::KritikStok, "tabSdKritikStok", "grdKritikStok", "Kritik Stok Raporu"},
        {StokListesi::AramaSorgulama, "tabPlsAramaLog", "grdAramaSorgulama", "Arama Sorgulama"},
        {StokListesi::Katalog, "tabKatalog", "grdKatalog", "Katalog Adresleri"},
        {StokListesi::OemFiyat, "TabOemFiyatlar", "grdOemFiyat", "Oem Fiyatlar"},
        {StokListesi::TakipListesi, "tab_stoktakibi", "grdTakipListesi", "Takip Edilecek Stok Listesi"},
        {StokListesi::TakipListesiTum, "tabPlsTakipListesi", "grdTakipListesiTum", "Takip Listesi Kontrol"},
    };
    return t;
}

namespace {

// Linear search over the table; a kind with no entry falls back to the first entry, so a page
// always gets some names and a title.
const StokListeTanimi &tanim(StokListesi l)
{
    for (const StokListeTanimi &t : StokListeTanimlari())
        if (t.liste == l)
            return t;
    return StokListeTanimlari().first();
}

// Looks the column up by name on each call. A field the list's query did not return gives an
// invalid QVariant rather than an error, so column callbacks and row actions work on lists whose
// rows lack that field.
QVariant hucre(const RowSet &r, int row, const char *field)
{
    const int c = r.columnIndex(QString::fromLatin1(field));
    return c >= 0 ? r.value(row, c) : QVariant();
}

// These six lists share the picture, code, name, brand and price column block and the picture and
// equivalents double-click actions; every other list has columns and actions of its own.
bool urunListesi(StokListesi l)
{
    switch (l) {
    case StokListesi::BugunGiren:
    case StokListesi::BugunCikan:
    case StokListesi::CokSatan:
    case StokListesi::AlinanUrunler:
    case StokListesi::HareketsizStok:
    case StokListesi::FiyatiDegisen:
        return true;
    default:
        return false;
    }
}

// Lists that wait for the login before they ask the server.
bool giristenSonra(StokListesi l)
{
    // Getir asks the host's girisTamam callback only for these four lists.
    return l == StokListesi::CokSatan || l == StokListesi::AlinanUrunler || l == StokListesi::HareketsizStok
           || l == StokListesi::TakipListesi;
}

// Both ends of a range start at today, so a first fetch without changes covers the current day.
QDateEdit *tarihKutusu(const QString &name, QWidget *parent)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

TStokListeSayfasi::TStokListeSayfasi(StokListesi liste, TProperties &props, TProgramUser &user, StokListeHost host,
                                     QWidget *parent)
    : QWidget(parent), m_liste(liste), m_props(props), m_user(user), m_host(std::move(host))
{
    const StokListeTanimi &t = tanim(liste);
    // Grid names carry a three-letter prefix; dropping it gives the suffix used for the panel and
    // label names, e.g. "grdKatalog" gives "Katalog", so the panel becomes "pnlKatalog".
    const QString ad = QString::fromLatin1(t.grid).mid(3);
    setObjectName(QStringLiteral("pnl") + ad);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("pnlUst") + ad);
    auto *ul = new QHBoxLayout(ust);
    ul->setContentsMargins(4, 2, 4, 2);
    auto *baslik = new QLabel(QString::fromUtf8(t.baslik), ust);
    QFont bf = baslik->font();
    bf.setBold(true);
    baslik->setFont(bf);
    ul->addWidget(baslik);
    ul->addSpacing(16);

    // Lists without inputs are relabelled "Yenile" below; the caption is also part of the button's
    // object name.
    QString dugme = QStringLiteral("Getir");
    switch (liste) {
    case StokListesi::BugunGiren:
    case StokListesi::BugunCikan:
    case StokListesi::AramaSorgulama: {
        // Object-name prefix for the two date boxes, e.g. "dtGiren" gives "dtGirenIlk" and
        // "dtGirenSon".
        const QString on = liste == StokListesi::BugunGiren ? QStringLiteral("dtGiren")
                           : liste == StokListesi::BugunCikan ? QStringLiteral("dtCikan")
                                                              : QStringLiteral("dtArama");
        // m_ilk and m_son exist only on these three lists; Getir reads them only for the same
        // three.
        m_ilk = tarihKutusu(on + QStringLiteral("Ilk"), ust);
        m_son = tarihKutusu(on + QStringLiteral("Son"), ust);
        const bool arama = liste == StokListesi::AramaSorgulama;
        auto *lIlk = new QLabel(arama ? QStringLiteral("Başlangıç") : QStringLiteral("Başlangıç Tarihi"), ust);
        lIlk->setBuddy(m_ilk);
        ul->addWidget(lIlk);
        ul->addWidget(m_ilk);
        auto *lSon = new QLabel(arama ? QStringLiteral("Bitiş") : QStringLiteral("Bitiş Tarihi"), ust);
        lSon->setBuddy(m_son);
        ul->addWidget(lSon);
        ul->addWidget(m_son);
        break;
    }
    case StokListesi::HareketsizStok:
    case StokListesi::FiyatiDegisen: {
        const bool oluStok = liste == StokListesi::HareketsizStok;
        auto *etiket = new QLabel(oluStok ? QStringLiteral("Belirtilen gün içinde hareketsiz stok")
                                          : QStringLiteral("Belirtilen Gün içinde Fiyatı değişenler"),
                                  ust);
        ul->addWidget(etiket);
        // m_gun exists only on the dormant and price-change lists; Getir binds its value as :DAY.
        // Range 0 to 3650, starting at 30 for dormant stock and 10 for price changes.
        m_gun = new QSpinBox(ust);
        etiket->setBuddy(m_gun);
        m_gun->setObjectName(oluStok ? QStringLiteral("edtOluStokGun") : QStringLiteral("edtFiyatDegisimGun"));
        m_gun->setRange(0, 3650);
        m_gun->setValue(oluStok ? 30 : 10);
        ul->addWidget(m_gun);
        break;
    }
    case StokListesi::KritikStok:
    case StokListesi::TakipListesiTum:
    case StokListesi::TakipListesi:
    case StokListesi::Katalog:
    case StokListesi::OemFiyat:
        dugme = QStringLiteral("Yenile");
        break;
    default:
        break;
    }
    m_getir = new QPushButton(dugme, ust);
    // E.g. the catalogue page's button is named "btnYenile_grdKatalog".
    m_getir->setObjectName(QStringLiteral("btn") + dugme + u'_' + QString::fromLatin1(t.grid));
    // The lambda drops the clicked flag and Getir's result; a refused fetch leaves the grid as it
    // was.
    connect(m_getir, &QPushButton::clicked, this, [this] { Getir(); });
    ul->addWidget(m_getir);
    m_bilgi = new QLabel(ust);
    m_bilgi->setObjectName(QStringLiteral("lblBilgi") + ad);
    ul->addWidget(m_bilgi);
    ul->addStretch(1);
    layout->addWidget(ust);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QString::fromLatin1(t.grid));
    m_grid->tableView()->setObjectName(QString::fromLatin1(t.grid) + QStringLiteral("View"));
    // Runs after the grid's object name is set, because each column name is built from it.
    kolonlariKur();
    layout->addWidget(m_grid, 1);
    // Row actions: Enter and double click are told apart by the cell (picture, equivalents).
    m_grid->tableView()->installEventFilter(this);
    // Keys reach the view itself while double clicks reach its viewport, so both carry the filter.
    m_grid->tableView()->viewport()->installEventFilter(this);
    // Spreadsheet export: not offered on the purchased-products and price-change lists.
    if (liste == StokListesi::AlinanUrunler || liste == StokListesi::FiyatiDegisen)
        m_grid->excelAction()->setVisible(false);
}

// `row` is a row of the grid's row set (the source row), not a view row; a field the query lacks
// gives the text of an invalid variant.
QString TStokListeSayfasi::satirMetni(int row, const char *field) const
{
    return asText(hucre(m_grid->rowSet(), row, field));
}

void TStokListeSayfasi::kolonlariKur()
{
    // Column name is the grid name plus the field, e.g. "grdKatalog" and "katalogisim" give
    // "grdKatalogkatalogisim"; the format is set only when one is passed.
    auto kolon = [this](const char *caption, const char *field, int width, const char *format = nullptr) {
        GridColumn c;
        c.name = m_grid->objectName() + QString::fromLatin1(field);
        c.fieldName = QString::fromLatin1(field);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        if (format)
            c.displayFormat = QString::fromLatin1(format);
        return c;
    };
    // Blank text for icon-only columns, so the cell shows just its icon.
    const auto bos = [](const QVariant &, const RowSet &, int) { return QString(); };
    // Status column: the cell's raw status text picks the icon through StokDurumBul, and text it
    // does not know shows no icon.
    auto durumKolonu = [&](const char *caption, const char *field) {
        // Wide enough for its caption: the icon alone would need less.
        const QFontMetrics baslikYazisi = m_grid->tableView()->horizontalHeader()->fontMetrics();
        // Worked width: a caption measuring 60 px gives 84; one measuring 30 px gives 30 + 24 =
        // 54, raised to the 70 minimum.
        GridColumn c = kolon(caption, field, qMax(70, baslikYazisi.horizontalAdvance(QString::fromUtf8(caption)) + 24));
        c.text = bos;
        c.alignment = Qt::AlignCenter;
        c.icon = [field](const RowSet &r, int row) {
            const StokDurumBilgi *b = StokDurumBul(asText(hucre(r, row, field)));
            return b ? KucukIkon(b->ikon) : QIcon();
        };
        c.hint = [this, field](const RowSet &r, int row) {
            StokIpucuBaglami b;
            // Read from m_user each time a hint is built, so it follows the user at that moment.
            b.plasiyer = m_user.isSalesperson();
            return StokDurumIpucu(asText(hucre(r, row, field)), StokDurumKolonu::AramaDiger, b);
        };
        m_grid->addColumn(c);
    };
    const char *para = ",0.00;-,0.00";
    const char *miktar = ",0.;-,0.";

    // Product lists get a shared front block, then the switch adds each list's tail, and the early
    // return keeps them out of the second switch.
    if (urunListesi(m_liste)) {
        GridColumn resim = kolon("Resim", "IMG", 44);
        resim.text = bos;
        resim.alignment = Qt::AlignCenter;
        resim.icon = [](const RowSet &r, int row) { return ResimVar(hucre(r, row, "IMG")) ? KameraIkonu() : QIcon(); };
        m_grid->addColumn(resim);
        m_grid->addColumn(kolon("Stok Kodu", "stok_kodu", 120));
        m_grid->addColumn(kolon("Ürün Adı", "stok_adi", 240));
        m_grid->addColumn(kolon("Üretici Kodu", "uretici_kodu", 110));
        // The dormant list has no status column and the purchased list has no vehicle column, so
        // column positions differ between product lists.
        if (m_liste != StokListesi::HareketsizStok)
            durumKolonu("Stok Durum", "stok_durum");
        m_grid->addColumn(kolon("Marka", "marka", 100));
        if (m_liste != StokListesi::AlinanUrunler)
            m_grid->addColumn(kolon("Araç", "arac_marka", 120));
        m_grid->addColumn(kolon("Liste Fiyatı ", "LISTE_FIAT", 90, para));
        // Equivalents column; called from the switch so it can sit at a different place per list.
        // Its icon and hint read m_props.MuadilVarYok when drawn, not when the column is built.
        auto muadil = [&] {
            GridColumn c = kolon("Muadil", "muadil", 50);
            c.text = bos;
            c.alignment = Qt::AlignCenter;
            c.icon = [this](const RowSet &r, int row) {
                return MuadilIkonu(MuadilIkon(hucre(r, row, "muadil"), m_props.MuadilVarYok));
            };
            c.hint = [this](const RowSet &r, int row) { return MuadilIpucu(hucre(r, row, "muadil"), m_props.MuadilVarYok); };
            m_grid->addColumn(c);
        };
        switch (m_liste) {
        case StokListesi::BugunGiren: {
            muadil();
            GridColumn b = kolon("Bakiye", "STHAR_GCMIK", 70, miktar);
            // Hidden, but still in the column list, so the value stays in the rows and the column
            // can be shown later.
            b.visible = false;
            m_grid->addColumn(b);
            break;
        }
        case StokListesi::BugunCikan:
            m_grid->addColumn(kolon("Tarih", "STHAR_TARIH", 80, "dd.mm.yyyy"));
            m_grid->addColumn(kolon("Miktar", "STHAR_GCMIK", 70, miktar));
            muadil();
            break;
        case StokListesi::AlinanUrunler:
            m_grid->addColumn(kolon("Adet", "STHAR_GCMIK", 70, miktar));
            m_grid->addColumn(kolon("Tarih", "STHAR_TARIH", 80, "dd.mm.yyyy"));
            break;
        case StokListesi::HareketsizStok: {
            GridColumn b = kolon("Stok Bakiye", "stok_bakiye", 80, miktar);
            // The background and text colour come from the row's balance through BakiyeHucreRengi;
            // the third style field is left unset.
            b.style = [](const RowSet &r, int row) -> std::optional<CellStyle> {
                const HucreRengi h = BakiyeHucreRengi(asReal(hucre(r, row, "stok_bakiye")), true, false);
                return CellStyle{h.arkaPlan, h.yazi, std::nullopt};
            };
            m_grid->addColumn(b);
            break;
        }
        case StokListesi::FiyatiDegisen:
            m_grid->addColumn(kolon("Önceki Fiyat", "FIAT1", 90, para));
            break;
        default:
            break;
        }
        // Stops here so the non-product switch below never adds columns to a product list.
        return;
    }
    switch (m_liste) {
    case StokListesi::KritikStok:
        m_grid->addColumn(kolon("Stok Kodu", "stok_kodu", 120));
        m_grid->addColumn(kolon("Stok Adı", "stok_adi", 220));
        m_grid->addColumn(kolon("Üretici Kodu", "URETICI_KODU", 100));
        m_grid->addColumn(kolon("Marka", "marka", 90));
        m_grid->addColumn(kolon("Kod 2", "KOD_2", 60));
        m_grid->addColumn(kolon("Kod 3", "KOD_3", 60));
        m_grid->addColumn(kolon("Giriş Mik.", "GIRIS_MIK", 70, miktar));
        m_grid->addColumn(kolon("Çıkış Mik.", "CIKIS_MIK", 70, miktar));
        m_grid->addColumn(kolon("Stok Bakiye", "STOK_BAKIYE", 75, miktar));
        m_grid->addColumn(kolon("Asgari Miktar", "asgari_stok", 80, miktar));
        m_grid->addColumn(kolon("Azami Miktar", "AZAMI_STOK", 80, miktar));
        m_grid->addColumn(kolon("Müşteri Sipariş", "STOK_MUSSIPMIK", 85, miktar));
        m_grid->addColumn(kolon("Satıcı Sipariş", "stok_satsipmik", 80, miktar));
        m_grid->addColumn(kolon("Liste Fiyatı", "SATIS_FIAT1", 80, para));
        m_grid->addColumn(kolon("Kampanya Fiyat", "SATIS_FIAT2", 85, para));
        m_grid->addColumn(kolon("Alış Fiyatı 1", "ALIS_FIAT1", 80, para));
        m_grid->addColumn(kolon("Alış Fiyatı 2", "ALIS_FIAT2", 80, para));
        break;
    case StokListesi::AramaSorgulama:
        m_grid->addColumn(kolon("Cari Kodu", "KULLID", 100));
        m_grid->addColumn(kolon("Cari İsim", "cari_isim", 240));
        m_grid->addColumn(kolon("Arama Zamanı", "ZAMANI", 130, "dd.mm.yyyy hh:nn"));
        m_grid->addColumn(kolon("Arama Kısıtı", "KISIT1", 380));
        m_grid->addColumn(kolon("Sonuç", "SONUC", 60, miktar));
        break;
    case StokListesi::Katalog: {
        m_grid->addColumn(kolon("Katalog Adresleri", "katalogisim", 400));
        GridColumn adres = kolon("Adres", "katalogadres", 300);
        // Hidden from view; the double-click action reads the address from the row set, so it
        // works with the column hidden.
        adres.visible = false;
        m_grid->addColumn(adres);
        break;
    }
    case StokListesi::OemFiyat:
        m_grid->addColumn(kolon("Araç", "oem", 100));
        m_grid->addColumn(kolon("Oem Kodu", "oem_kodu", 120));
        m_grid->addColumn(kolon("Ürün Adı", "oem_adi", 260));
        m_grid->addColumn(kolon("Fiyatı", "oem_fiat", 90, para));
        m_grid->addColumn(kolon("Birim", "OEM_BIRIM", 60));
        m_grid->addColumn(kolon("Güncelleme Tarihi", "OEM_TARIH", 110, "dd.mm.yyyy"));
        break;
    case StokListesi::TakipListesi:
        m_grid->addColumn(kolon("Stok Kodu", "stok_kodu", 120));
        m_grid->addColumn(kolon("Stok Adı", "stok_Adi", 240));
        m_grid->addColumn(kolon("Marka", "MARKA", 100));
        m_grid->addColumn(kolon("Üretici Kodu", "URETICI_KODU", 110));
        m_grid->addColumn(kolon("Miktar", "miktar", 70, miktar));
        durumKolonu("Stok Durumu", "stok_durum");
        break;
    case StokListesi::TakipListesiTum:
        m_grid->addColumn(kolon("Cari Kod", "cari_kod", 90));
        m_grid->addColumn(kolon("Cari İsim", "cari_isim", 200));
        m_grid->addColumn(kolon("Stok Kodu", "stok_kodu", 110));
        m_grid->addColumn(kolon("Stok Adı", "stok_adi", 200));
        m_grid->addColumn(kolon("Üretici Kodu", "URETICI_KODU", 100));
        m_grid->addColumn(kolon("Plasiyer Kodu", "PLASIYER_KODU", 80));
        m_grid->addColumn(kolon("Kayıt Zamanı", "KAYIT_ZAMANI", 120, "dd.mm.yyyy hh:nn"));
        m_grid->addColumn(kolon("Marka", "marka", 90));
        m_grid->addColumn(kolon("Stok Bakiye", "STOK_BAKIYE", 75, miktar));
        m_grid->addColumn(kolon("Liste Fiyatı", "LISTE_FIAT", 80, para));
        m_grid->addColumn(kolon("Miktar", "miktar", 60, miktar));
        break;
    default:
        break;
    }
}

// Returns false and leaves the grid untouched when the login is not done, a date range is refused,
// or there is no link; true once the rows are replaced. The checks run in that order.
bool TStokListeSayfasi::Getir()
{
    // A host without a girisTamam callback counts as logged in.
    if (giristenSonra(m_liste) && m_host.girisTamam && !m_host.girisTamam())
        return false;
    // Incoming products take a range of at most 10 days and outgoing ones 30, as judged by
    // TarihAraligiUygun; a refusal shows a warning and runs nothing.
    if (m_liste == StokListesi::BugunGiren && !TarihAraligiUygun(m_ilk->date(), m_son->date(), 10)) {
        ShowMessageForm(StokListeMetin::Giren10Gun, MessageAttention);
        return false;
    }
    if (m_liste == StokListesi::BugunCikan && !TarihAraligiUygun(m_ilk->date(), m_son->date(), 30)) {
        ShowMessageForm(StokListeMetin::Cikan30Gun, MessageAttention);
        return false;
    }
    // The link is fetched from the host on every call, so a missing callback or a null link makes
    // the fetch a no-op.
    StatementEngine *db = m_host.db ? m_host.db() : nullptr;
    if (!db)
        return false;
    QString sql;
    DbQuery q(*db);
    // Binds the logged-in account's code as :CARIKOD for the lists filtered to that account.
    auto cari = [&] { q.bind(QStringLiteral(":CARIKOD"), m_user.CariKodu); };
    switch (m_liste) {
    case StokListesi::BugunGiren:
    case StokListesi::BugunCikan:
        q.prepare(m_liste == StokListesi::BugunGiren ? StokListeSql::BugunGiren : StokListeSql::BugunCikan);
        cari();
        q.bind(QStringLiteral(":ILK"), m_ilk->date()).bind(QStringLiteral(":SON"), m_son->date());
        break;
    case StokListesi::CokSatan:
        q.prepare(StokListeSql::CokSatan);
        cari();
        break;
    case StokListesi::AlinanUrunler:
        q.prepare(StokListeSql::AlinanUrunler);
        cari();
        break;
    case StokListesi::HareketsizStok:
    case StokListesi::FiyatiDegisen:
        q.prepare(m_liste == StokListesi::HareketsizStok ? StokListeSql::HareketsizStok : StokListeSql::FiyatiDegisen);
        cari();
        q.bind(QStringLiteral(":DAY"), m_gun->value());
        break;
    case StokListesi::KritikStok:
        q.prepare(StokListeSql::KritikStok);
        break;
    case StokListesi::AramaSorgulama:
        q.prepare(StokListeSql::AramaSorgulama);
        // An empty salesperson code is bound as a null value rather than an empty string.
        q.bind(QStringLiteral(":PLAKODU"),
               m_user.CariPlasiyerKodu.isEmpty() ? QVariant() : QVariant(m_user.CariPlasiyerKodu));
        q.bind(QStringLiteral(":BASTARIH"), m_ilk->date()).bind(QStringLiteral(":BITTARIH"), m_son->date());
        break;
    case StokListesi::Katalog:
        q.prepare(StokListeSql::Katalog);
        break;
    case StokListesi::OemFiyat:
        q.prepare(StokListeSql::OemListe);
        q.bind(QStringLiteral(":MARKA"), QString());
        break;
    case StokListesi::TakipListesi:
        q.prepare(TakipSql::Liste);
        cari();
        break;
    case StokListesi::TakipListesiTum:
        q.prepare(TakipSql::Tum);
        q.bind(QStringLiteral(":PLASIYERKODU"),
               m_user.CariPlasiyerKodu.isEmpty() ? QVariant() : QVariant(m_user.CariPlasiyerKodu));
        break;
    }
    // The previous rows go when the new ones arrive.
    m_grid->setRowSet(q.exec());
    // E.g. 42 rows show as "42 kayıt".
    m_bilgi->setText(QStringLiteral("%1 kayıt").arg(m_grid->rowSet().rowCount()));
    return true;
}

// A negative row (no current row) or a host without siparisEkle does nothing; a row with an empty
// stock code is skipped.
void TStokListeSayfasi::SatiriEkle(int row)
{
    if (row < 0 || !m_host.siparisEkle)
        return;
    const QString kod = satirMetni(row, "stok_kodu");
    if (!kod.isEmpty())
        m_host.siparisEkle(kod);
}

// Catalogue rows open their address, follow-list rows add the product, other non-product lists do
// nothing. On product lists the picture cell opens the picture, the equivalents cell (only on the
// two today lists) opens equivalents, and any other cell adds the row. An empty field, as from
// Enter, falls through to the non-cell actions.
void TStokListeSayfasi::HucreCiftTiklandi(int row, const QString &field)
{
    if (row < 0)
        return;
    if (m_liste == StokListesi::Katalog) {
        const QString adres = satirMetni(row, "katalogadres");
        if (!adres.isEmpty() && m_host.adresAc)
            m_host.adresAc(adres);
        return;
    }
    if (m_liste == StokListesi::TakipListesi) {
        SatiriEkle(row);
        return;
    }
    if (!urunListesi(m_liste))
        return;
    if (field.compare(u"IMG", Qt::CaseInsensitive) == 0) {
        if (ResimVar(hucre(m_grid->rowSet(), row, "IMG")) && m_host.resim) {
            // The dormant and price-change lists show the one product; the others step through.
            const bool adim = m_liste != StokListesi::HareketsizStok && m_liste != StokListesi::FiyatiDegisen;
            // Passing the grid lets the viewer step through the rows; a null grid shows only this
            // product.
            m_host.resim(adim ? m_grid : nullptr, satirMetni(row, "stok_kodu"), satirMetni(row, "stok_adi"));
        }
        return;
    }
    if (field.compare(u"muadil", Qt::CaseInsensitive) == 0
        && (m_liste == StokListesi::BugunGiren || m_liste == StokListesi::BugunCikan)) {
        // Only when the row has a positive equivalents count and the host has the callback; it
        // gets the equivalents code and the row's stock code.
        if (asInt(hucre(m_grid->rowSet(), row, "muadil")) > 0 && m_host.muadil)
            m_host.muadil(satirMetni(row, "muadil_kod"), satirMetni(row, "stok_kodu"));
        return;
    }
    SatiriEkle(row);
}

bool TStokListeSayfasi::eventFilter(QObject *watched, QEvent *event)
{
    QTableView *view = m_grid ? m_grid->tableView() : nullptr;
    if (!view)
        return QWidget::eventFilter(watched, event);
    // Enter is always consumed, even on lists where it does nothing (purchased products, critical
    // stock, search log), so the view's own Enter handling never runs.
    if (watched == view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The purchased-products list takes no Enter; the others add the row's product.
            if (urunListesi(m_liste) && m_liste != StokListesi::AlinanUrunler)
                SatiriEkle(m_grid->currentRow());
            else if (m_liste == StokListesi::Katalog || m_liste == StokListesi::TakipListesi)
                HucreCiftTiklandi(m_grid->currentRow(), QString());
            return true;
        }
    }
    if (watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The event's position is in viewport coordinates, which is what indexAt expects.
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        // A double click outside any cell is swallowed without action.
        if (!index.isValid())
            return true;
        // Makes the clicked cell current, so a later Enter acts on the same row.
        view->setCurrentIndex(index);
        // View rows can differ from row set rows; SourceRowRole gives the row set row that hucre
        // and satirMetni index.
        const int row = m_grid->model()->data(index, RowSetModel::SourceRowRole).toInt();
        // The view column number is used directly as a position in columns(), the list
        // kolonlariKur filled.
        const GridColumn &c = m_grid->columns().at(index.column());
        HucreCiftTiklandi(row, c.fieldName);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace varendo
