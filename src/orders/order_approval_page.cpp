/*
 * Two Qt pages over the order database. TSiparisOnayPage lists the orders waiting for approval and
 * reloads whenever it is shown, a button is pressed or the lock filter changes. From that list it
 * opens the detail, lock and error dialogs, copies the customer code, and sends the selected
 * orders to the ERP through OrderTransfer, pausing m_timer while the transfer runs.
 * TSiparisTakipPage shows one customer's orders for a given approval code. It loads all of that
 * customer's lines once and filters them in memory for the current order row. Both pages get their
 * StatementEngine from a hook function, and each command does nothing when that hook is missing or
 * returns null.
 */
#include "order_approval_page.h"

#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "display_format.h"
#include "message_dialogs.h"
#include "messages.h"
#include "order_dialogs.h"
#include "order_transfer.h"
#include "popup_message.h"
#include "program_user.h"
#include "properties.h"
#include "report_preview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Builds a GridColumn from its parts. The display format is set only when a mask is given, so
// other columns keep GridColumn's default format.
GridColumn col(const QString &name, const QString &field, const QString &caption, int width, const char *format = nullptr)
{
    GridColumn c;
    c.name = name;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    if (format)
        c.displayFormat = QString::fromLatin1(format);
    return c;
}

QString dateTimeText(const QVariant &v)
{
    // The first 19 characters hold an ISO date and time down to the seconds, so any
    // fractional-second or zone tail is cut off before parsing. When parsing still fails, the raw
    // text is shown unchanged instead of an empty cell.
    const QDateTime dt = QDateTime::fromString(asText(v).left(19), Qt::ISODate);
    return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : asText(v);
}

QString stateText(const QString &code)
{
    // Maps the ONAYLANMIS codes H, E and X to labels. Any other code, including an empty one, is
    // shown as it is. The same three codes drive the status colouring in buildGrid and the
    // enabling of the error menu item.
    if (code == QLatin1String("H"))
        return QStringLiteral("Beklemede");
    if (code == QLatin1String("E"))
        return QStringLiteral("Aktarildi");
    if (code == QLatin1String("X"))
        return QStringLiteral("Hata Aktarılamadı");
    return code;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TSiparisOnayPage::TSiparisOnayPage(TProperties &props, TProgramUser &user, QWidget *parent)
    : QWidget(parent), m_props(props), m_user(user)
{
    setObjectName(QStringLiteral("pnlSiparisOnay"));
    // Every dialog the page opens goes through runDialog. Replacing this member changes how all of
    // them are run; by default they run modally with exec.
    runDialog = [](QDialog &d) { return d.exec(); };
    auto *bar = new QHBoxLayout;
    auto *ac = button(this, "btnSiparisAc", QStringLiteral("Sipariş Aç"));
    auto *kilit = button(this, "btnKilitle", QStringLiteral("Kilitle / Aç"));
    auto *listele = button(this, "btnSiparisListele", QStringLiteral("Listele"));
    m_kilitli = new QCheckBox(QStringLiteral("Kilitliler Gelmesin"), this);
    m_kilitli->setObjectName(QStringLiteral("chkKilitliGelmesin"));
    m_ses = new QCheckBox(QStringLiteral("Ses"), this);
    m_ses->setObjectName(QStringLiteral("chkSes"));
    // Sound and message alerts start switched on; refresh reads both checkboxes each time it
    // raises an alert.
    m_ses->setChecked(true);
    m_mesaj = new QCheckBox(QStringLiteral("Mesaj"), this);
    m_mesaj->setObjectName(QStringLiteral("chkMesaj"));
    m_mesaj->setChecked(true);
    bar->addWidget(ac);
    bar->addWidget(kilit);
    bar->addWidget(listele);
    bar->addSpacing(16);
    bar->addWidget(m_kilitli);
    bar->addWidget(m_ses);
    bar->addWidget(m_mesaj);
    bar->addStretch();
    connect(ac, &QPushButton::clicked, this, &TSiparisOnayPage::siparisAc);
    connect(kilit, &QPushButton::clicked, this, &TSiparisOnayPage::kilitle);
    connect(listele, &QPushButton::clicked, this, &TSiparisOnayPage::refresh);
    // Toggling "Kilitliler Gelmesin" reloads at once, because its state is passed to
    // LoadWaitingOrders as the filter for locked orders.
    connect(m_kilitli, &QCheckBox::toggled, this, &TSiparisOnayPage::refresh);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSiparisOnay"));
    // Extended selection lets netsiseAktar transfer several rows in one run through selectedRows;
    // the other commands act on the current row only.
    m_grid->tableView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    buildGrid();
    connect(m_grid, &DataGrid::activated, this, [this](int) { siparisAc(); });
    QMenu *menu = m_grid->contextMenu();
    // New items are inserted before the grid's first existing action, so they appear above its own
    // entries. If the menu is empty, value(0) yields null and insertAction appends instead.
    QAction *first = menu->actions().value(0);
    auto addItem = [&](const char *name, const QString &text, void (TSiparisOnayPage::*slot)()) {
        auto *a = new QAction(text, m_grid);
        a->setObjectName(QString::fromLatin1(name));
        menu->insertAction(first, a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction *hata = addItem("mnHataGoster", QStringLiteral("Hata  Göster"), &TSiparisOnayPage::hataGoster);
    addItem("mnNetsiseAktar", QStringLiteral("Netsis'e Aktar ve Yazdır"), &TSiparisOnayPage::netsiseAktar);
    addItem("mnCariKoduKopyala", QStringLiteral("Cari Kodu kopyala"), &TSiparisOnayPage::cariKoduKopyala);
    menu->insertSeparator(first);
    // "Hata  Göster" only for a row whose transfer failed.
    connect(menu, &QMenu::aboutToShow, this, [this, hata] {
        // Recomputed from the current row each time the menu opens. hataGoster repeats the same
        // check, because the slot does not rely on the enabled state.
        hata->setEnabled(m_grid->currentRow() >= 0
                         && asText(m_grid->currentValue(QStringLiteral("ONAYLANMIS"))) == QLatin1String("X"));
    });
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("lblSiparisAdedi"));

    auto *box = new QVBoxLayout(this);
    box->addLayout(bar);
    box->addWidget(m_grid, 1);
    box->addWidget(m_footer);
}

// Defines the approval grid. Cell texts, hints and colours are computed per row from the RowSet,
// so they follow whatever refresh loads.
void TSiparisOnayPage::buildGrid()
{
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewSiparisNo"), QStringLiteral("siparis_no"), QStringLiteral("Sipariş No"), 70));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewSubeAdi"), QStringLiteral("SUBEADI"), QStringLiteral("Sevkiyat Yeri"), 110));
    GridColumn tarih = col(QStringLiteral("grdSiparisOnayViewTarih"), QStringLiteral("tarih"), QStringLiteral("Tarih"), 125);
    tarih.text = [](const QVariant &v, const RowSet &, int) { return dateTimeText(v); };
    m_grid->addColumn(tarih);
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewSevkTipi"), QStringLiteral("SEVKTIPI"), QStringLiteral("Bakiye Takip"), 85));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewSevkFirma"), QStringLiteral("SEVKFIRMA"), QStringLiteral("Sevk Firma"), 110));
    GridColumn kilit = col(QStringLiteral("grdSiparisOnayViewKilitli"), QStringLiteral("kilitli"), QStringLiteral("Kilit"), 40);
    kilit.alignment = Qt::AlignCenter;
    // The tooltip of the lock cell shows KILIT_SEBEP for that row.
    kilit.hint = [](const RowSet &rows, int row) { return asText(rows.value(row, u"KILIT_SEBEP")); };
    kilit.style = [](const RowSet &rows, int row) -> std::optional<CellStyle> {
        // Any value other than "H", including an empty one, counts as locked. siparisAc uses the
        // same test to refuse opening the order.
        if (asText(rows.value(row, u"kilitli")) != QLatin1String("H")) {
            CellStyle s;
            s.background = QColor(255, 205, 205);
            s.bold = true;
            return s;
        }
        return std::nullopt;
    };
    m_grid->addColumn(kilit);
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewCariKodu"), QStringLiteral("cari_kodu"), QStringLiteral("Cari Kodu"), 80));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewKosulKodu"), QStringLiteral("KOSUL_KODU"), QStringLiteral("Koşul Kodu"), 80));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewKalemAdedi"), QStringLiteral("KALEMADEDI"), QStringLiteral("Kalem Adedi"), 85));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewPlasiyerKodu"), QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 95));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewMuhasebeOnay"), QStringLiteral("muhasebe_onay"), QStringLiteral("Muhasebe Onay"), 105));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewCariIsim"), QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 180));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewIlce"), QStringLiteral("ILCE"), QStringLiteral("İlçe"), 80));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewIl"), QStringLiteral("IL"), QStringLiteral("İl"), 80));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewTutar"), QStringLiteral("genel_toplam"), QStringLiteral("Tutar"), 90, kAmountMask));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewSiparisNot"), QStringLiteral("siparis_not"), QStringLiteral("Sipariş Notu"), 160));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewIsNot"), QStringLiteral("IS_NOT"), QStringLiteral("Not ?"), 40));
    GridColumn durum = col(QStringLiteral("grdSiparisOnayViewOnaylanmis"), QStringLiteral("ONAYLANMIS"), QStringLiteral("İşlem Durumu"), 110);
    durum.text = [](const QVariant &v, const RowSet &, int) { return stateText(asText(v)); };
    // A failed transfer (X) is shown red and a completed one (E) green, both in bold. Every other
    // state keeps the grid's default style.
    durum.style = [](const RowSet &rows, int row) -> std::optional<CellStyle> {
        const QString s = asText(rows.value(row, u"ONAYLANMIS"));
        CellStyle c;
        if (s == QLatin1String("X"))
            c.foreground = QColor(Qt::red);
        else if (s == QLatin1String("E"))
            c.foreground = QColor(0, 128, 0);
        else
            return std::nullopt;
        c.bold = true;
        return c;
    };
    m_grid->addColumn(durum);
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewYetkili"), QStringLiteral("YETKILI"), QStringLiteral("Bilgi"), 80));
    m_grid->addColumn(col(QStringLiteral("grdSiparisOnayViewHataAck"), QStringLiteral("HATAACK"), QStringLiteral("Hata"), 200));
    // The grid footer shows the sum of the amounts and the number of order rows.
    m_grid->addSummary({QStringLiteral("genel_toplam"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)});
    m_grid->addSummary({QStringLiteral("siparis_no"), QStringLiteral("Adet"), SummaryKind::Count, QString()});
}

// Returns null when no engine hook is installed. Every command checks for this and returns without
// doing anything.
StatementEngine *TSiparisOnayPage::engine() const { return m_hooks.engine ? m_hooks.engine() : nullptr; }

// Copies the dialog context from the hooks and always replaces its engine with the current one. It
// also supplies a preview sink when none is set; the const_cast only lets the lambda use this
// widget as the preview's parent.
OrderDialogContext TSiparisOnayPage::dialogContext() const
{
    OrderDialogContext c = m_hooks.dialogs;
    c.engine = engine();
    if (!c.printSink) {
        QWidget *self = const_cast<TSiparisOnayPage *>(this);
        c.printSink = [self](const Report &r) { ShowReportPreview(r, self); };
    }
    return c;
}

// The list is reloaded each time the page becomes visible.
void TSiparisOnayPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// The count and total are computed from the RowSet the grid currently holds, so the footer must be
// updated after every setRowSet or clear.
void TSiparisOnayPage::updateFooter()
{
    m_footer->setText(QStringLiteral("Sipariş adedi: %1    Toplam: %2")
                          .arg(m_grid->rowSet().rowCount())
                          .arg(MoneyText(ComputeSummary(m_grid->rowSet(), QStringLiteral("genel_toplam"), SummaryKind::Sum).toDouble())));
}

void TSiparisOnayPage::refresh()
{
    StatementEngine *e = engine();
    // The grid is cleared before loading, so a failed or skipped load leaves no stale rows behind.
    m_grid->clear();
    RowSet rows;
    try {
        if (!e)
            return;
        rows = LoadWaitingOrders(*e, m_kilitli->isChecked());
    } catch (const std::exception &e) {
        // A load error is only logged, not shown to the user. The page stays empty until the next
        // refresh.
        qDebug().noquote() << QStringLiteral("Sipariş onay listesi açılamadı:") << QString::fromUtf8(e.what());
        updateFooter();
        return; // the list stays closed until the next tick
    }
    m_grid->setRowSet(rows);
    updateFooter();
    if (rows.isEmpty())
        return;
    const int last = rows.rowCount() - 1;
    // The last row becomes current. The alert below also names the customer on that row.
    m_grid->setCurrentRow(last);
    // The user counts as watching only when both hooks exist and both return true. A missing hook
    // means not watching, so every non-empty refresh then raises an alert.
    const bool watching = m_hooks.windowActive && m_hooks.windowActive() && m_hooks.pageShown && m_hooks.pageShown();
    if (watching)
        return;
    ++m_alerts;
    if (m_ses->isChecked())
        sound ? sound() : PlayAlertSound();
    if (m_mesaj->isChecked()) {
        // The popup shows the last row's customer code and name, with the total number of waiting
        // orders as its count.
        const QString text = asText(rows.value(last, u"cari_kodu")) + QLatin1Char(' ') + asText(rows.value(last, u"cari_isim"));
        const QString count = QString::number(rows.rowCount());
        if (alert)
            alert(text, count);
        else
            PopupMessage(text, count, m_hooks.showPage);
    }
}

// Opens the detail dialog for the current order unless it is locked. Afterwards the list is
// reloaded and the same order is reselected.
void TSiparisOnayPage::siparisAc()
{
    StatementEngine *e = engine();
    const int row = m_grid->currentRow();
    if (!e || row < 0 || m_grid->rowSet().isEmpty())
        return;
    if (asText(m_grid->rowSet().value(row, u"kilitli")) != QLatin1String("H")) {
        ShowMessageForm(SiparisTexts::Kilitli, MessageAttention);
        return;
    }
    const int no = asInt(m_grid->rowSet().value(row, u"siparis_no"));
    // modalDim is told false before the dialog and true after it, so whatever it controls is
    // switched off for the whole time the dialog runs.
    if (m_hooks.modalDim)
        m_hooks.modalDim(false);
    {
        // The dialog lives in its own scope, so it is destroyed before the list is reloaded.
        TFrmSiparisDetay dlg(dialogContext(), m_props, m_user, no, window());
        runDialog(dlg);
    }
    if (m_hooks.modalDim)
        m_hooks.modalDim(true);
    refresh();
    // Reselects the order by number after the reload. If it is gone, the last row chosen by
    // refresh stays current; if the number appears more than once, the last match wins.
    for (int r = 0; r < m_grid->rowSet().rowCount(); ++r)
        if (asInt(m_grid->rowSet().value(r, u"siparis_no")) == no)
            m_grid->setCurrentRow(r);
}

// Passes the row's lock state, lock password and explanation, together with the current user code,
// to the lock dialog. The list is reloaded only when the dialog is accepted.
void TSiparisOnayPage::kilitle()
{
    StatementEngine *e = engine();
    const int row = m_grid->currentRow();
    if (!e || row < 0)
        return;
    const RowSet &r = m_grid->rowSet();
    TfrmSiparisKilit dlg(*e, asInt(r.value(row, u"siparis_no")), asText(r.value(row, u"kilitli")),
                         asText(r.value(row, u"kilit_sifre")), asText(r.value(row, u"KILIT_ACIKLAMA")), m_user.KullaniciKodu,
                         window());
    if (runDialog(dlg) == QDialog::Accepted)
        refresh();
}

// Opens the error explanation dialog only for rows in state X, with the stored HATAACK text. A
// reload follows only on acceptance.
void TSiparisOnayPage::hataGoster()
{
    StatementEngine *e = engine();
    const int row = m_grid->currentRow();
    if (!e || row < 0 || asText(m_grid->rowSet().value(row, u"ONAYLANMIS")) != QLatin1String("X"))
        return;
    TfrmHataAciklama dlg(*e, asInt(m_grid->rowSet().value(row, u"siparis_no")),
                         asText(m_grid->rowSet().value(row, u"HATAACK")), window());
    if (runDialog(dlg) == QDialog::Accepted)
        refresh();
}

void TSiparisOnayPage::netsiseAktar()
{
    StatementEngine *e = engine();
    if (!e)
        return;
    // The timer is stopped before asking anything, so no timed refresh replaces the RowSet while
    // the selection is read and the orders are transferred.
    const bool timerWasOn = m_timer && m_timer->isActive();
    if (m_timer)
        m_timer->stop();
    const QList<int> rows = m_grid->selectedRows();
    if (rows.isEmpty()) {
        ShowMessageForm(SiparisTexts::SatirSecin, MessageAttention);
        return;
    }
    if (!AskQuestion(SiparisTexts::AktarSoru))
        return;
    QList<int> nos;
    // Order numbers are collected before the transfer, because the refresh that follows replaces
    // the RowSet the row indexes point into.
    for (int r : rows)
        nos << asInt(m_grid->rowSet().value(r, u"siparis_no"));
    // The kernel factory comes from dialogContext, so transfers use the same context hooks as the
    // dialogs.
    OrderTransfer transfer(*e, dialogContext().kernelFactory(), MakeTransferSettings(m_props, m_user));
    transfer.printFailed = [](const QString &text) { ShowMessageForm(text, MessageAttention); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Unfinished transfers are recovered before the selected orders are sent. An ErpError from
        // either step ends the command.
        transfer.RecoverUnfinished();
        transfer.transferSelected(nos);
    } catch (const erp::ErpError &err) {
        QApplication::restoreOverrideCursor();
        refresh();
        ShowMessageForm(err.message(), MessageAttention);
        return; // the timer stays paused until the command ends normally again
    }
    QApplication::restoreOverrideCursor();
    refresh();
    // The timer restarts if it was running before or if the user has SiparisMessage set, so it can
    // also start here for the first time.
    if (m_timer && (timerWasOn || m_user.SiparisMessage))
        m_timer->start();
}

// Copies the current row's customer code to the clipboard. Nothing happens when there is no
// current row.
void TSiparisOnayPage::cariKoduKopyala()
{
    const int row = m_grid->currentRow();
    if (row >= 0)
        QApplication::clipboard()->setText(asText(m_grid->rowSet().value(row, u"cari_kodu")));
}

// --- customer order tracking

TSiparisTakipPage::TSiparisTakipPage(TProgramUser &user, const QString &onay, QWidget *parent)
    : QWidget(parent), m_user(user), m_onay(onay)
{
    // Only "E" selects the approved layout, with extra order and line columns and the
    // "grdOnaylanmis" object names. Any other code gives the waiting layout. The same code is also
    // passed to both stored procedures in refresh.
    const bool approved = onay == QLatin1String("E");
    setObjectName(approved ? QStringLiteral("pnlOnaylanmisSiparis") : QStringLiteral("pnlBekleyenSiparis"));
    const QString prefix = approved ? QStringLiteral("grdOnaylanmis") : QStringLiteral("grdBekleyen");
    m_orders = new DataGrid(this);
    m_orders->setObjectName(prefix + QStringLiteral("Siparis"));
    m_orders->addColumn(col(prefix + QStringLiteral("ViewSiparisNo"), QStringLiteral("siparis_no"), QStringLiteral("Sipariş No"), 80));
    GridColumn tarih = col(prefix + QStringLiteral("ViewTarih"), QStringLiteral("tarih"), QStringLiteral("Tarih"), 120);
    tarih.text = [](const QVariant &v, const RowSet &, int) { return dateTimeText(v); };
    m_orders->addColumn(tarih);
    m_orders->addColumn(col(prefix + QStringLiteral("ViewGenelToplam"), QStringLiteral("genel_toplam"), QStringLiteral("Genel Toplam"), 100, kAmountMask));
    m_orders->addColumn(col(prefix + QStringLiteral("ViewMesaj"), QStringLiteral("siparis_not"), QStringLiteral("Mesaj"), 260));
    if (approved) {
        m_orders->addColumn(col(prefix + QStringLiteral("ViewEntegreNo"), QStringLiteral("entegre_no"), QStringLiteral("Entegre No"), 130));
        m_orders->addColumn(col(prefix + QStringLiteral("ViewOnaylayan"), QStringLiteral("onaylayan"), QStringLiteral("Onaylayan"), 80));
        m_orders->addColumn(col(prefix + QStringLiteral("ViewAktaran"), QStringLiteral("AKTARAN"), QStringLiteral("Aktaran"), 80));
        GridColumn at = col(prefix + QStringLiteral("ViewOnayTarih"), QStringLiteral("onay_tarih"), QStringLiteral("Aktarım Tarihi"), 120);
        at.text = [](const QVariant &v, const RowSet &, int) { return dateTimeText(v); };
        m_orders->addColumn(at);
        m_orders->addColumn(col(prefix + QStringLiteral("ViewYanit"), QStringLiteral("siparis_yanit"), QStringLiteral("Yanıt"), 200));
    }
    m_orders->addSummary({QStringLiteral("genel_toplam"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)});
    // The basket action is inserted before the grid's own first menu entry.
    auto *add = new QAction(QStringLiteral("Sipariş içeriğini sepete ekle"), m_orders);
    add->setObjectName(approved ? QStringLiteral("mnOnaylanmisSepeteEkle") : QStringLiteral("mnBekleyenSepeteEkle"));
    m_orders->contextMenu()->insertAction(m_orders->contextMenu()->actions().value(0), add);
    connect(add, &QAction::triggered, this, &TSiparisTakipPage::sepeteEkle);

    m_lines = new DataGrid(this);
    m_lines->setObjectName(prefix + QStringLiteral("Detay"));
    const QString lp = prefix + QStringLiteral("DetayView");
    m_lines->addColumn(col(lp + QStringLiteral("StokKodu"), QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110));
    m_lines->addColumn(col(lp + QStringLiteral("StokAdi"), QStringLiteral("stok_adi"), QStringLiteral("Ürün Adı"), 220));
    m_lines->addColumn(col(lp + QStringLiteral("UreticiKodu"), QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110));
    m_lines->addColumn(col(lp + QStringLiteral("Miktar"), QStringLiteral("miktar"), QStringLiteral("Miktar"), 60, kQuantityMask));
    m_lines->addColumn(col(lp + QStringLiteral("NetFiat"), QStringLiteral("net_fiat"), QStringLiteral("Net Fiyat"), 80, kAmountMask));
    m_lines->addColumn(col(lp + QStringLiteral("NetTutar"), QStringLiteral("nettutar"), QStringLiteral("Net Tutar"), 90, kAmountMask));
    m_lines->addColumn(col(lp + QStringLiteral("KdvNetTutar"), QStringLiteral("kdvnettutar"), QStringLiteral("Kdv Dahil Net Tutar "), 140, kAmountMask));
    if (approved) {
        m_lines->addColumn(col(lp + QStringLiteral("KayitId"), QStringLiteral("KAYIT_ID"), QStringLiteral("Kaydeden"), 80));
        m_lines->addColumn(col(lp + QStringLiteral("GonderenId"), QStringLiteral("GONDEREN_ID"), QStringLiteral("Gönderen"), 80));
    }
    m_lines->addSummary({QStringLiteral("kdvnettutar"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)});
    // Moving through the orders refilters the lines grid from the lines already loaded, without
    // another query.
    connect(m_orders, &DataGrid::currentRowChanged, this, &TSiparisTakipPage::showLinesOf);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_orders);
    split->addWidget(m_lines);
    auto *bar = new QHBoxLayout;
    auto *listele = new QPushButton(QStringLiteral("Listele"), this);
    listele->setObjectName(approved ? QStringLiteral("btnOnaylanmisListele") : QStringLiteral("btnBekleyenListele"));
    connect(listele, &QPushButton::clicked, this, &TSiparisTakipPage::refresh);
    bar->addWidget(listele);
    bar->addStretch();
    auto *box = new QVBoxLayout(this);
    box->addLayout(bar);
    box->addWidget(split, 1);
}

// Errors while showing are swallowed. Because refresh clears both grids first, the page is simply
// left empty.
void TSiparisTakipPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    try {
        refresh();
    } catch (const std::exception &) {
        // shown empty; "Listele" reports the error
    }
}

// Both grids and the cached lines are reset first, so switching customer or code never shows old
// data. Without an engine or a customer code, the page stays empty.
void TSiparisTakipPage::refresh()
{
    StatementEngine *e = m_engine ? m_engine() : nullptr;
    m_orders->clear();
    m_lines->clear();
    m_allLines = RowSet();
    if (!e || m_user.CariKodu.isEmpty())
        return;
    DbQuery q(*e, QStringLiteral("EXEC ap_Siparis :CARIKOD,:ONAY"));
    q.bind(QStringLiteral("CARIKOD"), m_user.CariKodu).bind(QStringLiteral("ONAY"), m_onay).exec();
    const RowSet orders = q.rows();
    // The line procedure runs only when the customer has orders; it returns the lines of all those
    // orders at once.
    if (!orders.isEmpty()) {
        DbQuery d(*e, QStringLiteral("EXEC ap_SiparisDetay :CARIKOD,:ONAY"));
        d.bind(QStringLiteral("CARIKOD"), m_user.CariKodu).bind(QStringLiteral("ONAY"), m_onay).exec();
        m_allLines = d.rows();
    }
    m_orders->setRowSet(orders);
    if (!orders.isEmpty())
        m_orders->setCurrentRow(0);
    // Called directly so the lines grid follows the order list even when no row change is
    // signalled, for example when the list is empty.
    showLinesOf(m_orders->currentRow());
}

// Keeps the lines whose siparis_no equals that of the given order row, comparing both as 64-bit
// integers; for order 41, only lines with number 41 are kept. An invalid row, or a missing
// siparis_no column, gives an empty set with the same columns.
void TSiparisTakipPage::showLinesOf(int row)
{
    RowSet lines(m_allLines.columns());
    if (row >= 0 && row < m_orders->rowSet().rowCount()) {
        const QVariant no = m_orders->rowSet().value(row, u"siparis_no");
        const int c = m_allLines.columnIndex(u"siparis_no");
        for (int r = 0; c >= 0 && r < m_allLines.rowCount(); ++r)
            if (m_allLines.value(r, c).toLongLong() == no.toLongLong())
                lines.addRow(m_allLines.row(r));
    }
    m_lines->setRowSet(lines);
}

void TSiparisTakipPage::sepeteEkle()
{
    // The question is asked before the engine and row are checked, so confirming can still end
    // with nothing added.
    if (!AskQuestion(SiparisTexts::SepeteEkleSoru))
        return;
    StatementEngine *e = m_engine ? m_engine() : nullptr;
    const int row = m_orders->currentRow();
    if (!e || row < 0 || m_orders->rowSet().isEmpty())
        return;
    OrderToBasket(*e, asInt(m_orders->rowSet().value(row, u"SIPARIS_NO")), m_user);
    ShowMessageForm(SiparisTexts::SepeteEklendi, MessagePositive);
    // The basket-change hook, when installed, is notified after a successful add so other views
    // can update.
    if (m_basketChanged)
        m_basketChanged();
}

} // namespace varendo
