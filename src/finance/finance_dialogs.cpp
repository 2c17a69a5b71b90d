/*
 * Holds four finance dialogs and their helpers. TFrmVade is a due-date averaging calculator that
 * feeds amounts into m_hesap and redraws its grid from it. TFrmFaturaDetay loads the three
 * FaturaGetir row sets on its first show and can print, open the e-document or start cargo
 * tracking. TfrmTahsilat is a visit and collection form over a TahsilatDeposu. TfrmNetsisSifre
 * checks a password against tb_carisabit. ParseAmountText reads amounts for the calculator and the
 * collection form. The load code finds many widgets again by the object names set in the
 * constructors, so renaming one breaks its filling.
 */
#include "finance_dialogs.h"

#include "cargo_tracking.h"

#include "data_grid.h"
#include "db_query.h"
#include "display_format.h"
#include "messages.h"
#include "password_hash.h"
#include "program_user.h"
#include "properties.h"
#include "report_preview.h"
#include "web_page.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Goes through double because FormatFloat takes a double mask argument, as the grids' amount
// columns do.
QString amountText(Decimal d) { return FormatFloat(QString::fromLatin1(kAmountMask), d.toDouble()); }

QLineEdit *readOnlyBox(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// The field serves as both the column name and its data field. Returns the new column's index from
// addColumn.
int addCol(DataGrid *g, const QString &field, const QString &caption, int width, const QString &format = QString(),
           bool visible = true)
{
    GridColumn c;
    c.name = field;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    c.visible = visible;
    return g->addColumn(c);
}

// Turns off sorting so grid rows stay in the order they were given. satirSil and kayitSil use
// currentRow as an index into m_hesap and m_depo.liste.
void readOnlyGrid(DataGrid *g)
{
    g->tableView()->setSortingEnabled(false);
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Accepts a QDate, a QDateTime, or text whose first ten characters are an ISO date. Anything else
// gives an invalid date, which prints as empty text.
QDate toDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

// Spaces are removed first. An empty box counts as a zero amount, not as an error, so callers must
// check zero separately.
std::optional<Decimal> ParseAmountText(const QString &text)
{
    QString t = text.trimmed();
    t.remove(u' ');
    if (t.isEmpty())
        return Decimal();
    // Dotted thousands groups with optional comma decimals: "1.234,56" becomes "1234.56" and
    // "1.234" becomes 1234, not 1.234. A single group must have exactly three digits after each
    // dot.
    static const QRegularExpression turkish(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+(,\\d+)?$"));
    if (turkish.match(t).hasMatch()) {
        t.remove(u'.');
        t.replace(u',', u'.');
    } else if (t.contains(u',')) {
        if (t.contains(u'.'))
            return std::nullopt;
        t.replace(u',', u'.');
    }
    // Text without a comma, such as "12.5", reaches the parser unchanged, with the dot as the
    // decimal sign.
    return Decimal::parse(t);
}

// ---------------------------------------------------------------- TFrmVade

TFrmVade::TFrmVade(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmVade"));
    setWindowTitle(QStringLiteral("Vade Tarihi Hesaplama"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto dateBox = [this](const QString &name) {
        auto *d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    };
    m_baz = dateBox(QStringLiteral("edtBazTarihi"));
    m_vade = dateBox(QStringLiteral("edtVadeTarihi"));
    // Starts at "0,00" with a decimal comma, which ParseAmountText reads as zero, so leaving the
    // box untouched adds no row.
    m_tutar = new QLineEdit(QStringLiteral("0,00"), this);
    m_tutar->setObjectName(QStringLiteral("edtTutar"));
    m_tutar->setAlignment(Qt::AlignRight);
    top->addWidget(new QLabel(QStringLiteral("Baz Tarihi"), this));
    top->addWidget(m_baz);
    top->addWidget(new QLabel(QStringLiteral("Vade Tarihi"), this));
    top->addWidget(m_vade);
    top->addWidget(new QLabel(QStringLiteral("Tutar"), this));
    top->addWidget(m_tutar);
    layout->addLayout(top);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdVade"));
    addCol(m_grid, QStringLiteral("VD_VADE"), QStringLiteral("Vade Tarihi"), 100, QString::fromLatin1(kDateMask));
    addCol(m_grid, QStringLiteral("VD_TUTAR"), QStringLiteral("Tutar"), 110, QString::fromLatin1(kAmountMask));
    addCol(m_grid, QStringLiteral("VD_TOPLAM"), QStringLiteral("Toplam"), 110, QString::fromLatin1(kAmountMask));
    addCol(m_grid, QStringLiteral("VD_GUN"), QStringLiteral("Gün"), 60);
    addCol(m_grid, QStringLiteral("VD_ORTVADE"), QStringLiteral("Adat Tarihi"), 100, QString::fromLatin1(kDateMask));
    readOnlyGrid(m_grid);
    auto *sil = new QAction(QStringLiteral("Satır Sil"), this);
    sil->setObjectName(QStringLiteral("mnSatirSil"));
    connect(sil, &QAction::triggered, this, &TFrmVade::satirSil);
    // Puts the action before the menu's first entry. With an empty menu, value(0) is null and the
    // action is appended.
    m_grid->contextMenu()->insertAction(m_grid->contextMenu()->actions().value(0), sil);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    m_ortGun = readOnlyBox(QStringLiteral("edtOrtGun"), this);
    m_ortVade = readOnlyBox(QStringLiteral("edtOrtVade"), this);
    m_toplam = readOnlyBox(QStringLiteral("edtToplam"), this);
    for (QLineEdit *e : {m_ortGun, m_toplam})
        e->setAlignment(Qt::AlignRight);
    bottom->addWidget(new QLabel(QStringLiteral("Ort. Gün"), this));
    bottom->addWidget(m_ortGun);
    bottom->addWidget(new QLabel(QStringLiteral("Ort Vade"), this));
    bottom->addWidget(m_ortVade);
    bottom->addWidget(new QLabel(QStringLiteral("Toplam"), this));
    bottom->addWidget(m_toplam);
    layout->addLayout(bottom);
    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("btnBazTarih"), QStringLiteral("Baz Tarih Değiştir")), &QPushButton::clicked, this,
            &TFrmVade::bazTarihDegistir);
    connect(button(QStringLiteral("btnTemizle"), QStringLiteral("Temizle")), &QPushButton::clicked, this, &TFrmVade::temizle);
    buttons->addStretch(1);
    connect(button(QStringLiteral("btnKapat"), QStringLiteral("Kapat")), &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);

    // Enter moves focus on, and a focus-out triggers the amount entry, so typing an amount and
    // pressing Enter adds a row. The two read-only total boxes are watched too, so leaving them
    // also runs tutarGirildi.
    for (QWidget *w : {static_cast<QWidget *>(m_baz), static_cast<QWidget *>(m_vade), static_cast<QWidget *>(m_tutar),
                       static_cast<QWidget *>(m_ortGun), static_cast<QWidget *>(m_toplam)})
        w->installEventFilter(this);
    m_ortGun->setText(QStringLiteral("0"));
    m_toplam->setText(amountText(Decimal()));
    m_ortVade->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    resize(620, 420);
    tabloyuGoster();
}

bool TFrmVade::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Consumes Enter so the dialog's default button does not fire and close it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !m_busy) {
        if (watched == m_tutar || watched == m_ortGun || watched == m_toplam)
            tutarGirildi();
        else if (watched == m_baz)
            bazTarihBirakildi();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmVade::tutarGirildi()
{
    if (m_busy)
        return;
    m_busy = true;
    const auto amount = ParseAmountText(m_tutar->text());
    if (!amount) {
        ShowMessageForm(QStringLiteral("Tutar geçersiz: ") + m_tutar->text(), MessageAttention);
        m_tutar->setFocus();
        m_tutar->selectAll();
        // Focus stays in the amount box on error, so the guard is cleared here or every later
        // focus-out would be ignored.
        m_busy = false;
        return;
    }
    // Adds a row only for a positive amount that m_hesap.ekle accepts. Zero, a negative amount or
    // a refusal adds nothing, but the entry boxes below are still reset.
    if (*amount > Decimal() && m_hesap.ekle(m_vade->date(), *amount)) {
        m_toplam->setText(amountText(m_hesap.toplam()));
        m_ortGun->setText(FormatFloat(QStringLiteral(",0;-,0"), double(m_hesap.gun())));
        m_ortVade->setText(m_hesap.ortVade().toString(QStringLiteral("dd.MM.yyyy")));
        tabloyuGoster();
    }
    // Any entry locks the base date again until "Baz Tarih Değiştir" unlocks it.
    m_baz->setEnabled(false);
    m_bazAcik = false;
    m_vade->setDate(QDate::currentDate());
    m_tutar->setText(QStringLiteral("0,00"));
    m_vade->setFocus();
    m_busy = false;
}

void TFrmVade::satirSil()
{
    const int row = m_grid->currentRow();
    // A false result from m_hesap.sil, for example with no current row (-1), is reported as
    // nothing to delete.
    if (!m_hesap.sil(row)) {
        ShowMessageForm(QStringLiteral("Silinecek satır yok."), MessageAttention);
        return;
    }
    tabloyuGoster();
}

void TFrmVade::bazTarihDegistir()
{
    m_bazAcik = true;
    m_baz->setEnabled(true);
    m_baz->setFocus();
}

void TFrmVade::bazTarihBirakildi()
{
    // Runs only after the button or temizle unlocked the base date. The flag is cleared before the
    // focus moves, so the next focus-out does not apply the base date twice.
    if (!m_bazAcik)
        return;
    m_bazAcik = false;
    m_busy = true;
    // The new base goes into m_hesap, and the table is redrawn from the recalculated rows.
    m_hesap.setBaz(m_baz->date());
    m_baz->setEnabled(false);
    tabloyuGoster();
    m_vade->setFocus();
    m_busy = false;
}

void TFrmVade::temizle()
{
    m_hesap.temizle();
    m_vade->setDate(QDate::currentDate());
    m_tutar->setText(QStringLiteral("0,00"));
    m_toplam->setText(amountText(Decimal()));
    m_ortGun->setText(QStringLiteral("0"));
    m_ortVade->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    tabloyuGoster();
    // After clearing, the base date is left unlocked and focused so a new base can be picked
    // before the first amount.
    m_bazAcik = true;
    m_baz->setEnabled(true);
    m_baz->setFocus();
}

void TFrmVade::tabloyuGoster()
{
    // Rebuilt from m_hesap on every call. Dates become midnight QDateTime values for the date
    // mask. INC_KEYNO is carried in the row set but has no column.
    RowSet rows(QStringList{QStringLiteral("INC_KEYNO"), QStringLiteral("VD_VADE"), QStringLiteral("VD_TUTAR"),
                            QStringLiteral("VD_TOPLAM"), QStringLiteral("VD_GUN"), QStringLiteral("VD_ORTVADE")});
    for (const VadeSatiri &r : m_hesap.satirlar())
        rows.addRow({r.key, QDateTime(r.vade, QTime(0, 0)), r.tutar.toDouble(), r.toplam.toDouble(), r.gun,
                     QDateTime(r.ortVade, QTime(0, 0))});
    m_grid->setRowSet(rows);
    // With no rows, the three total boxes keep their current text; temizle sets them itself.
    if (!m_hesap.satirlar().isEmpty()) {
        // Selects the newest row, so a context-menu delete without clicking removes the last
        // entry.
        m_grid->setCurrentRow(int(m_hesap.satirlar().size()) - 1);
        m_toplam->setText(amountText(m_hesap.toplam()));
        m_ortGun->setText(FormatFloat(QStringLiteral(",0;-,0"), double(m_hesap.gun())));
        m_ortVade->setText(m_hesap.ortVade().toString(QStringLiteral("dd.MM.yyyy")));
    }
}

// ---------------------------------------------------------------- TFrmFaturaDetay

TFrmFaturaDetay::TFrmFaturaDetay(StatementEngine &db, const TProperties &props, QWidget *parent)
    : QDialog(parent), m_db(db), m_props(props)
{
    setObjectName(QStringLiteral("FrmFaturaDetay"));
    setWindowTitle(QStringLiteral("Fatura Detay"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pgcFatura"));
    layout->addWidget(tabs, 1);

    auto *first = new QWidget(tabs);
    first->setObjectName(QStringLiteral("tabUstBilgi"));
    auto *fl = new QVBoxLayout(first);
    auto *groups = new QHBoxLayout;
    auto *sabit = new QGroupBox(QStringLiteral("Sabit Bilgiler"), first);
    sabit->setObjectName(QStringLiteral("grpSabitBilgiler"));
    auto *sf = new QFormLayout(sabit);
    auto field = [&](QFormLayout *form, const QString &caption, const QString &name) {
        QLineEdit *e = readOnlyBox(name, this);
        form->addRow(caption, e);
        return e;
    };
    field(sf, QStringLiteral("Numara"), QStringLiteral("edtFATIRS_NO"));
    field(sf, QStringLiteral("Tarih"), QStringLiteral("edtTARIH"));
    field(sf, QStringLiteral("Cari Kod"), QStringLiteral("edtCARI_KODU"));
    // Only the customer name box is kept as a member. yukle finds the other boxes again as "edt"
    // plus the column name.
    m_cariIsim = field(sf, QStringLiteral("Cari İsim"), QStringLiteral("edtCariIsim"));
    m_kdvDahil = new QCheckBox(QStringLiteral("KDV Dahil"), sabit);
    m_kdvDahil->setObjectName(QStringLiteral("chkKDV_DAHILMI"));
    // Disabled because it only shows the header's KDV_DAHILMI flag.
    m_kdvDahil->setEnabled(false);
    sf->addRow(QString(), m_kdvDahil);
    field(sf, QStringLiteral("Özel Kod1"), QStringLiteral("edtKOD1"));
    field(sf, QStringLiteral("Özel Kod2"), QStringLiteral("edtKOD2"));
    field(sf, QStringLiteral("Açıklama"), QStringLiteral("edtACIKLAMA"));
    field(sf, QStringLiteral("Exp.Ref.No"), QStringLiteral("edtExpRefNo"));
    field(sf, QStringLiteral("K Tarihi"), QStringLiteral("edtKAYITTARIHI"));
    field(sf, QStringLiteral("Koşul Kodu"), QStringLiteral("edtKOSULKODU"));
    field(sf, QStringLiteral("Tipi"), QStringLiteral("edtTIPI"));
    groups->addWidget(sabit, 2);
    auto *ek = new QGroupBox(QStringLiteral("Ek Bilgiler"), first);
    ek->setObjectName(QStringLiteral("grpEkBilgiler"));
    auto *ef = new QFormLayout(ek);
    field(ef, QStringLiteral("Koli Adedi"), QStringLiteral("edtACIK1"));
    field(ef, QStringLiteral("Kargo"), QStringLiteral("edtACIK2"));
    field(ef, QStringLiteral("Bakiye Takip"), QStringLiteral("edtACIK3"));
    field(ef, QStringLiteral("İstenen Sevk"), QStringLiteral("edtACIK4"));
    groups->addWidget(ek, 1);
    fl->addLayout(groups);

    m_grid = new DataGrid(first);
    m_grid->setObjectName(QStringLiteral("grdFaturaDetay"));
    const QString amount = QString::fromLatin1(kAmountMask);
    addCol(m_grid, QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110);
    addCol(m_grid, QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 200);
    addCol(m_grid, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100);
    addCol(m_grid, QStringLiteral("STHAR_GCMIK"), QStringLiteral("Miktar"), 60, QString::fromLatin1(kQuantityMask));
    addCol(m_grid, QStringLiteral("STHAR_BF"), QStringLiteral("Brüt Fiyat"), 80, amount);
    addCol(m_grid, QStringLiteral("STHAR_NF"), QStringLiteral("Net Fiyat"), 80, amount);
    addCol(m_grid, QStringLiteral("ISK1"), QStringLiteral("1.İsk."), 55, amount);
    addCol(m_grid, QStringLiteral("STHAR_SATISK2"), QStringLiteral("2.İsk."), 55, amount);
    addCol(m_grid, QStringLiteral("STRA_SATISK3"), QStringLiteral("3.İsk."), 55, amount);
    addCol(m_grid, QStringLiteral("STRA_SATISK4"), QStringLiteral("İsk 4"), 55, amount);
    addCol(m_grid, QStringLiteral("STRA_SATISK5"), QStringLiteral("İsk 5"), 55, amount);
    addCol(m_grid, QStringLiteral("STRA_SATISK6"), QStringLiteral("İsk 6"), 55, amount);
    addCol(m_grid, QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), 90, amount);
    readOnlyGrid(m_grid);
    auto *kopyala = new QAction(QStringLiteral("Kopyala"), this);
    kopyala->setObjectName(QStringLiteral("mnKopyala"));
    kopyala->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    kopyala->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Copies the current cell's displayed text, so the clipboard receives the formatted value
    // rather than the raw number.
    connect(kopyala, &QAction::triggered, this, [this] {
        const QModelIndex i = m_grid->tableView()->currentIndex();
        if (i.isValid())
            QGuiApplication::clipboard()->setText(i.data(Qt::DisplayRole).toString());
    });
    m_grid->contextMenu()->insertAction(m_grid->contextMenu()->actions().value(0), kopyala);
    fl->addWidget(m_grid, 1);
    auto *strip = new QHBoxLayout;
    // Labels named pnl... are found by name in yukle, which fills them with the header's plain
    // text.
    for (const auto &[caption, name] : {std::pair{"Genel Toplam", "pnlGenelToplam"}, std::pair{"Toplam Tutar", "pnlToplamTutar"},
                                        std::pair{"Top.Mik.", "pnlTopMik"}}) {
        strip->addWidget(new QLabel(QString::fromUtf8(caption), first));
        auto *l = new QLabel(first);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(110);
        strip->addWidget(l);
    }
    strip->addStretch(1);
    fl->addLayout(strip);
    tabs->addTab(first, QStringLiteral("Üst Bilgiler / Kalem Bilgileri"));

    auto *second = new QWidget(tabs);
    second->setObjectName(QStringLiteral("tabToplamBilgi"));
    auto *sl = new QHBoxLayout(second);
    auto *isk = new QGroupBox(QStringLiteral("İskonto ve Maliyet Toplamları"), second);
    auto *iform = new QFormLayout(isk);
    field(iform, QStringLiteral("Brüt Toplam"), QStringLiteral("edtBRUTTUTAR"));
    field(iform, QStringLiteral("İsk. %"), QStringLiteral("edtSAT_ISKT"));
    for (int i = 1; i <= 3; ++i) {
        auto *row = new QHBoxLayout;
        // Names such as edtGEN_ISK2T and edtGEN_ISK2O match the header columns that yukle's loop
        // writes into.
        auto *t = readOnlyBox(QStringLiteral("edtGEN_ISK%1T").arg(i), this);
        auto *o = readOnlyBox(QStringLiteral("edtGEN_ISK%1O").arg(i), this);
        o->setToolTip(QStringLiteral("İsk %"));
        row->addWidget(t, 2);
        row->addWidget(o, 1);
        iform->addRow(QStringLiteral("Genel İsk %1").arg(i), row);
    }
    field(iform, QStringLiteral("Alt Maliyet 1"), QStringLiteral("edtFAT_ALTM1"));
    field(iform, QStringLiteral("Alt Maliyet 2"), QStringLiteral("edtFAT_ALTM2"));
    sl->addWidget(isk);
    auto *right = new QVBoxLayout;
    auto *vade = new QGroupBox(QStringLiteral("Vade"), second);
    auto *vform = new QFormLayout(vade);
    field(vform, QStringLiteral("Vade Gün"), QStringLiteral("edtODEMEGUNU"));
    field(vform, QStringLiteral("Vade Tarih"), QStringLiteral("edtODEMETARIHI"));
    right->addWidget(vade);
    auto *kdv = new QGroupBox(QStringLiteral("KDV'ler Toplamı ve Genel Toplam"), second);
    auto *kform = new QFormLayout(kdv);
    field(kform, QStringLiteral("Ara Toplam"), QStringLiteral("edtAraToplam"));
    field(kform, QStringLiteral("Toplam KDV"), QStringLiteral("edtKDV"));
    field(kform, QStringLiteral("Genel Toplam"), QStringLiteral("edtGENELTOPLAM"));
    right->addWidget(kdv);
    right->addStretch(1);
    sl->addLayout(right);
    tabs->addTab(second, QStringLiteral("Toplam Bilgileri"));
    // The document at the e-document viewer, inside the dialog ("E-Belge Getir" opens it here).
    auto *eBelge = new WebPageView(tabs);
    eBelge->setObjectName(QStringLiteral("webEBelge"));
    tabs->addTab(eBelge, QStringLiteral("E-Belge"));

    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto *tamam = button(QStringLiteral("btnTamam"), QStringLiteral("Tamam"));
    // Tamam rejects, since the dialog only displays data and FaturaDetayGoster ignores the result
    // of exec.
    connect(tamam, &QPushButton::clicked, this, &QDialog::reject);
    connect(button(QStringLiteral("btnBasimYap"), QStringLiteral("Basım Yap")), &QPushButton::clicked, this,
            &TFrmFaturaDetay::basimYap);
    m_eBelge = button(QStringLiteral("btnEBelgeGetir"), QStringLiteral("E-Belge Getir"));
    // Stays hidden until yukle finds EBELGEMI greater than 0 in the header.
    m_eBelge->hide();
    connect(m_eBelge, &QPushButton::clicked, this, &TFrmFaturaDetay::eBelgeGetir);
    m_kargo = button(QStringLiteral("btnKargomNerede"), QStringLiteral("Kargom Nerede"));
    m_kargo->hide();
    connect(m_kargo, &QPushButton::clicked, this, [this] {
        // Passes the last six characters of FaturaNo as the tracking number, and shows the
        // tracking window modally over this dialog.
        TfrmKargoNerede kargo(KargoNoOfBelge(FaturaNo), this);
        kargo.exec();
    });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    resize(1100, 650);
}

void TFrmFaturaDetay::setCariIsim(const QString &name) { m_cariIsim->setText(name); }

void TFrmFaturaDetay::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading waits for the first show, because FaturaDetayGoster sets FaturaNo, CariKodu and
    // fTarih after construction. m_loaded stops a re-show from querying again.
    if (!m_loaded)
        yukle();
}

void TFrmFaturaDetay::yukle()
{
    m_loaded = true;
    if (parentWidget())
        setPalette(parentWidget()->palette());
    // Cargo tracking is offered by one company's set-up only.
    m_kargo->setVisible(m_props.FCompanyBr == QLatin1String("Dorvik"));
    m_veri = FaturaGetir(m_db, FaturaNo, CariKodu, fTarih);
    // Without a header row, every box stays empty and both optional buttons stay hidden, but the
    // grid still receives whatever lines came back.
    if (!m_veri.header.isEmpty()) {
        const RowSet &h = m_veri.header;
        auto text = [&](const QString &col) {
            const QVariant v = h.value(0, col);
            // Floating-point values get the amount mask; Int and LongLong values and non-numbers
            // go through FormatDisplayValue, so counts such as ODEMEGUNU are not shown as amounts.
            return IsNumericValue(v) && v.metaType().id() != QMetaType::LongLong && v.metaType().id() != QMetaType::Int
                       ? FormatFloat(QString::fromLatin1(kAmountMask), v.toDouble())
                       : FormatDisplayValue(v);
        };
        for (const char *col : {"FATIRS_NO", "CARI_KODU", "KOD1", "KOD2", "ACIKLAMA", "KOSULKODU", "BRUTTUTAR", "SAT_ISKT",
                                "GEN_ISK1T", "GEN_ISK2T", "GEN_ISK3T", "GEN_ISK1O", "GEN_ISK2O", "GEN_ISK3O", "FAT_ALTM1",
                                "FAT_ALTM2", "KDV", "GENELTOPLAM", "ODEMEGUNU"})
            if (auto *e = findChild<QLineEdit *>(QStringLiteral("edt") + QLatin1String(col)))
                e->setText(text(QString::fromLatin1(col)));
        for (const char *col : {"TARIH", "ODEMETARIHI"})
            findChild<QLineEdit *>(QStringLiteral("edt") + QLatin1String(col))
                ->setText(toDate(h.value(0, QString::fromLatin1(col))).toString(QStringLiteral("dd.MM.yyyy")));
        {
            const QVariant k = h.value(0, u"KAYITTARIHI");
            QDateTime dt = k.toDateTime();
            if (!dt.isValid())
                dt = QDateTime::fromString(k.toString().left(19).replace(u'T', u' '), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            findChild<QLineEdit *>(QStringLiteral("edtKAYITTARIHI"))
                ->setText(dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : k.toString());
        }
        static const QStringList tipler = {QString(), QStringLiteral("Kapalı"), QStringLiteral("Açık"), QStringLiteral("Muhtelif"),
                                           QStringLiteral("İade"), QStringLiteral("Zayi İade")};
        // Indexes 1 to 5 pick a type name. 0 and any index outside the list show an empty box,
        // because QStringList::value returns an empty string out of range.
        findChild<QLineEdit *>(QStringLiteral("edtTIPI"))->setText(tipler.value(asInt(h.value(0, u"TIPI"))));
        m_kdvDahil->setChecked(asText(h.value(0, u"KDV_DAHILMI")) == QLatin1String("E"));
        // The totals strip shows the fields' plain text.
        findChild<QLabel *>(QStringLiteral("pnlTopMik"))->setText(asText(h.value(0, u"FATKALEM_ADEDI")));
        findChild<QLabel *>(QStringLiteral("pnlToplamTutar"))->setText(asText(h.value(0, u"BRUTTUTAR")));
        findChild<QLabel *>(QStringLiteral("pnlGenelToplam"))->setText(asText(h.value(0, u"GENELTOPLAM")));
        // The subtotal is the grand total minus KDV, computed in Decimal: 118.00 and 18.00 give
        // 100.00.
        const Decimal ara = Decimal::fromDouble(asReal(h.value(0, u"GENELTOPLAM"))) - Decimal::fromDouble(asReal(h.value(0, u"KDV")));
        findChild<QLineEdit *>(QStringLiteral("edtAraToplam"))->setText(amountText(ara));
        m_eBelge->setVisible(asInt(h.value(0, u"EBELGEMI")) > 0);
        // The four extra boxes are filled from the first extras row only when that query returned
        // one.
        if (!m_veri.extras.isEmpty())
            for (int i = 1; i <= 4; ++i)
                findChild<QLineEdit *>(QStringLiteral("edtACIK%1").arg(i))
                    ->setText(asText(m_veri.extras.value(0, QStringLiteral("ACIK%1").arg(i))));
    }
    m_grid->setRowSet(m_veri.lines);
    m_grid->tableView()->setFocus();
}

void TFrmFaturaDetay::basimYap()
{
    // Without a header there is nothing to print, so the user is told instead of being shown an
    // empty preview.
    if (m_veri.header.isEmpty()) {
        ShowMessageForm(QStringLiteral("Yazdırılacak belge bulunamadı."), MessageAttention);
        return;
    }
    ShowReportPreview(basimRaporu(), this);
}

void TFrmFaturaDetay::eBelgeGetir()
{
    // Only a document whose FTIRSIP text is "1" has an e-document. Anything else, or no header,
    // does nothing and shows no message.
    if (m_veri.header.isEmpty() || asText(m_veri.header.value(0, u"FTIRSIP")) != QLatin1String("1"))
        return;
    DbQuery q(m_db, QStringLiteral("EXEC ap_eBelgeBilgi :BELGENO"));
    // The document number is taken from the box, that is, from the FATIRS_NO text as yukle
    // displayed it.
    q.bind(QStringLiteral(":BELGENO"), findChild<QLineEdit *>(QStringLiteral("edtFATIRS_NO"))->text());
    q.exec();
    QString uuid, tip;
    // Without a row, UUID and type stay empty and the address is still built from them.
    if (q.next()) {
        uuid = q.text(u"UUID");
        tip = q.text(u"TIP");
    }
    const QString host = EBelgeSunucusu(m_db);
    // An empty or non-web server setting shows EBelgeAdresYok and opens nothing.
    if (!GuvenliWebAdresi(host)) {
        ShowMessageForm(EBelgeAdresYok, MessageAttention);
        return;
    }
    auto *view = findChild<WebPageView *>(QStringLiteral("webEBelge"));
    auto *tabs = findChild<QTabWidget *>(QStringLiteral("pgcFatura"));
    if (!view || !tabs) {
        qWarning("E-Belge page missing in FrmFaturaDetay");
        return;
    }
    view->open(QUrl(EBelgeAdresi(host, m_props.MusteriID, uuid, tip)));
    // Switches to the E-Belge tab so the loaded page is visible.
    tabs->setCurrentWidget(view);
}

void EBelgeGoster(StatementEngine &db, const QString &musteriId, const QString &uuid, const QString &tip, QWidget *parent)
{
    Q_UNUSED(parent);
    // Uses the same server check as eBelgeGetir but opens the page with QDesktopServices directly,
    // so OpenInSystemBrowser's replaceable opener is not used.
    const QString host = EBelgeSunucusu(db);
    if (!GuvenliWebAdresi(host)) {
        ShowMessageForm(EBelgeAdresYok, MessageAttention);
        return;
    }
    QDesktopServices::openUrl(QUrl(EBelgeAdresi(host, musteriId, uuid, tip)));
}

void FaturaDetayGoster(StatementEngine &db, const TProperties &props, const QString &faturaNo, const QString &cariKodu,
                       const QDateTime &tarih, const QString &cariIsim, QWidget *parent)
{
    // These fields must be set before exec: yukle reads them on the first show.
    TFrmFaturaDetay dlg(db, props, parent);
    dlg.FaturaNo = faturaNo;
    dlg.CariKodu = cariKodu;
    dlg.fTarih = tarih;
    dlg.setCariIsim(cariIsim);
    dlg.exec();
}

// ---------------------------------------------------------------- TfrmTahsilat

TfrmTahsilat::TfrmTahsilat(StatementEngine &db, const TProgramUser &user, const QString &cariKod, const QString &cariIsim,
                           const QDate &gun, QWidget *parent)
    : QDialog(parent), m_depo(db, cariKod, gun, user.PlasiyerKodu)
{
    setObjectName(QStringLiteral("frmTahsilat"));
    setWindowTitle(QStringLiteral("Ziyaret / Tahsilat Formu"));
    auto *layout = new QVBoxLayout(this);
    auto *cari = new QHBoxLayout;
    m_cariKod = readOnlyBox(QStringLiteral("edtCariKodu"), this);
    m_cariKod->setText(cariKod);
    auto *adi = readOnlyBox(QStringLiteral("edtCariAdi"), this);
    adi->setText(cariIsim);
    cari->addWidget(new QLabel(QStringLiteral("Cari Kodu"), this));
    cari->addWidget(m_cariKod, 1);
    cari->addWidget(new QLabel(QStringLiteral("Cari Adı"), this));
    cari->addWidget(adi, 3);
    auto *yas = new QPushButton(QStringLiteral("Yaşlandirma"), this);
    yas->setObjectName(QStringLiteral("btnYaslandirma"));
    yas->setAutoDefault(false);
    // The aging action is an optional callback; if none was set, the button does nothing.
    connect(yas, &QPushButton::clicked, this, [this] {
        if (m_yaslandirma)
            m_yaslandirma(m_cariKod->text());
    });
    cari->addWidget(yas);
    layout->addLayout(cari);

    auto *visit = new QGroupBox(QStringLiteral("Ziyaret"), this);
    visit->setObjectName(QStringLiteral("pnlZiyaret"));
    auto *vl = new QGridLayout(visit);
    m_giris = new QDateTimeEdit(visit);
    m_giris->setObjectName(QStringLiteral("edtGirisTarih"));
    // Read-only because the entry time comes from the store. Only exit time and notes are passed
    // back to it.
    m_giris->setReadOnly(true);
    m_giris->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    m_cikis = new QDateTimeEdit(visit);
    m_cikis->setObjectName(QStringLiteral("edtCikisTarih"));
    m_cikis->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    m_cikis->setCalendarPopup(true);
    auto *simdi = new QToolButton(visit);
    simdi->setObjectName(QStringLiteral("btnCikisSimdi"));
    simdi->setText(QStringLiteral("Bugün"));
    // "Bugün" sets the exit to the current date and time, not just today's date.
    connect(simdi, &QToolButton::clicked, this, [this] { m_cikis->setDateTime(QDateTime::currentDateTime()); });
    m_notlar = new QPlainTextEdit(visit);
    m_notlar->setObjectName(QStringLiteral("memNotlar"));
    m_notlar->setMaximumHeight(60);
    vl->addWidget(new QLabel(QStringLiteral("Giriş Tarih"), visit), 0, 0);
    vl->addWidget(m_giris, 0, 1);
    vl->addWidget(new QLabel(QStringLiteral("Çıkış Tarih"), visit), 0, 2);
    vl->addWidget(m_cikis, 0, 3);
    vl->addWidget(simdi, 0, 4);
    vl->addWidget(new QLabel(QStringLiteral("Notlar"), visit), 1, 0);
    vl->addWidget(m_notlar, 1, 1, 1, 4);
    layout->addWidget(visit);

    auto *entry = new QHBoxLayout;
    m_sekil = new QComboBox(this);
    m_sekil->setObjectName(QStringLiteral("cmbTahsilatSekli"));
    m_sekil->addItems(TahsilatSekilleri());
    m_vade = new QDateEdit(QDate::currentDate(), this);
    m_vade->setObjectName(QStringLiteral("edtVade"));
    m_vade->setCalendarPopup(true);
    m_vade->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_miktar = new QLineEdit(this);
    m_miktar->setObjectName(QStringLiteral("edtTahsilatMiktari"));
    m_miktar->setAlignment(Qt::AlignRight);
    m_not = new QLineEdit(this);
    m_not->setObjectName(QStringLiteral("edtNot"));
    m_not->setMaxLength(200);
    auto *kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    kaydet->setObjectName(QStringLiteral("btnKaydet"));
    kaydet->setAutoDefault(false);
    connect(kaydet, &QPushButton::clicked, this, &TfrmTahsilat::tahsilatKaydet);
    // girisiSifirla also calls sekilSecildi directly, because setCurrentIndex(0) emits no signal
    // when index 0 is already selected.
    connect(m_sekil, &QComboBox::currentIndexChanged, this, &TfrmTahsilat::sekilSecildi);
    entry->addWidget(new QLabel(QStringLiteral("Tahsilat Şekli"), this));
    entry->addWidget(m_sekil);
    entry->addWidget(new QLabel(QStringLiteral("Vade"), this));
    entry->addWidget(m_vade);
    entry->addWidget(new QLabel(QStringLiteral("Tahsilat Miktarı"), this));
    entry->addWidget(m_miktar);
    entry->addWidget(new QLabel(QStringLiteral("Notlar"), this));
    entry->addWidget(m_not, 1);
    entry->addWidget(kaydet);
    layout->addLayout(entry);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdTahsilat"));
    addCol(m_grid, QStringLiteral("TL_TAHSILATSEKLI"), QStringLiteral("Tahsilat Şekli"), 130);
    addCol(m_grid, QStringLiteral("TL_VADE"), QStringLiteral("Vadesi"), 100, QString::fromLatin1(kDateMask));
    addCol(m_grid, QStringLiteral("TL_MIKTAR"), QStringLiteral("Tahsilat Miktari"), 120, QString::fromLatin1(kAmountMask));
    addCol(m_grid, QStringLiteral("TL_NOT"), QStringLiteral("Notlar"), 260);
    readOnlyGrid(m_grid);
    auto *sil = new QAction(QStringLiteral("Kayıt Sil"), this);
    sil->setObjectName(QStringLiteral("mnKayitSil"));
    connect(sil, &QAction::triggered, this, &TfrmTahsilat::kayitSil);
    m_grid->contextMenu()->insertAction(m_grid->contextMenu()->actions().value(0), sil);
    layout->addWidget(m_grid, 1);

    auto *status = new QHBoxLayout;
    auto panel = [&](const QString &caption, const QString &name) {
        status->addWidget(new QLabel(caption, this));
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(100);
        status->addWidget(l);
        return l;
    };
    m_ortVade = panel(QStringLiteral("Ortalama Vade"), QStringLiteral("lblOrtalamaVade"));
    m_toplam = panel(QStringLiteral("Toplam"), QStringLiteral("lblToplam"));
    m_adet = panel(QStringLiteral("Belge Adedi"), QStringLiteral("lblBelgeAdedi"));
    status->addStretch(1);
    auto *tamam = new QPushButton(QStringLiteral("Tamam"), this);
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setAutoDefault(false);
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    status->addWidget(tamam);
    layout->addLayout(status);
    resize(900, 560);

    // ac runs after every widget exists, and the visit's entry, exit and notes are then copied
    // into them.
    m_depo.ac();
    m_giris->setDateTime(m_depo.ziyaret().giris);
    m_cikis->setDateTime(m_depo.ziyaret().cikis);
    m_notlar->setPlainText(m_depo.ziyaret().notlar);
    girisiSifirla();
    listeyiGoster();
}

void TfrmTahsilat::girisiSifirla()
{
    m_sekil->setCurrentIndex(0);
    sekilSecildi();
    m_miktar->setText(QStringLiteral("0,00"));
    m_not->clear();
    m_sekil->setFocus();
}

void TfrmTahsilat::sekilSecildi()
{
    // With no selection (-1) an empty kind is checked. A kind that is not vadeli forces the due
    // date to today and locks it.
    const bool vadeli = TahsilatSekliVadeli(m_sekil->currentIndex() < 0 ? QString() : m_sekil->currentText());
    if (!vadeli)
        m_vade->setDate(QDate::currentDate());
    m_vade->setEnabled(vadeli);
}

void TfrmTahsilat::listeyiGoster()
{
    m_grid->setRowSet(m_depo.liste());
    if (m_depo.liste().isEmpty())
        return; // the status bar keeps its values
    const TahsilatOzeti o = m_depo.ozet();
    m_adet->setText(QString::number(o.adet));
    // Printed with up to 15 significant digits instead of the amount mask: 1250.5 shows as
    // "1250.5".
    m_toplam->setText(QString::number(o.toplam.toDouble(), 'g', 15));
    // Falls back to OrtalamaYok when the summary has no average due date.
    m_ortVade->setText(o.ortalamaVade ? o.ortalamaVade->toString(QStringLiteral("dd.MM.yyyy")) : FinanceTexts::OrtalamaYok);
}

void TfrmTahsilat::tahsilatKaydet()
{
    const auto miktar = ParseAmountText(m_miktar->text());
    if (!miktar) {
        ShowMessageForm(QStringLiteral("Tahsilat miktarı geçersiz: ") + m_miktar->text(), MessageAttention);
        m_miktar->setFocus();
        return;
    }
    // A zero amount, including an empty box, is ignored without a message and focus returns to the
    // amount.
    if (miktar->isZero()) {
        m_miktar->setFocus();
        return;
    }
    if (!m_vade->date().isValid()) {
        ShowMessageForm(QStringLiteral("Vade tarihi geçersiz."), MessageAttention);
        m_vade->setFocus();
        return;
    }
    // Exit time and notes are passed first, so a new visit written together with its first
    // collection carries the edited values.
    m_depo.setCikis(m_cikis->dateTime());
    m_depo.setNotlar(m_notlar->toPlainText());
    // An exception from tahsilatEkle propagates after the store rolls back. The entry reset and
    // the list refresh below are then skipped.
    m_depo.tahsilatEkle(m_sekil->currentText(), m_vade->date(), *miktar, m_not->text());
    girisiSifirla();
    listeyiGoster();
}

void TfrmTahsilat::kayitSil()
{
    const int row = m_grid->currentRow();
    if (m_depo.liste().isEmpty() || row < 0)
        return;
    // The row's TL_INCKEYNO selects the record to delete. The list is reloaded whether the answer
    // was yes or no.
    if (AskQuestion(FinanceTexts::KayitSil))
        m_depo.tahsilatSil(m_depo.liste().value(row, u"TL_INCKEYNO").toLongLong());
    m_depo.listeyiYenile();
    listeyiGoster();
}

void TfrmTahsilat::done(int result)
{
    // done runs for accept, reject and the window's close button alike. m_closed limits the
    // closing work to one run.
    if (!m_closed) {
        m_closed = true;
        m_depo.setCikis(m_cikis->dateTime());
        m_depo.setNotlar(m_notlar->toPlainText());
        // The ZiyaretOlustur question is asked only for an unsaved visit without collections. The
        // dialog closes whatever kapat returns.
        m_depo.kapat([] { return AskQuestion(FinanceTexts::ZiyaretOlustur); });
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------- TfrmNetsisSifre

TfrmNetsisSifre::TfrmNetsisSifre(StatementEngine &db, const TProgramUser &user, QWidget *parent)
    : QDialog(parent), m_db(db), m_user(user)
{
    setObjectName(QStringLiteral("frmNetsisSifre"));
    setWindowTitle(QStringLiteral("Şifrenizi giriniz.."));
    auto *form = new QFormLayout(this);
    // Prefilled with the user's code for display. The lookup below ignores this box.
    m_kullanici = new QLineEdit(user.KullaniciKodu, this);
    m_kullanici->setObjectName(QStringLiteral("edtKullaniciAdi"));
    m_sifre = new QLineEdit(this);
    m_sifre->setObjectName(QStringLiteral("edtSifre"));
    m_sifre->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_kullanici);
    form->addRow(QStringLiteral("Şifre"), m_sifre);
    auto *tamam = new QPushButton(QStringLiteral("Tamam"), this);
    tamam->setObjectName(QStringLiteral("btnTamam"));
    connect(tamam, &QPushButton::clicked, this, &TfrmNetsisSifre::tamam);
    form->addRow(QString(), tamam);
    if (parent)
        setPalette(parent->palette());
}

void TfrmNetsisSifre::tamam()
{
    DbQuery q(m_db, QStringLiteral("SELECT sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,sifre11,sifre12 from\n"
                                   " tb_carisabit WHERE tb_carisabit.cari_kod=:cari_kod"));
    // The password belongs to the logged-in account, whatever the box says.
    q.bind(QStringLiteral(":cari_kod"), m_user.KullaniciKodu);
    q.exec();
    // With no card row for the user, the dialog stays open and shows no message.
    if (!q.next())
        return;
    // The column depends on the terminal number: TerninalNo 3 reads sifre3. A number with no such
    // column leaves the stored value empty, which is refused below.
    const QString column = QStringLiteral("sifre") + QString::number(m_user.TerninalNo);
    const QString stored = q.hasColumn(column) ? q.text(column) : QString();
    // The typed text is hashed and compared case-insensitively with the stored value. An empty
    // stored value always refuses, so a blank password never passes.
    if (stored.isEmpty() || stored.compare(HashPassword(m_sifre->text()), Qt::CaseInsensitive) != 0) {
        ShowMessageForm(FinanceTexts::SifreYanlis, MessageAttention);
        return;
    }
    accept();
}

} // namespace varendo
