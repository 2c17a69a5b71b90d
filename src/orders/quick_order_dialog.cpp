/*
 * Builds the quick order window and carries the pad through check, product choice and write. Every
 * database use asks the `engine` callback afresh; resolver() rebuilds the resolver whenever that
 * callback returns a different engine. check() parses the pad and resolves every line into
 * `m_results`, and showResults() draws one grid row per result. addToBasket() asks each accepted
 * line's questions, then hands all lines to WritePadLines in one transaction. When that fails for
 * lost link, `m_waiting` keeps the lines on the pad, linkChanged() reports the link, and done()
 * stores the pad text per customer for the next opening.
 */
#include "quick_order_dialog.h"

#include "connection_state.h"
#include "data_grid.h"
#include "db_error.h"
#include "error_handling.h"
#include "messages.h"
#include "program_user.h"
#include "report_document.h"
#include "siparis_ekle.h"
#include "statement_engine.h"
#include "stock_presentation.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace varendo {

namespace {
// Turns an outcome into the Sonuç column's text; Refused falls through to the text after the
// switch.
QString outcomeText(const PadResult &r)
{
    switch (r.outcome) {
    case PadOutcome::Added:
        return QStringLiteral("Eklenecek");
    case PadOutcome::Rounded:
        return QStringLiteral("Koliye tamamlanabilir");
    case PadOutcome::Several:
        return QStringLiteral("Birden fazla ürün");
    case PadOutcome::Refused:
        break;
    }
    return QStringLiteral("Eklenmeyecek");
}

// Pads closed with lines that could not be sent (the link was lost), by customer code: they come
// back when the pad is opened again.
QHash<QString, QString> &unsentPads()
{
    // Function-local static that lives for the whole process and is shared by every pad; done()
    // stores text under the customer code and the constructor take()s it back, so each saved pad
    // is restored once.
    static QHash<QString, QString> pads;
    return pads;
}

const QString NoLink = QStringLiteral("Merkez ile bağlantı yok.");

// Builds one grid column; `field` must match a column name of the RowSet that showResults() fills.
GridColumn column(const QString &name, const QString &field, const QString &caption, int width)
{
    GridColumn c;
    c.name = name;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    return c;
}
} // namespace

TfrmHizliSiparis::TfrmHizliSiparis(std::function<StatementEngine *()> engine, const TProgramUser &user,
                                   const TProperties &props, QWidget *parent)
    : QDialog(parent), m_engine(std::move(engine)), m_user(user), m_props(props)
{
    setObjectName(QStringLiteral("frmHizliSiparis"));
    // Holds no link of its own: the background reconnect may reopen the link while the pad is open.
    setProperty("survivesReconnect", true);
    setWindowTitle(QuickOrderTexts::Title);
    resize(1180, 660);
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral(
        "Her satıra bir ürün: stok kodu, orijinal (üretici) kodu veya OEM numarası, ardından miktar. "
        "Sekme, noktalı virgül, virgül veya boşlukla ayırabilirsiniz; # ile başlayan satırlar okunmaz."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_pad = new QPlainTextEdit;
    m_pad->setObjectName(QStringLiteral("edHizliSiparis"));
    m_pad->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pad->setPlaceholderText(QStringLiteral("0 986 452 041\t4\nBP-100;12\n7701208118 2 adet"));
    // Keeps Tab as typed text, since a tab is the first field separator ParsePad looks for.
    m_pad->setTabChangesFocus(false);
    m_pad->setMinimumHeight(150);
    layout->addWidget(m_pad, 2);

    auto *padButtons = new QHBoxLayout;
    auto *file = new QPushButton(QStringLiteral("Dosyadan Yükle (.csv)..."));
    file->setObjectName(QStringLiteral("btnHizliDosya"));
    auto *check = new QPushButton(QStringLiteral("Kontrol Et (F5)"));
    check->setObjectName(QStringLiteral("btnHizliKontrol"));
    padButtons->addWidget(file);
    padButtons->addStretch();
    padButtons->addWidget(check);
    layout->addLayout(padButtons);

    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("grdHizliSiparis"));
    m_grid->tableView()->setObjectName(QStringLiteral("grdHizliSiparisView"));
    m_grid->addColumn(column(QStringLiteral("grdHizliSatir"), QStringLiteral("SATIR"), QStringLiteral("Satır"), 46));
    m_grid->addColumn(column(QStringLiteral("grdHizliYazilan"), QStringLiteral("YAZILAN"), QStringLiteral("Yazılan Kod"), 120));
    m_grid->addColumn(column(QStringLiteral("grdHizliStokKodu"), QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 100));
    m_grid->addColumn(column(QStringLiteral("grdHizliStokAdi"), QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 190));
    m_grid->addColumn(column(QStringLiteral("grdHizliMiktar"), QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 60));
    m_grid->addColumn(column(QStringLiteral("grdHizliFiyat"), QStringLiteral("FIYAT"), QStringLiteral("Net Fiyat"), 80));
    m_grid->addColumn(column(QStringLiteral("grdHizliStok"), QStringLiteral("STOK"), QStringLiteral("Stok"), 80));
    m_grid->addColumn(column(QStringLiteral("grdHizliSonuc"), QStringLiteral("SONUC"), QStringLiteral("Sonuç"), 140));
    m_grid->addColumn(column(QStringLiteral("grdHizliAciklama"), QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 300));
    // Colours each row by its result's outcome; rows outside `m_results` get no style, and the
    // foreground is fixed to black so the text reads on every background.
    m_grid->setRowStyle([this](const RowSet &, int row) -> std::optional<CellStyle> {
        if (row < 0 || row >= m_results.size())
            return std::nullopt;
        CellStyle s;
        switch (m_results.at(row).outcome) {
        case PadOutcome::Added:
            s.background = QColor(0xE3, 0xF4, 0xE1);
            break;
        case PadOutcome::Rounded:
            s.background = QColor(0xFF, 0xF4, 0xCC);
            break;
        case PadOutcome::Several:
            s.background = QColor(0xDD, 0xE8, 0xFA);
            break;
        case PadOutcome::Refused:
            s.background = QColor(0xFA, 0xDE, 0xDE);
            break;
        }
        s.foreground = Qt::black;
        return s;
    });
    layout->addWidget(m_grid, 3);

    auto *bottom = new QHBoxLayout;
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("lblHizliOzet"));
    bottom->addWidget(m_summary, 1);
    m_add = new QPushButton(OrderTexts::AddButton);
    m_add->setObjectName(QStringLiteral("btnHizliSepeteEkle"));
    m_add->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("btnHizliKapat"));
    bottom->addWidget(m_add);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(file, &QPushButton::clicked, this, &TfrmHizliSiparis::chooseFile);
    connect(check, &QPushButton::clicked, this, &TfrmHizliSiparis::check);
    connect(m_add, &QPushButton::clicked, this, &TfrmHizliSiparis::addToBasket);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::activated, this, &TfrmHizliSiparis::onActivated);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &TfrmHizliSiparis::check);

    // The default picker lists each candidate as "code — name (matched by)". Cancelling returns an
    // empty code, and chooseProduct() ignores an empty code. The chosen text is mapped back by its
    // position in the list, so a text that matches no item yields a default candidate with an
    // empty code.
    pickCandidate = [this](const PadResult &r) {
        QStringList items;
        for (const PadCandidate &c : r.candidates)
            items << c.stokKodu + QStringLiteral("  —  ") + c.stokAdi + QStringLiteral("  (") + c.matchedBy + u')';
        bool ok = false;
        const QString item = QInputDialog::getItem(this, QuickOrderTexts::Title,
                                                   r.line.code + QStringLiteral(" için ürünü seçiniz:"), items, 0,
                                                   false, &ok);
        if (!ok)
            return QString();
        return r.candidates.value(items.indexOf(item)).stokKodu;
    };
    m_summary->setText(QStringLiteral("Satırları yazın veya yapıştırın, sonra \"Kontrol Et\"e basın."));
    // Restores a pad left unsent for this customer; take() removes it, so closing without a new
    // failure does not bring it back again.
    const QString unsent = unsentPads().take(m_user.CariKodu);
    if (!unsent.isEmpty()) {
        m_pad->setPlainText(unsent);
        m_summary->setText(QStringLiteral("Bağlantı koptuğu için gönderilemeyen satırlar geri yüklendi. "
                                          "\"Kontrol Et\" ile denetleyip \"Sepete Ekle\" ile gönderiniz."));
    }
    connect(&ConnectionState::instance(), &ConnectionState::changed, this, &TfrmHizliSiparis::linkChanged);
}

TfrmHizliSiparis::~TfrmHizliSiparis() = default;

QuickOrderResolver *TfrmHizliSiparis::resolver()
{
    // A missing callback and a callback that returns nullptr both count as not connected.
    StatementEngine *e = m_engine ? m_engine() : nullptr;
    if (!e)
        return nullptr;
    // A reopened link gives a different engine pointer, so the old resolver, which holds a
    // reference to the old engine, is dropped and rebuilt.
    if (!m_resolver || m_resolverEngine != e) {
        m_resolver = std::make_unique<QuickOrderResolver>(*e, m_user);
        m_resolverEngine = e;
    }
    return m_resolver.get();
}

void TfrmHizliSiparis::check()
{
    const QList<PadLine> lines = ParsePad(m_pad->toPlainText());
    // A new resolver per check: prices, stock and the basket are read afresh.
    m_resolver.reset();
    // Row numbers in `m_confirmed` refer to the old `m_results`, and the lines are judged afresh,
    // so earlier "Evet" answers are dropped and addToBasket() asks again.
    m_confirmed.clear();
    m_waiting = false;
    QuickOrderResolver *r = resolver();
    if (!r) {
        ShowMessageForm(NoLink, MessageAttention);
        return;
    }
    try {
        m_results = r->resolve(lines);
    } catch (const DbError &e) {
        // On a database error the grid is emptied rather than left showing results of an earlier
        // check.
        m_results.clear();
        showResults();
        ShowMessageForm(e.message(), MessageWarning);
        return;
    }
    showResults();
}

bool TfrmHizliSiparis::loadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowMessageForm(QStringLiteral("Dosya açılamadı: ") + path, MessageWarning);
        return false;
    }
    // The file's lines are written back onto the pad as their source text and checked from there,
    // so the same text-based flow handles typed and loaded lines, and a skipped heading line does
    // not reach the pad.
    const QList<PadLine> lines = ParsePadFile(f.readAll());
    QStringList text;
    for (const PadLine &l : lines)
        text << l.source;
    m_pad->setPlainText(text.join(u'\n'));
    check();
    return true;
}

void TfrmHizliSiparis::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QuickOrderTexts::Title, QString(),
                                                      QStringLiteral("CSV / metin (*.csv *.txt);;Tüm dosyalar (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

void TfrmHizliSiparis::showResults()
{
    RowSet rows(QStringList{QStringLiteral("SATIR"), QStringLiteral("YAZILAN"), QStringLiteral("STOK_KODU"),
                            QStringLiteral("STOK_ADI"), QStringLiteral("MIKTAR"), QStringLiteral("FIYAT"),
                            QStringLiteral("STOK"), QStringLiteral("SONUC"), QStringLiteral("ACIKLAMA")});
    int accepted = 0, refused = 0, several = 0, rounded = 0;
    for (const PadResult &r : std::as_const(m_results)) {
        // A line counts as resolved only when it has a product code and is not waiting for a
        // choice; unresolved rows leave the product columns empty.
        const bool resolved = !r.product.StokKodu.isEmpty() && r.outcome != PadOutcome::Several;
        QString stock;
        if (resolved) {
            const StokDurumBilgi *d = StokDurumBul(r.product.StokDurum);
            // Shows the stock state's description when StokDurumBul knows the code, else the raw
            // code.
            stock = d ? d->aciklama : r.product.StokDurum;
        }
        QString note = r.message;
        if (resolved && r.inBasket > 0 && r.accepted())
            note = (note.isEmpty() ? QString() : note + u' ') + QuickOrderTexts::AlreadyInBasket(r.inBasket);
        if (r.outcome == PadOutcome::Several) {
            QStringList codes;
            for (const PadCandidate &c : r.candidates)
                codes << c.stokKodu;
            note += QStringLiteral(" (") + codes.join(QStringLiteral(", ")) + u')';
        } else if (resolved && !r.candidates.isEmpty() && r.candidates.first().matchedBy != QLatin1String("Stok Kodu")) {
            note = (note.isEmpty() ? QString() : note + u' ') + r.candidates.first().matchedBy + QStringLiteral(" ile bulundu.");
        }
        // Rounded lines show both quantities, e.g. 10 entered and 12 for full cases gives "10 →
        // 12"; otherwise the read quantity, or the text as written when it was not read (quantity
        // 0).
        const QString qty = r.outcome == PadOutcome::Rounded
            ? QString::number(r.quantity) + QStringLiteral(" → ") + QString::number(r.completedQuantity)
            : (r.line.quantity > 0 ? QString::number(r.line.quantity) : r.line.quantityText);
        rows.addRow({r.line.lineNo, r.line.code, resolved ? r.product.StokKodu : QString(),
                     resolved ? r.product.StokAdi : QString(), qty,
                     resolved ? MoneyText(r.product.NetFiat) : QString(), stock, outcomeText(r), note});
        accepted += r.accepted() ? 1 : 0;
        rounded += r.outcome == PadOutcome::Rounded ? 1 : 0;
        several += r.outcome == PadOutcome::Several ? 1 : 0;
        refused += r.outcome == PadOutcome::Refused ? 1 : 0;
    }
    m_grid->setRowSet(rows);
    // "Sepete Ekle" is enabled only while at least one line is Added or Rounded.
    m_add->setEnabled(accepted > 0);
    m_summary->setText(QStringLiteral("%1 satır: %2 eklenecek (%3 koliye tamamlanabilir), %4 eklenmeyecek, %5 seçim bekliyor")
                           .arg(m_results.size())
                           .arg(accepted)
                           .arg(rounded)
                           .arg(refused)
                           .arg(several));
}

void TfrmHizliSiparis::chooseProduct(int row, const QString &stokKodu)
{
    if (row < 0 || row >= m_results.size() || stokKodu.isEmpty())
        return;
    QuickOrderResolver *r = resolver();
    if (!r) {
        ShowMessageForm(NoLink, MessageAttention);
        return;
    }
    try {
        // `m_confirmed` is cleared for the row only when choose() succeeds, since a new product
        // needs its own warning and open-order questions before the next add.
        r->choose(m_results[row], stokKodu);
        m_confirmed.remove(row);
    } catch (const DbError &e) {
        ShowMessageForm(e.message(), MessageWarning);
        return;
    }
    showResults();
    m_grid->setCurrentRow(row);
}

void TfrmHizliSiparis::onActivated(int row)
{
    // Double-click opens the picker only for rows with two or more candidates.
    if (row < 0 || row >= m_results.size() || m_results.at(row).candidates.size() < 2 || !pickCandidate)
        return;
    chooseProduct(row, pickCandidate(m_results.at(row)));
}

int TfrmHizliSiparis::addToBasket()
{
    StatementEngine *e = m_engine ? m_engine() : nullptr;
    if (!e) {
        // With no engine, lines already checked are kept as waiting, and linkChanged() then shows
        // the red waiting count.
        m_waiting = m_waiting || !m_results.isEmpty();
        ShowMessageForm(NoLink + QStringLiteral(" Satırlar bu pencerede bekliyor; bağlantı yeniden kurulunca "
                                                "(durum çubuğunda yeşil işaret) \"Sepete Ekle\" ile gönderiniz."),
                        MessageAttention);
        linkChanged();
        return 0;
    }
    // The questions the quantity dialog asks before an add, once per line: the product's warning
    // and the quantity still open in the customer's orders. "Hayır" keeps that line on the pad.
    bool declined = false;
    try {
        for (int i = 0; i < m_results.size(); ++i) {
            PadResult &r = m_results[i];
            // Rows answered "Evet" before a lost link are skipped, so a resend after reconnecting
            // does not ask the same questions again.
            if (!r.accepted() || m_confirmed.contains(i))
                continue;
            if (AskBeforeAdding(*e, m_user, m_props, r.product)) {
                m_confirmed.insert(i);
            } else {
                // A declined line becomes Refused, so the write skips it and RemainingPadText
                // keeps it on the pad.
                r.outcome = PadOutcome::Refused;
                r.message = QuickOrderTexts::Declined;
                declined = true;
            }
        }
    } catch (const DbError &err) {
        ConnectionState::instance().noteFailure(err.message());
        // When HataKontrol returns true for the message the lines are kept as waiting for the
        // link; otherwise only a warning is shown and nothing is kept.
        if (!HataKontrol(err.message())) {
            ShowMessageForm(QStringLiteral("Satırlar sepete eklenemedi; sepet değişmedi.\n") + err.message(), MessageWarning);
            return 0;
        }
        m_waiting = true;
        ShowMessageForm(QuickOrderTexts::LinkLostKept, MessageAttention);
        linkChanged();
        return 0;
    }
    if (declined)
        showResults();

    int rounded = 0, accepted = 0;
    for (const PadResult &r : std::as_const(m_results)) {
        rounded += r.outcome == PadOutcome::Rounded ? 1 : 0;
        accepted += r.accepted() ? 1 : 0;
    }
    if (accepted == 0)
        return 0;
    // One question for every line that can be completed to full cases.
    const bool complete = rounded > 0 && AskQuestion(QuickOrderTexts::CaseQuestionForAll(rounded));
    int written = 0;
    try {
        written = WritePadLines(*e, m_user, m_results, complete);
    } catch (const DbError &err) {
        // Nothing was written (one transaction); the lines stay on the pad.
        ConnectionState::instance().noteFailure(err.message());
        if (HataKontrol(err.message())) {
            m_waiting = true;
            ShowMessageForm(QuickOrderTexts::LinkLostKept, MessageAttention);
            linkChanged();
        } else {
            ShowMessageForm(QStringLiteral("Satırlar sepete eklenemedi; sepet değişmedi.\n") + err.message(), MessageWarning);
        }
        return 0;
    }
    m_waiting = false;
    // The refused and undecided lines stay on the pad to be corrected.
    QList<PadResult> remaining;
    for (const PadResult &r : std::as_const(m_results))
        if (!r.accepted())
            remaining << r;
    m_pad->setPlainText(RemainingPadText(m_results));
    m_results = remaining;
    m_confirmed.clear();
    showResults();
    // showResults() has just written the summary of the remaining lines; the written count is put
    // in front of it.
    m_summary->setText(QStringLiteral("%1 ürün sepete eklendi. ").arg(written) + m_summary->text());
    if (afterWrite)
        afterWrite();
    return written;
}

void TfrmHizliSiparis::linkChanged()
{
    if (!m_waiting)
        return;
    int waiting = 0;
    for (const PadResult &r : std::as_const(m_results))
        waiting += r.accepted() ? 1 : 0;
    // The link counts as back only when the connection state is Connected and the engine exists
    // and is open; otherwise the count is shown in red.
    const bool up = ConnectionState::instance().state() == ConnectionState::State::Connected && m_engine && m_engine()
                    && m_engine()->isOpen();
    m_summary->setText(up ? QuickOrderTexts::LinkBack(waiting) : QuickOrderTexts::LinkDownWaiting(waiting));
    m_summary->setStyleSheet(up ? QStringLiteral("color: #2e7d32; font-weight: bold;")
                                : QStringLiteral("color: #c62828; font-weight: bold;"));
    // The button stays enabled while lines wait even with the link down; pressing it then shows
    // the no-link message again.
    m_add->setEnabled(waiting > 0);
}

// Overrides done() so that both closing (reject from "Kapat") and accepting pass through here
// before the window goes.
void TfrmHizliSiparis::done(int result)
{
    // Lines that could not be sent are not dropped with the window.
    if (m_waiting) {
        // Only a non-blank pad is saved, and the stored text replaces any earlier one for the same
        // customer.
        const QString text = m_pad->toPlainText().trimmed();
        if (!text.isEmpty()) {
            unsentPads().insert(m_user.CariKodu, text);
            ShowMessageForm(QuickOrderTexts::KeptForNextTime, MessageAttention);
        }
    }
    QDialog::done(result);
}

} // namespace varendo
