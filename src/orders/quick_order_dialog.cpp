#include "quick_order_dialog.h"

#include "connection_state.h"
#include "data_grid.h"
#include "db_error.h"
#include "error_handling.h"
#include "messages.h"
#include "program_user.h"
#include "report_document.h"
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
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace varendo {

namespace {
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

TfrmHizliSiparis::TfrmHizliSiparis(StatementEngine &engine, const TProgramUser &user, QWidget *parent)
    : QDialog(parent), m_engine(engine), m_user(user)
{
    setObjectName(QStringLiteral("frmHizliSiparis"));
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
    m_grid->addColumn(column(QStringLiteral("grdHizliSatir"), QStringLiteral("SATIR"), QStringLiteral("Satır"), 46));
    m_grid->addColumn(column(QStringLiteral("grdHizliYazilan"), QStringLiteral("YAZILAN"), QStringLiteral("Yazılan Kod"), 120));
    m_grid->addColumn(column(QStringLiteral("grdHizliStokKodu"), QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 100));
    m_grid->addColumn(column(QStringLiteral("grdHizliStokAdi"), QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 190));
    m_grid->addColumn(column(QStringLiteral("grdHizliMiktar"), QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 60));
    m_grid->addColumn(column(QStringLiteral("grdHizliFiyat"), QStringLiteral("FIYAT"), QStringLiteral("Net Fiyat"), 80));
    m_grid->addColumn(column(QStringLiteral("grdHizliStok"), QStringLiteral("STOK"), QStringLiteral("Stok"), 80));
    m_grid->addColumn(column(QStringLiteral("grdHizliSonuc"), QStringLiteral("SONUC"), QStringLiteral("Sonuç"), 140));
    m_grid->addColumn(column(QStringLiteral("grdHizliAciklama"), QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 300));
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
}

TfrmHizliSiparis::~TfrmHizliSiparis() = default;

void TfrmHizliSiparis::check()
{
    const QList<PadLine> lines = ParsePad(m_pad->toPlainText());
    // A new resolver per check: prices, stock and the basket are read afresh.
    m_resolver = std::make_unique<QuickOrderResolver>(m_engine, m_user);
    try {
        m_results = m_resolver->resolve(lines);
    } catch (const DbError &e) {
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
        const bool resolved = !r.product.StokKodu.isEmpty() && r.outcome != PadOutcome::Several;
        QString stock;
        if (resolved) {
            const StokDurumBilgi *d = StokDurumBul(r.product.StokDurum);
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
    if (row < 0 || row >= m_results.size() || !m_resolver || stokKodu.isEmpty())
        return;
    try {
        m_resolver->choose(m_results[row], stokKodu);
    } catch (const DbError &e) {
        ShowMessageForm(e.message(), MessageWarning);
        return;
    }
    showResults();
    m_grid->setCurrentRow(row);
}

void TfrmHizliSiparis::onActivated(int row)
{
    if (row < 0 || row >= m_results.size() || m_results.at(row).candidates.size() < 2 || !pickCandidate)
        return;
    chooseProduct(row, pickCandidate(m_results.at(row)));
}

int TfrmHizliSiparis::addToBasket()
{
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
        written = WritePadLines(m_engine, m_user, m_results, complete);
    } catch (const DbError &e) {
        // Nothing was written (one transaction); the lines stay on the pad.
        ConnectionState::instance().noteFailure(e.message());
        if (HataKontrol(e.message()))
            ShowMessageForm(QStringLiteral("Merkez ile bağlantı koptu: satırlar sepete eklenmedi, sepet değişmedi. "
                                           "Satırları kopyalayıp pencereyi kapatınız; bağlantı yeniden kurulunca "
                                           "(durum çubuğunda yeşil işaret) tekrar ekleyiniz."),
                            MessageAttention);
        else
            ShowMessageForm(QStringLiteral("Satırlar sepete eklenemedi; sepet değişmedi.\n") + e.message(), MessageWarning);
        return 0;
    }
    // The refused and undecided lines stay on the pad to be corrected.
    QList<PadResult> remaining;
    for (const PadResult &r : std::as_const(m_results))
        if (!r.accepted())
            remaining << r;
    m_pad->setPlainText(RemainingPadText(m_results));
    m_results = remaining;
    showResults();
    m_summary->setText(QStringLiteral("%1 ürün sepete eklendi. ").arg(written) + m_summary->text());
    if (afterWrite)
        afterWrite();
    return written;
}

} // namespace varendo
