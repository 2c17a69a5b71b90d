/*
 * Read-only list and picker dialogs opened for a product or customer. TListeDialog builds a grid
 * from a column table (field, caption and optional display format) plus an OK button. Its three
 * subclasses pass their columns and fill the grid once in the constructor from a catalogue query,
 * with no later refresh. TfrmMusteriBilgi shows the program user's customer fields as selectable
 * labels. TfrmTedarikci lays supplier names out as tiles. A click, or Enter on the current tile,
 * stores the name in m_secilen and accepts, while typing a letter jumps to the first name starting
 * with it.
 */
#include "product_dialogs.h"

#include "catalogue_queries.h"
#include "data_grid.h"
#include "display_format.h"
#include "program_user.h"
#include "stock_presentation.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace varendo {

TListeDialog::TListeDialog(const QString &objectName, const QString &title, const QList<Kolon> &kolonlar,
                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    resize(820, 420);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdListe"));
    // Each column's name and field name are both the field, so the values shown come from the
    // row-set field of that exact name. Captions are decoded as UTF-8 for the Turkish letters, and
    // every column starts 110 wide.
    for (const Kolon &k : kolonlar) {
        GridColumn c;
        c.name = QString::fromLatin1(k.field);
        c.fieldName = QString::fromLatin1(k.field);
        c.caption = QString::fromUtf8(k.caption);
        c.width = 110;
        // A null format pointer leaves the grid's default display.
        if (k.format)
            c.displayFormat = QString::fromLatin1(k.format);
        m_grid->addColumn(c);
    }
    auto *tamam = new QPushButton(QStringLiteral("Tamam"), this);
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setDefault(true);
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(tamam);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

// The row set is moved into the grid, which replaces whatever it showed before.
void TListeDialog::setRows(RowSet rows) { m_grid->setRowSet(std::move(rows)); }

TfrmMusteriSiparis::TfrmMusteriSiparis(StatementEngine &db, const QString &stokKodu, QWidget *parent)
    : TListeDialog(QStringLiteral("frmMusteriSiparis"), QStringLiteral("Müşteri Sipariş Bakiyeleri"),
                   {{"Tarih", "STHAR_TARIH", "dd.mm.yyyy"},
                    {"Fiş No", "FISNO"},
                    {"Stok Kodu", "STOK_KODU"},
                    {"Cari İsim", "CARI_ISIM"},
                    {"Sipariş Miktarı", "STHAR_GCMIK", FormatMiktar},
                    {"Teslim Miktarı", "TESLIMMIK", FormatMiktar},
                    {"Kalan Miktar", "KALANMIK", FormatMiktar}},
                   parent)
{
    // Each subclass lists its own field spellings, which must match the names its query returns.
    setRows(StokMusteriSiparisleri(db, stokKodu, 0));
}

TfrmMusteriSiparisCari::TfrmMusteriSiparisCari(StatementEngine &db, const QString &cariKodu, QWidget *parent)
    : TListeDialog(QStringLiteral("frmMusteriSiparisCari"), QStringLiteral("Müşteri bazında sipariş bakiyeleri"),
                   {{"Tarihi", "sthar_tarih", "dd.mm.yyyy"},
                    {"Stok Kodu", "stok_kodu"},
                    {"Stok Adı", "stok_Adi"},
                    {"Sipariş Miktarı", "STHAR_GCMIK", FormatMiktar},
                    {"Gönderilen Miktar", "TESLIMMIK", FormatMiktar},
                    {"Kalan Miktar", "KALANMIK", FormatMiktar}},
                   parent)
{
    setRows(MusteriSiparisBakiyeleri(db, cariKodu));
}

TfrmUrunSepetListesi::TfrmUrunSepetListesi(StatementEngine &db, const QString &stokKodu, QWidget *parent)
    : TListeDialog(QStringLiteral("frmUrunSepetListesi"), QStringLiteral("Stok SepetListesi"),
                   {{"Tarih", "KAYIT_ZAMANI", "dd.mm.yyyy hh:nn"},
                    {"Stok Kodu", "STOK_KODU"},
                    {"Stok Adı", "STOK_ADI"},
                    {"Cari İsim", "CARI_ISIM"},
                    {"Miktarı", "MIKTAR", FormatMiktar},
                    {"Terminal No", "TERMINAL_NO"},
                    {"Kaydeden", "KAYIT_ID"},
                    {"Plasiyermi", "PLASIYERMI"},
                    {"Not", "SP_NOT"}},
                   parent)
{
    setRows(StokSepetListesi(db, stokKodu));
}

TfrmMusteriBilgi::TfrmMusteriBilgi(const TProgramUser &user, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMusteriBilgi"));
    setWindowTitle(QStringLiteral("Müşteri Bilgileri"));
    auto *form = new QFormLayout;
    // Each row is a selectable, word-wrapped label, named so it can be found by object name.
    auto add = [&](const char *caption, const char *name, const QString &value) {
        auto *l = new QLabel(value, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
        form->addRow(QString::fromUtf8(caption), l);
    };
    add("Müşteri Ünvanı", "lblCariisim", user.Cariisim);
    add("Müşteri Adresi", "lblCariAdres", user.CariAdres);
    // City and district are joined with " / ", so the separator still shows when both are empty.
    add("İl / İlçe", "lblCariIl", user.CariIl + QStringLiteral(" / ") + user.CariIlce);
    add("Telefon", "lblCariTel", user.CariTel);
    auto *tamam = new QPushButton(QStringLiteral("Tamam"), this);
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setDefault(true);
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(tamam, 0, Qt::AlignRight);
    resize(460, 200);
}

TfrmTedarikci::TfrmTedarikci(const QStringList &names, QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmTedarikci"));
    setWindowTitle(QStringLiteral("Tedarikçi Listesi"));
    resize(720, 480);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("grdTedarikci"));
    // Icon mode with wrapping and Adjust flows the names left to right as tiles and rewraps them
    // when the dialog is resized. Static movement stops tiles from being dragged.
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    // The 150x44 grid cell leaves room around each 140x36 item.
    m_list->setGridSize(QSize(150, 44));
    m_list->setSpacing(4);
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { border: 1px solid #b8b8b8; border-radius: 3px; "
                                         "background: #f7f5ee; } QListWidget::item:selected { background: #f3c97a; "
                                         "color: black; }"));
    for (const QString &n : names) {
        auto *item = new QListWidgetItem(n, m_list);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(140, 36));
    }
    // The filter sees key events meant for the list before the list does; see eventFilter.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_secilen = item->text();
        accept();
    });
    auto *iptal = new QPushButton(QStringLiteral("İptal"), this);
    iptal->setObjectName(QStringLiteral("btnIptal"));
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(iptal, 0, Qt::AlignRight);
    // Centres the dialog on the parent's window using the 720x480 size set above.
    if (parent) {
        const QRect pr = parent->window()->geometry();
        move(pr.center() - rect().center());
    }
}

bool TfrmTedarikci::locate(const QString &text)
{
    // An empty prefix matches nothing and leaves the selection as it is.
    if (text.isEmpty())
        return false;
    // Turkish upper-casing makes "i" match "İ" and "ı" match "I". For example, typing "i" becomes
    // "İ" and finds "İstanbul Gıda" but not "Işık". The first prefix match in list order wins.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QString key = tr.toUpper(text);
    for (int i = 0; i < m_list->count(); ++i) {
        if (tr.toUpper(m_list->item(i)->text()).startsWith(key)) {
            m_list->setCurrentRow(i);
            m_list->scrollToItem(m_list->item(i));
            return true;
        }
    }
    return false;
}

void TfrmTedarikci::keyReleaseEvent(QKeyEvent *event)
{
    // This covers keys that reach the dialog itself. Only the first typed character is used.
    if (!event->text().trimmed().isEmpty())
        locate(event->text().left(1));
    QDialog::keyReleaseEvent(event);
}

bool TfrmTedarikci::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().trimmed().isEmpty()) {
            locate(key->text().left(1));
            // The letter is consumed so the list does not also handle it.
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter picks the current tile the same way a click does. With no current item the key
        // falls through to the checks below.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_list->currentItem()) {
            m_secilen = m_list->currentItem()->text();
            accept();
            return true;
        }
        // Letters locate on release; keep the list's own keyboard search out of the way.
        if (!key->text().trimmed().isEmpty())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace varendo
