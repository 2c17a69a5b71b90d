#pragma once
// The "Arama" work area: the criteria panel pnlSearchNew, the result grid grdArama on the page
// "Stok Listesi" of pgcAna, the "OEM Numaraları" page, the legend and the product-information panel.
//
// The main window hosts one instance and wires its signals:
//   siparisEkle(code, "liste")     -> SiparisEkle (basket add)
//   aramaSekmesiIstendi()          -> select the "Arama" tab and press its toolbar button
//   takipListesineEkle(code), alanAyarlariIstendi(), muadilDialogIstendi(group, code),
//   tamamlayiciIstendi(code), cariBazdaStokHareketIstendi(code), stokHareketIstendi(code)
//                                  -> the dialogs of the watch list, column settings, equivalents,
//                                     complementary products and stock movements
// Other screens search by writing criteria into the controls (findChild by objectName) and calling
// Bul(). The main window puts the page on top of its "Arama" tab and hands it the tab's two
// sub-pages with SayfalaraYerlestir(); standing alone the page keeps its own pgcAna.

#include "row_set.h"
#include "search_criteria.h"
#include "server_settings.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;
class TUrunBilgiPaneli;
class TYazarkenArama;
struct ConnectionSpec;

class TAramaSayfasi : public QWidget {
    Q_OBJECT
public:
    TAramaSayfasi(TProperties &props, TProgramUser &user, std::function<StatementEngine &()> db,
                  QWidget *parent = nullptr);
    // Takes its event filters and signal connections off the widgets it handed to the host window
    // (the result grid lives on in the host's page after this page is gone).
    ~TAramaSayfasi() override;

    // ---- set-up by the main window
    // Main categories, vehicle brands and suppliers; the second sub-category list only when asked.
    void LookupYukle(bool altKategori2 = false);
    // Captions of the store columns, rate captions, row colours, the product panel and (without a
    // search) the catalogue view, from the server settings.
    void SunucuAyarlariniUygula(const ServerSettingsEffects &effects);
    // The user's column flags (kl_* columns of one row; 1 = shown).
    void KolonBayraklariniUygula(const RowSet &flags);
    // "Puan" follows PuanUygulamasi, "Stok puan Değeri" PuanDeger.
    void PuanKolonlari(bool puan, bool puanDeger);
    // Ctrl+R becomes the host window's key: the menu item keeps it as its hint only.
    void ResimKisayolunuBirak();
    void setBaglantiId(int id) { m_baglantiId = id; }
    // The login's "hh:nn:ss" stopwatch (AKTIFSURE of the search log).
    void setAktifSureKaynagi(std::function<QString()> f) { m_aktifSure = std::move(f); }
    // Whether the work area shows the "Arama" tab / the basket tab (the main window knows).
    void setSekmeDurumu(std::function<bool()> aramaAktif) { m_aramaAktif = std::move(aramaAktif); }
    // Runs modal dialogs (tests replace it); default exec().
    void setDialogGosterici(std::function<int(QDialog *)> f) { m_dialogGoster = std::move(f); }
    // Hides the main window's wait window at the end of a search.
    void setBeklemeGizle(std::function<void()> f) { m_beklemeGizle = std::move(f); }
    // "Stok Kodu Kopyala" while the basket tab is active: the basket copies instead (returns true).
    void setSepetKopyala(std::function<bool()> f) { m_sepetKopyala = std::move(f); }
    void setGorunumButonuGorunur(bool visible);
    // Moves the result list and the OEM page into the host window's own page control and its two
    // pages ("Stok Listesi", "OEM Numaraları"); the page itself then holds the criteria panel only.
    void SayfalaraYerlestir(QTabWidget *tabs, QWidget *stokListesi, QWidget *oem);
    // "Yazarken Ara": where its searches' link goes (a second link to the same database, opened on
    // the worker's own thread; nullopt while logged out). Without it the option is disabled.
    void setYazarkenAramaBaglantisi(std::function<std::optional<ConnectionSpec>()> spec);
    TYazarkenArama *yazarkenArama() const { return m_yazarken; }

    // ---- operations
    void Bul();
    void Temizle();
    void Onceki();
    void GorunumDegistir();
    void TedarikciListesiAc();
    void FirsatUrunleriniGetir();
    void MuadilleriGoster();
    void ResimGoster(bool veriKumesiyle = false);
    void UrunPaneliniDegistir(); // F12
    void HizliAramayaGit();      // Ctrl+F
    void StokKoduKopyala();
    // After the current customer changed: search again when a criterion is set, else clear.
    void MusteriDegisti(bool sepetSekmesiAktif);
    // Catalogue view (true) or list view without searching (start-up).
    void KatalogGorunumunuAyarla(bool katalog);
    bool katalogGorunum() const;
    QString aramaProseduru() const { return m_prosedur; }

    // ---- state
    AramaKriterleri kriterler() const;
    DataGrid *grid() const;
    const RowSet &sonuc() const;
    bool sonucAcik() const { return m_acik; }
    int currentRow() const;
    QString currentStokKodu() const;
    TUrunBilgiPaneli *urunPaneli() const { return m_panel; }
    TAramaGecmisi &gecmis() { return m_gecmis; }
    // Note queries run for the product panel (diagnostics and tests).
    int notSorguSayisi() const { return m_notSorgu; }
    // The objectName of a legend item's panel (pnlMuadilT, pnlMuadilK, pnlMuadilY for the
    // equivalent items), by the name of its label.
    static QString LejantPaneli(const QString &etiket);
    // The caption of the legend label lblStokDurumInfoArayiniz (the "3ARA" hint).
    QString arayinizCaption() const;

Q_SIGNALS:
    void siparisEkle(const QString &stokKodu, const QString &gonderimYeri);
    void aramaSekmesiIstendi();
    void takipListesineEkle(const QString &stokKodu);
    void alanAyarlariIstendi();
    void muadilDialogIstendi(const QString &muadilKod, const QString &stokKodu);
    void tamamlayiciIstendi(const QString &stokKodu);
    void cariBazdaStokHareketIstendi(const QString &stokKodu);
    void stokHareketIstendi(const QString &stokKodu);
    void aramaTamamlandi(int satirSayisi);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCriteria();
    void buildGrid();
    void buildMenu();
    void buildOemPage();
    void buildLegend(QWidget *host);
    void lejantiGuncelle();
    void anaKategoriDegisti();
    void aracMarkaDegisti();
    void satirDegisti();
    void notuYukle();
    void oemYukle();
    void aramaSatiriniEkle();
    void aramayiKaydet(const AramaKriterleri &k, int count); // search log and history
    void yazarkenAramaKur(QHBoxLayout *row);
    void yazarkenSonucunuGoster(const RowSet &rows);
    void hucreCiftTiklandi(const QModelIndex &index);
    int dialogGoster(QDialog *dialog);
    StatementEngine &db() const { return m_db(); }
    bool aramaSekmesiAktif() const { return !m_aramaAktif || m_aramaAktif(); }
    QString rowText(int row, const char *column) const;
    QVariant rowValue(int row, const char *column) const;

    TProperties &m_props;
    TProgramUser &m_user;
    std::function<StatementEngine &()> m_db;
    std::function<QString()> m_aktifSure;
    std::function<bool()> m_aramaAktif;
    std::function<int(QDialog *)> m_dialogGoster;
    std::function<void()> m_beklemeGizle;
    std::function<bool()> m_sepetKopyala;
    int m_baglantiId = 0;
    QString m_prosedur = QString::fromLatin1(AramaProsedurListe);
    TAramaGecmisi m_gecmis;
    bool m_acik = false;
    bool m_aciliyor = false;
    int m_notSorgu = 0;
    QColor m_renk[4];

    // criteria
    QWidget *m_criteria;
    QLineEdit *edtHizliArama;
    QComboBox *cmbMarka;
    QComboBox *cmbAracMarka;
    QComboBox *cmbModel;
    QComboBox *cmbAna;
    QComboBox *cmbAlt1;
    QComboBox *cmbAlt2;
    QComboBox *cmbDurum;
    QCheckBox *chkKmp;
    QCheckBox *chkYeni;
    QCheckBox *chkLDYedek;
    QLineEdit *edtMuadil;
    QLineEdit *edtTamamlayici;
    QLineEdit *edtOrjinalKodu;
    QLineEdit *edtGrupKodu;
    QLabel *lblTedarikci;
    QPushButton *btnBul;
    QPushButton *btnOnceki;
    QPushButton *btnTemizle;
    QPushButton *btnGorunum;
    QPushButton *btnFirsat;
    QCheckBox *chkYazarkenAra = nullptr;
    QLabel *lblYazarkenDurum = nullptr;
    TYazarkenArama *m_yazarken = nullptr;
    // result
    QPointer<QTabWidget> pgcAna; // after SayfalaraYerlestir: the host window's tabs
    QWidget *tabStokListesi;
    QWidget *tabOem;
    QPointer<QWidget> m_listeIcerik; // may move into (and die with) the host window's page
    QPointer<QWidget> m_oemIcerik;
    QPointer<DataGrid> m_grid;
    // The grid's parts this page filters events of, kept apart so the filter compares pointers only
    // and never calls into a grid that is being destroyed.
    QPointer<QWidget> m_gridViewport;
    QPointer<QWidget> m_gridHeaderViewport;
    QList<QPointer<QObject>> m_filtered; // every object this page installed its event filter on
    void watch(QObject *object);
    TUrunBilgiPaneli *m_panel = nullptr;
    QLabel *lblOemStokKodu;
    QLabel *lblOemStokAdi;
    DataGrid *m_oemGrid;
    QPlainTextEdit *mmOem;
    QList<QAction *> m_menuActions;
    QHash<QString, QWidget *> m_lejant; // legend panels by the name of their label
    QLabel *m_arayiniz = nullptr;
    int m_listeSatirYuksekligi = -1;    // row height of the list view       // lblStokDurumInfoArayiniz, read by the "3ARA" hint
};

} // namespace varendo
