/*
 * Loads and saves the per-user catalogue column settings: which grid columns are shown, a heading
 * and two multipliers, kept on the user's row in tb_plasiyer for a salesperson or tb_carisabit
 * otherwise. KolonAyarSatirlari fixes the order of the column flags. That order indexes
 * KolonAyarlari::bayraklar, the dialog's check boxes in m_kutular and the update's bind list, so
 * all three must stay aligned. A flag reads as off, on (1) or locked (2); locked flags are hidden
 * in the dialog and written back as 2. TfrmKolonAyar loads in its constructor and, on save,
 * writes, runs the uygula callback and closes.
 */
#include "column_settings.h"

#include "db_query.h"
#include "name_lookup.h"
#include "program_user.h"
#include "properties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varendo {

const QList<KolonAyarSatiri> &KolonAyarSatirlari()
{
    // Each entry pairs a database flag column with its check-box caption; the optional third value
    // 1 to 7 ties the row to a discount column whose caption from TProperties replaces this one
    // when not blank. A new row here adds a column to both the load and the update.
    static const QList<KolonAyarSatiri> rows = {
        {"kl_resim", "Resim"},
        {"kl_stok_kodu", "Stok Kodu"},
        {"kl_stok_adi", "Ürün Adı"},
        {"kl_marka", "Marka"},
        {"kl_arac", "Araç"},
        {"kl_ureticikodu", "Üretici Kodu"},
        {"kl_muadil", "Muadil"},
        {"kl_stoknot", "Stok Not"},
        {"kl_tamamlayici", "Tamamlayıcı "},
        {"kl_birim", "Birim"},
        {"kl_min_siparisadet", "Min Sip. Adet"},
        {"KL_KOLIADEDI", "Koli Adet"},
        {"kl_stok_durumu", "Stok Durumu"},
        {"kl_bakiye", "Bakiye"},
        {"kl_kampanya", "Kampanya"},
        {"kl_liste_fiyati", "Liste Fiyatı"},
        {"kl_kampanya_fiyati", "Kampanya Fiyatı"},
        {"kl_dovizfiat", "Döviz Fiyatı"},
        {"kl_doviztipi", "Döviz Tipi"},
        {"kl_isk1", "İsk1", 1},
        {"kl_isk2", "İsk2", 2},
        {"kl_isk3", "İsk3", 3},
        {"kl_isk4", "İsk4", 4},
        {"kl_isk5", "İsk5", 5},
        {"kl_isk6", "İsk6", 6},
        {"kl_isk7", "İsk7", 7},
        {"kl_net_maliyet", "Net Maliyet"},
        {"kl_kdv_dahil_net_maliyet", "KDV Dahil Net Maliyet"},
        {"kl_sizin_fiyatiniz", "Sizin Fiyatınız"},
        {"kl_isk_fiat", "İsk. Fiyat"},
        {"kl_rafkodu", "Raf Kodu"},
    };
    return rows;
}

// Only integers 1 and 2 are special; null, 0, non-numeric text and any other number all read as
// off, so "2" gives Kilitli and "x" gives Kapali.
KolonBayragi KolonBayragiOku(const QVariant &value)
{
    if (value.isNull())
        return KolonBayragi::Kapali;
    bool ok = false;
    const int v = value.toInt(&ok);
    if (ok && v == 1)
        return KolonBayragi::Acik;
    if (ok && v == 2)
        return KolonBayragi::Kilitli;
    return KolonBayragi::Kapali;
}

namespace {
// Values are written back as they are read: a locked flag stays 2.
QVariant kaydedilecekDeger(const QVariant &okunan, bool isaretli)
{
    // With a locked original value the check box is ignored, so this dialog never clears a lock.
    if (KolonBayragiOku(okunan) == KolonBayragi::Kilitli)
        return 2;
    return isaretli ? 1 : 0;
}
} // namespace

KolonAyarlari KolonAyarlariniYukle(StatementEngine &db, const TProgramUser &user)
{
    const bool plasiyer = user.isSalesperson();
    // A salesperson is looked up by KullaniciKodu and anyone else by CariKodu; the save makes the
    // same choice.
    DbQuery q(db, plasiyer ? KolonAyarSql::YuklePlasiyer : KolonAyarSql::YukleCari);
    q.bind(QStringLiteral(":kodu"), plasiyer ? user.KullaniciKodu : user.CariKodu);
    q.exec();
    KolonAyarlari a;
    const auto &rows = KolonAyarSatirlari();
    // Without a row, bayraklar still gets one null per column so it stays index-aligned with
    // KolonAyarSatirlari, and satirVar stays false, which later blocks saving.
    if (!q.first()) {
        for (int i = 0; i < rows.size(); ++i)
            a.bayraklar << QVariant();
        return a;
    }
    a.satirVar = true;
    a.baslik = q.text(u"kl_baslik");
    a.carpan = q.real(u"kl_carpan");
    a.iskCarpan = q.real(u"kl_iskcarpan");
    for (const KolonAyarSatiri &r : rows)
        a.bayraklar << q.value(QString::fromLatin1(r.flag));
    return a;
}

int KolonAyarlariniKaydet(StatementEngine &db, const TProgramUser &user, const KolonAyarlari &ayarlar)
{
    // Without a loaded row nothing is written and 0 is returned; no insert is attempted.
    if (!ayarlar.satirVar)
        return 0;
    const bool plasiyer = user.isSalesperson();
    // The statement text is built from the fixed table names and the flag list, and every value is
    // bound; with only the first two rows it would read
    // "...kl_iskcarpan=:kl_iskcarpan,kl_resim=:kl_resim,kl_stok_kodu=:kl_stok_kodu WHERE ...".
    QString sql = plasiyer ? QStringLiteral("UPDATE tb_plasiyer SET ") : QStringLiteral("UPDATE tb_carisabit SET ");
    sql += QStringLiteral("kl_baslik=:kl_baslik,kl_carpan=:kl_carpan,kl_iskcarpan=:kl_iskcarpan");
    const auto &rows = KolonAyarSatirlari();
    for (const KolonAyarSatiri &r : rows) {
        const QString f = QString::fromLatin1(r.flag);
        sql += u',' + f + QStringLiteral("=:") + f;
    }
    sql += plasiyer ? QStringLiteral(" WHERE plasiyer_giris_kodu=:kod") : QStringLiteral(" WHERE cari_kod=:kod");
    DbQuery q(db, sql);
    q.bind(QStringLiteral(":kl_baslik"), ayarlar.baslik);
    q.bind(QStringLiteral(":kl_carpan"), ayarlar.carpan);
    q.bind(QStringLiteral(":kl_iskcarpan"), ayarlar.iskCarpan);
    for (int i = 0; i < rows.size(); ++i)
        q.bind(u':' + QString::fromLatin1(rows.at(i).flag), ayarlar.bayraklar.value(i));
    q.bind(QStringLiteral(":kod"), plasiyer ? user.KullaniciKodu : user.CariKodu);
    q.exec();
    return q.rowsAffected();
}

TfrmKolonAyar::TfrmKolonAyar(StatementEngine &db, TProperties &props, TProgramUser &user, std::function<void()> uygula,
                             QWidget *parent)
    : QDialog(parent), m_db(db), m_user(user), m_uygula(std::move(uygula))
{
    setObjectName(QStringLiteral("frmKolonAyar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    auto *layout = new QVBoxLayout(this);

    auto *fiyat = new QGroupBox(QStringLiteral("Sizin Fiyatınız"), this);
    fiyat->setObjectName(QStringLiteral("grpSizinFiyatiniz"));
    auto *form = new QFormLayout(fiyat);
    edtBaslik = new QLineEdit(fiyat);
    edtBaslik->setObjectName(QStringLiteral("edtBaslik"));
    edtBaslik->setMaxLength(50);
    edtCarpan = new QDoubleSpinBox(fiyat);
    edtCarpan->setObjectName(QStringLiteral("edtCarpan"));
    edtIskCarpan = new QDoubleSpinBox(fiyat);
    edtIskCarpan->setObjectName(QStringLiteral("edtIskCarpan"));
    // Both multipliers take two decimals in a range of ±1e9, shown in Turkish notation with a
    // comma as the decimal separator.
    for (QDoubleSpinBox *s : {edtCarpan, edtIskCarpan}) {
        s->setDecimals(2);
        s->setRange(-1e9, 1e9);
        s->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    }
    form->addRow(QStringLiteral("Başlık"), edtBaslik);
    form->addRow(QStringLiteral("Çarpan"), edtCarpan);
    form->addRow(QStringLiteral("İsk. Çarpan"), edtIskCarpan);
    layout->addWidget(fiyat);

    auto *alanlar = new QGroupBox(QStringLiteral("Görünecek Alanlar"), this);
    alanlar->setObjectName(QStringLiteral("grpAlanlar"));
    auto *grid = new QGridLayout(alanlar);
    const QString isk[7] = {props.IskKolon1, props.IskKolon2, props.IskKolon3, props.IskKolon4,
                            props.IskKolon5, props.IskKolon6, props.IskKolon7};

    // A DbError from the load passes out of the constructor.
    m_ayarlar = KolonAyarlariniYukle(m_db, m_user);
    edtBaslik->setText(m_ayarlar.baslik);
    edtCarpan->setValue(m_ayarlar.carpan);
    edtIskCarpan->setValue(m_ayarlar.iskCarpan);

    const auto &rows = KolonAyarSatirlari();
    int shown = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const KolonAyarSatiri &r = rows.at(i);
        QString caption = QString::fromUtf8(r.caption);
        if (r.iskonto > 0 && !isk[r.iskonto - 1].trimmed().isEmpty())
            caption = isk[r.iskonto - 1];
        auto *box = new QCheckBox(caption, alanlar);
        box->setObjectName(QStringLiteral("chk") + QString::fromLatin1(r.flag));
        const QVariant v = m_ayarlar.bayraklar.value(i);
        // The tristate, disabled look marks the flags as unknown rather than off.
        if (!m_ayarlar.satirVar) {
            // No row for the user: nothing to edit, nothing is written.
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            box->setEnabled(false);
        } else {
            box->setChecked(KolonBayragiOku(v) == KolonBayragi::Acik);
        }
        m_kutular << box;
        // Locked boxes are still appended to m_kutular before being hidden, which keeps the index
        // alignment, but they take no grid cell.
        if (KolonBayragiOku(v) == KolonBayragi::Kilitli) {
            box->hide(); // locked by the distributor: not offered
            continue;
        }
        // Visible boxes fill columns of 11 from top to bottom, so the twelfth visible box (shown
        // 11) starts column 1 at row 0.
        grid->addWidget(box, shown % 11, shown / 11);
        ++shown;
    }
    layout->addWidget(alanlar);

    auto *buttons = new QDialogButtonBox(this);
    auto *kaydet = buttons->addButton(QStringLiteral("Kaydet"), QDialogButtonBox::AcceptRole);
    kaydet->setObjectName(QStringLiteral("btnKaydet"));
    auto *iptal = buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    iptal->setObjectName(QStringLiteral("btnIptal"));
    connect(kaydet, &QPushButton::clicked, this, &TfrmKolonAyar::Kaydet);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The flag name is matched without regard to case, and hidden locked boxes are returned too; an
// unknown name is reported through ReportNameMiss and gives nullptr.
QCheckBox *TfrmKolonAyar::kutu(const QString &flag) const
{
    const auto &rows = KolonAyarSatirlari();
    for (int i = 0; i < rows.size(); ++i)
        if (flag.compare(QString::fromLatin1(rows.at(i).flag), Qt::CaseInsensitive) == 0)
            return m_kutular.value(i);
    ReportNameMiss(QStringLiteral("column flag"), flag, objectName());
    return nullptr;
}

void TfrmKolonAyar::Kaydet()
{
    KolonAyarlari yeni = m_ayarlar;
    yeni.baslik = edtBaslik->text();
    yeni.carpan = edtCarpan->value();
    yeni.iskCarpan = edtIskCarpan->value();
    // bayraklar and m_kutular both hold one entry per table row, so the index i matches the same
    // column in both.
    for (int i = 0; i < yeni.bayraklar.size(); ++i)
        yeni.bayraklar[i] = kaydedilecekDeger(m_ayarlar.bayraklar.at(i), m_kutular.at(i)->isChecked());
    // When satirVar is false this writes nothing, yet the dialog still updates m_ayarlar, runs the
    // callback and accepts; if it throws, the steps below are skipped and the dialog stays open.
    KolonAyarlariniKaydet(m_db, m_user, yeni);
    m_ayarlar = yeni;
    if (m_uygula)
        m_uygula();
    accept();
}

} // namespace varendo
