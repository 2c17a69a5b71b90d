// The search page's "Yazarken Ara" option: the box, the remembered choice and the typed-ahead
// results. The searching itself is TYazarkenArama (search_worker.*).

#include "search_page.h"

#include "data_grid.h"
#include "db_error.h"
#include "grid_model.h"
#include "ini_file.h"
#include "product_panel.h"
#include "program_user.h"
#include "properties.h"
#include "search_criteria.h"
#include "search_worker.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

namespace varendo {

namespace {
// Remembered per workstation, beside the workstation's other settings.
const QString kAyarlar = QStringLiteral("Ayarlar.ini");
const QString kBolum = QStringLiteral("Arama");
const QString kAnahtar = QStringLiteral("YazarkenAra");
} // namespace

void TAramaSayfasi::yazarkenAramaKur(QHBoxLayout *row)
{
    chkYazarkenAra = new QCheckBox(QStringLiteral("Yazarken Ara"), m_criteria);
    chkYazarkenAra->setObjectName(QStringLiteral("chkYazarkenAra"));
    chkYazarkenAra->setToolTip(QStringLiteral("Hızlı aramayı siz yazarken, kısa bir duraklamadan sonra çalıştırır"));
    chkYazarkenAra->setChecked(ReadIniValue(kAyarlar, kBolum, kAnahtar, QStringLiteral("0")) == QLatin1String("1"));
    chkYazarkenAra->setEnabled(false); // until the host gives the option its link
    lblYazarkenDurum = new QLabel(m_criteria);
    lblYazarkenDurum->setObjectName(QStringLiteral("lblYazarkenDurum"));
    lblYazarkenDurum->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblYazarkenDurum->hide();
    row->addWidget(chkYazarkenAra);
    row->addWidget(lblYazarkenDurum);

    m_yazarken = new TYazarkenArama(this);
    m_yazarken->setIstekKaynagi([this]() -> std::optional<YazarkenAramaIstegi> {
        if (!chkYazarkenAra->isChecked() || (!m_user.isSalesperson() && !m_user.Aramayapsin))
            return std::nullopt;
        const AramaKriterleri k = kriterler();
        if (k.HizliArama.trimmed().size() < TYazarkenArama::EnAzHarf)
            return std::nullopt;
        return YazarkenAramaIstegi{m_prosedur, AramaParametreleriniHazirla(k, m_props.FCompanyBr, m_user), k};
    });
    connect(m_yazarken, &TYazarkenArama::sonucHazir, this,
            [this](const RowSet &rows, const AramaKriterleri &, double) { yazarkenSonucunuGoster(rows); });
    // A settled search goes into the history here and into the search log on the worker's link (the
    // write may wait for another workstation's lock; the keys must not).
    connect(m_yazarken, &TYazarkenArama::yerlesti, this, [this](const AramaKriterleri &k, int count) {
        m_yazarken->kaydet(AramaKaydiHazirla(m_user, AramaOzeti(k), count,
                                             AktifSureDakika(m_aktifSure ? m_aktifSure() : QString()), m_baglantiId));
        if (k.Muadil.isEmpty())
            m_gecmis.push(TAramaGecmisi::fromKriter(k));
    });
    connect(m_yazarken, &TYazarkenArama::kayitHatasi, this, [this](const QString &hata) {
        lblYazarkenDurum->setText(QStringLiteral("Arama kaydedilemedi: %1").arg(hata));
        lblYazarkenDurum->show();
    });
    connect(m_yazarken, &TYazarkenArama::notHazir, this, [this](const QString &kod, const QString &text, const QString &hata) {
        // Only while the row it was read for is still the current one.
        if (!m_acik || currentRow() < 0 || currentStokKodu() != kod)
            return;
        if (!hata.isEmpty()) {
            lblYazarkenDurum->setText(QStringLiteral("Ürün notu okunamadı: %1").arg(hata));
            lblYazarkenDurum->show();
            return;
        }
        m_panel->setNote(text);
    });
    connect(m_yazarken, &TYazarkenArama::durumDegisti, this, [this](const QString &hata) {
        lblYazarkenDurum->setText(hata.isEmpty() ? QString() : QStringLiteral("Arama yapılamadı: %1").arg(hata));
        lblYazarkenDurum->setToolTip(hata);
        lblYazarkenDurum->setVisible(!hata.isEmpty());
    });
    connect(chkYazarkenAra, &QCheckBox::toggled, this, [this](bool on) {
        WriteIniValue(kAyarlar, kBolum, kAnahtar, on ? QStringLiteral("1") : QStringLiteral("0"));
        if (!on) {
            m_yazarken->durdur();
            lblYazarkenDurum->hide();
        }
    });
}

void TAramaSayfasi::setYazarkenAramaBaglantisi(std::function<std::optional<ConnectionSpec>()> spec)
{
    m_yazarken->setBaglanti(std::move(spec));
    chkYazarkenAra->setEnabled(true);
}

void TAramaSayfasi::yazarkenSonucunuGoster(const RowSet &rows)
{
    // Like the end of Bul(), without its messages and focus changes: the user is still typing.
    if (pgcAna)
        pgcAna->setCurrentWidget(tabStokListesi);
    m_acik = false;
    {
        m_aciliyor = true;
        auto opening = qScopeGuard([this] { m_aciliyor = false; });
        m_grid->setRowSet(rows);
        m_acik = true;
        if (rows.rowCount() > 0)
            m_grid->setCurrentRow(m_grid->model()->sourceRow(0));
    }
    // The row-change handler without its statement: the note of the first row is read on the
    // worker's link and shown when it comes (notHazir).
    const int row = currentRow();
    m_panel->setRow(sonuc(), row);
    m_panel->setNote(QString());
    if (m_panel->isVisible() && !sonuc().isEmpty() && row >= 0) {
        ++m_notSorgu;
        m_yazarken->notuOku(currentStokKodu());
    }
}

} // namespace varendo
