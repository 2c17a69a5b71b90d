/*
 * Builds and runs the order detail dialog: header fields, a finance box, the editable line grid,
 * totals, and the panel that sends the order to the ERP. `Yukle()` fills everything from the
 * database. Line edits and deletes go through `reloadLines()` then `recalc()` so the grid, the
 * header totals and the grade stay in step. Accounting approval, order delete and a successful ERP
 * transfer close the dialog with `accept()`. `MakeTransferSettings` and
 * `OrderDialogContext::kernelFactory` supply the settings and kernel that `OrderTransfer` needs.
 */
#include "order_detail_dialog.h"

#include "connection_strings.h"
#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "display_format.h"
#include "erp/erp_tables.h"
#include "message_dialogs.h"
#include "messages.h"
#include "order_dialogs.h"
#include "order_transfer.h"
#include "program_user.h"
#include "properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varendo {

// Copies only the fields `OrderTransfer` reads. The series is cut to its first character, falling
// back to "S" when unset; for example SeriNo "ABC" gives "A", and an empty SeriNo gives "S".
TransferSettings MakeTransferSettings(const TProperties &props, const TProgramUser &user)
{
    TransferSettings s;
    s.seriNo = props.SeriNo.isEmpty() ? QStringLiteral("S") : props.SeriNo.left(1);
    s.kdvDahil = props.KdvDahil;
    s.projeAktif = props.ProjeAktif;
    s.projeKodu = props.ProjeKodu;
    s.companyBr = props.CompanyBr();
    s.aktarimSirketi = props.AktarimSirketi;
    s.erpUser = user.TicarisetUser;
    s.erpPassword = user.TicarisetPassword;
    s.userCode = user.KullaniciKodu;
    return s;
}

// The returned factory works on copies of `erpLink` and `printSink`, so it does not read this
// context again when called. Every failure to get an engine surfaces as `erp::ErpError`, which is
// the only error `netsiseAktar` catches around a transfer.
erp::KernelFactory OrderDialogContext::kernelFactory() const
{
    auto link = erpLink;
    auto sink = printSink;
    return [link, sink]() -> std::unique_ptr<erp::IKernel> {
        StatementEngine *e = nullptr;
        try {
            e = link ? link() : nullptr;
        } catch (const DbError &err) {
            // A database error from opening the link is turned into an ERP error, with its message
            // passed through `RedactSecrets` before it can reach a message box.
            throw erp::ErpError(RedactSecrets(err.message()));
        }
        // A missing link and a link returning null are treated alike.
        if (!e)
            throw erp::ErpError(QStringLiteral("ERP bağlantısı açılamadı"));
        return erp::CreateTableKernel(*e, sink);
    };
}

namespace {

// Each field gets an object name so `field()` and `showHeader()` can find it later with
// `findChild`.
QLineEdit *ro(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// A null format leaves `displayFormat` at its default, so the grid shows the raw value.
GridColumn col(const char *name, const char *field, const QString &caption, int width, const char *format = nullptr)
{
    GridColumn c;
    c.name = QString::fromLatin1(name);
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    if (format)
        c.displayFormat = QString::fromLatin1(format);
    return c;
}

QString money(const QVariant &v) { return MoneyText(asReal(v)); }

} // namespace

TFrmSiparisDetay::TFrmSiparisDetay(const OrderDialogContext &ctx, TProperties &props, TProgramUser &user, int siparisNo,
                                   QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_props(props), m_user(user), m_siparisNo(siparisNo)
{
    setObjectName(QStringLiteral("FrmSiparisDetay"));
    setWindowTitle(QStringLiteral("Sipariş Detay"));
    // Default dialog runner, replaceable so line editing can run without a modal loop.
    runDialog = [](QDialog &d) { return d.exec(); };

    auto *bilgi = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    bilgi->setObjectName(QStringLiteral("grpSiparisBilgileri"));
    auto *g = new QGridLayout(bilgi);
    const QList<QPair<const char *, QString>> fields = {
        {"edtSiparisNo", QStringLiteral("Sipariş No")}, {"edtCariKodu", QStringLiteral("Cari Kodu")},
        {"edtCariIsim", QStringLiteral("Cari İsim")},   {"edtTarih", QStringLiteral("Tarih")},
        {"edtPlasiyer", QStringLiteral("Plasiyer")},    {"edtPlasiyerKodu", QStringLiteral("Plasiyer Kodu")},
        {"edtSevkiyatTipi", QStringLiteral("Sevkiyat Tipi")}, {"edtSevk", QStringLiteral("Sevk")},
        {"edtSubeDepo", QStringLiteral("Şube / Depo ")}, {"edtFirma", QStringLiteral("Firma")},
        {"edtNot", QStringLiteral("Not:")}};
    // Places two label/field pairs per grid row. For example i=3 gives row 1, label in column 2
    // and field in column 3. The last entry (index 10, the note) lands in row 5, column 0, and
    // spans three columns so it fills the row.
    for (int i = 0; i < fields.size(); ++i) {
        const int r = i / 2, c = (i % 2) * 2;
        g->addWidget(new QLabel(fields[i].second, bilgi), r, c);
        g->addWidget(ro(bilgi, QString::fromLatin1(fields[i].first)), r, c + 1, 1, i == fields.size() - 1 ? 3 : 1);
    }

    auto *finans = new QGroupBox(QStringLiteral("Finans"), this);
    finans->setObjectName(QStringLiteral("grpFinans"));
    auto *ff = new QFormLayout(finans);
    m_borc = ro(finans, QStringLiteral("edtBorc"));
    m_alacak = ro(finans, QStringLiteral("edtAlacak"));
    m_bakiye = ro(finans, QStringLiteral("edtBakiye"));
    m_puan = ro(finans, QStringLiteral("edtPuan"));
    m_puan->setStyleSheet(QStringLiteral("font-weight: bold;"));
    ff->addRow(QStringLiteral("Borç"), m_borc);
    ff->addRow(QStringLiteral("Alacak"), m_alacak);
    ff->addRow(QStringLiteral("Bakiye"), m_bakiye);
    ff->addRow(QStringLiteral("PUAN"), m_puan);
    auto *yas = new QPushButton(QStringLiteral("Borç Yaşlandırma Listesi"), finans);
    yas->setObjectName(QStringLiteral("btnBorcYaslandirma"));
    ff->addRow(yas);
    connect(yas, &QPushButton::clicked, this, [this] {
        // `m_header` is only set once `Yukle()` has loaded the order, so the button does nothing
        // before that or if loading failed.
        if (!m_header)
            return;
        if (m_ctx.showAging)
            m_ctx.showAging(m_header->kayitCariKodu);
        else
            ShowMessageForm(SiparisTexts::YaslandirmaYok, MessageAttention);
    });

    auto *top = new QHBoxLayout;
    top->addWidget(bilgi, 3);
    top->addWidget(finans, 1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSiparisDetay"));
    m_grid->addColumn(col("grdSiparisDetayViewSira", "SIRA", QStringLiteral("Sira"), 40));
    m_grid->addColumn(col("grdSiparisDetayViewStokKodu", "stok_kodu", QStringLiteral("Stok Kodu"), 110));
    m_grid->addColumn(col("grdSiparisDetayViewStokAdi", "stok_adi", QStringLiteral("Ürün Adı"), 200));
    m_grid->addColumn(col("grdSiparisDetayViewNot", "sp_not", QStringLiteral("Not"), 90));
    m_grid->addColumn(col("grdSiparisDetayViewMarka", "marka", QStringLiteral("Marka"), 80));
    m_grid->addColumn(col("grdSiparisDetayViewUreticiKodu", "URETICI_KODU", QStringLiteral("Üretici Kodu"), 100));
    m_grid->addColumn(col("grdSiparisDetayViewRafKodu", "RAF_KODU", QStringLiteral("Raf Kodu"), 60));
    m_grid->addColumn(col("grdSiparisDetayViewBrutFiyat", "brutfiyat", QStringLiteral("Brüt Fiyatı"), 80, kAmountMask));
    m_grid->addColumn(col("grdSiparisDetayViewMiktar", "miktar", QStringLiteral("Miktar"), 60, kQuantityMask));
    // Adds columns for fields genel_isk1..3 and isk1..6. Their names, field names and captions are
    // generated from the loop index.
    for (int i = 1; i <= 3; ++i)
        m_grid->addColumn(col(QStringLiteral("grdSiparisDetayViewGenel%1").arg(i).toLatin1().constData(),
                              QStringLiteral("genel_isk%1").arg(i).toLatin1().constData(),
                              QStringLiteral("Genel %1 %").arg(i), 56));
    for (int i = 1; i <= 6; ++i)
        m_grid->addColumn(col(QStringLiteral("grdSiparisDetayViewIsk%1").arg(i).toLatin1().constData(),
                              QStringLiteral("isk%1").arg(i).toLatin1().constData(), QStringLiteral("İsk%1 %").arg(i), 50));
    m_grid->addColumn(col("grdSiparisDetayViewNetFiyat", "netfiyat", QStringLiteral("Net Fiyat"), 80, ",0.000;-,0.000"));
    m_grid->addColumn(col("grdSiparisDetayViewNetToplam", "nettoplam", QStringLiteral("Net Toplam"), 90, kAmountMask));
    m_grid->addColumn(col("grdSiparisDetayViewStokBakiye", "stok_bakiye", QStringLiteral("Stok Bakiye"), 70, kQuantityMask));
    // Footer sums cover four amount fields; of these, only nettoplam is also a visible column.
    m_grid->addSummary({QStringLiteral("tutar"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)});
    m_grid->addSummary({QStringLiteral("iskonto_yapilmis_tutar"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)});
    m_grid->addSummary({QStringLiteral("kdv_tutar"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)});
    m_grid->addSummary({QStringLiteral("nettoplam"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)});
    // Any line whose fourth discount (isk4) is above zero is drawn in red. Zero, empty or
    // non-numeric values keep the default style.
    m_grid->setRowStyle([](const RowSet &rows, int row) -> std::optional<CellStyle> {
        if (asReal(rows.value(row, u"isk4")) > 0) {
            CellStyle s;
            s.foreground = QColor(Qt::red);
            return s;
        }
        return std::nullopt;
    });
    auto *sil = new QAction(QStringLiteral("Satir Sil"), m_grid);
    sil->setObjectName(QStringLiteral("mnSatirSil"));
    // Puts "Satir Sil" before the grid's first existing menu action. With an empty menu,
    // `value(0)` is null and Qt appends the action instead.
    m_grid->contextMenu()->insertAction(m_grid->contextMenu()->actions().value(0), sil);
    connect(sil, &QAction::triggered, this, &TFrmSiparisDetay::satirSil);
    // Activating a row (double click or Enter, as `DataGrid` defines it) opens the line editor for
    // that row.
    connect(m_grid, &DataGrid::activated, this, &TFrmSiparisDetay::satirDuzenle);

    auto *toplam = new QGroupBox(QStringLiteral("Alt Toplamlar"), this);
    toplam->setObjectName(QStringLiteral("grpAltToplamlar"));
    auto *tf = new QFormLayout(toplam);
    for (const auto &p : QList<QPair<const char *, QString>>{{"edtBrutTutar", QStringLiteral("Brüt Tutar")},
                                                            {"edtIskonto", QStringLiteral("İskonto")},
                                                            {"edtAraToplam", QStringLiteral("Ara Toplam")},
                                                            {"edtKdv", QStringLiteral("KDV")},
                                                            {"edtGenelToplam", QStringLiteral("Genel Toplam")}}) {
        QLineEdit *e = ro(toplam, QString::fromLatin1(p.first));
        e->setAlignment(Qt::AlignRight);
        tf->addRow(p.second, e);
    }
    m_sil = new QPushButton(QStringLiteral("Siparişi Sil"), this);
    m_sil->setObjectName(QStringLiteral("btnSiparisSil"));
    m_muhasebe = new QPushButton(QStringLiteral("Muhasebe Onay"), this);
    m_muhasebe->setObjectName(QStringLiteral("btnMuhasebeOnay"));
    connect(m_sil, &QPushButton::clicked, this, &TFrmSiparisDetay::siparisSil);
    connect(m_muhasebe, &QPushButton::clicked, this, &TFrmSiparisDetay::muhasebeOnay);
    auto *left = new QVBoxLayout;
    left->addWidget(toplam);
    left->addWidget(m_sil);
    left->addWidget(m_muhasebe);
    left->addStretch();

    auto *netsis = new QGroupBox(QStringLiteral("Netsis Bilgi Ekranı"), this);
    netsis->setObjectName(QStringLiteral("grpNetsis"));
    auto *nf = new QFormLayout(netsis);
    m_belgeNo = new QLineEdit(netsis);
    m_belgeNo->setObjectName(QStringLiteral("edtNetsisSiparisNo"));
    // The ERP document number must be empty or exactly 15 characters; `netsiseAktar` enforces the
    // exact length.
    m_belgeNo->setMaxLength(15);
    m_belgeNo->setPlaceholderText(QStringLiteral("boş: numara alınır"));
    m_tarih = new QDateEdit(QDate::currentDate(), netsis);
    m_tarih->setObjectName(QStringLiteral("dtNetsisTarih"));
    m_tarih->setCalendarPopup(true);
    m_tarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_basim = new QCheckBox(QStringLiteral("Basım"), netsis);
    m_basim->setObjectName(QStringLiteral("chkBasim"));
    m_basim->setChecked(props.IsPrintCheck);
    m_seri = new QLineEdit(props.SeriNo.left(1), netsis);
    m_seri->setObjectName(QStringLiteral("edtSeri"));
    m_seri->setMaxLength(1);
    m_plasiyer = new QComboBox(netsis);
    m_plasiyer->setObjectName(QStringLiteral("cmbPlasiyerKodu"));
    nf->addRow(QStringLiteral("Sipariş No"), m_belgeNo);
    nf->addRow(QStringLiteral("Tarih"), m_tarih);
    nf->addRow(QStringLiteral("Seri"), m_seri);
    nf->addRow(QStringLiteral("Plasiyer Kodu"), m_plasiyer);
    nf->addRow(m_basim);
    auto *cevapBox = new QGroupBox(QStringLiteral("Cevap"), this);
    cevapBox->setObjectName(QStringLiteral("grpCevap"));
    auto *cv = new QVBoxLayout(cevapBox);
    m_cevap = new QPlainTextEdit(cevapBox);
    m_cevap->setObjectName(QStringLiteral("mmCevap"));
    m_cevap->setMaximumHeight(70);
    // Caps the answer text at 280 characters. The `setPlainText` call fires `textChanged` again,
    // but the text is then exactly 280 long, so it does not repeat. The cursor is moved to the end
    // because replacing the text resets it.
    connect(m_cevap, &QPlainTextEdit::textChanged, this, [this] {
        if (m_cevap->toPlainText().size() > 280) {
            m_cevap->setPlainText(m_cevap->toPlainText().left(280));
            m_cevap->moveCursor(QTextCursor::End);
        }
    });
    cv->addWidget(m_cevap);
    m_aktar = new QPushButton(QStringLiteral("Netsis'e Aktar"), this);
    m_aktar->setObjectName(QStringLiteral("btnNetsiseAktar"));
    connect(m_aktar, &QPushButton::clicked, this, &TFrmSiparisDetay::netsiseAktar);
    auto *right = new QVBoxLayout;
    right->addWidget(netsis);
    right->addWidget(cevapBox);
    right->addWidget(m_aktar);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(left, 1);
    bottom->addLayout(right, 1);

    auto *box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(m_grid, 1);
    box->addLayout(bottom);
    resize(1180, 760);

    // The delete button is hidden for one particular `CompanyBr` value, compared
    // case-insensitively, and shown for all others.
    m_sil->setVisible(props.CompanyBr().compare(QLatin1String("Fidmar"), Qt::CaseInsensitive) != 0);
    m_muhasebe->setVisible(props.MuhasebeOnay);
    m_plasiyer->setVisible(props.IsPlasiyerChange);
    // The form's label is hidden too, otherwise an orphan "Plasiyer Kodu" caption would remain.
    nf->labelForField(m_plasiyer)->setVisible(props.IsPlasiyerChange);
    if (props.IsPlasiyerChange) {
        try {
            // Each item shows "code - description" and carries the bare code as its data.
            // `netsiseAktar` and `Yukle` use that code. A database error leaves the list empty and
            // does not stop the dialog from opening.
            DbQuery q(engine(), QStringLiteral("EXEC ap_GetPlasiyer"));
            q.exec();
            while (q.next())
                m_plasiyer->addItem(q.text(u"PLASIYER_KODU") + QStringLiteral(" - ") + q.text(u"PLASIYER_ACIKLAMA"),
                                    q.text(u"PLASIYER_KODU"));
        } catch (const DbError &) {
        }
    }
    // Runs last, because it writes into every widget created above.
    Yukle();
}

// Reads a named read-only field's current text; an unknown name throws `DbError` rather than
// returning an empty string.
QString TFrmSiparisDetay::field(const QString &objectName) const
{
    if (auto *e = findChild<QLineEdit *>(objectName))
        return e->text();
    throw DbError(QStringLiteral("Alan bulunamadı: ") + objectName);
}

QString TFrmSiparisDetay::puan() const { return m_puan->text(); }

void TFrmSiparisDetay::Yukle()
{
    try {
        // The header is loaded first and also stores its raw row in `m_headerRow`, which
        // `showHeader()` needs for the address and total fields.
        m_header = LoadOrderHeader(engine(), m_siparisNo, &m_headerRow);
        const RowSet lines = LoadOrderLineRows(engine(), m_siparisNo);
        m_grid->setRowSet(lines);
        // With no lines, the header, finance, grade and salesperson are not shown even if the
        // header loaded. `netsiseAktar` later refuses such an order by the empty grid.
        if (lines.isEmpty())
            return; // the dialog stays empty
        showHeader();
        showFinance();
        m_puan->setText(LoadMarginGrade(engine(), m_siparisNo));
        if (m_header && m_plasiyer->isVisible()) {
            // `findData` returns -1 when the card's salesperson code is not in the list, and the
            // current item is then left as it is.
            const int i = m_plasiyer->findData(m_header->kartPlasiyerKodu);
            if (i >= 0)
                m_plasiyer->setCurrentIndex(i);
        }
    } catch (const DbError &e) {
        // Any database error during loading, including the finance and grade queries, is reported
        // here and leaves the fields filled so far.
        ShowMessageForm(SiparisTexts::AcilamadiPrefix + e.message(), MessageAttention);
    }
}

void TFrmSiparisDetay::showHeader()
{
    // Both the parsed header and its raw row are needed; if either is missing, the fields keep
    // their previous text.
    if (!m_header || m_headerRow.isEmpty())
        return;
    const RowSet &r = m_headerRow;
    auto set = [this](const char *name, const QString &text) {
        if (auto *e = findChild<QLineEdit *>(QString::fromLatin1(name)))
            e->setText(text);
    };
    set("edtSiparisNo", QString::number(m_header->siparisNo));
    set("edtCariKodu", m_header->cariKodu);
    set("edtCariIsim", m_header->cariIsim);
    set("edtTarih", QDateTime::fromString(asText(r.value(0, u"tarih")).left(19), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    set("edtPlasiyer", m_header->plasiyermi);
    set("edtPlasiyerKodu", m_header->plasiyerKodu);
    // Shipping type code "N" and "A" get readable captions; any other code is shown as stored.
    const QString sevk = m_header->sevkTipi;
    set("edtSevkiyatTipi", sevk == QLatin1String("N") ? QStringLiteral("NORMAL SEVKİYAT")
                           : sevk == QLatin1String("A") ? QStringLiteral("ACİL SEVKİYAT") : sevk);
    set("edtSevk", m_header->sevkFirma);
    set("edtSubeDepo", QStringLiteral("%1 / %2").arg(m_header->subeKodu).arg(m_header->depoKodu));
    set("edtFirma", asText(r.value(0, u"ADRES1")) + QStringLiteral("  ") + asText(r.value(0, u"ILCE")) + QStringLiteral(" / ")
                        + asText(r.value(0, u"IL")));
    set("edtNot", m_header->siparisNot);
    set("edtBrutTutar", money(r.value(0, u"brut_toplam")));
    set("edtIskonto", money(r.value(0, u"iskonto")));
    set("edtAraToplam", money(r.value(0, u"aratoplam")));
    set("edtKdv", money(r.value(0, u"kdv")));
    set("edtGenelToplam", money(r.value(0, u"genel_toplam")));
}

void TFrmSiparisDetay::showFinance()
{
    if (!m_header)
        return;
    // The balance comes from `FinanceFigures::bakiye()`, not from a separate query. All three
    // figures are formatted the same way as the totals.
    const FinanceFigures f = LoadFinance(engine(), m_header->kayitCariKodu);
    m_borc->setText(MoneyText(f.borc.toDouble()));
    m_alacak->setText(MoneyText(f.alacak.toDouble()));
    m_bakiye->setText(MoneyText(f.bakiye().toDouble()));
}

// Keeps the cursor near where it was after the reload. For example, row 7 with 5 rows left becomes
// row 4. With no previous row or an empty result, no row is selected.
void TFrmSiparisDetay::reloadLines()
{
    const int row = m_grid->currentRow();
    m_grid->setRowSet(LoadOrderLineRows(engine(), m_siparisNo));
    if (row >= 0 && m_grid->rowSet().rowCount() > 0)
        m_grid->setCurrentRow(std::min(row, m_grid->rowSet().rowCount() - 1));
}

// Totals are recomputed in the database from the current lines first, then re-read, so the totals
// box shows the stored figures rather than local sums.
void TFrmSiparisDetay::recalc()
{
    if (!m_header)
        return;
    RecalculateOrderTotals(engine(), m_siparisNo, m_header->cariKodu, m_header->genel);
    m_header = LoadOrderHeader(engine(), m_siparisNo, &m_headerRow);
    showHeader();
}

void TFrmSiparisDetay::satirDuzenle(int row)
{
    // Editing needs the `SiparisDegisim` permission, a real row and a loaded header; otherwise the
    // activation is ignored.
    if (!m_props.SiparisDegisim || row < 0 || !m_header)
        return;
    const RowSet &r = m_grid->rowSet();
    TfrmSepetStokGuncel::LineValues v;
    v.inckeyno = r.value(row, u"inckeyno").toLongLong();
    v.stokKodu = asText(r.value(row, u"stok_kodu"));
    v.stokAdi = asText(r.value(row, u"stok_adi"));
    v.brutFiyat = asReal(r.value(row, u"brutfiyat"));
    v.stokBakiye = asReal(r.value(row, u"stok_bakiye"));
    v.miktar = asReal(r.value(row, u"miktar"));
    v.koliAdedi = asInt(r.value(row, u"br1_payda"));
    // The grid's isk1..isk6 fields map to `v.isk[0]`..`v.isk[5]`.
    for (int i = 0; i < 6; ++i)
        v.isk[size_t(i)] = asReal(r.value(row, QStringLiteral("isk%1").arg(i + 1)));
    TfrmSepetStokGuncel dlg(engine(), v, m_props.SiparisIskontoDegistiremesin, this);
    // The dialog result is ignored, so the lines, totals and grade are always reloaded, even when
    // the editor was cancelled.
    runDialog(dlg);
    // Lines are reloaded before the totals are recalculated, so both the grid and the header
    // reflect the same stored state. The margin grade is refreshed last.
    reloadLines();
    recalc();
    m_puan->setText(LoadMarginGrade(engine(), m_siparisNo));
}

void TFrmSiparisDetay::satirSil()
{
    const int row = m_grid->currentRow();
    if (row >= 0 && AskQuestion(SiparisTexts::SatirSilSoru)) {
        // A failed delete is remembered instead of thrown at once, so the grid and totals are
        // still refreshed from the database before the error is raised again.
        QString failure;
        try {
            DeleteOrderLine(engine(), m_grid->rowSet().value(row, u"inckeyno").toLongLong());
        } catch (const DbError &e) {
            failure = e.message();
        }
        reloadLines();
        recalc();
        if (!failure.isEmpty())
            throw DbError(failure);
    }
    // Only reached when no error was rethrown. It also runs when there is no current row or the
    // user answered no.
    m_puan->setText(LoadMarginGrade(engine(), m_siparisNo));
}

void TFrmSiparisDetay::muhasebeOnay()
{
    // Acts only on orders whose accounting flag is "H"; any other value means there is nothing to
    // approve.
    if (!m_header || m_header->muhasebeOnay != QLatin1String("H"))
        return;
    // When the aging setting is on, the customer's aging list is shown before the question, so it
    // can be checked before approving.
    if (m_props.Yaslandirma && m_ctx.showAging)
        m_ctx.showAging(m_header->kayitCariKodu);
    if (!AskQuestion(SiparisTexts::MuhasebeSoru))
        return;
    // After approval the dialog closes with `accept()`, so the caller can refresh its list.
    ApproveForAccounting(engine(), m_siparisNo, m_user.KullaniciKodu);
    accept();
}

void TFrmSiparisDetay::siparisSil()
{
    if (!m_header || !AskQuestion(SiparisTexts::SilSoru))
        return;
    // Same closing path as approval: the dialog is accepted once the delete has run.
    DeleteOrder(engine(), m_siparisNo, m_user.KullaniciKodu);
    accept();
}

void TFrmSiparisDetay::netsiseAktar()
{
    // Checks run in this order: pending accounting approval, no lines, wrong document number
    // length, then missing customer. A bad length only moves the focus to the field, with no
    // message.
    if (m_props.MuhasebeOnay && m_header && m_header->muhasebeOnay == QLatin1String("H")) {
        ShowMessageForm(SiparisTexts::MuhasebeOnayBekliyor, MessageAttention);
        return;
    }
    if (m_grid->rowSet().isEmpty()) {
        ShowMessageForm(SiparisTexts::KalemYok, MessageAttention);
        return;
    }
    const QString no = m_belgeNo->text().trimmed();
    if (!no.isEmpty() && no.size() != 15) {
        m_belgeNo->setFocus();
        return;
    }
    if (!m_header || m_header->kayitCariKodu.isEmpty()) {
        ShowMessageForm(SiparisTexts::UstBilgiYok, MessageAttention);
        return;
    }
    // Answering no skips the transfer but still falls through to `accept()`, so the dialog closes.
    if (AskQuestion(SiparisTexts::AktarSoru)) {
        // `OrderTransfer` receives a kernel factory from the dialog context; any failure to open
        // the ERP link arrives as `erp::ErpError` in the catch below.
        OrderTransfer transfer(engine(), m_ctx.kernelFactory(), MakeTransferSettings(m_props, m_user));
        transfer.printFailed = [](const QString &text) { ShowMessageForm(text, MessageAttention); };
        TransferRequest r;
        r.belgeNo = no;
        r.tarih = m_tarih->date();
        r.seri = m_seri->text().left(1);
        // A salesperson code is sent only when changing it is allowed; otherwise an empty code is
        // passed.
        r.plasiyerKodu = m_props.IsPlasiyerChange ? m_plasiyer->currentData().toString() : QString();
        r.cevap = m_cevap->toPlainText();
        r.print = m_basim->isChecked();
        try {
            // Any unfinished earlier transfer is handled before this order is sent.
            transfer.RecoverUnfinished();
            const TransferOutcome o = transfer.transfer(*m_header, LinesFromRows(m_grid->rowSet()), r);
            // `NotWaiting` means the order is no longer waiting for transfer, so the user is told
            // it was already sent and nothing is written to the number field.
            if (o.status == TransferOutcome::NotWaiting) {
                ShowMessageForm(SiparisTexts::ZatenAktarildi, MessageAttention);
            } else {
                // Shows the document number the transfer used, which is the ERP-assigned one when
                // the field was left empty.
                m_belgeNo->setText(o.belgeNo);
                ShowMessageForm(SiparisTexts::Aktarildi, MessagePositive);
                if (m_props.IsIrsaliye && AskQuestion(SiparisTexts::IrsaliyeSoru)) {
                    if (m_ctx.openDeliveryNote)
                        m_ctx.openDeliveryNote(m_header->cariKodu);
                    else
                        ShowMessageForm(SiparisTexts::IrsaliyeYok, MessageAttention);
                }
            }
        } catch (const erp::ErpError &e) {
            // On an ERP error the dialog stays open with its inputs, so the user can retry.
            // Database errors are not caught here and go to the caller.
            if (!r.belgeNo.isEmpty())
                m_belgeNo->setText(r.belgeNo);
            ShowMessageForm(e.message(), MessageAttention);
            return;
        }
    }
    // Reached after a transfer attempt that did not throw an ERP error, or after the user declined
    // the question.
    accept();
}

} // namespace varendo
