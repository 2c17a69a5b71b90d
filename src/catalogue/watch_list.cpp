/*
 * Keeps the customer's watch list: adding a product with a quantity, fetching watched products
 * that have arrived in stock, recording ticks and moving ticked rows into the basket.
 * TTakipDenetimi drives this from a timer: it fetches the arrivals and shows
 * TfrmTakipListesiGelenler, whose ticks are written row by row as they are made. When that dialog
 * is accepted, SepeteTasi moves the ticked rows in one transaction and deletes them from the list.
 * TfrmTakipListesiEkle wraps TakipListesineEkle for a single product. Writes that belong together
 * run inside an Islem, which rolls back unless commit is reached.
 */
#include "watch_list.h"

#include "basket_store.h"
#include "catalogue_icons.h"
#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "display_format.h"
#include "messages.h"
#include "program_user.h"
#include "statement_engine.h"
#include "stock_presentation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Commits on success, rolls back on every other way out.
class Islem {
public:
    // The transaction begins at construction, so the object must exist before the first statement
    // it should cover.
    explicit Islem(StatementEngine &e) : m_e(e) { m_e.beginTransaction(); }
    ~Islem()
    {
        if (!m_bitti) {
            try {
                // Rollback failures are swallowed because the destructor may run while another
                // exception is unwinding, and a second throw would end the program.
                m_e.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_e.commit();
        m_bitti = true;
    }

private:
    StatementEngine &m_e;
    bool m_bitti = false;
};

QVariant hucre(const RowSet &r, int row, const char *field)
{
    // The column is looked up by name on every call. A missing column yields an invalid QVariant
    // rather than an error.
    const int c = r.columnIndex(QString::fromLatin1(field));
    return c >= 0 ? r.value(row, c) : QVariant();
}

} // namespace

TakipEkleSonuc TakipListesineEkle(StatementEngine &db, const QString &cariKodu, const QString &stokKodu, int miktar)
{
    // The check and the insert share one transaction. The early returns leave without commit, so
    // the destructor rolls back and nothing is written.
    Islem islem(db);
    DbQuery varmi(db, TakipSql::Varmi);
    varmi.bind(QStringLiteral(":CARIKODU"), cariKodu).bind(QStringLiteral(":STOKKODU"), stokKodu);
    varmi.exec();
    // Existence is checked before the quantity, so an already watched product reports ZatenVar
    // even with quantity 0.
    if (!varmi.isEmpty())
        return TakipEkleSonuc::ZatenVar;
    if (miktar <= 0)
        return TakipEkleSonuc::Yazilmadi;
    DbQuery ekle(db, TakipSql::Ekle);
    ekle.bind(QStringLiteral(":CARI_KODU"), cariKodu)
        .bind(QStringLiteral(":STOK_KODU"), stokKodu)
        .bind(QStringLiteral(":MIKTAR"), miktar);
    ekle.exec();
    islem.commit();
    return TakipEkleSonuc::Eklendi;
}

RowSet GelenleriGetir(StatementEngine &db, const QString &cariKodu)
{
    DbQuery q(db, TakipSql::Gelenler);
    q.bind(QStringLiteral(":cari_kodu"), cariKodu);
    return q.exec();
}

void TakipOnayYaz(StatementEngine &db, qint64 inckeyno, bool onay)
{
    DbQuery q(db, TakipSql::OnayYaz);
    q.bind(QStringLiteral(":onay"), onay ? 1 : 0).bind(QStringLiteral(":inckeyno"), inckeyno);
    q.exec();
}

QList<TakipSatiri> OnayliSatirlar(const RowSet &gelenler)
{
    QList<TakipSatiri> out;
    for (int i = 0; i < gelenler.rowCount(); ++i) {
        // Only rows ticked with exactly 1 move. Key, code and quantity are copied, so the result
        // no longer depends on the row set.
        if (asInt(hucre(gelenler, i, "onay")) != 1)
            continue;
        out.append({hucre(gelenler, i, "inckeyno").toLongLong(), asText(hucre(gelenler, i, "stok_kodu")),
                    asReal(hucre(gelenler, i, "miktar"))});
    }
    return out;
}

int SepeteTasi(StatementEngine &db, const QString &cariKodu, const QList<TakipSatiri> &satirlar,
               const BasketWriter &writer)
{
    // The whole batch is one transaction. Any failing statement, or the throw below, rolls back
    // every basket write and delete made so far.
    Islem islem(db);
    for (const TakipSatiri &s : satirlar) {
        DbQuery bul(db, BasketSql::Lookup);
        bul.bind(QStringLiteral(":stok_kodu"), s.stokKodu).bind(QStringLiteral(":cari_kodu"), cariKodu);
        bul.exec();
        const bool var = bul.first();
        // A found line is updated through its inckeyno; otherwise a new line is inserted for this
        // customer and product. For example, a basket line of 5 with 3 watched becomes 8.
        DbQuery yaz(db, var ? BasketSql::Update : BasketSql::Insert);
        // The customer's line of the product grows by the watched quantity and keeps its pocket
        // discount, note and special price; a new line starts without them.
        yaz.bind(QStringLiteral(":miktar"), var ? bul.real(u"miktar") + s.miktar : s.miktar);
        yaz.bind(QStringLiteral(":cep_isk"), var ? bul.real(u"cep_isk") : 0.0);
        // The writer's fields are bound the same way for update and insert.
        yaz.bind(QStringLiteral(":plasiyermi"), writer.plasiyermi);
        yaz.bind(QStringLiteral(":plasiyer_kodu"), writer.plasiyerKodu);
        yaz.bind(QStringLiteral(":terminal_no"), writer.terminalNo);
        yaz.bind(QStringLiteral(":kayit_id"), writer.kayitId);
        yaz.bind(QStringLiteral(":sp_not"), var ? bul.text(u"sp_not") : QString());
        yaz.bind(QStringLiteral(":OZELFIYAT"), var ? bul.real(u"OZELFIYAT") : 0.0);
        if (var) {
            yaz.bind(QStringLiteral(":inckeyno"), bul.value(u"inckeyno"));
        } else {
            yaz.bind(QStringLiteral(":cari_kodu"), cariKodu);
            yaz.bind(QStringLiteral(":stok_kodu"), s.stokKodu);
        }
        yaz.exec();
        DbQuery sil(db, TakipSql::Sil);
        // The watch row is deleted by its key, and exactly one row must go. Otherwise the throw
        // undoes the whole batch, so a product never lands in the basket while it is still
        // watched.
        sil.bind(QStringLiteral(":KEY"), s.inckeyno);
        sil.exec();
        if (sil.rowsAffected() != 1)
            throw DbError(QStringLiteral("Takip listesi satırı bulunamadı: %1").arg(s.stokKodu));
    }
    islem.commit();
    // The count of rows handed in; all of them have moved once commit returns.
    return int(satirlar.size());
}

// ---------------------------------------------------------------- add dialog

TfrmTakipListesiEkle::TfrmTakipListesiEkle(StatementEngine &db, const QString &cariKodu, const QString &stokKodu,
                                           const QString &stokAdi, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_db(db), m_cari(cariKodu), m_stok(stokKodu)
{
    setObjectName(QStringLiteral("frmTakipListesiEkle"));
    setWindowTitle(QStringLiteral("Takip Listesine Ekle"));
    auto *layout = new QVBoxLayout(this);
    auto *urun = new QGroupBox(QStringLiteral("Ürün Bilgileri"), this);
    auto *form = new QFormLayout(urun);
    auto *kod = new QLineEdit(stokKodu, urun);
    kod->setObjectName(QStringLiteral("edtStokKodu"));
    kod->setReadOnly(true);
    auto *ad = new QLineEdit(stokAdi, urun);
    ad->setObjectName(QStringLiteral("edtStokAdi"));
    ad->setReadOnly(true);
    ad->setMinimumWidth(320);
    form->addRow(QStringLiteral("Stok Kodu"), kod);
    form->addRow(QStringLiteral("Stok Adı"), ad);
    layout->addWidget(urun);
    auto *siparis = new QGroupBox(QStringLiteral("Sipariş Miktarı"), this);
    auto *sf = new QFormLayout(siparis);
    edtMiktar = new QSpinBox(siparis);
    edtMiktar->setObjectName(QStringLiteral("edtMiktar"));
    // Whole quantities from 0 to 999999, shown with Turkish digit grouping. The box starts at 0
    // and its text is selected, so typing replaces it.
    edtMiktar->setRange(0, 999999);
    edtMiktar->setGroupSeparatorShown(true);
    edtMiktar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    edtMiktar->setValue(0);
    sf->addRow(QStringLiteral("Miktar"), edtMiktar);
    layout->addWidget(siparis);
    auto *buttons = new QDialogButtonBox(this);
    auto *ekle = buttons->addButton(QStringLiteral("Takibe Ekle"), QDialogButtonBox::AcceptRole);
    ekle->setObjectName(QStringLiteral("btnTakibeEkle"));
    ekle->setDefault(true);
    auto *iptal = buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    iptal->setObjectName(QStringLiteral("btnIptal"));
    connect(ekle, &QPushButton::clicked, this, &TfrmTakipListesiEkle::TakibeEkle);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    edtMiktar->setFocus();
    edtMiktar->selectAll();
}

void TfrmTakipListesiEkle::TakibeEkle()
{
    // The result stays in m_sonuc after the dialog closes.
    m_sonuc = TakipListesineEkle(m_db, m_cari, m_stok, edtMiktar->value());
    // ZatenVar shows a notice and then still closes through accept below.
    if (m_sonuc == TakipEkleSonuc::ZatenVar)
        ShowMessageForm(TakipMetin::ZatenVar, MessageAttention);
    if (m_sonuc == TakipEkleSonuc::Yazilmadi) {
        // Nothing was written: say so and let the user type the quantity, instead of closing as if
        // the product were now watched.
        ShowMessageForm(TakipMetin::MiktarGiriniz, MessageAttention);
        edtMiktar->setFocus();
        edtMiktar->selectAll();
        return;
    }
    accept();
}

// ---------------------------------------------------------------- arrivals dialog

TfrmTakipListesiGelenler::TfrmTakipListesiGelenler(StatementEngine &db, const TProgramUser &user, RowSet gelenler,
                                                   QWidget *parent)
    : QDialog(parent, Qt::Tool), m_db(db), m_user(user)
{
    setObjectName(QStringLiteral("frmTakipListesiGelenler"));
    setWindowTitle(QStringLiteral("Takip Listesi Gelenler"));
    resize(900, 380); // every column in sight, "Onay" included
    auto *layout = new QVBoxLayout(this);
    auto *bilgi = new QLabel(QStringLiteral("Takip ettiğiniz ürünlerden stoğa girenler. Sepete eklemek istediklerinizi "
                                            "onaylayın."),
                             this);
    bilgi->setWordWrap(true);
    layout->addWidget(bilgi);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdTakipGelenler"));
    auto add = [this](const char *caption, const char *field, int width) {
        return AddGridColumn(m_grid, QString::fromUtf8(caption), QString::fromLatin1(field), width);
    };
    add("Stok Kodu", "stok_kodu", 130);
    add("Stok Adı", "stok_adi", 260);
    add("Marka", "MARKA", 100);
    add("Üretici Kodu", "URETICI_KODU", 110);
    GridColumn miktar;
    miktar.name = QStringLiteral("grdTakipGelenlerMiktar");
    miktar.fieldName = QStringLiteral("miktar");
    miktar.caption = QStringLiteral("Miktar");
    miktar.width = 70;
    miktar.displayFormat = QStringLiteral(",0.00;-,0.00");
    m_grid->addColumn(miktar);
    GridColumn durum;
    durum.name = QStringLiteral("grdTakipGelenlerStokDurum");
    durum.fieldName = QStringLiteral("stok_durum");
    durum.caption = QStringLiteral("Stok Durumu");
    durum.width = 90;
    durum.alignment = Qt::AlignCenter;
    // The text is suppressed so the cell shows only the state icon. An unknown code shows nothing.
    durum.text = [](const QVariant &, const RowSet &, int) { return QString(); };
    durum.icon = [](const RowSet &r, int row) {
        const StokDurumBilgi *b = StokDurumBul(asText(hucre(r, row, "stok_durum")));
        return b ? KucukIkon(b->ikon) : QIcon();
    };
    durum.hint = [](const RowSet &r, int row) {
        // The context is left at its defaults: no salesperson rules and no callback, so this hint
        // never queries open orders.
        StokIpucuBaglami b;
        return StokDurumIpucu(asText(hucre(r, row, "stok_durum")), StokDurumKolonu::AramaAna, b);
    };
    m_grid->addColumn(durum);
    GridColumn onay;
    onay.name = QStringLiteral("grdTakipGelenlerOnay");
    onay.fieldName = QStringLiteral("onay");
    onay.caption = QStringLiteral("Onay");
    onay.width = 50;
    onay.editor = EditorKind::CheckBox;
    onay.editable = true;
    m_grid->addColumn(onay);
    m_grid->setRowSet(std::move(gelenler));
    // A tick is written to the watch row at once, so it stays when the dialog is left.
    connect(m_grid->model(), &RowSetModel::cellEdited, this,
            [this](int row, const QString &field, const QVariant &value) {
                // Only the onay column writes back. The value is passed through asBool to
                // TakipOnayYaz for the row's inckeyno, outside any transaction.
                if (field.compare(u"onay", Qt::CaseInsensitive) == 0)
                    TakipOnayYaz(m_db, hucre(m_grid->rowSet(), row, "inckeyno").toLongLong(), asBool(value));
            });
    layout->addWidget(m_grid, 1);

    auto *buttons = new QDialogButtonBox(this);
    auto *ekle = buttons->addButton(QStringLiteral("Sepete Ekle"), QDialogButtonBox::AcceptRole);
    ekle->setObjectName(QStringLiteral("btnSepeteEkle"));
    auto *vazgec = buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    vazgec->setObjectName(QStringLiteral("btnVazgec"));
    connect(ekle, &QPushButton::clicked, this, &TfrmTakipListesiGelenler::SepeteEkle);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmTakipListesiGelenler::OnayDegistir(int row, bool onay)
{
    // Without an onay column there is nothing to set.
    const int c = m_grid->findColumn(QStringLiteral("onay"));
    if (c < 0)
        return;
    // The model maps view rows; find the view row of the row-set row.
    for (int r = 0; r < m_grid->model()->rowCount(); ++r) {
        const QModelIndex idx = m_grid->model()->index(r, c);
        // SourceRowRole gives the row-set row behind each view row, so the right cell is found
        // even when the view order differs from the row set.
        if (m_grid->model()->data(idx, RowSetModel::SourceRowRole).toInt() == row) {
            m_grid->model()->setData(idx, onay ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            return;
        }
    }
}

void TfrmTakipListesiGelenler::SepeteEkle()
{
    // The ticks are read from the grid's row set, so edits must already be stored there.
    const QList<TakipSatiri> satirlar = OnayliSatirlar(m_grid->rowSet());
    // When nothing is ticked the notice shows and the dialog stays open.
    if (satirlar.isEmpty()) {
        ShowMessageForm(TakipMetin::OnaySecilmedi, MessageAttention);
        return;
    }
    // An exception from SepeteTasi leaves this method before the success notice and accept.
    SepeteTasi(m_db, m_user.CariKodu, satirlar, BasketWriter::fromUser(m_user));
    ShowMessageForm(TakipMetin::Eklendi, MessagePositive);
    accept();
}

// ---------------------------------------------------------------- the check

TTakipDenetimi::TTakipDenetimi(std::function<StatementEngine *()> db, const TProgramUser &user, QTimer *timer,
                               QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_user(user), m_timer(timer)
{
}

void TTakipDenetimi::Denetle()
{
    if (m_calisiyor)
        return; // the dialog of a check is open: the next tick waits for it
    m_calisiyor = true;
    // m_sayi counts only the checks that got past the guard.
    ++m_sayi;
    // The timer is stopped so no tick fires while the query or the dialog runs. Each path that
    // ends normally restarts it.
    if (m_timer)
        m_timer->stop();
    try {
        StatementEngine *db = m_db ? m_db() : nullptr;
        // With no connection or no customer selected, this round is skipped and the timer keeps
        // running.
        if (!db || m_user.CariKodu.isEmpty()) {
            if (m_timer)
                m_timer->start();
            m_calisiyor = false;
            return;
        }
        RowSet gelenler = GelenleriGetir(*db, m_user.CariKodu);
        bool tasindi = false;
        if (!gelenler.isEmpty()) {
            TfrmTakipListesiGelenler d(*db, m_user, std::move(gelenler), m_pencere ? m_pencere() : nullptr);
            // When m_goster is set, it shows the dialog instead of exec. In both cases only
            // Accepted counts as a move.
            tasindi = (m_goster ? m_goster(&d) : d.exec()) == QDialog::Accepted;
        }
        // The basket-changed callback fires only after an accepted move.
        if (tasindi && m_sepetDegisti)
            m_sepetDegisti();
        if (m_timer)
            m_timer->start();
    } catch (...) {
        // Swallowed: the timer stays stopped until the next start of the program.
    }
    // Reached after both the normal path and the catch, so the guard never stays set.
    m_calisiyor = false;
}

} // namespace varendo
