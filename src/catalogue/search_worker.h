#pragma once
// Search as you type ("Yazarken Ara"): the quick text search runs after a short pause in typing, on a
// thread and a database link of its own, so typing never waits for the database.
//
// Every keystroke makes the searches before it stale: a stale search that has not started is skipped,
// one that is running is interrupted where the link allows it, and a stale result that still arrives
// is dropped. Only the newest text's rows are handed on (sonucHazir). A search counts as settled (and
// is written to the search log by the page) when the user stops typing for a while (yerlesti); Enter
// and "Bul" run the page's ordinary search and call durdur() first.
//
// Nothing the typing needs runs on the page's own link: the product note of the row a result puts
// first (notuOku) and the log row of a settled search (kaydet) are read and written on the worker's
// link too, so a slow or busy link (a log write waiting for another workstation's lock) never holds
// the keys up.

#include "catalogue_queries.h"
#include "row_set.h"
#include "search_criteria.h"
#include "statement_engine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;
class QTimer;

namespace varendo {

class TAramaIscisi;

// One search the page asks for: the procedure, its parameters and the criteria they came from.
struct YazarkenAramaIstegi {
    QString prosedur;
    AramaParametreleri parametreler;
    AramaKriterleri kriterler;
};

class TYazarkenArama : public QObject {
    Q_OBJECT
public:
    // How a search runs on the worker's link (tests slow it down); default AramaCalistir.
    using Calistirici = std::function<RowSet(StatementEngine &, const QString &procedure, const AramaParametreleri &)>;

    static constexpr int VarsayilanBekleme = 250;   // ms of quiet before a search starts
    static constexpr int VarsayilanYerlesme = 2000; // ms of quiet before a shown search is logged
    static constexpr int EnAzHarf = 2;              // shorter quick texts are not searched while typing

    explicit TYazarkenArama(QObject *parent = nullptr);
    // Drops what is pending, interrupts a running search and waits for the worker to close its link.
    ~TYazarkenArama() override;

    // Where the worker's link goes: read on this thread before each search (nullopt: not logged in); a
    // changed value makes the worker reopen. A running stale search is stopped with InterruptStatement().
    void setBaglanti(std::function<std::optional<ConnectionSpec>()> spec);
    bool baglantiVar() const { return bool(m_spec); }
    // What to search for at the end of the pause; nullopt: nothing (too short, no right, no criteria).
    void setIstekKaynagi(std::function<std::optional<YazarkenAramaIstegi>()> f) { m_istek = std::move(f); }
    void setCalistirici(Calistirici f);
    void setBekleme(int ms);
    void setYerlesme(int ms);

    // A key changed the quick text: everything before is stale; a search starts after the pause.
    void metinDegisti();
    // Enter, "Bul", "Temizle" or the option turned off: nothing pending is shown or logged any more.
    void durdur();
    // Reads the product note of `stokKodu` on the worker's link (after the search before it); the text
    // comes back through notHazir.
    void notuOku(const QString &stokKodu);
    // Writes the log row of a settled search on the worker's link; a failure comes back via kayitHatasi.
    void kaydet(const AramaKaydi &kayit);

    // Diagnostics and tests.
    quint64 sonIstekNo() const { return m_no.load(); }
    int calisanSayisi() const { return m_calisan.load(); }
    int atlananSayisi() const { return m_atlanan.load(); }   // stale searches skipped before they ran
    int kesilenSayisi() const { return m_kesilen.load(); }   // stale searches interrupted while running
    int dusurulenSayisi() const { return m_dusurulen; }      // stale results that arrived and were dropped
    int bekleyenIsSayisi() const { return m_bekleyen.load(); } // searches, note reads, log writes not done yet

Q_SIGNALS:
    // The newest text's rows (the page puts them into the grid). `tusMs`: time since the last key.
    void sonucHazir(const RowSet &rows, const AramaKriterleri &k, double tusMs);
    // The shown search has stood for the settle pause: the page logs it.
    void yerlesti(const AramaKriterleri &k, int satirSayisi);
    // The newest search failed (message for the page's status line); empty text: it works again.
    void durumDegisti(const QString &hata);
    // The note notuOku read (empty: the product has none); hata when it could not be read.
    void notHazir(const QString &stokKodu, const QString &not_, const QString &hata);
    // A settled search could not be written to the log.
    void kayitHatasi(const QString &hata);

private:
    void baslat();
    void sonucGeldi(quint64 no, const RowSet &rows, const AramaKriterleri &k, const QString &hata);
    void yerlesmeDoldu();
    void kes();
    // Runs `is` on the worker's link, after whatever is queued there; `bitti` gets the error text
    // (empty on success) back on this thread.
    void isGonder(std::function<void(StatementEngine &)> is, std::function<void(const QString &hata)> bitti);

    std::function<std::optional<ConnectionSpec>()> m_spec;
    std::function<std::optional<YazarkenAramaIstegi>()> m_istek;
    Calistirici m_calistir;
    QTimer *m_bekleme;
    QTimer *m_yerlesme;
    QThread *m_thread;
    TAramaIscisi *m_isci;
    QElapsedTimer m_sonTus;

    std::atomic<quint64> m_no{0};   // number of the newest text; older searches are stale
    std::atomic<int> m_calisan{0};  // searches running on the worker now (0 or 1)
    std::atomic<int> m_atlanan{0};
    std::atomic<int> m_kesilen{0};
    std::atomic<int> m_bekleyen{0};
    int m_dusurulen = 0;
    quint64 m_gosterilen = 0;       // number of the search whose rows are shown
    int m_gosterilenSatir = 0;
    AramaKriterleri m_gosterilenKriter;
    quint64 m_kaydedilen = 0;       // number of the search already logged
    bool m_yerlesmeDoldu = false;
};

} // namespace varendo
