// Foundation procedures: the login check, the customer's permissions and the logout.
#include "procedure_registry.h"

namespace varendo::server {

namespace {

// Result codes of ap_LoginKontrolNew (what the client shows for them in brackets):
constexpr int LoginOk = 0;
constexpr int LoginUnknownUser = 2;     // no such customer or salesperson ("problem with your definitions")
constexpr int LoginNoTerminal = 3;      // the terminal number has no password of this customer
constexpr int LoginPassive = 6;         // account or workstation switched off ("cannot log in with this code")
constexpr int LoginWrongPassword = 7;   // wrong password (the dialog stays open)

// The program's version from the application-name tag "<user>.t<terminal>.v<version>".
QString versionFromTag(const QString &tag)
{
    // Takes everything after the first ".v", so "ali.t3.v2.41" gives "2.41"; a tag without ".v"
    // gives an empty string, and that is what goes into VERSIYON.
    const qsizetype v = tag.indexOf(QStringLiteral(".v"));
    return v >= 0 ? tag.mid(v + 2) : QString();
}

// Only the given value is trimmed, and the comparison ignores case; a blank stored value never
// matches, not even a blank input.
bool samePasswordHash(const QString &stored, const QString &given)
{
    return !stored.isEmpty() && stored.compare(given.trimmed(), Qt::CaseInsensitive) == 0;
}

// Returns exactly one row whatever the outcome; unless ISKONTROL is set it also inserts a TB_LOGIN
// row and, on success, refreshes this workstation's TB_TERMINAL row.
RowSet loginKontrol(ProcContext &ctx)
{
    const QString code = ctx.text(u"GIRISKODU").trimmed();
    const QString pass = ctx.text(u"PASS");
    const bool salesperson = ctx.flag(u"ISPLASIYER");
    // A salesperson always logs in as terminal 1, whatever TERMINALNO was sent, and that terminal
    // is also what is written to TB_LOGIN and TB_TERMINAL.
    const int terminal = salesperson ? 1 : ctx.integer(u"TERMINALNO");

    // Stays LoginOk only if every check below passes; the account fields after it are filled only
    // in that case.
    int result = LoginOk;
    QString cariDurum, plsKodu, netsisAdi, netsisSifre, plsKisit, iadeYetki, syedek, cariKod;
    qlonglong kargoLimit = 0, kullaniciTipi = 0, iskActive = 0, iskKisit = 0, siparisMessage = 0, posMessage = 0,
              ozelFiyat = 0, byedek = 0;
    double fyedek = 0.0;

    const QVariantHash key{{QStringLiteral("kod"), code}};
    if (salesperson) {
        const RowSet r = ctx.query(QStringLiteral(
            "SELECT plasiyer_kodu, sifre, AKTIF, KULLANICI_TIPI, PLSKISIT, NETSISADI, NETSISFIFRE, ISK_ISACTIVE, "
            "ISKKISIT_ISACTIVE, SIPARIS_MESSAGE, POS_MESSAGE, ISOZELFIYAT, IADEYETKI, BYEDEK, FYEDEK, SYEDEK "
            "FROM tb_plasiyer WHERE plasiyer_giris_kodu = :kod"), key);
        // The checks run in a fixed order, so an unknown code is reported before a switched-off
        // account, and the password is compared last.
        if (r.isEmpty())
            result = LoginUnknownUser;
        else if (r.value(0, u"AKTIF").toInt() == 0)
            result = LoginPassive;
        else if (!samePasswordHash(r.value(0, u"sifre").toString(), pass))
            result = LoginWrongPassword;
        // Only a fully passed login copies the salesperson's settings; cariKod stays empty, so a
        // salesperson's TB_LOGIN row gets an empty CARI_KOD.
        if (result == LoginOk) {
            plsKodu = r.value(0, u"plasiyer_kodu").toString();
            kullaniciTipi = r.value(0, u"KULLANICI_TIPI").toLongLong();
            plsKisit = r.value(0, u"PLSKISIT").toString();
            netsisAdi = r.value(0, u"NETSISADI").toString();
            netsisSifre = r.value(0, u"NETSISFIFRE").toString();
            iskActive = r.value(0, u"ISK_ISACTIVE").toLongLong();
            iskKisit = r.value(0, u"ISKKISIT_ISACTIVE").toLongLong();
            siparisMessage = r.value(0, u"SIPARIS_MESSAGE").toLongLong();
            posMessage = r.value(0, u"POS_MESSAGE").toLongLong();
            ozelFiyat = r.value(0, u"ISOZELFIYAT").toLongLong();
            iadeYetki = r.value(0, u"IADEYETKI").toString();
            byedek = r.value(0, u"BYEDEK").toLongLong();
            fyedek = r.value(0, u"FYEDEK").toDouble();
            syedek = r.value(0, u"SYEDEK").toString();
        }
    } else {
        const RowSet r = ctx.query(QStringLiteral(
            "SELECT cari_kod, cari_durumu, plasiyer_kodu, IS_KARGOLIMIT, AKTIF, TERMINAL_SAYISI, "
            "sifre1, sifre2, sifre3, sifre4, sifre5, sifre6, sifre7, sifre8, sifre9, sifre10, sifre11, sifre12 "
            "FROM tb_carisabit WHERE cari_kod = :kod"), key);
        if (r.isEmpty()) {
            result = LoginUnknownUser;
        } else if (r.value(0, u"AKTIF").toInt() == 0) {
            result = LoginPassive;
        } else if (terminal < 1 || terminal > 12 || terminal > qMax(1, r.value(0, u"TERMINAL_SAYISI").toInt())
                   || r.value(0, QStringLiteral("sifre%1").arg(terminal)).toString().isEmpty()) {
            // The terminal must lie in 1..12 (the sifre1..sifre12 columns), must not exceed
            // TERMINAL_SAYISI (where 0 or less counts as 1), and must have a non-empty password;
            // e.g. TERMINAL_SAYISI 2 with terminal 3 gives LoginNoTerminal even if sifre3 is set.
            result = LoginNoTerminal;
        } else {
            // Only an existing workstation row with AKTIF 0 refuses the login; with no TB_TERMINAL
            // row yet, a first login from a new terminal passes this check.
            const RowSet t = ctx.query(QStringLiteral("SELECT AKTIF FROM TB_TERMINAL WHERE KULLID = :kod AND "
                                                      "TERMINALNO = :TERMINALNO AND ISPLASIYER = 0"), key);
            if (!t.isEmpty() && t.value(0, 0).toInt() == 0)
                result = LoginPassive;
            else if (!samePasswordHash(r.value(0, QStringLiteral("sifre%1").arg(terminal)).toString(), pass))
                result = LoginWrongPassword;
        }
        // For a customer IADEYETKI is always "CARI", and the salesperson-only fields stay zero or
        // empty.
        if (result == LoginOk) {
            cariKod = r.value(0, u"cari_kod").toString();
            cariDurum = r.value(0, u"cari_durumu").toString();
            plsKodu = r.value(0, u"plasiyer_kodu").toString();
            kargoLimit = r.value(0, u"IS_KARGOLIMIT").toLongLong();
            iadeYetki = QStringLiteral("CARI");
        }
    }

    // Every login request is recorded; refused ones are closed at once so they never count as online.
    qlonglong baglantiId = 0;
    // With ISKONTROL set nothing is written; the call only re-runs the checks and looks up the
    // already open connection.
    if (!ctx.flag(u"ISKONTROL")) {
        ctx.exec(QStringLiteral(
                     "INSERT INTO TB_LOGIN (KULLID, CARI_KOD, TERMINALNO, ISPLASIYER, SONUC, HDDID, CPUID, PRODUCTID, "
                     "WANIP, LANIP, VERSIYON, CIKIS_ZAMANI) VALUES (:kod, :cari, :terminal, :pls, :sonuc, "
                     "IFNULL(:HDDID,''), IFNULL(:CPUID,''), IFNULL(:PRODUCTID,''), IFNULL(:WANIP,''), IFNULL(:LANIP,''), "
                     ":versiyon, CASE WHEN :sonuc = 0 THEN NULL ELSE strftime('%Y-%m-%d %H:%M:%f','now','localtime') END)"),
                 {{QStringLiteral("kod"), code},
                  {QStringLiteral("cari"), cariKod},
                  {QStringLiteral("terminal"), terminal},
                  {QStringLiteral("pls"), salesperson ? 1 : 0},
                  {QStringLiteral("sonuc"), result},
                  {QStringLiteral("versiyon"), versionFromTag(ctx.applicationName())}});
        // BAGLANTIID is the id of the TB_LOGIN row just inserted; ap_Logout later closes that row
        // by this id.
        baglantiId = ctx.lastInsertId();
        // Only a successful login touches TB_TERMINAL. On conflict the device ids and SON_GIRIS
        // are updated but AKTIF is not, so a switched-off workstation stays off.
        if (result == LoginOk)
            ctx.exec(QStringLiteral(
                         "INSERT INTO TB_TERMINAL (KULLID, TERMINALNO, ISPLASIYER, HDDID, CPUID, PRODUCTID, SON_GIRIS) "
                         "VALUES (:kod, :terminal, :pls, IFNULL(:HDDID,''), IFNULL(:CPUID,''), IFNULL(:PRODUCTID,''), "
                         "strftime('%Y-%m-%d %H:%M:%f','now','localtime')) "
                         "ON CONFLICT (KULLID, TERMINALNO, ISPLASIYER) DO UPDATE SET HDDID = excluded.HDDID, "
                         "CPUID = excluded.CPUID, PRODUCTID = excluded.PRODUCTID, SON_GIRIS = excluded.SON_GIRIS"),
                     {{QStringLiteral("kod"), code},
                      {QStringLiteral("terminal"), terminal},
                      {QStringLiteral("pls"), salesperson ? 1 : 0}});
    } else if (result == LoginOk) {
        // Picks the newest open successful login of this code by highest BAGLANTIID; a refused
        // control call leaves BAGLANTIID at 0.
        baglantiId = ctx.scalar(QStringLiteral("SELECT MAX(BAGLANTIID) FROM TB_LOGIN WHERE KULLID = :kod AND SONUC = 0 "
                                               "AND CIKIS_ZAMANI IS NULL"),
                                key).toLongLong();
    }

    // The client reads every column whatever SONUC says; a refused login gets neutral values only, so
    // that nothing of the account (ERP password, restrictions) leaves the server without the password.
    RowSet out(QStringList{QStringLiteral("SONUC"), QStringLiteral("CARIDURUM"), QStringLiteral("PLSKODU"),
                           QStringLiteral("IS_KARGOLIMIT"), QStringLiteral("NETSISADI"), QStringLiteral("NETSISFIFRE"),
                           QStringLiteral("KULLANICITIPI"), QStringLiteral("PLSKISIT"), QStringLiteral("ISK_ISACTIVE"),
                           QStringLiteral("ISKKISIT_ISACTIVE"), QStringLiteral("SIPARIS_MESSAGE"),
                           QStringLiteral("POS_MESSAGE"), QStringLiteral("ISOZELFIYAT"), QStringLiteral("BYEDEK"),
                           QStringLiteral("FYEDEK"), QStringLiteral("SYEDEK"), QStringLiteral("IADEYETKI"),
                           QStringLiteral("BAGLANTIID")});
    // The values follow the column list one to one, 18 each, so a new column needs its value at
    // the same position.
    out.addRow({qlonglong(result), cariDurum, plsKodu, kargoLimit, netsisAdi, netsisSifre, kullaniciTipi, plsKisit,
                iskActive, iskKisit, siparisMessage, posMessage, ozelFiyat, byedek, fyedek, syedek, iadeYetki,
                baglantiId});
    return out;
}

// With rows for terminal 0 and 3, TERMINALNO 3 gets row 3 through the descending order, while
// TERMINALNO 5 falls back to row 0.
RowSet cariYetkiGetir(ProcContext &ctx)
{
    // A row for the exact terminal wins over the customer-wide row (terminal 0); none = all allowed.
    return ctx.query(QStringLiteral(
        "SELECT SIPARIS_GECME, ARAMA_YAPSIN, HAREKET_GORME, YASLANDIRMA_GORME, POS_KULLANIM, BEKLEMEVRAK_GORME, "
        "ENCOKSATAN_GORME, REPXPERT_GORME, RESIM_GOSTER, MUADIL_GOSTER, MIKTAR_GOSTERME FROM TB_CARIYETKI "
        "WHERE CARI_KOD = :CARIKOD AND TERMINAL_NO IN (0, :TERMINALNO) ORDER BY TERMINAL_NO DESC LIMIT 1"));
}

RowSet logout(ProcContext &ctx)
{
    // Only a still-open row is closed, so repeating the logout with the same ID changes nothing
    // and keeps the first exit time. AKTIF_SURE is truncated to whole minutes: 90 seconds gives
    // 1.5 and is stored as 1.
    ctx.exec(QStringLiteral(
        "UPDATE TB_LOGIN SET CIKIS_ZAMANI = strftime('%Y-%m-%d %H:%M:%f','now','localtime'), "
        "AKTIF_SURE = CAST((julianday('now','localtime') - julianday(GIRIS_ZAMANI)) * 1440 AS INTEGER) "
        "WHERE BAGLANTIID = :ID AND CIKIS_ZAMANI IS NULL"));
    return RowSet();
}

} // namespace

VARENDO_PROCEDURE_GROUP(foundation)
{
    using T = QMetaType;
    // ISKONTROL and the device parameters may be left out; this is marked Writes because a
    // non-control call inserts into TB_LOGIN and TB_TERMINAL.
    registry.add({"ap_LoginKontrolNew",
                  {{"GIRISKODU", T::QString},
                   {"PASS", T::QString},
                   {"TERMINALNO", T::Int},
                   {"ISPLASIYER", T::Bool},
                   ProcParamDecl("ISKONTROL", T::Bool).withDefault(false),
                   ProcParamDecl("HDDID", T::QString).withDefault(QString()),
                   ProcParamDecl("CPUID", T::QString).withDefault(QString()),
                   ProcParamDecl("PRODUCTID", T::QString).withDefault(QString()),
                   ProcParamDecl("WANIP", T::QString).withDefault(QString()),
                   ProcParamDecl("LANIP", T::QString).withDefault(QString())},
                  loginKontrol,
                  ProcedureDef::Writes});
    registry.add({"ap_CariYetkiGetir", {{"CARIKOD", T::QString}, {"TERMINALNO", T::Int}}, cariYetkiGetir});
    // ID is the BAGLANTIID returned by ap_LoginKontrolNew; this is marked Writes because it
    // updates TB_LOGIN.
    registry.add({"ap_Logout", {{"ID", T::Int}}, logout, ProcedureDef::Writes});
}

} // namespace varendo::server
