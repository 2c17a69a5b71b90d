/*
 * Builds and runs the product search page: a criteria panel, a result grid with a product info
 * panel and a status legend, an OEM numbers page, and the grid's context menu. Bul reads the
 * criteria into an AramaKriterleri snapshot, turns it into procedure parameters, runs the query on
 * the engine returned by m_db and loads the rows into the grid. It then logs the search and pushes
 * it onto the history that the "<" button walks back through. m_acik marks an open result,
 * m_aciliyor blocks row-change handling while the result opens, and most handlers check both
 * before reading the current row. The result and OEM contents can move into a host window's tabs,
 * so the destructor removes every filter and connection that could call back into this page.
 */
#include "search_page.h"

#include "catalogue_icons.h"
#include "catalogue_queries.h"
#include "data_grid.h"
#include "db_query.h"
#include "display_format.h"
#include "messages.h"
#include "picture_viewer.h"
#include "product_dialogs.h"
#include "product_panel.h"
#include "search_worker.h"
#include "program_user.h"
#include "properties.h"
#include "stock_presentation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace varendo {

namespace {

// How a column of the search grid shows its value.
enum class Tur {
    Metin, Resim, StokIcon, Muadil, Tamamlayici, StokNot, DurumAna, DurumDiger, FabrikaStok, BakiyeAna,
    BakiyeDiger, Kampanya, KmpAciklama, ListeFiat, SizinFiat, Para, Fiyat, Miktar
};

// One column of the search grid. buildGrid turns each entry into a GridColumn,
// KolonBayraklariniUygula shows or hides it by its flag, and the header tooltip filter looks up
// altBaslik by column name.
struct KolonTanimi {
    const char *name;    // grdAramaView...
    const char *field;
    const char *caption;
    int width;
    const char *flag;    // kl_* column flag; nullptr = always as set here
    Tur tur;
    const char *altBaslik = nullptr; // header hint
};

// In view order; the stock code is the second column.
const KolonTanimi Kolonlar[] = {
    {"grdAramaViewResim", "IMG", "", 42, "kl_resim", Tur::Resim},
    {"grdAramaViewstok_kodu", "stok_kodu", "STOK KODU", 120, "kl_stok_kodu", Tur::Metin},
    {"grdAramaViewstok_adi", "stok_adi", "STOK ADI", 240, "kl_stok_adi", Tur::Metin},
    {"grdAramaViewMarka", "Marka", "TEDARİKÇİ", 90, "kl_marka", Tur::Metin},
    {"grdAramaViewuretici_kodu", "uretici_kodu", "ORJİNAL KODU", 110, "kl_ureticikodu", Tur::Metin},
    {"grdAramaViewarac_marka", "arac_marka", "ARAÇ", 110, "kl_arac", Tur::Metin},
    {"grdAramaViewmuadil", "muadil", "MUADİL", 52, "kl_muadil", Tur::Muadil,
     "Muadillerin gelmesi için çif tıklayınız.."},
    {"grdAramaViewSTOKNOT", "STOKNOT", "NOT", 36, "kl_stoknot", Tur::StokNot},
    {"grdAramaViewtamamlayici", "tamamlayici", "T", 28, "kl_tamamlayici", Tur::Tamamlayici, "Tamamlayıcı Ürün"},
    {"grdAramaViewSTOKICON", "STOKICON", "Alım / Sepet", 84, nullptr, Tur::StokIcon},
    {"grdAramaViewolcu_br1", "olcu_br1", "BİRİM", 50, "kl_birim", Tur::Metin},
    {"grdAramaViewbr1_payda", "br1_payda", "MİN. SİP.", 56, "kl_min_siparisadet", Tur::Miktar},
    {"grdAramaViewbr2_payda", "br2_payda", "KOLİ", 48, "KL_KOLIADEDI", Tur::Miktar},
    {"grdAramaViewStokDurum", "stok_durum", "DURUM", 56, "kl_stok_durumu", Tur::DurumAna},
    {"grdAramaViewStokDurum1", "stok_durum1", "DURUM 2", 56, "kl_stok_durumu", Tur::DurumDiger},
    {"grdAramaViewStokDurum2", "stok_durum2", "DURUM 3", 56, "kl_stok_durumu", Tur::DurumDiger},
    {"grdAramaViewStokDurum3", "stok_durum3", "DURUM 4", 56, "kl_stok_durumu", Tur::DurumDiger},
    {"grdAramaViewTSTOKDURUM", "TSTOKDURUM", "Fabrika Stok", 84, "kl_TedarikciDurum", Tur::FabrikaStok},
    {"grdAramaViewBakiye", "stok_bakiye", "BAKİYE", 60, "kl_bakiye", Tur::BakiyeAna},
    {"grdAramaViewBakiye1", "stok_bakiye1", "BAKİYE 2", 60, "kl_bakiye", Tur::BakiyeDiger},
    {"grdAramaViewBakiye2", "stok_bakiye2", "BAKİYE 3", 60, "kl_bakiye", Tur::BakiyeDiger},
    {"grdAramaViewBakiye3", "stok_bakiye3", "BAKİYE 4", 60, "kl_bakiye", Tur::BakiyeDiger},
    {"grdAramaViewKAMPANYA", "KAMPANYA", "KMP", 40, "kl_kampanya", Tur::Kampanya},
    {"grdAramaViewKMP_ACIKLAMA", "KMP_ACIKLAMA", "", 30, "kl_kampanya", Tur::KmpAciklama},
    {"grdAramaViewLISTE_FIAT", "LISTE_FIAT", "LİSTE FİYATI", 90, "kl_liste_fiyati", Tur::ListeFiat},
    {"grdAramaViewKMP_FIAT", "KMP_FIAT", "KAMPANYA FİYATI", 90, "kl_kampanya_fiyati", Tur::Fiyat},
    {"grdAramaViewDOV_FIAT", "DOV_FIAT", "DÖVİZ FİYAT", 80, "kl_dovizfiat", Tur::Fiyat},
    {"grdAramaViewDOVIZ_ACIKLAMA", "DOVIZ_ACIKLAMA", "DÖVİZ", 50, "kl_doviztipi", Tur::Metin},
    {"grdAramaViewOran1", "oran1", "İSK.1", 74, "kl_isk1", Tur::Miktar},
    {"grdAramaViewOran2", "oran2", "İSK.2", 74, "kl_isk2", Tur::Miktar},
    {"grdAramaViewOran3", "oran3", "İSK.3", 74, "kl_isk3", Tur::Miktar},
    {"grdAramaViewOran4", "oran4", "İSK.4", 74, "kl_isk4", Tur::Miktar},
    {"grdAramaViewOran5", "ORAN5", "İSK.5", 74, "kl_isk5", Tur::Miktar},
    {"grdAramaViewOran6", "ORAN6", "İSK.6", 74, "kl_isk6", Tur::Miktar},
    {"grdAramaViewOran7", "ORAN7", "İSK.7", 74, "kl_isk7", Tur::Miktar},
    {"grdAramaViewnetmaliyet", "netmaliyet", "NET MALİYET", 100, "kl_net_maliyet", Tur::Para},
    {"grdAramaViewKDVNETMALIYET", "KDVNETMALIYET", "KDV DAHİL NET", 100, "kl_kdv_dahil_net_maliyet", Tur::Para},
    {"grdAramaViewsizin_fiat", "sizin_fiat", "SATIŞ FİYATINIZ", 100, "kl_sizin_fiyatiniz", Tur::SizinFiat},
    {"grdAramaViewISKFIAT", "ISKFIAT", "İSK. FİYAT", 90, "kl_isk_fiat", Tur::Para},
    {"grdAramaViewraf_kodu", "raf_kodu", "RAF", 60, "kl_rafkodu", Tur::Metin},
    // The points columns follow the server's points settings, not a flag (hidden until then).
    {"grdAramaViewSTOKPUAN", "STOKPUAN", "PUAN", 50, nullptr, Tur::Miktar},
    {"grdAramaViewSTOKPUANDEGER", "STOKPUANDEGER", "STOK PUAN DEĞERİ", 70, nullptr, Tur::Fiyat},
};

// The two points columns are recognised by their field prefix; they start hidden, and only
// PuanKolonlari shows them.
bool PuanKolonu(const KolonTanimi &k) { return QLatin1String(k.field).startsWith(QLatin1String("STOKPUAN")); }

QString cellText(const RowSet &rows, int row, const char *column)
{
    // Looks the column up by name on each call; a missing column gives an empty text, so the
    // column lambdas accept results that lack that field.
    const int c = rows.columnIndex(QString::fromLatin1(column));
    return c < 0 ? QString() : asText(rows.value(row, c));
}

QVariant cellValue(const RowSet &rows, int row, const char *column)
{
    const int c = rows.columnIndex(QString::fromLatin1(column));
    return c < 0 ? QVariant() : rows.value(row, c);
}

// Used as the text function of columns whose cells show only an icon.
QString emptyText(const QVariant &, const RowSet &, int) { return QString(); }

const QLocale &turkish()
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr;
}

QString displayHint(QString text)
{
    // The hint texts break lines with carriage returns.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TAramaSayfasi::TAramaSayfasi(TProperties &props, TProgramUser &user, std::function<StatementEngine &()> db,
                             QWidget *parent)
    : QWidget(parent), m_props(props), m_user(user), m_db(std::move(db))
{
    setObjectName(QStringLiteral("frmArama"));
    buildCriteria();

    pgcAna = new QTabWidget(this);
    pgcAna->setObjectName(QStringLiteral("pgcAna"));
    tabStokListesi = new QWidget;
    tabStokListesi->setObjectName(QStringLiteral("tabStokListesi"));
    (new QVBoxLayout(tabStokListesi))->setContentsMargins(0, 0, 0, 0);
    m_listeIcerik = new QWidget(tabStokListesi);
    m_listeIcerik->setObjectName(QStringLiteral("pnlStokListesi"));
    tabStokListesi->layout()->addWidget(m_listeIcerik);
    // buildGrid needs m_listeIcerik as its parent, and the panel, legend and menu built after it
    // need m_grid.
    buildGrid();
    m_panel = new TUrunBilgiPaneli(m_listeIcerik);
    auto *listLayout = new QVBoxLayout(m_listeIcerik);
    listLayout->setContentsMargins(2, 2, 2, 2);
    listLayout->setSpacing(3);
    listLayout->addWidget(m_grid, 1);
    auto *legend = new QWidget(m_listeIcerik);
    legend->setObjectName(QStringLiteral("pnlStokDurumInfo"));
    buildLegend(legend);
    listLayout->addWidget(legend);
    listLayout->addWidget(m_panel);
    // The info panel starts hidden; F12 or SunucuAyarlariniUygula shows it.
    m_panel->hide();
    pgcAna->addTab(tabStokListesi, QStringLiteral("Stok Listesi"));
    buildOemPage();
    buildMenu();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_criteria);
    layout->addWidget(pgcAna, 1);

    // Keyboard of the search page.
    auto shortcut = [this](const QKeySequence &seq, auto slot, const char *name) {
        auto *s = new QShortcut(seq, this, slot);
        s->setObjectName(QString::fromLatin1(name));
        // WidgetWithChildrenShortcut limits each key to this page and its children, so the same
        // keys elsewhere in the window do not reach these slots.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        return s;
    };
    shortcut(QKeySequence(Qt::Key_F3), [this] { Temizle(); }, "scTemizle");
    shortcut(QKeySequence(Qt::Key_F12), [this] { UrunPaneliniDegistir(); }, "scUrunBilgi");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { HizliAramayaGit(); }, "scHizliArama");
}

// ---------------------------------------------------------------- criteria panel

void TAramaSayfasi::buildCriteria()
{
    m_criteria = new QWidget(this);
    m_criteria->setObjectName(QStringLiteral("pnlSearchNew"));
    auto *grid = new QGridLayout(m_criteria);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);

    auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, m_criteria);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto combo = [this](const char *name, bool editable) {
        auto *c = new QComboBox(m_criteria);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->setMinimumWidth(150);
        c->setMaxVisibleItems(20);
        return c;
    };

    edtHizliArama = new QLineEdit(m_criteria);
    edtHizliArama->setObjectName(QStringLiteral("edtHizliArama"));
    edtHizliArama->setMinimumWidth(200);
    edtHizliArama->setClearButtonEnabled(true);
    watch(edtHizliArama);
    // Input is forced to upper case (Turkish rules: i -> İ).
    connect(edtHizliArama, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = turkish().toUpper(text);
        // Only changed text is set back; setText moves the cursor to the end, so the earlier
        // position is restored. setText does not emit textEdited, so this handler does not run
        // again.
        if (upper != text) {
            const int pos = edtHizliArama->cursorPosition();
            edtHizliArama->setText(upper);
            edtHizliArama->setCursorPosition(pos);
        }
        // Search-as-you-type is notified only when its object exists and its check box is on.
        if (m_yazarken && chkYazarkenAra->isChecked())
            m_yazarken->metinDegisti();
    });

    cmbMarka = combo("cmbMarka", true);
    // NoInsert keeps typed brand text out of the list; the inline completion fills in a matching
    // brand as the user types, ignoring case.
    cmbMarka->setInsertPolicy(QComboBox::NoInsert);
    cmbMarka->completer()->setCompletionMode(QCompleter::InlineCompletion);
    cmbMarka->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cmbAracMarka = combo("cmbAracMarka", false);
    cmbModel = combo("cmbModel", false);
    cmbAna = combo("cmbAna", false);
    // The blank first item carries " " as its data; index -1 leaves nothing selected, which
    // kriterler reads as AnaIndex -1.
    cmbAna->addItem(QString(), QStringLiteral(" "));
    cmbAna->setCurrentIndex(-1);
    cmbAlt1 = combo("cmbAlt1", false);
    cmbAlt2 = combo("cmbAlt2", false);
    cmbDurum = combo("cmbDurum", false);
    for (const ComboItem &item : StokDurumKriterleri())
        cmbDurum->addItem(KucukIkon(item.icon), item.description, item.value);
    cmbDurum->setCurrentIndex(-1);
    // Changing the main category reloads the first sub-category box; changing the vehicle brand
    // reloads the models.
    connect(cmbAna, &QComboBox::currentIndexChanged, this, [this] { anaKategoriDegisti(); });
    connect(cmbAracMarka, &QComboBox::currentIndexChanged, this, [this] { aracMarkaDegisti(); });

    chkKmp = new QCheckBox(QStringLiteral("Kampanya"), m_criteria);
    chkKmp->setObjectName(QStringLiteral("chkKmp"));
    chkYeni = new QCheckBox(QStringLiteral("Yeni Ürün"), m_criteria);
    chkYeni->setObjectName(QStringLiteral("chkYeni"));
    chkLDYedek = new QCheckBox(QStringLiteral("LD Yedek"), m_criteria);
    chkLDYedek->setObjectName(QStringLiteral("chkLDYedek"));
    // These boxes start hidden, but kriterler still reads them, so a hidden box sends whatever
    // text it was given, as MuadilleriGoster and FirsatUrunleriniGetir do.
    chkLDYedek->hide();
    edtMuadil = new QLineEdit(m_criteria);
    edtMuadil->setObjectName(QStringLiteral("edtMuadil"));
    edtMuadil->hide();
    edtTamamlayici = new QLineEdit(m_criteria);
    edtTamamlayici->setObjectName(QStringLiteral("edtTamamlayici"));
    edtTamamlayici->hide();
    edtOrjinalKodu = new QLineEdit(m_criteria);
    edtOrjinalKodu->setObjectName(QStringLiteral("edtOrjinalKodu"));
    edtOrjinalKodu->setPlaceholderText(QStringLiteral("Orjinal Kodu"));
    edtOrjinalKodu->hide();
    edtGrupKodu = new QLineEdit(m_criteria);
    edtGrupKodu->setObjectName(QStringLiteral("edtGrupKodu"));
    edtGrupKodu->setPlaceholderText(QStringLiteral("Grup Kodu"));
    edtGrupKodu->hide();

    lblTedarikci = label(QStringLiteral("<a href=\"#\">Tedarikçi</a>"), "lblTedarikci");
    lblTedarikci->setToolTip(QStringLiteral("Tüm Liste için Tıklayınız"));
    lblTedarikci->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Activating the caption link opens the full supplier list instead of the combo's drop-down.
    connect(lblTedarikci, &QLabel::linkActivated, this, [this] { TedarikciListesiAc(); });

    btnBul = new QPushButton(QStringLiteral("Bul"), m_criteria);
    btnBul->setObjectName(QStringLiteral("btnBul"));
    btnBul->setDefault(true);
    btnBul->setMinimumWidth(90);
    btnOnceki = new QPushButton(QStringLiteral("<"), m_criteria);
    btnOnceki->setObjectName(QStringLiteral("btnOnceki"));
    btnOnceki->setToolTip(QStringLiteral("Önceki Aramalar"));
    btnOnceki->setFixedWidth(32);
    btnTemizle = new QPushButton(QStringLiteral("Temizle"), m_criteria);
    btnTemizle->setObjectName(QStringLiteral("btnTemizle"));
    btnGorunum = new QPushButton(QStringLiteral("Katalog Görünüm"), m_criteria);
    btnGorunum->setObjectName(QStringLiteral("btnGorunum"));
    // The Tag property holds the current view, 0 for list and 1 for catalogue; katalogGorunum
    // reads it and KatalogGorunumunuAyarla writes it.
    btnGorunum->setProperty("Tag", 0);
    btnGorunum->hide();
    btnFirsat = new QPushButton(QStringLiteral("FIRSAT ÜRÜNLERİNİ GETİR"), m_criteria);
    btnFirsat->setObjectName(QStringLiteral("btnFirsat"));
    connect(btnBul, &QPushButton::clicked, this, [this] { Bul(); });
    connect(btnOnceki, &QPushButton::clicked, this, [this] { Onceki(); });
    connect(btnTemizle, &QPushButton::clicked, this, [this] { Temizle(); });
    connect(btnGorunum, &QPushButton::clicked, this, [this] { GorunumDegistir(); });
    connect(btnFirsat, &QPushButton::clicked, this, [this] { FirsatUrunleriniGetir(); });

    grid->addWidget(label(QStringLiteral("Hızlı Arama"), "lblHizliArama"), 0, 0);
    grid->addWidget(edtHizliArama, 1, 0);
    grid->addWidget(lblTedarikci, 0, 1);
    grid->addWidget(cmbMarka, 1, 1);
    grid->addWidget(label(QStringLiteral("Araç Marka"), "lblAracMarka"), 0, 2);
    grid->addWidget(cmbAracMarka, 1, 2);
    grid->addWidget(label(QStringLiteral("Araç Model"), "lblAracModel"), 0, 3);
    grid->addWidget(cmbModel, 1, 3);
    grid->addWidget(label(QStringLiteral("Stok Durumu"), "lblStokDurumu"), 0, 4);
    grid->addWidget(cmbDurum, 1, 4);
    grid->addWidget(label(QStringLiteral("Ürün Ana Kategori"), "lblAnaKategori"), 2, 0);
    grid->addWidget(cmbAna, 3, 0);
    grid->addWidget(label(QStringLiteral("Ürün Alt Kategori"), "lblAltKategori"), 2, 1);
    grid->addWidget(cmbAlt1, 3, 1);
    grid->addWidget(label(QStringLiteral("Alt Ürün Grubu 2"), "lblAltKategori2"), 2, 2);
    grid->addWidget(cmbAlt2, 3, 2);
    // Each box is named by its caption (screen readers, automation).
    const std::pair<const char *, QWidget *> captions[] = {
        {"lblHizliArama", edtHizliArama}, {"lblTedarikci", cmbMarka}, {"lblAracMarka", cmbAracMarka},
        {"lblAracModel", cmbModel},       {"lblStokDurumu", cmbDurum}, {"lblAnaKategori", cmbAna},
        {"lblAltKategori", cmbAlt1},      {"lblAltKategori2", cmbAlt2}};
    // findChild searches all descendants by name, so each caption label made by the lambda is
    // found and linked to its box; a name with no match is skipped.
    for (const auto &[name, box] : captions)
        if (auto *l = m_criteria->findChild<QLabel *>(QString::fromLatin1(name)))
            l->setBuddy(box);
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkKmp);
    checks->addWidget(chkYeni);
    checks->addWidget(chkLDYedek);
    checks->addWidget(edtOrjinalKodu);
    checks->addWidget(edtGrupKodu);
    // Called before addStretch, so anything it adds sits to the left of the stretch, next to the
    // check boxes.
    yazarkenAramaKur(checks);
    checks->addStretch();
    grid->addLayout(checks, 3, 3, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOnceki);
    buttons->addWidget(btnBul);
    buttons->addWidget(btnTemizle);
    grid->addLayout(buttons, 1, 5);
    auto *buttons2 = new QHBoxLayout;
    buttons2->addWidget(btnGorunum);
    buttons2->addWidget(btnFirsat);
    grid->addLayout(buttons2, 3, 5);
    // Column 0 (quick search) gets three shares of the spare width and columns 1..4 two each;
    // column 5, the buttons, gets none.
    grid->setColumnStretch(0, 3);
    for (int c = 1; c <= 4; ++c)
        grid->setColumnStretch(c, 2);
    m_criteria->setStyleSheet(QStringLiteral("QPushButton#btnFirsat { font-weight: bold; color: #a02000; }"));

    // "Bul" is the default button: Enter in any box or check box of the criteria runs the search
    // (the buttons keep Enter for themselves).
    for (QWidget *w : m_criteria->findChildren<QWidget *>())
        if (!qobject_cast<QPushButton *>(w))
            watch(w);
}

void TAramaSayfasi::setGorunumButonuGorunur(bool visible) { btnGorunum->setVisible(visible); }

void TAramaSayfasi::LookupYukle(bool altKategori2)
{
    StatementEngine &d = db();
    // Main categories: appended after the blank first item.
    const RowSet ana = AnaKategoriler(d);
    {
        // The blocker stops currentIndexChanged from running anaKategoriDegisti for each added
        // item and for the reset to -1.
        const QSignalBlocker block(cmbAna);
        for (int i = 0; i < ana.rowCount(); ++i)
            cmbAna->addItem(asText(ana.value(i, 1)), asText(ana.value(i, 0)));
        cmbAna->setCurrentIndex(-1);
    }
    // Vehicle brands and suppliers: an empty entry, then the names.
    const RowSet arac = AracMarkalari(d);
    {
        // Blocked so that aracMarkaDegisti does not query models while the list is rebuilt.
        const QSignalBlocker block(cmbAracMarka);
        cmbAracMarka->clear();
        cmbAracMarka->addItem(QString());
        for (int i = 0; i < arac.rowCount(); ++i)
            cmbAracMarka->addItem(asText(arac.value(i, 0)));
        cmbAracMarka->setCurrentIndex(-1);
    }
    const RowSet marka = Markalar(d);
    cmbMarka->clear();
    cmbMarka->addItem(QString());
    // Takes the MARKA column when the result has one, otherwise the first column.
    const int mc = marka.columnIndex(u"MARKA");
    for (int i = 0; i < marka.rowCount(); ++i)
        cmbMarka->addItem(asText(marka.value(i, mc < 0 ? 0 : mc)));
    // Selects the empty first entry and empties the edit text, so the box starts without a brand.
    cmbMarka->setCurrentIndex(0);
    cmbMarka->setEditText(QString());
    // The second sub-category list is loaded only when the caller asks for it; otherwise cmbAlt2
    // keeps its items.
    if (altKategori2) {
        const RowSet alt2 = AltKategoriler2(d);
        cmbAlt2->clear();
        for (int i = 0; i < alt2.rowCount(); ++i)
            cmbAlt2->addItem(asText(alt2.value(i, 1)), asText(alt2.value(i, 0)));
        cmbAlt2->setCurrentIndex(-1);
    }
}

void TAramaSayfasi::anaKategoriDegisti()
{
    // An empty main-category text, which covers both the blank item and no selection, leaves
    // cmbAlt1 as it is.
    if (cmbAna->currentText().isEmpty())
        return;
    cmbAlt1->clear();
    cmbAlt1->setCurrentIndex(-1);
    // The category code gets % appended, the same as in the search parameters.
    const RowSet alt = AltKategoriler(db(), cmbAna->currentData().toString() + QLatin1Char('%'));
    for (int i = 0; i < alt.rowCount(); ++i)
        cmbAlt1->addItem(asText(alt.value(i, 1)), asText(alt.value(i, 0)));
    cmbAlt1->setCurrentIndex(-1);
}

void TAramaSayfasi::aracMarkaDegisti()
{
    // The models are cleared first, so an empty vehicle brand leaves the model box empty.
    cmbModel->clear();
    cmbModel->setCurrentIndex(-1);
    const QString marka = cmbAracMarka->currentText();
    if (marka.isEmpty())
        return;
    const RowSet modeller = AracModelleri(db(), marka);
    for (int i = 0; i < modeller.rowCount(); ++i)
        cmbModel->addItem(asText(modeller.value(i, 0)));
    cmbModel->setCurrentIndex(-1);
}

AramaKriterleri TAramaSayfasi::kriterler() const
{
    // An unselected combo (index -1) gives an empty value and description; otherwise the item's
    // data and text.
    auto item = [](QComboBox *c) {
        ComboItem i;
        if (c->currentIndex() >= 0) {
            i.value = c->currentData().toString();
            i.description = c->currentText();
        }
        return i;
    };
    AramaKriterleri k;
    k.HizliArama = edtHizliArama->text();
    // For the editable brand box, currentText is the edit text, so a typed brand that is not in
    // the list is searched too.
    k.Marka = cmbMarka->currentText();
    k.AracMarka = cmbAracMarka->currentText();
    k.AracModel = cmbModel->currentText();
    k.AnaIndex = cmbAna->currentIndex();
    k.Ana = item(cmbAna);
    k.Alt1Index = cmbAlt1->currentIndex();
    k.Alt1 = item(cmbAlt1);
    k.Alt2Index = cmbAlt2->currentIndex();
    k.Alt2 = item(cmbAlt2);
    k.DurumIndex = cmbDurum->currentIndex();
    k.Durum = item(cmbDurum);
    k.Kampanya = chkKmp->isChecked();
    k.Yeni = chkYeni->isChecked();
    k.LDYedek = chkLDYedek->isChecked();
    k.Muadil = edtMuadil->text();
    k.Tamamlayici = edtTamamlayici->text();
    k.OrjinalKodu = edtOrjinalKodu->text();
    k.GrupKodu = edtGrupKodu->text();
    return k;
}

// ---------------------------------------------------------------- result grid

void TAramaSayfasi::buildGrid()
{
    m_grid = new DataGrid(m_listeIcerik);
    m_grid->setObjectName(QStringLiteral("grdArama"));
    m_grid->tableView()->setObjectName(QStringLiteral("grdAramaView"));
    m_grid->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns cannot be moved, so the header keeps the order of Kolonlar.
    m_grid->tableView()->horizontalHeader()->setSectionsMovable(false);
    m_grid->tableView()->horizontalHeader()->setMinimumHeight(35);
    // Long captions break into two lines inside the 35-pixel header.
    m_grid->tableView()->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_grid->tableView()->setWordWrap(true);
    m_grid->setFooterVisible(false);

    // One GridColumn per Kolonlar entry, in order; the kind picks the text, icon, hint, style and
    // format functions, which run per cell on the grid's current RowSet.
    for (const KolonTanimi &k : Kolonlar) {
        GridColumn c;
        c.name = QString::fromLatin1(k.name);
        c.fieldName = QString::fromLatin1(k.field);
        c.caption = QString::fromUtf8(k.caption);
        c.width = k.width;
        // Only the purchase / basket column is shown until the user's column flags are applied.
        c.visible = k.flag == nullptr && !PuanKolonu(k);
        switch (k.tur) {
        case Tur::Metin:
            break;
        case Tur::Resim:
            c.text = emptyText;
            c.alignment = Qt::AlignCenter;
            c.icon = [](const RowSet &r, int row) { return ResimVar(cellValue(r, row, "IMG")) ? KameraIkonu() : QIcon(); };
            break;
        case Tur::StokIcon:
            c.text = emptyText;
            c.icon = [](const RowSet &r, int row) { return StokGorunumIkon(StokIconIndex(cellText(r, row, "STOKICON"))); };
            // The other-basket query is passed to StokIconIpucu as a function, not as its result,
            // so it runs only if that function calls it.
            c.hint = [this](const RowSet &r, int row) {
                const QString kod = cellText(r, row, "stok_kodu");
                return StokIconIpucu(cellText(r, row, "STOKICON"),
                                     [this, kod] { return DigerSepetMiktar(db(), kod, m_user.CariKodu); });
            };
            break;
        case Tur::Muadil:
            c.text = emptyText;
            // MuadilVarYok is read each time the icon is asked for, so a later settings change
            // shows without rebuilding the column.
            c.icon = [this](const RowSet &r, int row) {
                return MuadilIkonu(MuadilIkon(cellValue(r, row, "muadil"), m_props.MuadilVarYok));
            };
            c.hint = [this](const RowSet &r, int row) { return MuadilIpucu(cellValue(r, row, "muadil"), m_props.MuadilVarYok); };
            break;
        case Tur::Tamamlayici:
            c.text = emptyText;
            c.icon = [](const RowSet &r, int row) { return KucukIkon(TamamlayiciIkon(cellValue(r, row, "tamamlayici"))); };
            c.hint = [](const RowSet &r, int row) { return TamamlayiciIpucu(cellValue(r, row, "tamamlayici")); };
            break;
        case Tur::StokNot:
            c.text = emptyText;
            c.icon = [](const RowSet &r, int row) { return SayfaIkon(StokNotIkon(cellValue(r, row, "STOKNOT"))); };
            c.hint = [this](const RowSet &r, int row) {
                // The note query runs only for rows whose STOKNOT is 1, and it runs again each
                // time such a hint is requested.
                if (asInt(cellValue(r, row, "STOKNOT")) != 1)
                    return QString();
                return displayHint(StokNotIpucu(db(), cellText(r, row, "stok_kodu")));
            };
            break;
        case Tur::DurumAna:
        case Tur::DurumDiger: {
            const bool ana = k.tur == Tur::DurumAna;
            // field points into the static Kolonlar table, so the lambdas can keep the pointer for
            // the whole run.
            const char *field = k.field;
            c.text = emptyText;
            c.alignment = Qt::AlignCenter;
            c.icon = [field](const RowSet &r, int row) {
                const StokDurumBilgi *b = StokDurumBul(cellText(r, row, field));
                return b ? KucukIkon(b->ikon) : QIcon();
            };
            c.hint = [this, field, ana](const RowSet &r, int row) {
                StokIpucuBaglami b;
                b.plasiyer = m_user.isSalesperson();
                b.yoldaSiparisMiktari = m_props.YoldaSiparisMiktari;
                // When the legend has the Arayınız label, its current caption goes into the hint.
                if (m_arayiniz)
                    b.arayinizCaption = m_arayiniz->text();
                const QString kod = cellText(r, row, "stok_kodu");
                // The open-order text is also passed as a function, queried only if StokDurumIpucu
                // calls it.
                b.acikSiparisMetni = [this, kod] { return AcikSiparisMetni(db(), kod, m_user.isSalesperson()); };
                return displayHint(StokDurumIpucu(cellText(r, row, field),
                                                  ana ? StokDurumKolonu::AramaAna : StokDurumKolonu::AramaDiger, b));
            };
            break;
        }
        case Tur::FabrikaStok:
            c.text = emptyText;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.icon = [](const RowSet &r, int row) { return KucukIkon(FabrikaStokIkon(cellValue(r, row, "TSTOKDURUM"))); };
            c.hint = [this](const RowSet &r, int row) {
                // A row whose factory-stock icon index is negative gets no hint and no query.
                if (FabrikaStokIkon(cellValue(r, row, "TSTOKDURUM")) < 0)
                    return QString();
                return displayHint(TedarikciStokIpucu(db(), cellText(r, row, "stok_kodu"), m_user.isSalesperson()));
            };
            break;
        case Tur::BakiyeAna:
        case Tur::BakiyeDiger: {
            const bool ana = k.tur == Tur::BakiyeAna;
            const char *field = k.field;
            c.displayFormat = QString::fromLatin1(FormatMiktar);
            // The balance colours come from the amount, from whether this is the first balance
            // column, and from TSTOKDURUM; any exception while reading the cell leaves the cell
            // unstyled instead of escaping into painting.
            c.style = [field, ana](const RowSet &r, int row) -> std::optional<CellStyle> {
                try {
                    const HucreRengi h = BakiyeHucreRengi(asReal(r.value(row, QString::fromLatin1(field))), ana,
                                                          asBool(cellValue(r, row, "TSTOKDURUM")));
                    return CellStyle{h.arkaPlan, h.yazi, std::nullopt};
                } catch (...) {
                    return std::nullopt;
                }
            };
            break;
        }
        case Tur::Kampanya:
            c.text = emptyText;
            c.icon = [](const RowSet &r, int row) { return KucukIkon(KampanyaIkon(cellValue(r, row, "KAMPANYA"))); };
            c.hint = [](const RowSet &r, int row) { return KampanyaIpucu(cellValue(r, row, "KAMPANYA")); };
            break;
        case Tur::KmpAciklama:
            c.text = emptyText;
            c.icon = [](const RowSet &r, int row) { return SayfaIkon(KmpAciklamaIkon(cellValue(r, row, "KMP_ACIKLAMA"))); };
            break;
        case Tur::ListeFiat:
            c.displayFormat = QString::fromLatin1(FormatFiyat);
            c.hint = [](const RowSet &r, int row) {
                // The seven rates are read by field name: lower case for 1..4 and upper case for
                // 5..7, as in Kolonlar.
                static const char *const o[7] = {"oran1", "oran2", "oran3", "oran4", "ORAN5", "ORAN6", "ORAN7"};
                std::array<double, 7> rates{};
                for (int i = 0; i < 7; ++i)
                    rates[i] = asReal(cellValue(r, row, o[i]));
                return displayHint(FiyatIpucu(rates, asReal(cellValue(r, row, "netmaliyet")),
                                              asReal(cellValue(r, row, "KDVNETMALIYET"))));
            };
            break;
        case Tur::SizinFiat:
            c.displayFormat = QString::fromLatin1(FormatParaTL);
            c.hint = [](const RowSet &r, int row) { return SizinFiatIpucu(asReal(cellValue(r, row, "KDVNETMALIYET"))); };
            break;
        case Tur::Para:
            c.displayFormat = QString::fromLatin1(FormatParaTL);
            break;
        case Tur::Fiyat:
            c.displayFormat = QString::fromLatin1(FormatFiyat);
            break;
        case Tur::Miktar:
            c.displayFormat = QString::fromLatin1(FormatMiktar);
            break;
        }
        // Checked after the switch, so the VAT-inclusive net cost column gets this bold style; its
        // colour is read from m_props each time the style is asked for.
        if (QLatin1String(k.field) == QLatin1String("KDVNETMALIYET")) {
            c.style = [this](const RowSet &, int) -> std::optional<CellStyle> {
                CellStyle s;
                s.bold = true;
                s.background = WindowsRenk(m_props.FP_GridCostCoulmn);
                return s;
            };
        }
        m_grid->addColumn(c);
    }

    // Row styles: campaign, then the colour class RENK1 wins.
    m_grid->setRowStyle([this](const RowSet &r, int row) -> std::optional<CellStyle> {
        // m_renk[0] is the campaign colour and m_renk[1..3] the colour classes, set by
        // SunucuAyarlariniUygula. Any exception from reading the row falls through to no style.
        try {
            switch (AramaSatirStili(cellValue(r, row, "KAMPANYA"), cellValue(r, row, "RENK1"))) {
            case SatirStili::Kampanya: {
                CellStyle s;
                s.bold = true;
                s.background = m_renk[0];
                return s;
            }
            case SatirStili::Renk1: return CellStyle{m_renk[1], QColor(), std::nullopt};
            case SatirStili::Renk2: return CellStyle{m_renk[2], QColor(), std::nullopt};
            case SatirStili::Renk3: return CellStyle{m_renk[3], QColor(), std::nullopt};
            case SatirStili::Yok: break;
            }
        } catch (...) {
        }
        return std::nullopt;
    });
    // The row-style lambda reads m_renk each time, so setting it after installing the lambda is
    // enough.
    m_renk[0] = WindowsRenk(m_props.FP_GridKmpColor);

    // Double clicks and header tooltips on these viewports are handled in eventFilter before the
    // grid sees them.
    m_gridViewport = m_grid->tableView()->viewport();
    m_gridHeaderViewport = m_grid->tableView()->horizontalHeader()->viewport();
    watch(m_gridViewport);
    watch(m_gridHeaderViewport);
    watch(m_grid->tableView());
    // Activation adds the current row to the order through siparisEkle.
    connect(m_grid, &DataGrid::activated, this, [this](int) { aramaSatiriniEkle(); });
    // Each change of current row refreshes the info panel and the note, unless Bul is still
    // opening the result.
    connect(m_grid, &DataGrid::currentRowChanged, this, [this](int) { satirDegisti(); });
}

void TAramaSayfasi::buildLegend(QWidget *host)
{
    auto *l = new QHBoxLayout(host);
    l->setContentsMargins(4, 0, 4, 0);
    l->setSpacing(10);
    // AramaLejanti decides the items and their visibility from MuadilVarYok. Each item gets a
    // panel in m_lejant, keyed by its label's object name, so lejantiGuncelle can show or hide it
    // later.
    for (const LejantOgesi &item : AramaLejanti(m_props.MuadilVarYok)) {
        auto *w = new QWidget(host);
        auto *wl = new QHBoxLayout(w);
        wl->setContentsMargins(0, 0, 0, 0);
        wl->setSpacing(3);
        auto *icon = new QLabel(w);
        const QIcon ic = item.liste == LejantOgesi::Muadil ? MuadilIkonu(item.ikon) : KucukIkon(item.ikon);
        icon->setPixmap(ic.pixmap(16, 16));
        auto *text = new QLabel(item.metin, w);
        text->setObjectName(item.objectName);
        // The Arayınız label is kept so that the stock-state hints and arayinizCaption can read
        // its caption.
        if (item.objectName == u"lblStokDurumInfoArayiniz")
            m_arayiniz = text;
        wl->addWidget(icon);
        wl->addWidget(text);
        w->setObjectName(LejantPaneli(item.objectName));
        w->setToolTip(item.ipucu);
        w->setVisible(item.gorunur);
        m_lejant.insert(item.objectName, w);
        l->addWidget(w);
    }
    l->addStretch();
}

QString TAramaSayfasi::LejantPaneli(const QString &etiket)
{
    // The three equivalent items are the panels the window's defaults address.
    if (etiket == u"lblStokDurumInfoMuadil")
        return QStringLiteral("pnlMuadilT");
    if (etiket == u"lblStokDurumInfoMuadilYok")
        return QStringLiteral("pnlMuadilK");
    if (etiket == u"lblStokDurumInfoMuadilVar")
        return QStringLiteral("pnlMuadilY");
    // Any other item's panel is its label name plus Panel; for example, lblStokDurumInfoArayiniz
    // gives lblStokDurumInfoArayinizPanel.
    return etiket + QStringLiteral("Panel");
}

QString TAramaSayfasi::arayinizCaption() const { return m_arayiniz ? m_arayiniz->text() : QString(); }

void TAramaSayfasi::lejantiGuncelle()
{
    // Only visibility changes: items that AramaLejanti no longer returns keep their last state,
    // and items without a panel in m_lejant are skipped.
    for (const LejantOgesi &item : AramaLejanti(m_props.MuadilVarYok))
        if (QWidget *w = m_lejant.value(item.objectName))
            w->setVisible(item.gorunur);
}

void TAramaSayfasi::buildMenu()
{
    QMenu *menu = m_grid->contextMenu();
    menu->setObjectName(QStringLiteral("pmArama"));
    // The export action is kept aside before the grid's items are removed, then added back in its
    // own place in the new order.
    QAction *excel = m_grid->excelAction();
    // Take the grid's own items off without deleting them (the export item is reused below).
    for (QAction *a : menu->actions())
        menu->removeAction(a);
    // Each item is owned by this page and goes into m_menuActions. An item with keys is also added
    // to m_listeIcerik, so its key works there even after the list moves to another window.
    auto add = [this, menu](const QString &text, const char *name, const QKeySequence &seq, bool visible, auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!seq.isEmpty()) {
            // The keys work wherever the focus is in the result list (the list moves into the main
            // window's "Stok Listesi" page, out of this widget).
            a->setShortcut(seq);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            m_listeIcerik->addAction(a);
        }
        a->setVisible(visible);
        connect(a, &QAction::triggered, this, slot);
        menu->addAction(a);
        m_menuActions << a;
        return a;
    };
    // code and hasRows are evaluated when an item fires, so they use the current row and result at
    // that moment.
    auto code = [this] { return currentStokKodu(); };
    // hasRows guards the items that need an open, non-empty result.
    auto hasRows = [this] { return m_acik && !sonuc().isEmpty(); };
    add(QStringLiteral("Takip Listesine Ekle"), "mmTakipListesineEkle", {}, true, [this, code, hasRows] {
        if (hasRows())
            Q_EMIT takipListesineEkle(code());
    });
    add(QStringLiteral("Alan Ayarları"), "mmAlanAyarlari", {}, true, [this] { Q_EMIT alanAyarlariIstendi(); });
    add(QStringLiteral("Resim Göster"), "mmResimGoster", QKeySequence(Qt::CTRL | Qt::Key_R), true,
        [this] { ResimGoster(false); });
    add(QStringLiteral("Muadillerini Göster"), "mmMuadilleriniGoster", QKeySequence(Qt::CTRL | Qt::Key_D), true,
        [this] { MuadilleriGoster(); });
    add(QStringLiteral("Tamamlayıcı Ürünleri Göster"), "mmTamamlayiciUrunler", {}, false, [this, code, hasRows] {
        if (hasRows())
            Q_EMIT tamamlayiciIstendi(code());
    });
    // Shown for user type 2 by the start-up.
    excel->setObjectName(QStringLiteral("mnItemArama_Excel"));
    excel->setVisible(false);
    menu->addAction(excel);
    add(QStringLiteral("Cari Bazda Stok Hareket"), "mmCariBazdaStokHareket", QKeySequence(Qt::CTRL | Qt::Key_W), true,
        [this, code, hasRows] {
            if (hasRows())
                Q_EMIT cariBazdaStokHareketIstendi(code());
        });
    add(QStringLiteral("Stok Hareket"), "mmStokHareket", QKeySequence(Qt::CTRL | Qt::Key_Q), false, [this, code, hasRows] {
        if (hasRows())
            Q_EMIT stokHareketIstendi(code());
    });
    // StokKoduKopyala copies the current cell, whichever column it is in, not only the stock code.
    add(QStringLiteral("Stok Kodu Kopyala"), "mmStokKoduKopyala", QKeySequence(Qt::CTRL | Qt::Key_C), true,
        [this] { StokKoduKopyala(); });
    add(QStringLiteral("Stok Bazında Sipariş Bakiyelerini Göster"), "mmSiparisBakiye", {}, false, [this, code, hasRows] {
        if (!hasRows())
            return;
        // The dialog lives on the stack and is destroyed when the lambda returns, so dialogGoster
        // must be done with it by then.
        TfrmMusteriSiparis d(db(), code(), window());
        dialogGoster(&d);
    });
    // Needs no result row: it lists the logged-in customer's balances.
    add(QStringLiteral("Cari Bazında Sipariş Bakiyelerini Göster"), "mmSiparisBakiyeCari", {}, false, [this] {
        TfrmMusteriSiparisCari d(db(), m_user.CariKodu, window());
        dialogGoster(&d);
    });
    add(QStringLiteral("Ürün Sepet Müşteri Listesi"), "mmUrunSepetMusteriListesi", {}, false, [this, code, hasRows] {
        if (!hasRows())
            return;
        TfrmUrunSepetListesi d(db(), code(), window());
        dialogGoster(&d);
    });
}

void TAramaSayfasi::buildOemPage()
{
    tabOem = new QWidget;
    tabOem->setObjectName(QStringLiteral("tabOemNumaralari"));
    (new QVBoxLayout(tabOem))->setContentsMargins(0, 0, 0, 0);
    m_oemIcerik = new QWidget(tabOem);
    m_oemIcerik->setObjectName(QStringLiteral("pnlOem"));
    tabOem->layout()->addWidget(m_oemIcerik);
    lblOemStokKodu = new QLabel(m_oemIcerik);
    lblOemStokKodu->setObjectName(QStringLiteral("lblOemStokKodu"));
    lblOemStokAdi = new QLabel(m_oemIcerik);
    lblOemStokAdi->setObjectName(QStringLiteral("lblOemStokAdi"));
    QFont f = lblOemStokKodu->font();
    f.setBold(true);
    lblOemStokKodu->setFont(f);
    lblOemStokAdi->setFont(f);
    m_oemGrid = new DataGrid(m_oemIcerik);
    m_oemGrid->setObjectName(QStringLiteral("grdOem"));
    GridColumn c;
    c.name = QStringLiteral("grdOemBILGI");
    c.fieldName = QStringLiteral("BILGI");
    c.caption = QStringLiteral("Oem Numaraları");
    c.width = 220;
    m_oemGrid->addColumn(c);
    m_oemGrid->setFooterVisible(false);
    // Activating an OEM row adds the search grid's current row, not the OEM row.
    connect(m_oemGrid, &DataGrid::activated, this, [this](int) { aramaSatiriniEkle(); });
    mmOem = new QPlainTextEdit(m_oemIcerik);
    mmOem->setObjectName(QStringLiteral("mmOem"));
    mmOem->setReadOnly(true);
    mmOem->setAccessibleName(QStringLiteral("OEM Numaraları"));
    auto *captions = new QHBoxLayout;
    captions->addWidget(lblOemStokKodu);
    captions->addWidget(lblOemStokAdi, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_oemGrid, 1);
    body->addWidget(mmOem, 1);
    auto *l = new QVBoxLayout(m_oemIcerik);
    l->addLayout(captions);
    l->addLayout(body, 1);
    pgcAna->addTab(tabOem, QStringLiteral("OEM Numaraları"));
    // OEM numbers load each time the OEM tab becomes current, for the search grid's current row.
    connect(pgcAna, &QTabWidget::currentChanged, this, [this](int index) {
        if (pgcAna->widget(index) == tabOem)
            oemYukle();
    });
}

void TAramaSayfasi::SayfalaraYerlestir(QTabWidget *tabs, QWidget *stokListesi, QWidget *oem)
{
    // If any target is null, the page stays as it was built.
    if (!tabs || !stokListesi || !oem)
        return;
    // Moves a content widget into a host page. It deletes the host's direct children named
    // placeholder, gives the host a vertical layout if it has none, and reparents the content into
    // it.
    auto move = [](QWidget *content, QWidget *host) {
        // The host's stand-in for missing content goes.
        for (QWidget *w : host->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->objectName() == u"placeholder")
                delete w;
        if (!host->layout())
            new QVBoxLayout(host);
        content->setParent(host);
        host->layout()->addWidget(content);
        content->show();
    };
    move(m_listeIcerik, stokListesi);
    move(m_oemIcerik, oem);
    // The old tab widget's currentChanged connection goes with it; the same connection is made
    // again on the host's tabs below.
    delete pgcAna; // its pages are empty now
    // Without the tabs, the page holds only the criteria panel, so it takes no more height than
    // its size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    pgcAna = tabs;
    // From here on, tabStokListesi and tabOem name the host's pages, so Bul's setCurrentWidget and
    // the OEM check act on the host's tabs.
    tabStokListesi = stokListesi;
    tabOem = oem;
    connect(pgcAna, &QTabWidget::currentChanged, this, [this](int index) {
        if (pgcAna->widget(index) == tabOem)
            oemYukle();
    });
}

TAramaSayfasi::~TAramaSayfasi()
{
    delete m_yazarken; // waits for its worker; nothing it started reaches this page afterwards
    m_yazarken = nullptr;
    // The result list and the OEM page may sit in the host window's pages and outlive this page (or
    // be destroyed after it in the same teardown): nothing of theirs may call back into it.
    for (const QPointer<QObject> &o : std::as_const(m_filtered))
        if (o)
            o->removeEventFilter(this);
    m_filtered.clear();
    // Cuts every connection from objects in the moved contents to this page, including lambdas
    // that use this page as context, such as the grid's activated and currentRowChanged.
    for (QWidget *moved : {m_listeIcerik.data(), m_oemIcerik.data()})
        if (moved)
            for (QObject *o : moved->findChildren<QObject *>())
                disconnect(o, nullptr, this, nullptr);
    if (pgcAna)
        disconnect(pgcAna, nullptr, this, nullptr);
    // Cleared so that eventFilter's pointer comparisons cannot match the viewports during the rest
    // of the teardown.
    m_gridViewport = nullptr;
    m_gridHeaderViewport = nullptr;
}

DataGrid *TAramaSayfasi::grid() const { return m_grid.data(); }

void TAramaSayfasi::watch(QObject *object)
{
    // A null object is ignored; every watched object is remembered so the destructor can remove
    // the filter from those still alive.
    if (!object)
        return;
    object->installEventFilter(this);
    m_filtered.append(object);
}

void TAramaSayfasi::oemYukle()
{
    // Without an open result or a current row, only the two captions are cleared; the OEM grid and
    // memo are left as they are.
    if (!m_acik || sonuc().isEmpty() || currentRow() < 0) {
        lblOemStokKodu->clear();
        lblOemStokAdi->clear();
        return;
    }
    const QString kod = currentStokKodu();
    lblOemStokKodu->setText(kod);
    lblOemStokAdi->setText(rowText(currentRow(), "stok_adi"));
    RowSet rows = StokOemNumaralari(db(), kod);
    QStringList lines;
    const int c = rows.columnIndex(u"BILGI");
    // Checking c >= 0 in the loop condition gives no lines when the BILGI column is missing, while
    // the grid still receives the rows.
    for (int i = 0; c >= 0 && i < rows.rowCount(); ++i)
        lines << asText(rows.value(i, c));
    // rows is moved into the grid only after the memo lines have been read from it.
    m_oemGrid->setRowSet(std::move(rows));
    mmOem->setPlainText(lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------- settings

void TAramaSayfasi::SunucuAyarlariniUygula(const ServerSettingsEffects &e)
{
    // The campaign colour is taken from m_props again, together with the three colour classes from
    // the server settings.
    m_renk[0] = WindowsRenk(m_props.FP_GridKmpColor);
    m_renk[1] = WindowsRenk(e.Renk1);
    m_renk[2] = WindowsRenk(e.Renk2);
    m_renk[3] = WindowsRenk(e.Renk3);
    const QString captions[4] = {m_props.StokDurumCaption, m_props.StokDurumCaption1, m_props.StokDurumCaption2,
                                 m_props.StokDurumCaption3};
    // Captions 0..3 rename the stock-state and balance columns of the same position: index 0 adds
    // no suffix and 1..3 add the digit. For example, i = 2 renames grdAramaViewStokDurum2 and
    // grdAramaViewBakiye2. An empty caption keeps the default.
    for (int i = 0; i < 4; ++i) {
        if (captions[i].isEmpty())
            continue;
        const QString suffix = i == 0 ? QString() : QString::number(i);
        m_grid->setColumnCaption(QStringLiteral("grdAramaViewStokDurum") + suffix, captions[i]);
        m_grid->setColumnCaption(QStringLiteral("grdAramaViewBakiye") + suffix, captions[i]);
    }
    const QString isk[7] = {m_props.IskKolon1, m_props.IskKolon2, m_props.IskKolon3, m_props.IskKolon4,
                            m_props.IskKolon5, m_props.IskKolon6, m_props.IskKolon7};
    // Empty rate captions are passed on too; setRateCaptions skips them, just as this loop does
    // for the grid.
    std::array<QString, 7> rateCaptions;
    for (int i = 0; i < 7; ++i) {
        rateCaptions[i] = isk[i];
        if (!isk[i].isEmpty())
            m_grid->setColumnCaption(QStringLiteral("grdAramaViewOran%1").arg(i + 1), isk[i]);
    }
    m_panel->setRateCaptions(rateCaptions);
    // FiyatSekmesi sets the panel's visibility here, replacing any earlier F12 toggle.
    m_panel->setVisible(e.FiyatSekmesi);
    // The legend was built before the settings came: the equivalent items follow MuadilVarYok now.
    lejantiGuncelle();
    // Only switches to the catalogue view; a false setting leaves the current view as it is.
    if (e.KatalogGorunum)
        KatalogGorunumunuAyarla(true);
    // Repaints the grid so the new colours and captions show at once.
    m_grid->tableView()->viewport()->update();
}

void TAramaSayfasi::KolonBayraklariniUygula(const RowSet &flags)
{
    // Without the user's row every governed column stays hidden.
    auto flagOn = [&flags](const char *name) {
        // A flag is on only if its column exists, the row set has a row, and the first row's value
        // reads as 1.
        const int c = flags.columnIndex(QString::fromLatin1(name));
        return c >= 0 && !flags.isEmpty() && asInt(flags.value(0, c)) == 1;
    };
    // The store count is at least 1. Extra stock-state and balance columns need more: suffix 1
    // needs 2 or more, suffix 2 needs 3, suffix 3 needs 4. For example, StokDurum 3 shows DURUM,
    // DURUM 2 and DURUM 3 but hides DURUM 4.
    const int stores = qMax(1, m_props.StokDurum);
    for (const KolonTanimi &k : Kolonlar) {
        if (!k.flag)
            continue;
        bool on = flagOn(k.flag);
        const QString name = QString::fromLatin1(k.name);
        if (name.endsWith(u'1') && (name.contains(u"StokDurum") || name.contains(u"Bakiye")))
            on = on && stores > 1;
        else if (name.endsWith(u'2') && (name.contains(u"StokDurum") || name.contains(u"Bakiye")))
            on = on && stores >= 3;
        else if (name.endsWith(u'3') && (name.contains(u"StokDurum") || name.contains(u"Bakiye")))
            on = on && stores >= 4;
        m_grid->setColumnVisible(name, on);
    }
    // A non-empty kl_baslik replaces the caption of the sales-price column.
    const int baslik = flags.columnIndex(u"kl_baslik");
    if (baslik >= 0 && !flags.isEmpty() && !asText(flags.value(0, baslik)).isEmpty())
        m_grid->setColumnCaption(QStringLiteral("grdAramaViewsizin_fiat"), asText(flags.value(0, baslik)));
    // The panel's rate fields follow the same kl_isk flags as the grid's rate columns; the
    // temporary byte array lives until flagOn returns.
    for (int i = 0; i < 7; ++i)
        m_panel->setRateVisible(i, flagOn(QStringLiteral("kl_isk%1").arg(i + 1).toLatin1().constData()));
}

void TAramaSayfasi::PuanKolonlari(bool puan, bool puanDeger)
{
    m_grid->setColumnVisible(QStringLiteral("grdAramaViewSTOKPUAN"), puan);
    m_grid->setColumnVisible(QStringLiteral("grdAramaViewSTOKPUANDEGER"), puanDeger);
}

void TAramaSayfasi::ResimKisayolunuBirak()
{
    // Removing the action from m_listeIcerik takes away its Ctrl+R in the result list; the item
    // stays in the context menu.
    for (QAction *a : m_menuActions)
        if (a->objectName() == u"mmResimGoster")
            m_listeIcerik->removeAction(a);
}

// ---------------------------------------------------------------- operations

int TAramaSayfasi::dialogGoster(QDialog *dialog)
{
    // A hook set from outside can show the dialog its own way; without one, the dialog runs
    // modally.
    return m_dialogGoster ? m_dialogGoster(dialog) : dialog->exec();
}

const RowSet &TAramaSayfasi::sonuc() const { return m_grid->rowSet(); }
// Without an open result, the current row is -1, so every caller built on rowText sees no row.
int TAramaSayfasi::currentRow() const { return m_acik ? m_grid->currentRow() : -1; }

QString TAramaSayfasi::rowText(int row, const char *column) const
{
    // A negative row gives an empty text without touching the row set.
    return row < 0 ? QString() : cellText(sonuc(), row, column);
}

QVariant TAramaSayfasi::rowValue(int row, const char *column) const
{
    return row < 0 ? QVariant() : cellValue(sonuc(), row, column);
}

QString TAramaSayfasi::currentStokKodu() const { return rowText(currentRow(), "stok_kodu"); }

void TAramaSayfasi::Bul()
{
    // 1. Customers need the search right; salespeople always search.
    if (!m_user.isSalesperson() && !m_user.Aramayapsin) {
        ShowMessageForm(QString::fromUtf8(AramaYetkisiYokMesaji), MessageAttention);
        return;
    }
    // 2. A search typed ahead of this one is no longer shown or logged.
    if (m_yazarken)
        m_yazarken->durdur();
    // The history cursor goes back to 0, so the next "<" press starts again at the newest entry.
    m_gecmis.resetCursor();
    btnBul->setEnabled(false);
    // The guard re-enables Bul and hides the wait display on every exit: each early return below
    // and a rethrown query error.
    auto done = qScopeGuard([this] {
        btnBul->setEnabled(true);
        if (m_beklemeGizle)
            m_beklemeGizle();
    });
    // 3.
    if (!aramaSekmesiAktif()) {
        // When the search tab is not active, the host is asked to show it and the quick-search box
        // takes focus.
        Q_EMIT aramaSekmesiIstendi();
        edtHizliArama->setFocus();
    }
    pgcAna->setCurrentWidget(tabStokListesi);
    // 4.
    const AramaKriterleri k = kriterler();
    // The parameters are built before the criterion check, but nothing is sent when the check
    // fails.
    const AramaParametreleri p = AramaParametreleriniHazirla(k, m_props.FCompanyBr, m_user);
    // 5.
    if (!KriterVarMi(k)) {
        ShowMessageForm(QString::fromUtf8(KriterYokMesaji), MessageAttention);
        return;
    }
    // 6. The row-change handler stays detached while the result opens.
    m_acik = false;
    RowSet rows;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored by its guard, even when the query throws.
        auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        m_aciliyor = true;
        // Its guard clears m_aciliyor at the end of this block, before the explicit satirDegisti
        // call, so the row changes from setRowSet and setCurrentRow are ignored until then.
        auto opening = qScopeGuard([this] { m_aciliyor = false; });
        try {
            rows = AramaCalistir(db(), m_prosedur, p);
        } catch (...) {
            // On failure the grid is emptied, the panel cleared and m_acik left false; the error
            // goes to the caller, and no log entry is written.
            m_grid->clear(); // the result is closed, as after any failed open
            m_panel->setRow(RowSet(), -1);
            throw;
        }
        // The count is taken before rows is moved into the grid.
        const int count = rows.rowCount();
        m_grid->setRowSet(std::move(rows));
        m_acik = true;
        if (count > 0)
            m_grid->setCurrentRow(m_grid->model()->sourceRow(0));
    }
    // Called once, after opening, so the panel and note show the first row.
    satirDegisti();
    const int count = sonuc().rowCount();
    // 7.
    if (aramaSekmesiAktif()) {
        if (count == 0) {
            const QString message = SonucYokMesaji(k);
            if (!message.isEmpty())
                ShowMessageForm(message, MessageAttention);
            edtHizliArama->setFocus();
        } else {
            m_grid->tableView()->setFocus();
        }
    }
    // 8., 9.
    aramayiKaydet(k, count);
    Q_EMIT aramaTamamlandi(count);
}

void TAramaSayfasi::aramayiKaydet(const AramaKriterleri &k, int count)
{
    AramaKaydet(db(), AramaKaydiHazirla(m_user, AramaOzeti(k), count,
                                        AktifSureDakika(m_aktifSure ? m_aktifSure() : QString()), m_baglantiId));
    // Equivalent-product searches are logged but kept out of the history.
    if (k.Muadil.isEmpty())
        m_gecmis.push(TAramaGecmisi::fromKriter(k));
}

void TAramaSayfasi::Temizle()
{
    // Stopped first, as in Bul, so a typed-ahead search is not shown after the page is cleared.
    if (m_yazarken)
        m_yazarken->durdur();
    edtHizliArama->clear();
    edtMuadil->clear();
    edtTamamlayici->clear();
    cmbMarka->setCurrentIndex(-1);
    cmbMarka->setEditText(QString());
    // This index change runs aracMarkaDegisti, which clears the models; cmbModel is cleared again
    // below.
    cmbAracMarka->setCurrentIndex(-1);
    edtGrupKodu->clear();
    edtOrjinalKodu->clear();
    chkKmp->setChecked(false);
    chkYeni->setChecked(false);
    chkLDYedek->setChecked(false);
    cmbModel->setCurrentIndex(-1);
    // This index change runs anaKategoriDegisti, which returns on the empty text, so cmbAlt1 is
    // cleared explicitly below.
    cmbAna->setCurrentIndex(-1);
    cmbDurum->setCurrentIndex(-1);
    cmbAlt2->setCurrentIndex(-1);
    cmbAlt1->clear();
    cmbModel->clear();
    // m_acik goes false before the grid is cleared, so the row-change handler and the menu actions
    // see no result.
    m_acik = false;
    m_grid->clear();
    m_panel->setRow(RowSet(), -1);
    m_panel->setNote(QString());
    Q_EMIT aramaSekmesiIstendi();
    edtHizliArama->setFocus();
    m_gecmis.resetCursor();
}

void TAramaSayfasi::Onceki()
{
    // Restores only the fields a history entry keeps; categories, LDYedek and the hidden boxes
    // stay as they are. A slot never filled clears the restored fields.
    const TAramaGecmisi::Kayit k = m_gecmis.onceki();
    edtHizliArama->setText(k.HizliArama);
    chkKmp->setChecked(k.Kampanya);
    chkYeni->setChecked(k.Yeni);
    // The brand goes into the edit text, so a brand no longer in the list still shows.
    cmbMarka->setEditText(k.Marka);
    const int brand = k.AracMarka.isEmpty() ? -1 : cmbAracMarka->findText(k.AracMarka);
    // Setting the vehicle brand runs aracMarkaDegisti, which reloads the models, so the model can
    // then be found by its text; a missing model gives -1.
    cmbAracMarka->setCurrentIndex(brand);
    cmbModel->setCurrentIndex(k.AracModel.isEmpty() ? -1 : cmbModel->findText(k.AracModel));
    // An index past the end becomes -1; -1 itself passes through and clears the selection.
    cmbDurum->setCurrentIndex(k.DurumIndex < cmbDurum->count() ? k.DurumIndex : -1);
    edtGrupKodu->setText(k.GrupKodu);
    edtOrjinalKodu->setText(k.OrjinalKodu);
}

bool TAramaSayfasi::katalogGorunum() const { return btnGorunum->property("Tag").toInt() == 1; }

void TAramaSayfasi::KatalogGorunumunuAyarla(bool katalog)
{
    // Both views are the same grid: every column, icon, colour, hint and double click stays; only
    // the picture column changes its field, its look and its width (and the rows their height).
    const int col = m_grid->findColumn(QStringLiteral("grdAramaViewResim"));
    RowSetModel *model = m_grid->model();
    QHeaderView *rows = m_grid->tableView()->verticalHeader();
    // The list view's row height is saved on the first call only, so switching back restores it.
    if (m_listeSatirYuksekligi < 0)
        m_listeSatirYuksekligi = rows->defaultSectionSize();
    const int width = katalog ? 200 : 42;
    if (col >= 0) {
        GridColumn &c = model->columnRef(col);
        c.width = width;
        if (katalog) {
            // The catalogue view shows the picture itself, taken from STOK_IMG; the list view puts
            // back the camera icon driven by IMG.
            c.editor = EditorKind::Image;
            c.icon = nullptr;
        } else {
            c.editor = EditorKind::Text;
            c.icon = [](const RowSet &r, int row) { return ResimVar(cellValue(r, row, "IMG")) ? KameraIkonu() : QIcon(); };
        }
        c.text = emptyText;
        model->setColumnField(col, katalog ? QStringLiteral("STOK_IMG") : QStringLiteral("IMG"));
    }
    m_grid->setColumnWidth(QStringLiteral("grdAramaViewResim"), width);
    // For example, the catalogue view makes the picture column 200 wide and the rows
    // GridPictureSide(200) + 4 high.
    rows->setDefaultSectionSize(katalog ? GridPictureSide(width) + 4 : m_listeSatirYuksekligi);
    btnGorunum->setText(katalog ? QStringLiteral("Liste Görünüm") : QStringLiteral("Katalog Görünüm"));
    btnGorunum->setProperty("Tag", katalog ? 1 : 0);
    // Only the next Bul uses the chosen procedure; changing the view alone does not reload the
    // rows.
    m_prosedur = QString::fromLatin1(katalog ? AramaProsedurKatalog : AramaProsedurListe);
}

void TAramaSayfasi::GorunumDegistir()
{
    // Checked before switching, because the switch is followed by a search that would otherwise
    // show this message after the view had already changed.
    if (!KriterVarMi(kriterler())) {
        ShowMessageForm(QString::fromUtf8(KriterYokMesaji), MessageAttention);
        return;
    }
    KatalogGorunumunuAyarla(!katalogGorunum());
    Bul();
}

void TAramaSayfasi::TedarikciListesiAc()
{
    TfrmTedarikci d(TedarikciListesi(db()), window());
    dialogGoster(&d);
    // A pick replaces the brand text. If the dialog closes without a pick, a brand already in the
    // box still starts a search.
    if (!d.secilen().isEmpty())
        cmbMarka->setEditText(d.secilen());
    if (!cmbMarka->currentText().isEmpty())
        Bul();
}

void TAramaSayfasi::FirsatUrunleriniGetir()
{
    Temizle();
    // The group code E counts as a criterion for KriterVarMi and is cleared by the guard after
    // Bul, even if Bul throws; AramaParametreleriniHazirla reads it according to the installation.
    edtGrupKodu->setText(QStringLiteral("E"));
    auto reset = qScopeGuard([this] { edtGrupKodu->clear(); });
    Bul();
}

void TAramaSayfasi::MuadilleriGoster()
{
    const int row = currentRow();
    // Does nothing without a current row or when the row has no equivalents (muadil <= 0).
    if (row < 0 || asInt(rowValue(row, "muadil")) <= 0)
        return;
    const QString grup = rowText(row, "muadil_kod");
    // With the separate equivalents view, the host handles the request and the search stays as it
    // is. Otherwise the criteria are cleared, a search runs on the equivalents group alone, and
    // the group text is removed afterwards.
    if (m_props.MuadilUygulama) {
        Q_EMIT muadilDialogIstendi(grup, rowText(row, "stok_kodu"));
        return;
    }
    Temizle();
    edtMuadil->setText(grup);
    auto reset = qScopeGuard([this] { edtMuadil->clear(); });
    Bul();
}

void TAramaSayfasi::ResimGoster(bool veriKumesiyle)
{
    const int row = currentRow();
    if (!aramaSekmesiAktif() || row < 0 || !ResimVar(rowValue(row, "IMG")))
        return;
    // With veriKumesiyle, the viewer gets the grid as its picture source, as a double click on the
    // picture column asks; the menu item opens the single product.
    GridResimKaynagi kaynak(m_grid);
    TfrmResim d(db(), rowText(row, "stok_kodu"), rowText(row, "stok_adi"), veriKumesiyle ? &kaynak : nullptr, window());
    dialogGoster(&d);
}

void TAramaSayfasi::UrunPaneliniDegistir()
{
    m_panel->setVisible(!m_panel->isVisible());
    // The note is loaded when the panel is shown, because notuYukle skips it while the panel is
    // hidden.
    if (m_panel->isVisible())
        notuYukle();
}

void TAramaSayfasi::HizliAramayaGit()
{
    Q_EMIT aramaSekmesiIstendi();
    edtHizliArama->setFocus();
}

void TAramaSayfasi::StokKoduKopyala()
{
    // A basket hook that is set and returns true takes over the copy. Otherwise the current cell's
    // display text is copied, falling back to the raw value for icon-only cells whose text is
    // empty.
    if (m_sepetKopyala && m_sepetKopyala())
        return;
    const QModelIndex index = m_grid->tableView()->currentIndex();
    if (!index.isValid())
        return;
    const QString text = m_grid->model()->data(index, Qt::DisplayRole).toString();
    const QString raw = m_grid->model()->data(index, RowSetModel::RawValueRole).toString();
    QGuiApplication::clipboard()->setText(text.isEmpty() ? raw : text);
}

void TAramaSayfasi::MusteriDegisti(bool sepetSekmesiAktif)
{
    // While the basket tab is active, nothing happens. Otherwise a change of customer searches
    // again with the same criteria, or clears the page when there are none.
    if (sepetSekmesiAktif)
        return;
    if (KriterVarMi(kriterler()))
        Bul();
    else
        Temizle();
}

void TAramaSayfasi::aramaSatiriniEkle()
{
    if (!m_acik || sonuc().isEmpty() || currentRow() < 0)
        return;
    // The second argument marks the result list as the source of the order line.
    Q_EMIT siparisEkle(currentStokKodu(), QStringLiteral("liste"));
}

void TAramaSayfasi::satirDegisti()
{
    // Ignored while Bul is opening a result; Bul calls it once afterwards.
    if (m_aciliyor)
        return;
    const int row = currentRow();
    m_panel->setRow(sonuc(), row);
    notuYukle();
}

void TAramaSayfasi::notuYukle()
{
    // Only while the panel is visible and the result holds rows: one query per row change.
    if (!m_panel->isVisible() || !m_acik || sonuc().isEmpty() || currentRow() < 0)
        return;
    // m_notSorgu counts the note queries made.
    ++m_notSorgu;
    m_panel->setNote(StokNotu(db(), currentStokKodu()));
}

void TAramaSayfasi::hucreCiftTiklandi(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const GridColumn &c = m_grid->model()->column(index.column());
    // The view index is mapped to its RowSet row before any value is read.
    const int row = m_grid->model()->sourceRow(index.row());
    if (c.name == u"grdAramaViewResim") {
        if (ResimVar(rowValue(row, "IMG")))
            ResimGoster(true);
        return;
    }
    if (c.name == u"grdAramaViewmuadil") {
        if (asInt(rowValue(row, "muadil")) > 0)
            MuadilleriGoster();
        return;
    }
    if (c.name == u"grdAramaViewtamamlayici") {
        if (asInt(rowValue(row, "tamamlayici")) == 1)
            Q_EMIT tamamlayiciIstendi(rowText(row, "stok_kodu"));
        return;
    }
    // Every other column adds the current row to the order; the three special columns never do,
    // even when they have nothing to show.
    aramaSatiriniEkle();
}

bool TAramaSayfasi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // Enter in any watched criteria widget starts a search, and the key is consumed even while
        // Bul is running and its button is disabled.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && w && m_criteria->isAncestorOf(w)
            && !qobject_cast<QPushButton *>(w)) {
            if (btnBul->isEnabled())
                Bul();
            return true;
        }
    }
    // A double click selects the whole quick-search text instead of a single word.
    if (watched == edtHizliArama && event->type() == QEvent::MouseButtonDblClick) {
        edtHizliArama->selectAll();
        return true;
    }
    // Pointer comparisons first: the grid's parts may be in the middle of their own destruction.
    if (watched == m_gridViewport.data() && event->type() == QEvent::MouseButtonDblClick && m_grid) {
        QTableView *table = m_grid->tableView();
        auto *me = static_cast<QMouseEvent *>(event);
        // indexAt takes viewport coordinates, which is where this filter sits.
        const QModelIndex index = table->indexAt(me->position().toPoint());
        if (index.isValid()) {
            table->setCurrentIndex(index);
            hucreCiftTiklandi(index);
        }
        return true; // handled here: the grid's own double click would add the row again
    }
    if (watched == m_gridHeaderViewport.data() && event->type() == QEvent::ToolTip && m_grid) {
        QTableView *table = m_grid->tableView();
        auto *he = static_cast<QHelpEvent *>(event);
        // logicalIndexAt gives the model column under the pointer. The tooltip is that column's
        // header hint from Kolonlar; a column without one hides any tooltip.
        const int section = table->horizontalHeader()->logicalIndexAt(he->pos());
        QString tip;
        if (section >= 0) {
            const QString name = m_grid->model()->column(section).name;
            for (const KolonTanimi &k : Kolonlar)
                if (k.altBaslik && name == QLatin1String(k.name))
                    tip = QString::fromUtf8(k.altBaslik);
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), tip, table->horizontalHeader());
        // Every header tooltip event is consumed, so the header never shows its own tooltip.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace varendo
