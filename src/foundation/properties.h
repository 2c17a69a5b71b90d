#pragma once

#include <QString>

namespace varendo {

// The one settings object: fixed defaults, the protected connection values of Ayarlar.ini, the
// installation's credentials (installation.ini) and the server settings row loaded after the login.
// Fields are public and keep the names every screen reads; "server" fields are false, 0 or empty until
// the server settings are loaded. Colours are Windows colour values ($BBGGRR, low byte red).
//
// Ayarlar.ini (program folder):
//   [Connect] Host, Host_Local, Port   AES form (EncryptHostSetting with PassPhrase())
//   [Giris]   bayi_kodu, Terminal, local, PassChk, Pass   written by the login dialog
// The database login name, password and database name, the mail password and the update server's
// credentials are not part of the program: they are read from installation.ini (see
// installation_settings.h), written there by the set-up (WriteInstallation).
class TProperties {
public:
    // 1. host migration (a former server address in [Connect] Host becomes the current one),
    // 2. the SQL client alias (written into installation.ini; there is no registry here),
    // 3. the field defaults and the installation's protected values.
    TProperties();

    // --- fixed and local fields
    QString FUserName;   // database login name, Triple DES form (installation.ini [Database] UserName)
    QString FPassword;   // database password, Triple DES form (installation.ini [Database] Password)
    QString FProgramKey; // text-encoded basis of the connection pass phrase
    QString FPOSKey;     // first 10 characters of the program key; not read by the client
    QString FDatabase;   // database name, Triple DES form (installation.ini [Database] Database)
    QString FEmailPass;  // error-report mail password, text-encoded (installation.ini [Mail] Password)
    QString FCompanyWeb;
    QString FCompanyBr;  // company code: per-company layout, update folder, saved layout key
    bool FAracMarka = false;
    bool FGirisResmi = false;
    bool FLocalConnection = false;
    QString FP_Skin;
    int FP_FormColor = 0;
    int FP_TopBarColorStart = 0;
    int FP_TopBarColorStop = 0;
    int FP_TopBarTextColor = 0;
    int FP_NameBarColorStar = 0;
    int FP_NameBarColorStop = 0;
    int FP_HeaderTextColor = 0;
    int FP_GridFirstColor = 0;
    int FP_GridNextColor = 0;
    int FP_GridCostCoulmn = 0;
    int FP_GridKmpColor = 0;
    int FP_GridActiveColor = 0;
    int FP_GridActiveTextColor = 0;
    int FP_ComponentsFocusColor = 0;
    int FP_NameBarTextColor = 0;
    int FP_GroupColor = 0;
    int FP_TopBarButtonColorStart = 0;
    int FP_TopBarButtonColorStop = 0;
    int FP_FormTextColor = 0;

    // --- server settings and other fields
    QString IskKolon1, IskKolon2, IskKolon3, IskKolon4, IskKolon5, IskKolon6, IskKolon7;
    QString KmpIskontosu;
    int SubeKodu = 0;
    int DepoKodu = 0;
    bool SanalPos = false;
    QString SanalPosUrl;
    bool DovizVisible = false;
    bool MuadilGelsin = false;
    bool MinSiparisGelsin = false;
    bool IsPlasiyerChange = false;
    bool SiparisLimitAktif = false;
    double SiparisLimitTutar = 0;
    QString SiparisLimitMesaj;
    bool KargoLimitAktif = false;
    double KargoLimitTutar = 0;
    QString KargoLimitMesaj;
    QString MesajBaslik;
    QString CepIsk;
    int EuroID = 0;
    int DolarID = 0;
    QString YonetimReg;
    QString YonetimKey;
    QString EkBilgi;
    int BannerHeight = 0, BannerWidth = 0;
    int WebBannerHeight = 0, WebBannerWidth = 0;
    int FooterHeight = 0, FooterWidth = 0;
    int StokDurum = 0;
    QString StokDurumCaption, StokDurumCaption1, StokDurumCaption2, StokDurumCaption3;
    bool FaturaKilit = false;
    bool TumKilit = false;
    QString FaturaMesaj;
    QString TumMesaj;
    bool Vade_UyariSistemi = false;
    double Vade_AltLimit = 0;
    int Vade_GecmisGun = 0;
    QString Vade_Mesaj;
    QString FirmaUnvan;
    bool VRDHost = false;
    bool bWebMenu = false;
    bool IsHesapPassword = false;
    bool IsIrsaliye = false;
    bool IsPrintCheck = false;
    bool IsSepetSorgu = false;
    QString Company; // main window caption (server PRG_BASLIK)
    bool BakiyeTakibi = false;
    bool KalemNot = false;
    QString ProjeKodu;
    bool ProjeAktif = false;
    bool CokluCari = false;
    QString AktarimSirketi;
    QString AktarimTipi, DekSeriNo;
    bool AktarimAktif = false;
    bool MuadilVarYok = false;
    bool EkrarKarartma = false;
    bool MuadilUygulama = false;
    QString vtHostName;
    QString vtUserName;
    QString vtPassword; // plain (decoded with DecodeText when loaded)
    bool IrsaliyeOzelBasim = false;
    bool Yaslandirma = false;
    bool IsCokluSube = false;
    QString BankaMiCariMi;
    QString MusteriID;
    bool PuanUygulamasi = false;
    bool PuanDeger = false;
    bool SanalPosYeni = false;
    QString SanalPOsUrl2;
    bool MuadilCokluEkleme = false;
    bool SiparisDegisim = false;
    bool SiparisIskontoDegistiremesin = false;
    bool PosExternal = false;
    bool OzelYaslandirma = false;
    bool IadeAktif = false;
    QString IadeUrl;
    bool KdvDahil = false;
    QString websiteadresi;
    QString katalogAdresi;
    QString SeriNo;
    QString Versiyon;
    bool SeriOtomatik = false;
    bool MuhasebeOnay = false;
    bool SiparisUyarisi = false;
    int YaziHizi = 0;
    bool WebOem = false;
    bool WebB2B = false;
    int BannerSure = 0;
    int BannerLeftTekrar = 0;
    int BannerRightTekrar = 0, FootherTekrar = 0;
    bool FooterIsActive = false;
    int YYaziTekrar = 0;
    bool SiparisBakiyeGorunsun = false;
    bool CekSenetBugunUyari = false;
    QString KDatabase; // plain database name, set by each login request
    bool SepetRehber_HizliCari = false;
    bool AylikBorcGoster = false;
    bool EskiIconlar = false;
    bool KampanyaSekmesi = false;
    QString KampanyaWeAdres;
    QString DuyuruWebAdres;
    bool YoldaSiparisMiktari = false;

    // --- published properties (plain reads of the fields above)
    const QString &UserName() const { return FUserName; }
    const QString &Password() const { return FPassword; }
    const QString &DataBase() const { return FDatabase; }
    const QString &ProgramKey() const { return FProgramKey; }
    const QString &POSKEY() const { return FPOSKey; }
    const QString &EmailPass() const { return FEmailPass; }
    const QString &CompanyWeb() const { return FCompanyWeb; }
    const QString &CompanyBr() const { return FCompanyBr; }
    bool AracMarka() const { return FAracMarka; }
    bool GirisResmi() const { return FGirisResmi; }

    // [Connect] Host_Local when LocalConnection, else [Connect] Host, decrypted (may be server\instance);
    // empty when the key is missing. Throws SettingError when the value does not decrypt.
    QString HostName() const;
    // HostName(); for the company "Dorvik" only the part before the first "\" (empty without "\").
    QString ServisHost() const;
    // [Connect] Port decrypted (built-in protected 1433 when missing). Throws SettingError when the value
    // does not decrypt to a number (for example a plain "1433").
    int Port() const;
    bool LocalConnection() const { return FLocalConnection; }
    void SetLocalConnection(bool value) { FLocalConnection = value; }

    const QString &P_Skin() const { return FP_Skin; }
    int P_FormColor() const { return FP_FormColor; }
    int P_FormTextColor() const { return FP_FormTextColor; }
    int P_TopBarColorStart() const { return FP_TopBarColorStart; }
    int P_TopBarColorStop() const { return FP_TopBarColorStop; }
    int P_TopBarTextColor() const { return FP_TopBarTextColor; }
    int P_TopBarButtonColorStart() const { return FP_TopBarButtonColorStart; }
    int P_TopBarButtonColorStop() const { return FP_TopBarButtonColorStop; }
    int P_NameBarColorStart() const { return FP_NameBarColorStar; }
    int P_NameBarColorStop() const { return FP_NameBarColorStop; }
    int P_NameBarTextColor() const { return FP_NameBarTextColor; }
    int P_HeaderTextColor() const { return FP_HeaderTextColor; }
    int P_GridFirstColor() const { return FP_GridFirstColor; }
    int P_GridNextColor() const { return FP_GridNextColor; }
    int P_GridCostCoulmn() const { return FP_GridCostCoulmn; }
    int P_GridKmpColor() const { return FP_GridKmpColor; }
    int P_GridActiveColor() const { return FP_GridActiveColor; }
    int P_GridActiveTextColor() const { return FP_GridActiveTextColor; }
    int P_ComponentsFocusColor() const { return FP_ComponentsFocusColor; }
    int P_GroupColor() const { return FP_GroupColor; }

    // --- installation values in plain form (each throws SettingError when its value does not decrypt)
    QString DatabaseEngine() const; // "embedded" or "odbc"
    QString OdbcDriver() const;     // default "FreeTDS"
    QString DatabaseUserName() const;
    QString DatabasePassword() const;
    QString DatabaseName() const;
    QString MailServer() const;
    int MailPort() const; // default 587
    QString MailSender() const;
    QString MailRecipient() const;
    QString MailUserName() const;
    QString MailPassword() const; // DecodeText(FEmailPass)
    QString UpdateUrl() const;
    QString UpdateUserName() const;
    QString UpdatePassword() const;

    // The connection pass phrase: 16 upper-case hexadecimal digits built from FProgramKey at run time.
    QString PassPhrase() const;

    // Built-in values (tests and set-up tools).
    static const char *const FormerHostValue;  // AES form of the former server address
    static const char *const CurrentHostValue; // AES form of the current server address
    static const char *const DefaultPortValue; // AES form of "1433"
    static QString AliasServerAddress();       // server address of the SQL client alias
    static QString ConnectionPassPhrase();     // the same as PassPhrase(), without an object
};

// What the set-up writes for one installation.
struct InstallationValues {
    QString engine = QStringLiteral("embedded"); // "embedded" or "odbc"
    QString host;      // embedded: folder of the database file; odbc: server or server\instance
    QString hostLocal; // local-network address; empty: no Host_Local key
    int port = 1433;
    QString userName;
    QString password;
    QString database;
    QString odbcDriver = QStringLiteral("FreeTDS");
    // Optional parts; nothing is written for an empty value.
    QString mailServer;
    int mailPort = 587;
    QString mailSender, mailRecipient, mailUserName, mailPassword;
    QString updateUrl, updateUserName, updatePassword;
    QString publicIpService;
    QString company;
};

// Writes Ayarlar.ini [Connect] Host/Host_Local/Port (AES form) and installation.ini [Database] (Triple
// DES form), [Mail], [Update] (text-encoded passwords), [Network], [Program] into `folder`.
// False when a file cannot be written.
bool WriteInstallation(const QString &folder, const InstallationValues &values);

} // namespace varendo
