/*
 * Builds the dialogs for equivalent products (muadil) and complementary products (tamamlayıcı),
 * plus a page of buttons that opens them. Each dialog reads rows from the StatementEngine through
 * the catalogue queries into a RowSet, shows them in a DataGrid whose columns are declared up
 * front with the column helpers, and catches every DbError to show it as a warning instead of
 * letting it leave the slot. TfrmMuadilSiparis lists the equivalents of one product with a
 * quantity cell and an "Ekle" button per row, and the first order that is accepted closes it.
 * TfrmStokMuadil searches products and puts the selected ones into, or takes them out of, an
 * equivalent group. TfrmTamamlayici keeps groups and their product lines in two linked grids, and
 * TfrmTamamlayiciUrun lets the user pick one group of a product and emits its codes. Stock
 * movements and lookups come from the caller through GroupDialogHooks; a hook that is not set
 * makes its action do nothing.
 */
#include "group_dialogs.h"

#include "catalogue_groups.h"
#include "catalogue_icons.h"
#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "messages.h"
#include "picture_viewer.h"
#include "program_user.h"
#include "stock_presentation.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Fills a GridColumn with its object name, data field, caption, width and optional display format,
// and leaves every other member at its default. Callers then set alignment, visibility, text,
// icon, hint or style on the copy it returns.
GridColumn column(const char *name, const char *field, const QString &caption, int width,
                  const QString &format = QString())
{
    GridColumn c;
    c.name = QString::fromLatin1(name);
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    return c;
}

// Looks the field up by name on each call and returns an empty string when the row set has no such
// column, so the icon and hint callbacks below show nothing for a result that lacks the field
// instead of reading a wrong column.
QString cellText(const RowSet &rows, int row, const char *field)
{
    const int c = rows.columnIndex(QString::fromLatin1(field));
    return c < 0 ? QString() : asText(rows.value(row, c));
}

// Picture column bound to IMG: the text callback blanks the cell, and a camera icon appears only
// when IMG reads as 1. Any other value leaves the cell empty, which matches the IMG == 1 test that
// resimGoster uses before it opens a picture.
GridColumn cameraColumn(const char *name, int width)
{
    GridColumn c = column(name, "IMG", QStringLiteral("Resim"), width);
    c.alignment = Qt::AlignCenter;
    c.text = [](const QVariant &, const RowSet &, int) { return QString(); };
    c.icon = [](const RowSet &r, int row) { return asInt(r.value(row, u"IMG")) == 1 ? KameraIkonu() : QIcon(); };
    return c;
}

// Typed text turns upper case (Turkish rules: i -> İ) as it is typed.
void forceUpper(QLineEdit *edit)
{
    // textEdited fires only for the user's own edits and not for setText, so the setText inside
    // the handler does not call the handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        // For example, typing "kiraz" becomes "KİRAZ" under the Turkish locale, where a plain
        // upper-casing would give a dotless "I".
        const QString upper = QLocale(QLocale::Turkish).toUpper(text);
        if (upper != text) {
            // setText moves the cursor to the end. Restoring the old position lets the user type
            // in the middle of the text without the cursor jumping away.
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}

// The quantity cell: whole numbers 0 .. 1,000,000 in a spin box.
class MiktarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The object name "spnMiktar" is how SiparisVer finds the quantity editors that are still
    // open, so it must stay the same in both places.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *spin = new QSpinBox(parent);
        spin->setObjectName(QStringLiteral("spnMiktar"));
        // The editor accepts only 0 .. 1,000,000. Anything the user types outside that range is
        // clamped by the spin box before it reaches the row.
        spin->setRange(0, int(MaxOrderQuantityForEditor));
        spin->setAlignment(Qt::AlignRight);
        return spin;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The editor starts from the raw stored number, not from the formatted display text.
        static_cast<QSpinBox *>(editor)->setValue(index.data(RowSetModel::RawValueRole).toInt());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *spin = static_cast<QSpinBox *>(editor);
        // Parses text that has been typed but not yet taken in. For example, after typing "12" and
        // clicking Ekle straight away, value() returns 12 and not the previous value.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    }
    static constexpr qint64 MaxOrderQuantityForEditor = 1000000;
};

// Every database failure in these dialogs is shown the same way: its message in a warning box.
void showDbError(const DbError &e) { ShowMessageForm(e.message(), MessageWarning); }

} // namespace

// ------------------------------------------------------------------ TfrmMuadilSiparis

TfrmMuadilSiparis::TfrmMuadilSiparis(StatementEngine &db, const TProgramUser &user, const QString &muadilId,
                                     const MuadilGorunum &gorunum, GroupDialogHooks hooks, QWidget *parent)
    : QDialog(parent), fMuadilID(muadilId), m_db(db), m_user(user), m_gorunum(gorunum), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmMuadilSiparis"));
    setWindowTitle(MuadilTexts::DialogCaption);
    resize(1380, 440);
    auto *layout = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdMuadil"));
    m_grid->tableView()->setObjectName(QStringLiteral("grdMuadilView"));
    // The Ekle buttons sit at model row r and order row-set row r, and setMiktar and focusMiktar
    // index the model by row-set row. Sorting would break that match, so it stays off.
    m_grid->tableView()->setSortingEnabled(false);
    m_grid->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->tableView()->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger, including typing, opens an editor. Only the quantity column is editable, so
    // these triggers apply only to that column.
    m_grid->tableView()->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->tableView()->verticalHeader()->setDefaultSectionSize(28);

    const QString adet = QStringLiteral(",0;-,0");
    const QString tutar = QStringLiteral(",0.00;-,0.00");
    m_grid->addColumn(cameraColumn("grdMuadilResim", 45));
    m_grid->addColumn(column("grdMuadilStokKodu", "STOK_KODU", QStringLiteral("Stok Kodu"), 110));
    m_grid->addColumn(column("grdMuadilStokAdi", "STOK_ADI", QStringLiteral("Stok Adı"), 250));
    m_grid->addColumn(column("grdMuadilMarka", "MARKA", QStringLiteral("Marka"), 90));
    m_grid->addColumn(column("grdMuadilUreticiKodu", "URETICI_KODU", QStringLiteral("ORJİNAL KODU"), 100));
    m_grid->addColumn(column("grdMuadilMinSip", "br1_payda", QStringLiteral("Min Sip"), 55, adet));
    GridColumn koli = column("grdMuadilKoli", "br2_payda", QStringLiteral("Koli Adet"), 60, adet);
    // A column switched off by the view settings is still added, only hidden, so the column
    // indexes kept below do not shift.
    koli.visible = m_gorunum.koli;
    m_grid->addColumn(koli);
    GridColumn icon = column("grdMuadilStokIcon", "STOKICON", QStringLiteral("Alım /Sepet"), 70);
    icon.alignment = Qt::AlignCenter;
    icon.text = [](const QVariant &, const RowSet &, int) { return QString(); };
    // The purchase/basket state is a code in STOKICON that StokIconIndex turns into the index of
    // an icon.
    icon.icon = [](const RowSet &r, int row) { return StokGorunumIkon(StokIconIndex(cellText(r, row, "STOKICON"))); };
    m_grid->addColumn(icon);
    const char *durumNames[3] = {"grdMuadilStokDurum", "grdMuadilDurum1", "grdMuadilDurum2"};
    const char *durumFields[3] = {"STOK_DURUM", "STOK_DURUM1", "STOK_DURUM2"};
    const QString durumCaptions[3] = {QStringLiteral("Stok Durum"), QStringLiteral("Durum 1"), QStringLiteral("Durum 2")};
    for (int i = 0; i < 3; ++i) {
        GridColumn c = column(durumNames[i], durumFields[i], durumCaptions[i], 75);
        // The callbacks capture the pointer, not the local array. The pointers refer to string
        // literals, so they stay valid after the constructor returns.
        const char *field = durumFields[i];
        c.alignment = Qt::AlignCenter;
        c.visible = m_gorunum.durum[i];
        // The status cells show no text. The icon and the tooltip both come from StokDurumBul, and
        // an unknown code gives neither.
        c.text = [](const QVariant &, const RowSet &, int) { return QString(); };
        c.icon = [field](const RowSet &r, int row) {
            const StokDurumBilgi *b = StokDurumBul(cellText(r, row, field));
            return b ? KucukIkon(b->ikon) : QIcon();
        };
        c.hint = [field](const RowSet &r, int row) {
            const StokDurumBilgi *b = StokDurumBul(cellText(r, row, field));
            return b ? b->aciklama : QString();
        };
        m_grid->addColumn(c);
    }
    const char *bakiyeNames[3] = {"grdMuadilBakiye", "grdMuadilBakiye1", "grdMuadilBakiye2"};
    const char *bakiyeFields[3] = {"STOK_BAKIYE", "STOK_BAKIYE1", "STOK_BAKIYE2"};
    for (int i = 0; i < 3; ++i) {
        // The three balance captions come from the caller's view settings, while the other
        // captions are fixed here.
        GridColumn c = column(bakiyeNames[i], bakiyeFields[i], m_gorunum.bakiyeCaption[i], 75, adet);
        const char *field = bakiyeFields[i];
        c.visible = m_gorunum.bakiye[i];
        // Green with black text above 0, else red with white text.
        c.style = [field](const RowSet &r, int row) -> std::optional<CellStyle> {
            CellStyle s;
            // A balance of exactly 0 counts as "none", so it gets the red background.
            const bool var = asReal(r.value(row, QString::fromLatin1(field))) > 0;
            s.background = var ? BakiyeVarRenk() : BakiyeYokRenk();
            s.foreground = var ? QColor(Qt::black) : QColor(Qt::white);
            return s;
        };
        m_grid->addColumn(c);
    }
    m_grid->addColumn(column("grdMuadilNetMaliyet", "NETMALIYET", QStringLiteral("Net Maliyet"), 90, tutar));
    m_grid->addColumn(column("grdMuadilKdvNetMaliyet", "KDVNETMALIYET", QStringLiteral("KDV'li Net Maliyet"), 110, tutar));
    GridColumn miktar = column("grdMuadilMiktar", "MIKTAR", QStringLiteral("Miktar"), 80);
    miktar.editable = true;
    miktar.editor = EditorKind::Integer;
    // addColumn returns the index of the column. It is kept for the delegate, for setMiktar and
    // focusMiktar, and for the commit step in SiparisVer.
    m_miktarColumn = m_grid->addColumn(miktar);
    // A column with no data field. Yukle fills it with one "Ekle" button per row through
    // setIndexWidget.
    GridColumn ekle = column("grdMuadilEkle", "", QString(), 80);
    m_buttonColumn = m_grid->addColumn(ekle);
    // The delegate is parented to the view, so it is deleted together with it.
    m_grid->tableView()->setItemDelegateForColumn(m_miktarColumn, new MiktarDelegate(m_grid->tableView()));
    // The filter catches Enter on the table so that Enter orders the current row (see
    // eventFilter).
    m_grid->tableView()->installEventFilter(this);
    connect(m_grid->tableView(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // Column 0 is the picture column added first. sourceRow maps the view row back to the
        // row-set row that resimGoster reads.
        if (index.column() == 0)
            resimGoster(m_grid->model()->sourceRow(index.row()));
    });
    layout->addWidget(m_grid, 1);

    // Pop-up menu: the stock movements of the focused product.
    auto *hareket = new QAction(QStringLiteral("Stok Hareket"), this);
    hareket->setObjectName(QStringLiteral("mnMuadilStokHareket"));
    // The per-product movement entry is shown only when the hooks allow it. The per-customer entry
    // is always in the menu.
    hareket->setVisible(m_hooks.stokHareketGorunur);
    connect(hareket, &QAction::triggered, this, [this] { stokHareket(false); });
    auto *cariHareket = new QAction(QStringLiteral("Cari Bazda Stok Hareket"), this);
    cariHareket->setObjectName(QStringLiteral("mnMuadilCariBazdaStokHareket"));
    connect(cariHareket, &QAction::triggered, this, [this] { stokHareket(true); });
    QMenu *menu = m_grid->contextMenu();
    // The new entries go before the grid's own first menu entry. On an empty menu value(0) returns
    // nullptr, and inserting before nullptr appends instead.
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, hareket);
    menu->insertAction(first, cariHareket);
    menu->insertSeparator(first);

    auto *buttons = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral("Miktarı yazıp satırın \"Ekle\" düğmesine (veya Enter) basınız."), this);
    hint->setObjectName(QStringLiteral("lblMuadilBilgi"));
    buttons->addWidget(hint, 1);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("btnKapat"));
    // Without auto-default, Enter does not fall through to Kapat and close the dialog while the
    // user is entering quantities.
    kapat->setAutoDefault(false);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(kapat);
    layout->addLayout(buttons);
}

void TfrmMuadilSiparis::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The rows load on the first show only. Yukle sets m_loaded before it queries, so a load that
    // fails is not tried again when the dialog is shown again.
    if (!m_loaded)
        Yukle();
}

void TfrmMuadilSiparis::Yukle()
{
    m_loaded = true;
    RowSet result;
    try {
        // The same query serves customers and salespeople; the flag tells MuadilStok which of the
        // two the user is.
        result = MuadilStok(m_db, m_user.CariKodu, fMuadilID, m_user.isSalesperson());
    } catch (const DbError &e) {
        showDbError(e);
        return;
    }
    QStringList columns = result.columns();
    // The query result has no quantity. Each row is copied with an extra MIKTAR column that starts
    // at 0, which is what the editable column and SiparisVer work on.
    columns << QStringLiteral("MIKTAR");
    RowSet rows(columns);
    rows.reserve(result.rowCount());
    for (int r = 0; r < result.rowCount(); ++r) {
        QVector<QVariant> row = result.row(r);
        row << 0;
        rows.addRow(std::move(row));
    }
    m_grid->setRowSet(std::move(rows));
    QTableView *view = m_grid->tableView();
    for (int r = 0; r < m_grid->rowSet().rowCount(); ++r) {
        auto *button = new QPushButton(QStringLiteral("Ekle"), view);
        // The row index is part of the object name, for example "btnMuadilEkle0" for the first
        // row, and the lambda captures the same index for SiparisVer.
        button->setObjectName(QStringLiteral("btnMuadilEkle%1").arg(r));
        button->setAutoDefault(false);
        button->setToolTip(QStringLiteral("Sepete ekle"));
        connect(button, &QPushButton::clicked, this, [this, r] { SiparisVer(r); });
        view->setIndexWidget(m_grid->model()->index(r, m_buttonColumn), button);
    }
    if (m_grid->rowSet().rowCount() > 0)
        focusMiktar(0);
}

void TfrmMuadilSiparis::setMiktar(int row, int miktar)
{
    // Writes through the model with EditRole, the same path the spin box delegate uses.
    m_grid->model()->setData(m_grid->model()->index(row, m_miktarColumn), miktar, Qt::EditRole);
}

void TfrmMuadilSiparis::focusMiktar(int row)
{
    QTableView *view = m_grid->tableView();
    const QModelIndex index = m_grid->model()->index(row, m_miktarColumn);
    view->setFocus();
    view->setCurrentIndex(index);
    // The quantity column is near the right end. Setting the current index can scroll the view
    // there, so the scroll bar goes back to the left.
    view->horizontalScrollBar()->setValue(0); // the code and name stay in sight
}

bool TfrmMuadilSiparis::SiparisVer(int row)
{
    // A quantity still in its editor counts: the editor writes it into its row first.
    QTableView *view = m_grid->tableView();
    // The view's commitData slot runs the delegate's setModelData, which parses the typed text and
    // stores it, so MIKTAR below reads the value on screen.
    if (QAbstractItemDelegate *delegate = view->itemDelegateForColumn(m_miktarColumn))
        for (QSpinBox *editor : view->findChildren<QSpinBox *>(QStringLiteral("spnMiktar")))
            Q_EMIT delegate->commitData(editor);
    const RowSet &rows = m_grid->rowSet();
    // Rejects -1, which currentRow gives when no row is current (for example Enter on an empty
    // grid), and any index past the end.
    if (row < 0 || row >= rows.rowCount())
        return false;
    const qint64 miktar = rows.value(row, u"MIKTAR").toLongLong();
    const int minimum = asInt(rows.value(row, u"br1_payda"));
    const QString kod = asText(rows.value(row, u"STOK_KODU"));
    // MuadilSiparisDegerlendir alone decides whether the quantity can be ordered against the row's
    // minimum (br1_payda). On refusal the cursor goes back to that quantity, and a message is
    // shown only when the decision carries one.
    const MuadilSiparisKarari karar = MuadilSiparisDegerlendir(miktar, minimum);
    if (!karar.ok) {
        focusMiktar(row);
        if (!karar.message.isEmpty())
            ShowMessageForm(karar.message, MessageAttention);
        return false;
    }
    try {
        // Only one product is written per dialog: after the first successful write the dialog sets
        // m_ordered and closes with accept.
        MuadilSiparisYaz(m_db, m_user, kod, miktar);
    } catch (const DbError &e) {
        showDbError(e);
        return false;
    }
    m_ordered = true;
    accept();
    return true;
}

bool TfrmMuadilSiparis::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->tableView() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on a row orders it (the quantity editor takes its own Enter first).
            SiparisVer(m_grid->currentRow());
            // Returning true consumes the key, so neither the view nor the dialog acts on the same
            // Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMuadilSiparis::resimGoster(int row)
{
    const RowSet &rows = m_grid->rowSet();
    // Opens a picture only for rows whose IMG is 1, the same rule that draws the camera icon.
    if (row < 0 || row >= rows.rowCount() || asInt(rows.value(row, u"IMG")) != 1)
        return;
    try {
        // The picture dialog runs modally here. Creating it can throw either a database error or a
        // picture error, and each is shown as a warning.
        TfrmResim d(m_db, asText(rows.value(row, u"STOK_KODU")), asText(rows.value(row, u"STOK_ADI")), nullptr, this);
        d.exec();
    } catch (const DbError &e) {
        showDbError(e);
    } catch (const ResimHatasi &e) {
        ShowMessageForm(e.message(), MessageWarning);
    }
}

void TfrmMuadilSiparis::stokHareket(bool perCustomer)
{
    const int row = m_grid->currentRow();
    // Needs a current row and a movement hook; without either, the menu entry does nothing.
    if (row < 0 || !m_hooks.stokHareket)
        return;
    const RowSet &rows = m_grid->rowSet();
    // perCustomer is false for "Stok Hareket" and true for "Cari Bazda Stok Hareket".
    m_hooks.stokHareket(asText(rows.value(row, u"STOK_KODU")), asText(rows.value(row, u"STOK_ADI")), perCustomer);
}

// ------------------------------------------------------------------ TfrmStokMuadil

TfrmStokMuadil::TfrmStokMuadil(StatementEngine &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmStokMuadil"));
    setWindowTitle(MuadilTexts::MaintenanceCaption);
    // The dialog is not deleted on close. Showing it again keeps the loaded brand list and the
    // last search, because showEvent loads only once.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1200, 640);
    auto *layout = new QVBoxLayout(this);
    auto *criteria = new QHBoxLayout;
    edtHizliArama = new QLineEdit(this);
    edtHizliArama->setObjectName(QStringLiteral("edtHizliArama"));
    forceUpper(edtHizliArama);
    cmbMarka = new QComboBox(this);
    cmbMarka->setObjectName(QStringLiteral("cmbMarka"));
    cmbMarka->setMinimumWidth(160);
    edtMuadilId = new QLineEdit(this);
    edtMuadilId->setObjectName(QStringLiteral("edtMuadilId"));
    edtMuadilId->setMaximumWidth(100);
    forceUpper(edtMuadilId);
    btnBul = new QPushButton(QStringLiteral("Bul"), this);
    btnBul->setObjectName(QStringLiteral("btnBul"));
    // Bul is the default button, so Enter in any criteria field runs the search. The other buttons
    // turn auto-default off below so they never take that role.
    btnBul->setDefault(true);
    connect(btnBul, &QPushButton::clicked, this, &TfrmStokMuadil::Bul);
    criteria->addWidget(new QLabel(QStringLiteral("Hızlı Arama"), this));
    criteria->addWidget(edtHizliArama, 2);
    criteria->addWidget(new QLabel(QStringLiteral("Marka"), this));
    criteria->addWidget(cmbMarka, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Muadil id"), this));
    criteria->addWidget(edtMuadilId);
    criteria->addWidget(btnBul);
    layout->addLayout(criteria);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdStokMuadil"));
    m_grid->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->tableView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->addColumn(cameraColumn("grdStokMuadilResim", 40));
    m_grid->addColumn(column("grdStokMuadilStokKodu", "STOK_KODU", QStringLiteral("Stok Kodu"), 120));
    m_grid->addColumn(column("grdStokMuadilStokAdi", "STOK_ADI", QStringLiteral("Stok Adı"), 400));
    m_grid->addColumn(column("grdStokMuadilUreticiKodu", "URETICI_KODU", QStringLiteral("Üretici Kodu"), 80));
    m_grid->addColumn(column("grdStokMuadilBakiye", "STOK_BAKIYE", QStringLiteral("Stok Bakiye"), 80));
    m_grid->addColumn(column("grdStokMuadilSatis1", "SATIS1", QStringLiteral("Satış Fiyat1"), 100, QStringLiteral(",0.00;-,0.00")));
    m_grid->addColumn(column("grdStokMuadilMuadilId", "MUADIL_KOD", QStringLiteral("Muadil ID"), 80));
    m_grid->addColumn(column("grdStokMuadilMarka", "MARKA", QStringLiteral("Marka"), 80));
    m_grid->addColumn(column("grdStokMuadilGrupKodu", "GRUP_KODU", QStringLiteral("Grup Kodu"), 60));
    for (int i = 1; i <= 5; ++i) {
        // column() takes Latin-1 literals, so the numbered names and fields are built with arg()
        // and set afterwards. For example, i = 3 gives "grdStokMuadilKod3" bound to KOD_3.
        GridColumn c = column("", "", QStringLiteral("Kod %1").arg(i), 60);
        c.name = QStringLiteral("grdStokMuadilKod%1").arg(i);
        c.fieldName = QStringLiteral("KOD_%1").arg(i);
        m_grid->addColumn(c);
    }
    for (int i = 1; i <= 8; ++i) {
        GridColumn c = column("", "", QStringLiteral("Kull%1s").arg(i), 60);
        c.name = QStringLiteral("grdStokMuadilKull%1s").arg(i);
        c.fieldName = QStringLiteral("KULL%1S").arg(i);
        m_grid->addColumn(c);
    }
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    auto *yap = new QPushButton(QStringLiteral("Seçilenleri Muadil yap"), this);
    yap->setObjectName(QStringLiteral("btnMuadilYap"));
    connect(yap, &QPushButton::clicked, this, &TfrmStokMuadil::MuadilYap);
    auto *cikar = new QPushButton(QStringLiteral("Seçilenleri Muadilden Çıkar"), this);
    cikar->setObjectName(QStringLiteral("btnMuadildenCikar"));
    connect(cikar, &QPushButton::clicked, this, &TfrmStokMuadil::MuadildenCikar);
    auto *excel = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
    excel->setObjectName(QStringLiteral("btnExcel"));
    // Export uses the grid's own Excel action, so it exports whatever the grid currently holds.
    connect(excel, &QPushButton::clicked, m_grid->excelAction(), &QAction::trigger);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("btnKapat"));
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton *b : {yap, cikar, excel, kapat}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The stretch goes in at index 3, just before Kapat, the fourth button, which pushes Kapat to
    // the right edge and keeps the other three together on the left.
    buttons->insertStretch(3, 1);
    layout->addLayout(buttons);
}

void TfrmStokMuadil::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    try {
        DbQuery q(m_db, MuadilSql::Marka);
        const RowSet &markalar = q.exec();
        // The list starts with an empty entry, which Bul treats as "any brand".
        QStringList items{QString()};
        for (int r = 0; r < markalar.rowCount(); ++r)
            items << asText(markalar.value(r, u"MARKA"));
        FillCombo(cmbMarka, items);
    } catch (const DbError &e) {
        showDbError(e);
    }
    // The first search runs even when the brand list failed to load; the combo then holds no
    // brands.
    Bul();
    edtHizliArama->setFocus();
}

void TfrmStokMuadil::Bul()
{
    try {
        // Index 0 is the empty "any brand" entry, so a brand filter is passed only for a real
        // brand.
        const QString marka = cmbMarka->currentIndex() > 0 ? cmbMarka->currentText() : QString();
        m_grid->setRowSet(HizliStok(m_db, edtHizliArama->text().trimmed(), marka, edtMuadilId->text().trimmed()));
    } catch (const DbError &e) {
        showDbError(e);
    }
}

QStringList TfrmStokMuadil::seciliKodlar() const
{
    QStringList kodlar;
    const RowSet &rows = m_grid->rowSet();
    // ExtendedSelection allows several rows, so each selected row gives its stock code.
    for (int r : m_grid->selectedRows())
        kodlar << asText(rows.value(r, u"STOK_KODU"));
    return kodlar;
}

void TfrmStokMuadil::MuadilYap()
{
    const QStringList kodlar = seciliKodlar();
    if (kodlar.isEmpty()) {
        ShowMessageForm(MuadilTexts::NothingSelected, MessageAttention);
        return;
    }
    // Nothing is written unless the user confirms the question.
    if (!AskQuestion(MuadilTexts::GroupQuestion))
        return;
    try {
        MuadilGrupla(m_db, kodlar);
    } catch (const DbError &e) {
        showDbError(e);
        return;
    }
    ShowMessageForm(MuadilTexts::Grouped, MessagePositive);
    // Runs the search again with the same criteria so the grid shows the rows as they are after
    // the change.
    Bul();
}

void TfrmStokMuadil::MuadildenCikar()
{
    const QStringList kodlar = seciliKodlar();
    if (kodlar.isEmpty()) {
        ShowMessageForm(MuadilTexts::NothingSelected, MessageAttention);
        return;
    }
    if (!AskQuestion(MuadilTexts::UngroupQuestion))
        return;
    try {
        // Qualified with the namespace because the member function of the same name would
        // otherwise hide the free function, and this call would recurse into itself.
        varendo::MuadildenCikar(m_db, kodlar);
    } catch (const DbError &e) {
        showDbError(e);
        return;
    }
    ShowMessageForm(MuadilTexts::Ungrouped, MessagePositive);
    Bul();
}

// ------------------------------------------------------------------ TfrmTamamlayiciUrun

TfrmTamamlayiciUrun::TfrmTamamlayiciUrun(StatementEngine &db, const QString &stokKodu, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_db(db)
{
    setObjectName(QStringLiteral("frmTamamlayiciUrun"));
    setWindowTitle(TamamlayiciTexts::PickerCaption);
    resize(420, 300);
    auto *layout = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdTamamlayiciUrun"));
    m_grid->tableView()->setSortingEnabled(false);
    m_grid->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->tableView()->horizontalHeader()->setStretchLastSection(true);
    m_grid->addColumn(column("grdTamamlayiciUrunAciklama", "aciklama", QStringLiteral("Tamamlayıcı Ürün"), 380));
    layout->addWidget(m_grid);
    auto *hint = new QLabel(QStringLiteral("Grubun ürünlerini listelemek için çift tıklayınız (veya Enter)."), this);
    layout->addWidget(hint);
    // activated (a double click or Enter, as the hint says) picks the current group.
    connect(m_grid, &DataGrid::activated, this, [this](int) { Sec(); });
    try {
        DbQuery q(m_db, TamamlayiciSql::Gruplar);
        // Lists only the groups of the given product. A failed query leaves the grid empty, and
        // the dialog still opens.
        q.bind(QStringLiteral(":stok_kodu"), stokKodu);
        m_grid->setRowSet(q.exec());
    } catch (const DbError &e) {
        showDbError(e);
    }
    if (m_grid->rowSet().rowCount() > 0)
        m_grid->setCurrentRow(0);
    m_grid->tableView()->setFocus();
}

void TfrmTamamlayiciUrun::Sec()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    QStringList kodlar;
    try {
        DbQuery q(m_db, TamamlayiciSql::Kodlar);
        // The group id is taken from the focused row, and the first column of each result row is
        // read as a stock code.
        q.bind(QStringLiteral(":id"), m_grid->rowSet().value(row, u"tamamlayici_id"));
        const RowSet &r = q.exec();
        for (int i = 0; i < r.rowCount(); ++i)
            kodlar << asText(r.value(i, 0));
    } catch (const DbError &e) {
        showDbError(e);
        return;
    }
    // A group with no products emits nothing and leaves the picker open.
    if (kodlar.isEmpty())
        return;
    // The codes are handed on as one list through grupSecildi before the dialog closes.
    Q_EMIT grupSecildi(TamamlayiciListesi(kodlar));
    accept();
}

// ------------------------------------------------------------------ TfrmTamamlayici

TfrmTamamlayici::TfrmTamamlayici(StatementEngine &db, GroupDialogHooks hooks, QWidget *parent)
    : QDialog(parent), m_db(db), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmTamamlayici"));
    setWindowTitle(TamamlayiciTexts::MaintenanceCaption);
    // Opens maximized. The size below applies when the window is not maximized.
    setWindowState(Qt::WindowMaximized);
    resize(1100, 640);
    auto *layout = new QHBoxLayout(this);

    auto makeBox = [this](const QString &title) {
        auto *box = new QGroupBox(title, this);
        return box;
    };
    auto makeButton = [this](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };

    // Groups
    QGroupBox *grupBox = makeBox(QStringLiteral("Tamamlayıcı Ürün Grupları"));
    auto *grupLayout = new QVBoxLayout(grupBox);
    m_gruplar = new DataGrid(grupBox);
    m_gruplar->setObjectName(QStringLiteral("grdTamamlayiciGrup"));
    m_gruplar->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gruplar->tableView()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gruplar->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gruplar->tableView()->horizontalHeader()->setStretchLastSection(true);
    m_gruplar->addColumn(column("grdTamamlayiciGrupId", "tamamlayici_id", QStringLiteral("ID"), 50));
    m_gruplar->addColumn(column("grdTamamlayiciGrupAciklama", "aciklama", QStringLiteral("Tamamlayıcı Ürün Grubu"), 320));
    grupLayout->addWidget(m_gruplar, 1);
    auto *grupEdit = new QHBoxLayout;
    edtGrupAdi = new QLineEdit(grupBox);
    edtGrupAdi->setObjectName(QStringLiteral("edtGrupAdi"));
    edtGrupAdi->setPlaceholderText(QStringLiteral("Yeni Kayıt Ekleyiniz.."));
    edtGrupAdi->setMaxLength(100);
    auto *grupAra = new QToolButton(grupBox);
    grupAra->setObjectName(QStringLiteral("btnGrupAra"));
    grupAra->setText(QStringLiteral("..."));
    grupAra->setToolTip(QStringLiteral("Tamamlayıcı grup rehberi"));
    connect(grupAra, &QToolButton::clicked, this, &TfrmTamamlayici::GrupAra);
    grupEdit->addWidget(edtGrupAdi, 1);
    grupEdit->addWidget(grupAra);
    grupLayout->addLayout(grupEdit);
    auto *grupNav = new QHBoxLayout;
    QPushButton *grupEkle = makeButton("btnGrupEkle", QStringLiteral("Yeni Grup"), QStringLiteral("Yeni grup ekle"));
    QPushButton *grupKaydet = makeButton("btnGrupKaydet", QStringLiteral("Kaydet"), QStringLiteral("Grup adını kaydet"));
    QPushButton *grupSil = makeButton("btnGrupSil", QStringLiteral("Sil"), QStringLiteral("Grubu sil"));
    connect(grupEkle, &QPushButton::clicked, this, &TfrmTamamlayici::GrupEkle);
    connect(grupKaydet, &QPushButton::clicked, this, &TfrmTamamlayici::GrupKaydet);
    connect(grupSil, &QPushButton::clicked, this, &TfrmTamamlayici::GrupSil);
    connect(edtGrupAdi, &QLineEdit::returnPressed, this, &TfrmTamamlayici::GrupKaydet);
    for (QPushButton *b : {grupEkle, grupKaydet, grupSil})
        grupNav->addWidget(b);
    grupNav->addStretch(1);
    grupLayout->addLayout(grupNav);
    layout->addWidget(grupBox, 1);

    // Products of the focused group
    QGroupBox *detayBox = makeBox(QStringLiteral("Grubun Ürünleri"));
    auto *detayLayout = new QVBoxLayout(detayBox);
    m_detay = new DataGrid(detayBox);
    m_detay->setObjectName(QStringLiteral("grdTamamlayiciDetay"));
    m_detay->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_detay->tableView()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_detay->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_detay->tableView()->horizontalHeader()->setStretchLastSection(true);
    m_detay->addColumn(column("grdTamamlayiciDetayStokKodu", "stok_kodu", QStringLiteral("Stok Kodu"), 140));
    m_detay->addColumn(column("grdTamamlayiciDetayStokAdi", "Stok_adi", QStringLiteral("Stok Adi"), 360));
    detayLayout->addWidget(m_detay, 1);
    auto *detayEdit = new QHBoxLayout;
    edtStokKodu = new QLineEdit(detayBox);
    edtStokKodu->setObjectName(QStringLiteral("edtStokKodu"));
    edtStokKodu->setPlaceholderText(QStringLiteral("Yeni Kayıt Ekleyiniz.."));
    edtStokKodu->setMaxLength(35);
    forceUpper(edtStokKodu);
    auto *stokAra = new QToolButton(detayBox);
    stokAra->setObjectName(QStringLiteral("btnStokAra"));
    stokAra->setText(QStringLiteral("..."));
    stokAra->setToolTip(QStringLiteral("Stok rehberi"));
    connect(stokAra, &QToolButton::clicked, this, &TfrmTamamlayici::StokAra);
    detayEdit->addWidget(new QLabel(QStringLiteral("Stok Kodu"), detayBox));
    detayEdit->addWidget(edtStokKodu, 1);
    detayEdit->addWidget(stokAra);
    detayLayout->addLayout(detayEdit);
    auto *detayNav = new QHBoxLayout;
    QPushButton *detayEkle = makeButton("btnDetayEkle", QStringLiteral("Ürün Ekle"), QStringLiteral("Ürünü gruba ekle"));
    QPushButton *detaySil = makeButton("btnDetaySil", QStringLiteral("Ürün Sil"), QStringLiteral("Ürünü gruptan sil"));
    connect(detayEkle, &QPushButton::clicked, this, &TfrmTamamlayici::DetayKaydet);
    connect(detaySil, &QPushButton::clicked, this, &TfrmTamamlayici::DetaySil);
    connect(edtStokKodu, &QLineEdit::returnPressed, this, &TfrmTamamlayici::DetayKaydet);
    detayNav->addWidget(detayEkle);
    detayNav->addWidget(detaySil);
    detayNav->addStretch(1);
    auto *kapat = makeButton("btnKapat", QStringLiteral("Kapat"), QString());
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    detayNav->addWidget(kapat);
    detayLayout->addLayout(detayNav);
    layout->addWidget(detayBox, 1);

    connect(m_gruplar, &DataGrid::currentRowChanged, this, [this](int row) {
        // Choosing any group cancels a pending "new group", loads its name into the edit and
        // reloads its products.
        m_grupYeni = false;
        edtGrupAdi->setText(row >= 0 ? asText(m_gruplar->rowSet().value(row, u"aciklama")) : QString());
        DetayYukle();
    });
    GruplariYukle();
}

qint64 TfrmTamamlayici::seciliGrup() const
{
    const int row = m_gruplar->currentRow();
    // 0 means no group is focused. GrupKaydet, GrupSil, DetayKaydet and StokAra all read 0 as "no
    // saved group".
    return row < 0 ? 0 : m_gruplar->rowSet().value(row, u"tamamlayici_id").toLongLong();
}

// Reloads the groups and focuses the group with id secilecek. When that id is not found, or is 0,
// the first group is focused, and -1 is used when there are none.
void TfrmTamamlayici::GruplariYukle(qint64 secilecek)
{
    try {
        DbQuery q(m_db, TamamlayiciSql::GrupListesi);
        m_gruplar->setRowSet(q.exec());
    } catch (const DbError &e) {
        showDbError(e);
        return;
    }
    const RowSet &rows = m_gruplar->rowSet();
    int row = rows.rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < rows.rowCount() && secilecek > 0; ++r)
        if (rows.value(r, u"tamamlayici_id").toLongLong() == secilecek)
            row = r;
    m_gruplar->setCurrentRow(row);
    // These steps repeat the currentRowChanged handler, so the name and the products are refreshed
    // whether or not setCurrentRow reports a change.
    m_grupYeni = false;
    edtGrupAdi->setText(row >= 0 ? asText(rows.value(row, u"aciklama")) : QString());
    DetayYukle();
}

void TfrmTamamlayici::DetayYukle()
{
    // With no group the id is 0, and the product grid is filled from queries for group 0.
    const qint64 id = seciliGrup();
    try {
        // The lines and their names: a line whose code has no product shows an empty name.
        DbQuery detay(m_db, TamamlayiciSql::Detay);
        detay.bind(QStringLiteral(":tamamlayici_id"), id);
        RowSet lines = detay.exec();
        DbQuery adlar(m_db, TamamlayiciSql::Adlar);
        adlar.bind(QStringLiteral(":tamamlayici_id"), id);
        const RowSet &names = adlar.exec();
        // Names are keyed by upper-cased code, so a line stored as "abc123" still finds the name
        // stored under "ABC123". A code without a name gets an empty QString from value().
        QHash<QString, QString> nameOf;
        for (int r = 0; r < names.rowCount(); ++r)
            nameOf.insert(asText(names.value(r, u"stok_kodu")).toUpper(), asText(names.value(r, u"Stok_adi")));
        QStringList cols = lines.columns();
        cols << QStringLiteral("Stok_adi");
        RowSet shown(cols);
        for (int r = 0; r < lines.rowCount(); ++r) {
            QVector<QVariant> row = lines.row(r);
            row << nameOf.value(asText(lines.value(r, u"stok_kodu")).toUpper());
            shown.addRow(std::move(row));
        }
        m_detay->setRowSet(std::move(shown));
    } catch (const DbError &e) {
        showDbError(e);
    }
}

void TfrmTamamlayici::GrupEkle()
{
    // Enters "new group" mode: the next GrupKaydet inserts a row instead of renaming the focused
    // group. Choosing another group leaves the mode.
    m_grupYeni = true;
    edtGrupAdi->clear();
    edtGrupAdi->setFocus();
}

bool TfrmTamamlayici::GrupKaydet()
{
    const QString aciklama = edtGrupAdi->text().trimmed();
    // An empty or blank name saves nothing and shows no message.
    if (aciklama.isEmpty())
        return false; // a group needs its name
    const qint64 id = seciliGrup();
    try {
        // Inserts when "new group" mode is on or when no group exists yet; otherwise renames the
        // focused group.
        if (m_grupYeni || id == 0) {
            DbQuery q(m_db, QStringLiteral("INSERT INTO tb_tamamlayici_urun (aciklama) VALUES (:aciklama)"));
            q.bind(QStringLiteral(":aciklama"), aciklama);
            q.exec();
            // The new group's number, assigned by the server: the newest group of this name.
            DbQuery yeni(m_db, QStringLiteral("SELECT MAX(tamamlayici_id) FROM tb_tamamlayici_urun WHERE aciklama=:aciklama"));
            yeni.bind(QStringLiteral(":aciklama"), aciklama);
            GruplariYukle(yeni.exec().value(0, 0).toLongLong());
        } else {
            DbQuery q(m_db, QStringLiteral("UPDATE tb_tamamlayici_urun SET aciklama=:aciklama WHERE tamamlayici_id=:id"));
            q.bind(QStringLiteral(":aciklama"), aciklama);
            q.bind(QStringLiteral(":id"), id);
            q.exec();
            GruplariYukle(id);
        }
    } catch (const DbError &e) {
        showDbError(e);
        return false;
    }
    return true;
}

void TfrmTamamlayici::GrupSil()
{
    const qint64 id = seciliGrup();
    // Needs a focused group and a confirmed question.
    if (id == 0 || !AskQuestion(TamamlayiciTexts::DeleteQuestion))
        return;
    try {
        DbQuery q(m_db, QStringLiteral("DELETE FROM tb_tamamlayici_urun WHERE tamamlayici_id=:id"));
        q.bind(QStringLiteral(":id"), id);
        q.exec();
    } catch (const DbError &e) {
        showDbError(e);
    }
    // The list is reloaded even after a failed delete, and focus returns to the first group.
    GruplariYukle();
}

void TfrmTamamlayici::GrupAra()
{
    if (!m_hooks.lookup)
        return;
    // The lookup hook returns an empty string when nothing is chosen.
    const QString secilen = m_hooks.lookup(QStringLiteral("rbTamamlayici"));
    if (secilen.isEmpty())
        return;
    // Locate by the group number: case-insensitive, partial match.
    const RowSet &rows = m_gruplar->rowSet();
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The first match in grid order wins. For example, "12" finds group 12 but also 120 if 120
        // is listed first.
        if (asText(rows.value(r, u"tamamlayici_id")).startsWith(secilen, Qt::CaseInsensitive)) {
            m_gruplar->setCurrentRow(r);
            return;
        }
    }
}

bool TfrmTamamlayici::DetayKaydet()
{
    const qint64 id = seciliGrup();
    // A line needs a saved group. In "new group" mode the focused row is not the group being
    // typed, so adding is refused.
    if (id == 0 || m_grupYeni) {
        ShowMessageForm(TamamlayiciTexts::GroupFirst, MessageAttention);
        return false;
    }
    const QString kod = edtStokKodu->text().trimmed();
    if (kod.isEmpty())
        return false;
    try {
        DbQuery kontrol(m_db, TamamlayiciSql::KodKontrol);
        kontrol.bind(QStringLiteral(":stok_kodu"), kod);
        // Checks the code against the product master first. An unknown code is refused without a
        // message, and the edit keeps the code.
        if (kontrol.exec().rowCount() == 0)
            return false; // not a product of the master: the line stays unsaved
        DbQuery q(m_db, QStringLiteral("INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id,stok_kodu) VALUES (:id,:stok_kodu)"));
        q.bind(QStringLiteral(":id"), id);
        q.bind(QStringLiteral(":stok_kodu"), kod);
        q.exec();
    } catch (const DbError &e) {
        showDbError(e);
        return false;
    }
    // The edit is cleared only after a successful insert, ready for the next code.
    edtStokKodu->clear();
    DetayYukle();
    return true;
}

void TfrmTamamlayici::DetaySil()
{
    const int row = m_detay->currentRow();
    if (row < 0 || !AskQuestion(TamamlayiciTexts::DeleteQuestion))
        return;
    try {
        const RowSet &rows = m_detay->rowSet();
        DbQuery q(m_db, QStringLiteral("DELETE FROM tb_tamamlayici_urundetay WHERE tamamlayici_id=:id AND stok_kodu=:stok_kodu"));
        // Deletes by the line's own group id and code, so the key comes from the shown row and not
        // from the group grid.
        q.bind(QStringLiteral(":id"), rows.value(row, u"tamamlayici_id"));
        q.bind(QStringLiteral(":stok_kodu"), rows.value(row, u"stok_kodu"));
        q.exec();
    } catch (const DbError &e) {
        showDbError(e);
    }
    // The lines are reloaded whatever the outcome, so the grid matches the table.
    DetayYukle();
}

void TfrmTamamlayici::StokAra()
{
    // Same rule as DetayKaydet: a product is looked up only for a saved group.
    if (seciliGrup() == 0 || m_grupYeni) {
        ShowMessageForm(TamamlayiciTexts::GroupFirst, MessageAttention);
        return;
    }
    if (!m_hooks.lookup)
        return;
    const QString kod = m_hooks.lookup(QStringLiteral("rbStok"));
    if (!kod.isEmpty()) {
        // The chosen code is only put into the edit. It is saved by Enter or "Ürün Ekle".
        edtStokKodu->setText(kod);
        edtStokKodu->setFocus();
    }
}

// ------------------------------------------------------------------ TIslemlerSayfasi

TIslemlerSayfasi::TIslemlerSayfasi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSdIslemler"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Ürün ve Arama Tanımlamaları"), this);
    auto *boxLayout = new QVBoxLayout(box);
    // The helper makes a button whose click emits the given signal of this page. It captures box
    // and boxLayout by reference, which holds because it is used only within the constructor.
    auto add = [&](const char *name, const QString &text, const QString &tip, void (TIslemlerSayfasi::*signal)()) {
        auto *b = new QPushButton(text, box);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setMinimumHeight(36);
        connect(b, &QPushButton::clicked, this, signal);
        boxLayout->addWidget(b);
    };
    add("btnMuadilUrunTanimlama", QStringLiteral("Muadil Ürün Tanımlama"),
        QStringLiteral("Ürünleri muadil grubuna koyun veya gruptan çıkarın"), &TIslemlerSayfasi::muadilTanimlama);
    add("btnTamamlayiciUrunTanimlama", QStringLiteral("Tamamlayıcı Ürün Tanımlama"),
        QStringLiteral("Birlikte satılan ürün gruplarını düzenleyin"), &TIslemlerSayfasi::tamamlayiciTanimlama);
    add("btnRobotKelime", QStringLiteral("Robot Kelime Kayıtları"),
        QStringLiteral("Aramada yanlış yazılan kelimelerin doğrularını tanımlayın"), &TIslemlerSayfasi::robotKelime);
    box->setMaximumWidth(360);
    // The box keeps to the top-left corner, and the stretch below takes up the remaining height.
    layout->addWidget(box, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
}

} // namespace varendo
