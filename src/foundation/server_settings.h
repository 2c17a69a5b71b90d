#pragma once
// The server settings row (tb_ayarlar): the fields it loads into TProperties, the window effects the
// main window applies, the branch list, the representative panel, the program-passive check and the
// version check. No widgets here.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace varendo {

class StatementEngine;
class TProperties;

// Colour of a row style when the server's colour is NULL.
inline constexpr int DefaultStyleColor = 0x20000000;

// What the settings row changes on the main window.
struct ServerSettingsEffects {
    bool loaded = false;            // false: no settings row, the fields keep their defaults
    bool IsKatalog = false;         // btnTaccat shown
    QString KatalogName;            // btnTaccat caption
    QString PrgBilgi;               // status bar panel 5
    bool KatalogGorunum = false;    // catalogue view of the search results
    QString SearchProcedure = QStringLiteral("ap_Liste"); // "ap_ListeNew" in catalogue view
    bool SepetKarsilanabilir = false; // grpKarsilanabilirToplamlar shown
    int Renk1 = DefaultStyleColor;  // StyleRenk1..3 colours ($BBGGRR)
    int Renk2 = DefaultStyleColor;
    int Renk3 = DefaultStyleColor;
    QByteArray PosImage;            // PNG for imgPOS; empty when NULL
    bool MusteriIsim = false;       // pnlMusteriAdi shown
    bool YuruyenYazi = false;       // ledHaber shown and tmrYuruyenYazi enabled
    bool AltBanner = false;         // pnlFooter shown, tmrFooter started
    bool FiyatSekmesi = false;      // pnlIskonto shown
    bool UstBanner = false;         // tmrBannerLeft, tmrBannerRight started
    bool IadeAktif = false;         // btnIade shown
    bool AylikBorcGoster = false;   // pnlAylikCari shown
    bool IsKampanya = false;        // btnKampanya shown
    bool PosExternal = false;       // WebBrowserPos and btnPos hidden
};

// Runs "select * from tb_ayarlar" and copies the first row into `props` in the order of the settings
// table. A missing column throws DbError naming it; the columns before it stay loaded.
ServerSettingsEffects LoadServerSettings(StatementEngine &db, TProperties &props);

// One item of the shipping-place list rdoSevkiyatYeri.
struct BranchItem {
    QString caption; // SUBE_ADI
    QString value;   // text(SUBE_KODU) + text(DEPO_KODU), no separator
    int tag = 0;     // DEPO_KODU
};
// TB_SUBELER when several branches, else the single row of TB_AYARLAR. The list is filled either way;
// the radio group is visible only with several branches, and its first item is selected.
QList<BranchItem> LoadBranches(StatementEngine &db, bool isCokluSube);

// The representative panel grpTemsilci: "SELECT * FROM TB_PLSKAYIT WHERE KOD=:KOD".
struct Temsilci {
    QString ad;    // ACIKLAMA -> lblTemsilciAdi
    QString cep;   // CEPTEL -> lblTemsilciCep
    QString email; // EMAIL -> lblTemsilciMail
};
std::optional<Temsilci> LoadTemsilci(StatementEngine &db, const QString &cariPlasiyerKodu);

// The program-passive check for a user type: the message to show before the program ends, or nullopt
// when the user may go on (always for type 2; types other than 0 and 1 pass).
std::optional<QString> ProgramAktifMi(StatementEngine &db, int userType);

// The version check: "select VERSIYON from tb_ayarlar" compared as text with the program's version
// (no row: the required version is empty).
struct VersionCheckResult {
    QString requiredVersion;
    bool needsUpdate = false;
};
VersionCheckResult VersionCheck(StatementEngine &db, const QString &programVersion);

inline constexpr const char *NewVersionMessage = "Uygulamada yeni versiyon güncellemesi yapılacak..";

} // namespace varendo
