#pragma once
// The data module: the main connection dbSirket, the ERP connection dbNetsis, the login request,
// the permission load, the reconnect and the logout. No widgets: the main window applies the
// permissions and closes itself when a reconnect fails.

#include "statement_engine.h"
#include "workstation_info.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace varendo {

class TProperties;
class TProgramUser;

// Login results produced by the client itself; every other value is the server's SONUC.
enum LoginResult {
    LoginOk = 0,
    LoginConnectionFailed = 1, // the connection could not be opened
    LoginNoRow = 8             // the login procedure returned no row
};

// The customer's permissions (ap_CariYetkiGetir), one flag per column, in column order.
struct CariYetki {
    bool SiparisGecme = true;      // SIPARIS_GECME -> SiparisGecebilme
    bool AramaYapsin = true;       // ARAMA_YAPSIN -> Aramayapsin
    bool HareketGorme = true;      // tabCariHareket
    bool YaslandirmaGorme = true;  // btnYaslandirma
    bool PosKullanim = true;       // tabPos, btnSanalPos
    bool BeklemeEvrakGorme = true; // tabEvrakListesi
    bool EnCokSatanGorme = true;   // tabEnCokSatan
    bool RepxpertGorme = true;     // tabMarkaSatis
    bool ResimGoster = true;       // grdAramaViewResim, grdSepetViewResim
    bool MuadilGoster = true;      // grdAramaViewmuadil, grdv_spt_Muadil, mmMuadilleriniGoster
    bool MiktarGosterme = false;   // true hides grdAramaViewBakiye, Grdv_Spt_Bakiye
};

// Opens a worker thread's own link (banner and footer workers): the connection name is `purpose`
// followed by the calling thread's id, so no two threads share one. Close it on the same thread.
// Throws DbError.
std::unique_ptr<StatementEngine> OpenWorkerEngine(const ConnectionSpec &spec, const QString &purpose);

class TDataListeModul : public QObject {
    Q_OBJECT
public:
    static constexpr const char *MainConnectionName = "dbSirket";
    static constexpr const char *NetsisConnectionName = "dbNetsis";
    static constexpr const char *LostConnectionMessage = "Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz";

    // Registers the ODBC link with openEngine(). The settings object and the user outlive the module.
    TDataListeModul(TProperties &properties, TProgramUser &user, QObject *parent = nullptr);
    ~TDataListeModul() override;

    // The main connection; nullptr until a login opened it.
    StatementEngine *dbSirket() const { return m_sirket.get(); }
    // The main connection, or DbError when it is not open.
    StatementEngine &sirket() const;
    // The ERP connection, opened on first use with the ERP settings loaded from the server. Throws DbError.
    StatementEngine &openNetsis();
    StatementEngine *dbNetsis() const { return m_netsis.get(); }
    void closeNetsis();

    // The login request. `KullaniciTipi` is the login mode (0 salesperson, 1 customer), `Kontrol` the
    // re-check switch (false from the login dialog). Result: 0 success, 1 the connection did not open,
    // 8 no row, otherwise the server's SONUC. A setting that does not decrypt or a port that is not a
    // number throws SettingError; a failing login procedure throws DbError.
    int KullaniciGirisTest(const QString &KullaniciKodu, const QString &KullaniciSifre, int KullaniciTipi, bool Kontrol);

    // The login record's id (BAGLANTIID), sent by the logout and kept by searches.
    int baglantiId() const { return m_baglantiId; }

    // Permission load for customer logins: sets SiparisGecebilme and Aramayapsin of the user to true,
    // runs ap_CariYetkiGetir and applies its row. No row: nullopt and nothing else changes.
    std::optional<CariYetki> YetkiYukle(const QString &aCariKod, int aTerminalNo);

    // Closes and reopens the main connection with the login's pieces. On failure shows
    // "Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz" (attention), emits connectionLost()
    // and returns false: the main window then clears its login flag and closes.
    bool BaglantiKontrol();
    // The background reconnect: closes and reopens the main connection without any message; false
    // (the connection left closed) when it does not open.
    bool reconnectQuietly();

    // The banner workers' connection pieces (tag "banner"). Each worker opens its own engine with it
    // under its own connection name and closes it again.
    ConnectionSpec BannerConnection() const;
    // The pieces the last login used (empty before the first login). Holds the password: never show it.
    const ConnectionSpec &loginSpec() const { return m_loginSpec; }

    // "exec ap_Logout :ID" with the login record's id. Does nothing when the connection is not open.
    void Logout();
    // Closes both connections (end of the program).
    void closeConnections();

    // Test and diagnostics hooks: where the workstation identifiers come from, and what runs while the
    // connection opens (by default one round of pending events, so the wait window repaints).
    void setWorkstationInfoProvider(std::function<WorkstationInfo()> provider) { m_workstation = std::move(provider); }
    void setBeforeOpenHook(std::function<void()> hook) { m_beforeOpen = std::move(hook); }

    // The link-watch timer (60 000 ms). It stays disabled: the program talks to the database directly.
    QTimer *tmrKontrol() const { return m_tmrKontrol; }

Q_SIGNALS:
    void connectionLost();

private:
    TProperties &m_props;
    TProgramUser &m_user;
    std::unique_ptr<StatementEngine> m_sirket;
    std::unique_ptr<StatementEngine> m_netsis;
    ConnectionSpec m_loginSpec;
    bool m_hasLoginSpec = false;
    int m_baglantiId = 0;
    std::function<WorkstationInfo()> m_workstation;
    std::function<void()> m_beforeOpen;
    QTimer *m_tmrKontrol;
};

} // namespace varendo
