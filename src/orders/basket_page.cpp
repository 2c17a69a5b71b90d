/*
 * The basket tab: a grid of basket lines with a scope choice (the user's lines or the whole
 * basket), a mark-all box, an order note, shipping branches, totals and the order commands. Every
 * read and change goes through a BasketStore built on the engine returned by m_hooks. Each change
 * (marking, deleting, moving, quantity) ends by calling openBasket, which reloads the listing and
 * totals and restores the current line. m_opening guards openBasket against re-entry, and sending
 * is delegated to an OrderSubmitter that receives the page itself.
 */
#include "basket_page.h"
#include "quick_order_dialog.h"

#include "basket_dialogs.h"
#include "catalogue_icons.h"
#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "messages.h"
#include "picture_viewer.h"
#include "program_user.h"
#include "properties.h"
#include "report_document.h"
#include "catalogue_queries.h"
#include "stock_presentation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace varendo {

namespace {
// Starts showing zero money and refuses focus, so Tab skips the totals. setTotals overwrites the
// text.
QLineEdit *totalField(const QString &name)
{
    auto *e = new QLineEdit(MoneyText(0));
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(110);
    return e;
}

// Builds a grid column from its name, field and caption; the format and visibility are optional.
GridColumn col(const QString &name, const QString &field, const QString &caption, int width,
               const QString &format = QString(), bool visible = true)
{
    GridColumn c;
    c.name = name;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    c.visible = visible;
    return c;
}

// "2026-12-12 09:30:15.123" shown as "12.12.2026 09:30".
QString DateTimeText(const QVariant &v)
{
    // left(19) drops fractional seconds before parsing. An unparsable value is shown as its raw
    // text.
    const QDateTime dt = QDateTime::fromString(asText(v).left(19), Qt::ISODate);
    return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : asText(v);
}

// A stock-state column: the state's icon without its text (the hint tells it).
GridColumn statusColumn(const QString &name, const QString &field)
{
    GridColumn c = col(name, field, QStringLiteral("Stok Durumu"), 56);
    c.alignment = Qt::AlignCenter;
    c.icon = [field](const RowSet &rows, int row) {
        // The field's text picks the state. An unknown state gives no icon, and the text lambda
        // below blanks the cell.
        const StokDurumBilgi *d = StokDurumBul(asText(rows.value(row, field)));
        return d ? KucukIkon(d->ikon) : QIcon();
    };
    c.text = [](const QVariant &, const RowSet &, int) { return QString(); };
    return c;
}

QString hintText(QString text)
{
    // The hint texts break lines with carriage returns.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs after the pair replacement, so "\r\n" becomes one newline rather than two. A lone "\r"
    // still becomes a line break.
    text.replace(u'\r', u'\n');
    return text;
}
} // namespace

TBasketPage::TBasketPage(TProperties &props, TProgramUser &user, QWidget *parent)
    : QWidget(parent), m_props(props), m_user(user)
{
    setObjectName(QStringLiteral("pnlSepet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    // Above the grid: which lines, and marking all.
    auto *top = new QHBoxLayout;
    auto *rg = new QGroupBox;
    rg->setObjectName(QStringLiteral("rgSepet"));
    auto *rgl = new QHBoxLayout(rg);
    rgl->setContentsMargins(6, 2, 6, 2);
    m_rbKullanici = new QRadioButton(QStringLiteral("Kullanıcı Sepeti"));
    m_rbKullanici->setObjectName(QStringLiteral("rbKullaniciSepeti"));
    m_rbTum = new QRadioButton(QStringLiteral("Tüm Sepet"));
    m_rbTum->setObjectName(QStringLiteral("rbTumSepet"));
    // The whole basket is the starting scope. m_rbKullanici and m_rbTum share the group box, so
    // they are mutually exclusive.
    m_rbTum->setChecked(true);
    rgl->addWidget(m_rbKullanici);
    rgl->addWidget(m_rbTum);
    top->addWidget(rg);
    m_tumunuSec = new QCheckBox(QStringLiteral("Tümünü Seç"));
    m_tumunuSec->setObjectName(QStringLiteral("chkTumunuSec"));
    // Starts checked. markAll reads the state after the click, so the first click writes
    // "unmarked" to every line.
    m_tumunuSec->setChecked(true);
    top->addWidget(m_tumunuSec);
    top->addStretch();
    layout->addLayout(top);
    // Only m_rbTum is connected. Choosing "Kullanıcı Sepeti" unchecks it, so this signal reopens
    // the basket in both directions.
    connect(m_rbTum, &QRadioButton::toggled, this, [this](bool) { openBasket(); });
    connect(m_tumunuSec, &QCheckBox::clicked, this, [this] { markAll(); });

    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("grdSepet"));
    buildGrid();
    layout->addWidget(m_grid, 1);

    // Under the grid: note, branch, totals, commands.
    auto *bottom = new QHBoxLayout;
    auto *notBox = new QGroupBox(QStringLiteral("Notlar"));
    auto *nl = new QVBoxLayout(notBox);
    m_notlar = new QPlainTextEdit;
    m_notlar->setObjectName(QStringLiteral("mmNotlar"));
    m_notlar->setTabChangesFocus(true);
    m_notlar->setMaximumHeight(90);
    connect(m_notlar, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_notlar->toPlainText();
        // Caps the note at 280 characters. The blocker stops setPlainText from re-entering this
        // handler, and the cursor is moved back to the end because setPlainText resets it.
        if (t.size() > 280) {
            QSignalBlocker b(m_notlar);
            m_notlar->setPlainText(t.left(280));
            m_notlar->moveCursor(QTextCursor::End);
        }
    });
    nl->addWidget(m_notlar);
    bottom->addWidget(notBox, 2);

    m_sevkiyat = new QGroupBox(QStringLiteral("Sevkiyat Yeri"));
    m_sevkiyat->setObjectName(QStringLiteral("rdoSevkiyatYeri"));
    m_sevkiyatLayout = new QVBoxLayout(m_sevkiyat);
    // Hidden until fillBranches is called with cokluSube set.
    m_sevkiyat->setVisible(false);
    bottom->addWidget(m_sevkiyat);

    auto *totals = new QGroupBox(QStringLiteral("Alt Toplamlar"));
    totals->setObjectName(QStringLiteral("grpAltToplamlar"));
    auto *tf = new QFormLayout(totals);
    tf->setLabelAlignment(Qt::AlignRight);
    m_brut = totalField(QStringLiteral("edtBrutTutar"));
    m_iskonto = totalField(QStringLiteral("edtIskonto"));
    m_ara = totalField(QStringLiteral("edtAraToplam"));
    m_kdv = totalField(QStringLiteral("edtKDV"));
    m_genel = totalField(QStringLiteral("edtGenelToplam"));
    QFont bold = m_genel->font();
    bold.setBold(true);
    m_genel->setFont(bold);
    m_satirIsk = totalField(QStringLiteral("edtSatirIskonto"));
    // Hidden but still filled by setTotals, so the line discount is kept in the widget even when
    // not shown.
    m_satirIsk->setVisible(false);
    tf->addRow(QStringLiteral("Brüt Tutar"), m_brut);
    tf->addRow(QStringLiteral("İskonto"), m_iskonto);
    tf->addRow(QStringLiteral("Ara Toplam"), m_ara);
    tf->addRow(QStringLiteral("KDV"), m_kdv);
    tf->addRow(QStringLiteral("Genel Toplam"), m_genel);
    bottom->addWidget(totals);

    m_karsilanabilir = new QGroupBox(QStringLiteral("Karşılanabilir Toplamlar"));
    m_karsilanabilir->setObjectName(QStringLiteral("grpKarsilanabilir"));
    auto *kf = new QFormLayout(m_karsilanabilir);
    kf->setLabelAlignment(Qt::AlignRight);
    m_kToplam = totalField(QStringLiteral("edtKToplam"));
    m_kKdv = totalField(QStringLiteral("edtKKDV"));
    m_kGenel = totalField(QStringLiteral("edtKGenelToplam"));
    kf->addRow(QStringLiteral("Toplam"), m_kToplam);
    kf->addRow(QStringLiteral("KDV"), m_kKdv);
    kf->addRow(QStringLiteral("Genel Toplam"), m_kGenel);
    // openBasket sets its visibility from m_showSatisfiable on every load.
    m_karsilanabilir->setVisible(false);
    bottom->addWidget(m_karsilanabilir);

    auto *cmds = new QVBoxLayout;
    m_gonder = new QPushButton(QStringLiteral("Sipariş Gönder"));
    m_gonder->setObjectName(QStringLiteral("btnSiparisGonder"));
    m_gonder->setMinimumHeight(44);
    QFont gf = m_gonder->font();
    gf.setBold(true);
    m_gonder->setFont(gf);
    m_sil = new QPushButton(QStringLiteral("Tüm Sepeti Sil"));
    m_sil->setObjectName(QStringLiteral("btnTumSepetiSil"));
    cmds->addWidget(m_gonder);
    cmds->addWidget(m_sil);
    auto *hizli = new QPushButton(QuickOrderTexts::Title + QStringLiteral("..."));
    hizli->setObjectName(QStringLiteral("btnHizliSiparis"));
    hizli->setToolTip(QStringLiteral("Birçok ürünü kod ve miktarıyla birlikte yapıştırarak sepete ekler"));
    cmds->addWidget(hizli);
    connect(hizli, &QPushButton::clicked, this, &TBasketPage::openQuickOrder);
    cmds->addStretch();
    bottom->addLayout(cmds);
    layout->addLayout(bottom);
    connect(m_gonder, &QPushButton::clicked, this, &TBasketPage::sendOrder);
    connect(m_sil, &QPushButton::clicked, this, &TBasketPage::deleteBasket);

    // A page action running the same sendOrder as the button; it is added to the page's actions
    // without a shortcut here.
    auto *hemen = new QAction(QStringLiteral("Sipariş Gönder"), this);
    hemen->setObjectName(QStringLiteral("Hemen"));
    connect(hemen, &QAction::triggered, this, &TBasketPage::sendOrder);
    addAction(hemen);
}

TBasketPage::~TBasketPage() = default;

void TBasketPage::openQuickOrder()
{
    StatementEngine *e = engine();
    if (!e)
        return;
    // The dialog gets a function that fetches the engine on each call, not the current pointer.
    // afterWrite reloads the basket whenever the dialog writes lines.
    TfrmHizliSiparis dlg([this] { return engine(); }, m_user, m_props, window());
    dlg.afterWrite = [this] { openBasket(); };
    dlg.exec();
}

void TBasketPage::buildGrid()
{
    // The only editable column; its edits are picked up by the cellEdited handler below, not saved
    // by the grid.
    GridColumn onay = col(QStringLiteral("grdSepetViewOnay"), QStringLiteral("sp_onay"), QStringLiteral("Onay"), 44);
    onay.editor = EditorKind::CheckBox;
    onay.editable = true;
    m_grid->addColumn(onay);
    m_grid->addColumn(col(QStringLiteral("grdSepetViewStokKodu"), QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewStokAdi"), QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 220));
    GridColumn resim = col(QStringLiteral("grdSepetViewResim"), QStringLiteral("IMG"), QStringLiteral("Resim"), 44);
    resim.alignment = Qt::AlignCenter;
    resim.text = [](const QVariant &, const RowSet &, int) { return QString(); };
    // A camera icon for lines whose IMG value counts as having a picture, with no text.
    resim.icon = [](const RowSet &rows, int row) { return ResimVar(rows.value(row, u"IMG")) ? KameraIkonu() : QIcon(); };
    m_grid->addColumn(resim);
    m_grid->addColumn(col(QStringLiteral("grdSepetViewNot"), QStringLiteral("sp_not"), QStringLiteral("Not"), 120));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewSepetKayit"), QStringLiteral("sepet_kayit"), QStringLiteral("Sepete atan"), 110));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewUreticiKodu"), QStringLiteral("uretici_kodu"), QStringLiteral("ORJİNAL KODU"), 110));
    GridColumn zaman = col(QStringLiteral("grdSepetViewKayitZamani"), QStringLiteral("kayit_zamani"), QStringLiteral("Tarih Saat"), 118);
    zaman.text = [](const QVariant &v, const RowSet &, int) { return DateTimeText(v); };
    m_grid->addColumn(zaman);
    m_grid->addColumn(col(QStringLiteral("grdSepetViewMarka"), QStringLiteral("marka"), QStringLiteral("Tedarikçi"), 90));
    GridColumn muadil = col(QStringLiteral("grdv_spt_Muadil"), QStringLiteral("muadil"), QStringLiteral("M"), 34);
    muadil.alignment = Qt::AlignCenter;
    muadil.text = [](const QVariant &, const RowSet &, int) { return QString(); };
    muadil.icon = [this](const RowSet &rows, int row) {
        // MuadilIkon returns a negative index when no icon applies, which leaves the cell empty.
        const int i = MuadilIkon(rows.value(row, u"muadil"), m_props.MuadilVarYok);
        return i >= 0 ? MuadilIkonu(i) : QIcon();
    };
    muadil.hint = [this](const RowSet &rows, int row) {
        return MuadilIpucu(rows.value(row, u"muadil"), m_props.MuadilVarYok, true);
    };
    m_grid->addColumn(muadil);
    m_grid->addColumn(col(QStringLiteral("grdSepetViewMiktar"), QStringLiteral("miktar"), QStringLiteral("Miktar"), 70,
                          QString::fromLatin1(FormatMiktar)));
    // The main stock state tells its state (or, for salespeople, the open orders) as its hint.
    GridColumn durum = statusColumn(QStringLiteral("grdSepetViewStokDurum"), QStringLiteral("stok_durum"));
    durum.hint = [this](const RowSet &rows, int row) {
        StokIpucuBaglami b;
        b.plasiyer = m_user.isSalesperson();
        b.yoldaSiparisMiktari = m_props.YoldaSiparisMiktari;
        if (m_hooks.arayinizCaption)
            b.arayinizCaption = m_hooks.arayinizCaption();
        const QString kod = asText(rows.value(row, u"stok_kodu"));
        // The open-order text is fetched lazily through this closure, so the database is queried
        // only if the hint needs it.
        b.acikSiparisMetni = [this, kod] {
            StatementEngine *e = engine();
            return e ? AcikSiparisMetni(*e, kod, m_user.isSalesperson()) : QString();
        };
        return hintText(StokDurumIpucu(asText(rows.value(row, u"stok_durum")), StokDurumKolonu::SepetAna, b));
    };
    m_grid->addColumn(durum);
    m_grid->addColumn(statusColumn(QStringLiteral("grdSepetViewStokDurum1"), QStringLiteral("stok_durum1")));
    m_grid->addColumn(statusColumn(QStringLiteral("grdSepetViewStokDurum2"), QStringLiteral("stok_durum2")));
    GridColumn d3 = statusColumn(QStringLiteral("grdSepetViewStokDurum3"), QStringLiteral("stok_durum3"));
    // The fourth stock state exists in the grid but starts hidden.
    d3.visible = false;
    m_grid->addColumn(d3);
    GridColumn fabrika = col(QStringLiteral("grdSepetViewFabrikaStok"), QStringLiteral("TSTOKDURUM"), QStringLiteral("Fabrika Stok"), 60);
    fabrika.text = [](const QVariant &, const RowSet &, int) { return QString(); };
    fabrika.icon = [](const RowSet &rows, int row) {
        const int i = FabrikaStokIkon(rows.value(row, u"TSTOKDURUM"));
        return i >= 0 ? KucukIkon(i) : QIcon();
    };
    // The supplier's own words about its stock, asked when the mouse rests on the cell.
    fabrika.hint = [this](const RowSet &rows, int row) {
        StatementEngine *e = engine();
        // No hint without an engine or when the factory state has no icon, so a plain cell never
        // triggers a query.
        if (!e || FabrikaStokIkon(rows.value(row, u"TSTOKDURUM")) < 0)
            return QString();
        return hintText(TedarikciStokIpucu(*e, asText(rows.value(row, u"stok_kodu")), m_user.isSalesperson()));
    };
    m_grid->addColumn(fabrika);
    // Balances: green with stock, blue for the main store when the factory has it, red otherwise.
    for (int i = 0; i < 4; ++i) {
        const QString suffix = i == 0 ? QString() : QString::number(i);
        const QString field = QStringLiteral("STOK_BAKIYE") + suffix;
        GridColumn bakiye = col(QStringLiteral("Grdv_Spt_Bakiye") + suffix, field, QStringLiteral("Bakiye"), 60,
                                QString::fromLatin1(FormatMiktar), false);
        const bool ana = i == 0;
        bakiye.style = [field, ana](const RowSet &rows, int row) -> std::optional<CellStyle> {
            // Any exception while reading or colouring the value drops the style, so a bad cell is
            // drawn plainly instead of breaking painting.
            try {
                const HucreRengi h = BakiyeHucreRengi(asReal(rows.value(row, field)), ana, asBool(rows.value(row, u"TSTOKDURUM")));
                return CellStyle{h.arkaPlan, h.yazi, std::nullopt};
            } catch (...) {
                return std::nullopt;
            }
        };
        m_grid->addColumn(bakiye);
    }
    m_grid->addColumn(col(QStringLiteral("grdSepetViewBirim"), QStringLiteral("olcu_br1"), QStringLiteral("Birim"), 50));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewListeFiat"), QStringLiteral("Liste_fiat"), QStringLiteral("Liste Fiyatı"), 85,
                          QString::fromLatin1(FormatFiyat)));
    const QStringList discountCaptions{QStringLiteral("İsk1 %"), QStringLiteral("İsk2 %"), QStringLiteral("İsk3 %"),
                                       QStringLiteral("İsk4 %"), QStringLiteral("İsk5 %"), QStringLiteral("Kmp %"),
                                       QStringLiteral("KMP %")};
    // Seven discount columns ORAN1..ORAN7, captioned from discountCaptions by the same index.
    for (int i = 0; i < 7; ++i)
        m_grid->addColumn(col(QStringLiteral("grdSepetViewOran%1").arg(i + 1), QStringLiteral("ORAN%1").arg(i + 1),
                              discountCaptions[i], 48, QString::fromLatin1(FormatMiktar)));
    m_grid->addColumn(col(QStringLiteral("grdv_spt_CepIsk"), QStringLiteral("cep_isk"), QStringLiteral("CEP %"), 48,
                          QString::fromLatin1(FormatFiyat)));
    m_grid->addColumn(col(QStringLiteral("grdv_spt_OzelFiyat"), QStringLiteral("OZELFIYAT"), QStringLiteral("Özel Fiyat"), 80,
                          QString::fromLatin1(FormatFiyat), false));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewNetMaliyet"), QStringLiteral("NETMALIYET"), QStringLiteral("Net Fiyat"), 85,
                          QString::fromLatin1(FormatFiyat)));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewKdvNetMaliyet"), QStringLiteral("KDVNETMALIYET"),
                          QStringLiteral("KDV'li Net Fiyat"), 95, QString::fromLatin1(FormatFiyat)));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewNetToplam"), QStringLiteral("NETTOPLAM"), QStringLiteral("Net Toplam"), 95,
                          QString::fromLatin1(FormatFiyat)));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewKdvNetToplam"), QStringLiteral("KDVLINETTOPLAM"),
                          QStringLiteral("KDV'li Net Toplam"), 110, QString::fromLatin1(FormatFiyat)));
    m_grid->addColumn(col(QStringLiteral("grdSepetViewRafKodu"), QStringLiteral("raf_kodu"), QStringLiteral("Raf Kodu"), 70));

    // A line count under the stock-code column and a quantity sum labelled "T.Miktar".
    m_grid->addSummary({QStringLiteral("stok_kodu"), QString(), SummaryKind::Count, QString()});
    m_grid->addSummary({QStringLiteral("miktar"), QStringLiteral("T.Miktar"), SummaryKind::Sum, QStringLiteral("#,##0.")});

    m_grid->setRowStyle([](const RowSet &rows, int row) -> std::optional<CellStyle> {
        // RENK1 wins over the campaign style.
        switch (AramaSatirStili(rows.value(row, u"KAMPANYA"), rows.value(row, u"RENK1"))) {
        case SatirStili::Kampanya: return CellStyle{QColor(0xff, 0xf0, 0xc8), QColor(), std::nullopt};
        case SatirStili::Renk1: return CellStyle{QColor(0xff, 0xd6, 0xd6), QColor(), std::nullopt};
        case SatirStili::Renk2: return CellStyle{QColor(0xd8, 0xf2, 0xd0), QColor(), std::nullopt};
        case SatirStili::Renk3: return CellStyle{QColor(0xd6, 0xe6, 0xff), QColor(), std::nullopt};
        default: return std::nullopt;
        }
    });

    // The "Onay" cell writes through at once; the listing is reopened afterwards.
    connect(m_grid->model(), &RowSetModel::cellEdited, this, [this](int sourceRow, const QString &field, const QVariant &v) {
        // The field name is compared case-insensitively, so only the "Onay" check box triggers a
        // write.
        if (field.compare(QLatin1String("sp_onay"), Qt::CaseInsensitive) != 0)
            return;
        const bool on = asBool(v);
        // The write and reload run on the next event-loop pass, after the model has finished the
        // edit, because openBasket replaces the row set under the model. postPendingEdit flushes
        // this queued call.
        QTimer::singleShot(0, this, [this, sourceRow, on] { markLine(sourceRow, on); });
    });
    connect(m_grid->tableView(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // The view row may be sorted or filtered, so it is mapped to the source row before looking
        // up data.
        const int sr = m_grid->model()->sourceRow(index.row());
        onDoubleClick(sr, m_grid->columns().at(index.column()).name);
    });

    QMenu *menu = m_grid->contextMenu();
    // Each command is an action owned by the grid, connected to a page slot and appended after the
    // grid's own menu entries.
    auto add = [&](const QString &name, const QString &text, auto slot) {
        auto *a = new QAction(text, m_grid);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        menu->addAction(a);
        return a;
    };
    menu->addSeparator();
    add(QStringLiteral("mnSatirSil"), QStringLiteral("Satır Sil"), &TBasketPage::deleteLine);
    add(QStringLiteral("mnMiktarDegistir"), QStringLiteral("Miktar Değiştir"), &TBasketPage::changeQuantity);
    QAction *copy = add(QStringLiteral("mnStokKoduKopyala"), QStringLiteral("Stok Kodu Kopyala"), &TBasketPage::copyCell);
    // Ctrl+C works only while focus is in the grid or its children, not on the rest of the page.
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_actFarkliCari = add(QStringLiteral("mnFarkliCariyeAktar"), QStringLiteral("Seçili Ürünleri Farklı Cariye aktar"),
                          &TBasketPage::moveMarkedLines);
    if (m_grid->excelAction())
        m_grid->excelAction()->setObjectName(QStringLiteral("mnItemSepet_Excel"));
}

// Without an engine hook there is no engine, and every database command then returns early.
StatementEngine *TBasketPage::engine() const { return m_hooks.engine ? m_hooks.engine() : nullptr; }

bool TBasketPage::allLinesChosen() const { return m_rbTum->isChecked(); }

void TBasketPage::setAllLines(bool tumu)
{
    if (tumu)
        m_rbTum->setChecked(true);
    else
        m_rbKullanici->setChecked(true);
}

// The scope combines the user with the radio choice: the user's lines or the whole basket.
BasketScope TBasketPage::scope() const { return BasketScope::fromUser(m_user, allLinesChosen()); }

int TBasketPage::lineCount() const { return m_grid->rowSet().rowCount(); }

// Keeps the totals and writes each field. Ara toplam and genel toplam are derived by BasketTotals,
// not stored.
void TBasketPage::setTotals(const BasketTotals &t)
{
    m_totals = t;
    m_brut->setText(MoneyText(t.brut.toDouble()));
    m_iskonto->setText(MoneyText(t.toplamIsk.toDouble()));
    m_ara->setText(MoneyText(t.araToplam().toDouble()));
    m_kdv->setText(MoneyText(t.kdv.toDouble()));
    m_genel->setText(MoneyText(t.genelToplam().toDouble()));
    m_satirIsk->setText(MoneyText(t.satirIsk.toDouble()));
}

void TBasketPage::openBasket()
{
    StatementEngine *e = engine();
    // A call while a load is running is ignored. This prevents recursion through signals raised
    // during the reload.
    if (!e || m_opening)
        return;
    m_opening = true;
    struct Done {
        bool &f;
        // Resets the flag on every exit, including returns and exceptions, so a failed load does
        // not block later ones.
        ~Done() { f = false; }
    } done{m_opening};
    // Salespeople see the move command; type-2 users the spreadsheet export.
    m_actFarkliCari->setVisible(m_user.isSalesperson());
    // The spreadsheet export is shown only to user type 2.
    if (m_grid->excelAction())
        m_grid->excelAction()->setVisible(m_user.KullaniciTipi == 2);
    m_grid->setColumnVisible(QStringLiteral("grdv_spt_OzelFiyat"), m_user.IsOzelFiyat);

    const int position = m_grid->currentRow();
    // Taken before setRowSet replaces the rows, so the previous line can be found again
    // afterwards.
    const QVariant currentKey = m_grid->currentValue(QStringLiteral("INCKEYNO"));
    BasketStore store(*e);
    BasketStore::Listing listing = store.open(scope());
    const int rows = listing.rows.rowCount();
    m_grid->setRowSet(std::move(listing.rows));
    m_karsilanabilir->setVisible(m_showSatisfiable);
    // An empty basket shows zero totals and reports 0 lines; the satisfiable totals are not
    // queried.
    if (rows == 0) {
        setTotals(BasketTotals());
        Q_EMIT basketOpened(0);
        return;
    }
    // Back to the line the user was on (by key, else by position).
    int back = -1;
    const int keyCol = m_grid->rowSet().columnIndex(u"INCKEYNO");
    // The last row with the previous INCKEYNO wins. Without a key column or a previous key, the
    // loop finds nothing.
    for (int r = 0; r < rows && currentKey.isValid() && keyCol >= 0; ++r)
        if (m_grid->rowSet().value(r, keyCol) == currentKey)
            back = r;
    if (back < 0)
        back = qBound(0, position, rows - 1);
    m_grid->setCurrentRow(back);
    if (m_showSatisfiable) {
        // If the store returns nothing, the satisfiable fields keep their previous values.
        if (const std::optional<SatisfiableTotals> k = store.satisfiable(scope())) {
            m_kToplam->setText(MoneyText(k->toplam.toDouble()));
            m_kKdv->setText(MoneyText(k->kdv.toDouble()));
            m_kGenel->setText(MoneyText(k->genelToplam().toDouble()));
        }
    }
    setTotals(listing.totals);
    Q_EMIT basketOpened(rows);
}

// Switches to the whole basket first. If this changes the radio button, the toggle already
// reloads, so the basket is read twice. Any exception counts as "no lines".
bool TBasketPage::basketHasLinesAtClose()
{
    try {
        setAllLines(true);
        openBasket();
        return lineCount() > 0;
    } catch (...) {
        return false;
    }
}

void TBasketPage::fillBranches(const QList<BranchItem> &items, bool cokluSube)
{
    // Old buttons are deleted before the new ones are built, so repeated calls do not stack
    // branches.
    qDeleteAll(m_branchButtons);
    m_branchButtons.clear();
    m_branches = items;
    for (int r = 0; r < items.size(); ++r) {
        auto *rb = new QRadioButton(items[r].caption);
        rb->setObjectName(QStringLiteral("rdoSevkiyatYeri_%1").arg(r));
        m_sevkiyatLayout->addWidget(rb);
        m_branchButtons << rb;
    }
    // The first branch is preselected, so a non-empty list always has a choice.
    if (!m_branchButtons.isEmpty())
        m_branchButtons.first()->setChecked(true);
    m_sevkiyat->setVisible(cokluSube);
}

std::optional<BranchItem> TBasketPage::chosenBranch() const
{
    // Returns the branch at the checked button's index; with no buttons or none checked, the
    // result is empty.
    for (int i = 0; i < m_branchButtons.size(); ++i)
        if (m_branchButtons[i]->isChecked())
            return m_branches.value(i);
    return std::nullopt;
}

QString TBasketPage::orderNote() const { return m_notlar->toPlainText(); }
void TBasketPage::clearOrderNote() { m_notlar->clear(); }

void TBasketPage::postPendingEdit()
{
    // The "Onay" cell is written as soon as it changes; a pending one is flushed here.
    QApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TBasketPage::reloadCustomer()
{
    // The hook takes precedence; without it the user object reloads the customer itself, when an
    // engine exists.
    if (m_hooks.loadCustomer)
        m_hooks.loadCustomer(m_user.CariKodu);
    else if (StatementEngine *e = engine())
        m_user.MusteriYukle(*e, m_user.CariKodu, m_user.TerninalNo);
    // Reloads the basket when no tab hook is set or when the hook reports the basket tab as shown.
    if (!m_hooks.basketTabShown || m_hooks.basketTabShown())
        openBasket();
}

void TBasketPage::overdueWarning()
{
    if (m_hooks.overdueWarning)
        m_hooks.overdueWarning();
}

std::optional<ShippingChoice> TBasketPage::askShipping(const RowSet &types)
{
    // A set shippingDialog function replaces the built-in dialog entirely.
    if (shippingDialog)
        return shippingDialog(types);
    TfrmSiparisBilgi dlg(types, m_props.BakiyeTakibi, m_props.CompanyBr(), this);
    // A cancelled dialog yields no choice, so the caller can stop the order.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choice();
}

void TBasketPage::showPaymentPageForOrder()
{
    if (m_hooks.showPaymentPageForOrder)
        m_hooks.showPaymentPageForOrder();
}

void TBasketPage::openPaymentAddress(const QString &address)
{
    if (m_hooks.openPaymentAddress)
        m_hooks.openPaymentAddress(address);
}

void TBasketPage::markAll()
{
    StatementEngine *e = engine();
    if (!e || lineCount() == 0)
        return;
    const bool onay = m_tumunuSec->isChecked();
    // With the box checked the label reads "Tümünü Seç", and unchecked it reads "Tümünü Boşalt".
    // The store then sets every line in scope to the box's state.
    m_tumunuSec->setText(onay ? QStringLiteral("Tümünü Seç") : QStringLiteral("Tümünü Boşalt"));
    BasketStore(*e).markAll(scope(), onay);
    openBasket();
}

void TBasketPage::markLine(int row, bool onay)
{
    StatementEngine *e = engine();
    // The row must still exist in the current listing, since the call was queued after the edit.
    if (!e || row < 0 || row >= lineCount())
        return;
    const qint64 key = m_grid->rowSet().value(row, u"INCKEYNO").toLongLong();
    try {
        BasketStore(*e).markLine(key, onay);
    } catch (...) {
        // On failure the listing is reloaded before rethrowing, so the check box shows the stored
        // state again.
        openBasket();
        throw;
    }
    openBasket();
}

void TBasketPage::deleteLine()
{
    StatementEngine *e = engine();
    if (!e || lineCount() == 0 || m_grid->currentRow() < 0)
        return;
    if (!AskQuestion(QStringLiteral("Satır silinecek eminmisiniz...")))
        return;
    // The key is read after the confirmation, from the line current at that moment.
    const qint64 key = m_grid->currentValue(QStringLiteral("INCKEYNO")).toLongLong();
    struct Reopen {
        TBasketPage *p;
        // The basket is reloaded whether the delete succeeds or throws.
        ~Reopen() { p->openBasket(); }
    } reopen{this};
    BasketStore(*e).deleteLine(key);
}

void TBasketPage::deleteBasket()
{
    StatementEngine *e = engine();
    if (!e || lineCount() == 0)
        return;
    if (!AskQuestion(QStringLiteral("Sepet silinecektir,Eminmisiniz?")))
        return;
    struct Reopen {
        TBasketPage *p;
        ~Reopen() { p->openBasket(); }
    } reopen{this};
    // Deletes only the lines in the current scope, then the guard reloads.
    BasketStore(*e).deleteBasket(scope());
}

void TBasketPage::SiparisEkle(const QString &stokKodu, const QString &gonderimYeri)
{
    StatementEngine *e = engine();
    // An empty stock code or a missing engine adds nothing.
    if (!e || stokKodu.isEmpty())
        return;
    QuantityDialogRunner run;
    // A set quantityDialog replaces the built-in quantity dialog runner.
    if (quantityDialog) {
        run = quantityDialog();
    } else {
        const SearchGridView view = m_hooks.searchGridView ? m_hooks.searchGridView() : SearchGridView();
        auto picture = m_hooks.showPicture;
        if (!picture)
            picture = [this](const QString &code, const QString &name) {
                if (StatementEngine *e = engine()) {
                    TfrmResim viewer(*e, code, name, nullptr, this);
                    viewer.exec();
                }
            };
        run = TfrmSiparisEkle::runner(this, view, picture);
    }
    // The actual add, including the quantity dialog, runs in the shared SiparisEkle with
    // "gonderimYeri" passed through.
    varendo::SiparisEkle(*e, m_user, m_props, stokKodu, gonderimYeri, run);
}

void TBasketPage::changeQuantity()
{
    if (lineCount() == 0 || m_grid->currentRow() < 0)
        return;
    // A quantity change reuses the add flow with "sepet" as the destination, then reloads the
    // listing.
    SiparisEkle(asText(m_grid->currentValue(QStringLiteral("stok_kodu"))), QStringLiteral("sepet"));
    openBasket();
}

void TBasketPage::onDoubleClick(int sourceRow, const QString &columnName)
{
    if (sourceRow < 0)
        return;
    const RowSet &rows = m_grid->rowSet();
    if (columnName == QLatin1String("grdv_spt_Muadil")) {
        // Equivalents open only when the line's muadil value is above zero and a hook is set.
        if (asInt(rows.value(sourceRow, u"muadil")) > 0 && m_hooks.showEquivalents)
            m_hooks.showEquivalents(asInt(rows.value(sourceRow, u"muadil_kod")), asText(rows.value(sourceRow, u"stok_kodu")));
        return;
    }
    if (columnName == QLatin1String("grdSepetViewResim")) {
        // Only lines whose IMG text is exactly "1" open a picture.
        if (asText(rows.value(sourceRow, u"IMG")) != QLatin1String("1"))
            return;
        if (m_hooks.showPicture) {
            m_hooks.showPicture(asText(rows.value(sourceRow, u"stok_kodu")), asText(rows.value(sourceRow, u"STOK_ADI")));
        } else if (StatementEngine *e = engine()) {
            // The viewer steps through the basket grid.
            m_grid->setCurrentRow(sourceRow);
            GridResimKaynagi source(m_grid);
            TfrmResim viewer(*e, source.stokKodu(), source.stokAdi(), &source, this);
            viewer.exec();
        }
        return;
    }
    // Double-clicking the check box column does nothing extra; the edit itself handles marking.
    if (columnName == QLatin1String("grdSepetViewOnay"))
        return; // the check box itself
    // Any other column selects the line and opens its quantity change.
    m_grid->setCurrentRow(sourceRow);
    changeQuantity();
}

void TBasketPage::copyCell()
{
    const QModelIndex i = m_grid->tableView()->currentIndex();
    if (!i.isValid())
        return;
    // Copies the displayed text of whichever cell is current, formatted as shown.
    QApplication::clipboard()->setText(i.data(Qt::DisplayRole).toString());
}

void TBasketPage::moveMarkedLines()
{
    StatementEngine *e = engine();
    // Moving is a salesperson command; for others the call does nothing even if triggered.
    if (!e || lineCount() == 0 || !m_user.isSalesperson())
        return;
    auto lookup = [this]() -> QString {
        // The lookup is limited to the salesperson's customers, passed as the restriction codes
        // joined by spaces.
        return m_hooks.lookup ? m_hooks.lookup(BasketLookup::rbCari, m_user.PlasiyerCariKisit.join(u' ')) : QString();
    };
    TfrmSepetCariDegistirme dlg(*e, m_user, allLinesChosen(), lookup, this);
    dlg.exec();
    // Reloads after the dialog whether or not lines were moved.
    openBasket();
}

void TBasketPage::chooseCustomer()
{
    if (m_hooks.clearSearch)
        m_hooks.clearSearch();
    // A failing connection check stops the choice before any lookup opens.
    if (m_hooks.checkLink && !m_hooks.checkLink())
        return;
    if (!m_hooks.lookup)
        return;
    QString code;
    if (m_user.isSalesperson()) {
        code = m_hooks.lookup(BasketLookup::rbCari, m_user.PlasiyerCariKisit.join(u' '));
    } else if (m_props.CokluCari) {
        // Single quotes are doubled inside the quoted value: an AyniCari of O'K becomes 'O''K'.
        // Users who are neither salespeople nor on multi-customer setups get no lookup.
        const QString quoted = QStringLiteral("'") + QString(m_user.AyniCari).replace(u'\'', QStringLiteral("''")) + u'\'';
        code = m_hooks.lookup(BasketLookup::rbMusteri, QStringLiteral("AND AYNICARI <> '' AND AYNICARI =") + quoted);
    } else {
        return;
    }
    if (code.isEmpty())
        return;
    if (m_hooks.loadCustomer)
        m_hooks.loadCustomer(code);
    if (m_user.isSalesperson()) {
        // Salespeople are warned about a locked customer ("B": invoicing, "C": everything) but the
        // customer stays loaded.
        if (m_user.Durumu == QLatin1String("B"))
            ShowMessageForm(QStringLiteral("Müşteri Fatura işlemlerine kilitli"), MessageAttention);
        else if (m_user.Durumu == QLatin1String("C"))
            ShowMessageForm(QStringLiteral("Müşteri Tüm işlemlere Kilitli"), MessageAttention);
        if (m_hooks.afterCustomerChosen)
            m_hooks.afterCustomerChosen();
    }
}

void TBasketPage::openBasketLookup(BasketLookup kind)
{
    // Ctrl+B and Ctrl+M are the salesperson's, Ctrl+N the sales support's.
    if ((kind == BasketLookup::rbMusteriAcikSepet || kind == BasketLookup::rbPlsAcikSepet) && !m_user.isSalesperson())
        return;
    if (kind == BasketLookup::rbTumAcikSepet && m_user.KullaniciTipi != 2)
        return;
    if (!m_hooks.lookup)
        return;
    const QString code = m_hooks.lookup(kind, QString());
    // An empty lookup result loads nothing.
    if (!code.isEmpty() && m_hooks.loadCustomer)
        m_hooks.loadCustomer(code);
}

void TBasketPage::sendOrder()
{
    StatementEngine *e = engine();
    if (!e)
        return;
    // The submitter is built once per engine. If the engine changed while a submission is still
    // busy, the new request is dropped instead of replacing the running submitter.
    if (!m_submitter || m_submitterEngine != e) {
        if (m_submitter && m_submitter->busy())
            return;
        m_submitter = std::make_unique<OrderSubmitter>(*e, m_user, m_props);
        m_submitterEngine = e;
    }
    // The button is disabled during the submission, so a second click cannot start another one.
    m_gonder->setEnabled(false);
    struct Enable {
        QPushButton *b;
        // Re-enables the button on every exit, including exceptions from submit.
        ~Enable() { b->setEnabled(true); }
    } enable{m_gonder};
    // The submitter gets the page itself, through which it reads and updates the basket.
    m_submitter->submit(*this);
}

void TBasketPage::showKeyHelp()
{
    TfrmTusBilgisi dlg(m_user.isSalesperson(), this);
    dlg.exec();
}

void TBasketPage::hideEvent(QHideEvent *event)
{
    // Flushes a pending "Onay" write before the page disappears, so leaving the tab does not lose
    // the last check.
    postPendingEdit();
    QWidget::hideEvent(event);
}

} // namespace varendo
