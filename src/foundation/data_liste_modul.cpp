/*
 * Holds the two database connections and the state around them. KullaniciGirisTest builds the
 * connection pieces, opens the main engine, runs the login procedure and copies its row into the
 * shared TProgramUser. It also keeps the pieces in m_loginSpec, so openNetsis, BaglantiKontrol,
 * reconnectQuietly and BannerConnection all need a login attempt to run first. YetkiYukle and
 * Logout run on the open main engine, and Logout sends the BAGLANTIID that the login stored.
 */
#include "data_liste_modul.h"

#include "connection_state.h"

#include "connection_strings.h"
#include "db_error.h"
#include "db_query.h"
#include "file_version.h"
#include "messages.h"
#include "odbc_engine.h"
#include "password_hash.h"
#include "program_user.h"
#include "properties.h"
#include "text_codec.h"

#include <QCoreApplication>
#include <QThread>

namespace varendo {

std::unique_ptr<StatementEngine> OpenWorkerEngine(const ConnectionSpec &spec, const QString &purpose)
{
    // The thread id is written in base 16, so purpose "banner" on thread 0x1f4 gives the
    // connection name "banner_1f4".
    const auto id = reinterpret_cast<quintptr>(QThread::currentThreadId());
    return openEngine(spec, purpose + QStringLiteral("_") + QString::number(id, 16));
}

TDataListeModul::TDataListeModul(TProperties &properties, TProgramUser &user, QObject *parent)
    : QObject(parent), m_props(properties), m_user(user), m_tmrKontrol(new QTimer(this))
{
    setObjectName(QStringLiteral("DataListeModul"));
    m_tmrKontrol->setObjectName(QStringLiteral("tmrKontrol"));
    // The interval is set but the timer is never started here; only closeConnections touches it
    // again, to stop it.
    m_tmrKontrol->setInterval(60000);
    registerOdbcEngine();
    // Each login call asks this provider afresh; tests can replace it through
    // setWorkstationInfoProvider.
    m_workstation = [] { return ReadWorkstationInfo(true); };
    m_beforeOpen = [] { QCoreApplication::processEvents(); };
}

TDataListeModul::~TDataListeModul()
{
    closeConnections();
}

StatementEngine &TDataListeModul::sirket() const
{
    // A closed engine is treated like a missing one, so callers get DbError instead of running
    // statements on a dead link.
    if (!m_sirket || !m_sirket->isOpen())
        throw DbError(QStringLiteral("The main database connection is not open"));
    return *m_sirket;
}

StatementEngine &TDataListeModul::openNetsis()
{
    // An open engine is reused. A closed one is dropped before reopening, so a failed reopen
    // leaves m_netsis null rather than stale.
    if (m_netsis && m_netsis->isOpen())
        return *m_netsis;
    m_netsis.reset();
    // The ERP pieces come from the login's pieces, so a login attempt must come first, even one
    // that failed to connect.
    if (!m_hasLoginSpec)
        throw DbError(QStringLiteral("The ERP database cannot be opened before the login"));
    m_netsis = openEngine(NetsisConnectionSpec(m_props, m_loginSpec), QLatin1String(NetsisConnectionName));
    return *m_netsis;
}

void TDataListeModul::closeNetsis()
{
    if (m_netsis)
        m_netsis->close();
    m_netsis.reset();
}

int TDataListeModul::KullaniciGirisTest(const QString &KullaniciKodu, const QString &KullaniciSifre, int KullaniciTipi,
                                        bool Kontrol)
{
    // Any mode other than 0 takes the customer branch when the row is read.
    const bool salesperson = KullaniciTipi == 0;
    // Read before the salesperson branch overwrites TerninalNo with 1, so the procedure gets the
    // terminal number the user had before this login.
    const int terminalNo = m_user.TerninalNo;

    // 1-4: tag, plain database name, close, the pieces of the connection. A setting that does not
    // decrypt (or a port that is not a number) is not a connection failure: it leaves as SettingError.
    const QString tag = ApplicationNameTag(KullaniciKodu, terminalNo, ProgramVersionText());
    m_props.KDatabase = m_props.DatabaseName();
    if (m_sirket) {
        m_sirket->close();
        m_sirket.reset();
    }
    const ConnectionSpec spec = MainConnectionSpec(m_props, tag);
    // The pieces are stored before the open is tried, so a later BaglantiKontrol or
    // reconnectQuietly retries with them even when this open fails.
    m_loginSpec = spec;
    m_hasLoginSpec = true;

    // 5: open; any failure is result 1.
    if (m_beforeOpen)
        m_beforeOpen();
    try {
        m_sirket = openEngine(spec, QLatin1String(MainConnectionName));
    } catch (const std::exception &e) {
        // The driver's reason goes to the log (a DbError text carries no connection string or password).
        m_sirket.reset();
        qWarning("The database connection did not open: %s", e.what());
        return LoginConnectionFailed;
    }

    // 6: the login call.
    const WorkstationInfo ws = m_workstation ? m_workstation() : WorkstationInfo();
    DbQuery q(*m_sirket, QStringLiteral("EXEC ap_LoginKontrolNew :GIRISKODU,:PASS,:TERMINALNO,:ISPLASIYER,:ISKONTROL,"
                                        ":HDDID,:CPUID,:PRODUCTID,:WANIP,:LANIP"));
    q.bind(QStringLiteral(":GIRISKODU"), KullaniciKodu);
    // Only the hash is bound, never the typed password.
    q.bind(QStringLiteral(":PASS"), HashPassword(KullaniciSifre));
    q.bind(QStringLiteral(":TERMINALNO"), terminalNo);
    q.bind(QStringLiteral(":ISPLASIYER"), salesperson);
    q.bind(QStringLiteral(":ISKONTROL"), Kontrol);
    q.bind(QStringLiteral(":HDDID"), ws.hddId);
    q.bind(QStringLiteral(":CPUID"), ws.cpuId);
    q.bind(QStringLiteral(":PRODUCTID"), ws.productId);
    q.bind(QStringLiteral(":WANIP"), ws.wanIp);
    q.bind(QStringLiteral(":LANIP"), ws.lanIp);
    q.exec();

    // 7: no row is 8; otherwise SONUC, and the user's fields are read whatever it says.
    if (!q.first())
        return LoginNoRow;
    const int result = q.integer(u"SONUC");
    m_user.KullaniciKodu = KullaniciKodu;
    if (salesperson) {
        m_user.Plasiyermi = QStringLiteral("E");
        m_user.PlasiyerKodu = KullaniciKodu;
        m_user.TerninalNo = 1;
        m_user.SiparisGecebilme = true;
        m_user.CariPlasiyerKodu = q.text(u"PLSKODU");
        m_user.TicarisetUser = q.text(u"NETSISADI");
        // The stored ERP password arrives encoded and is decoded before it is kept on the user.
        m_user.TicarisetPassword = DecodeText(q.text(u"NETSISFIFRE"));
        m_user.KullaniciTipi = q.integer(u"KULLANICITIPI");
        // Appends rather than assigns, so the list is not cleared here before the new value is
        // added.
        m_user.PlasiyerCariKisit.append(q.text(u"PLSKISIT"));
        m_user.CepIsk = q.flag(u"ISK_ISACTIVE");
        m_user.CepIskKisit = q.flag(u"ISKKISIT_ISACTIVE");
        m_user.SiparisMessage = q.flag(u"SIPARIS_MESSAGE");
        m_user.PosMessage = q.flag(u"POS_MESSAGE");
        m_user.IsOzelFiyat = q.flag(u"ISOZELFIYAT");
    } else {
        m_user.KullaniciTipi = 0;
        m_user.Plasiyermi = QStringLiteral("H");
        m_user.PlasiyerKodu.clear();
        m_user.CepIsk = false;
        m_user.Durumu = q.text(u"CARIDURUM");
        m_user.CariPlasiyerKodu = q.text(u"PLSKODU");
        m_user.KargoLimitAktif = q.flag(u"IS_KARGOLIMIT");
    }
    m_user.bYedek = q.flag(u"BYEDEK");
    m_user.FYedek = q.real(u"FYEDEK");
    m_user.SYedek = q.text(u"SYEDEK");
    m_user.IadeYetki = q.text(u"IADEYETKI");
    // Kept for Logout, which sends it back as :ID.
    m_baglantiId = q.integer(u"BAGLANTIID");
    return result;
}

std::optional<CariYetki> TDataListeModul::YetkiYukle(const QString &aCariKod, int aTerminalNo)
{
    // These two flags become true before the query runs, so a missing row or a throwing query
    // leaves them true.
    m_user.SiparisGecebilme = true;
    m_user.Aramayapsin = true;
    DbQuery q(sirket(), QStringLiteral("EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO"));
    q.bind(QStringLiteral(":CARIKOD"), aCariKod);
    q.bind(QStringLiteral(":TERMINALNO"), aTerminalNo);
    q.exec();
    // No row also leaves the other user fields untouched.
    if (!q.first())
        return std::nullopt;
    CariYetki y;
    y.SiparisGecme = q.flag(u"SIPARIS_GECME");
    m_user.SiparisGecebilme = y.SiparisGecme;
    y.AramaYapsin = q.flag(u"ARAMA_YAPSIN");
    m_user.Aramayapsin = y.AramaYapsin;
    y.HareketGorme = q.flag(u"HAREKET_GORME");
    y.YaslandirmaGorme = q.flag(u"YASLANDIRMA_GORME");
    y.PosKullanim = q.flag(u"POS_KULLANIM");
    y.BeklemeEvrakGorme = q.flag(u"BEKLEMEVRAK_GORME");
    y.EnCokSatanGorme = q.flag(u"ENCOKSATAN_GORME");
    y.RepxpertGorme = q.flag(u"REPXPERT_GORME");
    y.ResimGoster = q.flag(u"RESIM_GOSTER");
    y.MuadilGoster = q.flag(u"MUADIL_GOSTER");
    y.MiktarGosterme = q.flag(u"MIKTAR_GOSTERME");
    return y;
}

bool TDataListeModul::BaglantiKontrol()
{
    if (m_sirket) {
        m_sirket->close();
        m_sirket.reset();
    }
    // With no login pieces there is nothing to reopen, so the failure message and signal follow at
    // once.
    if (m_hasLoginSpec) {
        try {
            m_sirket = openEngine(m_loginSpec, QLatin1String(MainConnectionName));
            ConnectionState::instance().noteSuccess();
            return true;
        } catch (const std::exception &) {
            m_sirket.reset();
        }
    }
    ShowMessageForm(QString::fromUtf8(LostConnectionMessage), MessageAttention);
    Q_EMIT connectionLost();
    return false;
}

bool TDataListeModul::reconnectQuietly()
{
    // Returns before touching m_sirket, so an open connection is kept when no login has happened
    // yet.
    if (!m_hasLoginSpec)
        return false;
    if (m_sirket) {
        m_sirket->close();
        m_sirket.reset();
    }
    try {
        m_sirket = openEngine(m_loginSpec, QLatin1String(MainConnectionName));
        ConnectionState::instance().noteSuccess();
        return true;
    } catch (const std::exception &) {
        m_sirket.reset();
        return false;
    }
}

ConnectionSpec TDataListeModul::BannerConnection() const
{
    // Before the first login this is built from an empty ConnectionSpec.
    return BannerConnectionSpec(m_loginSpec);
}

void TDataListeModul::Logout()
{
    if (!m_sirket || !m_sirket->isOpen())
        return;
    DbQuery q(*m_sirket, QStringLiteral("exec ap_Logout :ID"));
    // Before any login succeeds this sends 0.
    q.bind(QStringLiteral(":ID"), m_baglantiId);
    q.exec();
}

void TDataListeModul::closeConnections()
{
    // The ERP link is closed before the main one, and each step is safe when that engine is
    // already null.
    m_tmrKontrol->stop();
    closeNetsis();
    if (m_sirket)
        m_sirket->close();
    m_sirket.reset();
}

} // namespace varendo
