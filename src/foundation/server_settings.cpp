/*
 * Reads the settings table tb_ayarlar and a few related tables through DbQuery and turns their
 * rows into values the rest of the program uses. LoadServerSettings copies the first settings row
 * field by field into the shared TProperties object. It also collects the parts that change the
 * main window in the ServerSettingsEffects value it returns. The other functions each run one
 * small query of their own: the branch list, one representative by code, whether the program is
 * switched off for a user type, and the required version. Each builds its DbQuery and calls exec()
 * before reading rows with first() or next().
 */
#include "server_settings.h"

#include "db_query.h"
#include "properties.h"
#include "text_codec.h"

namespace varendo {

namespace {

// A colour column that is NULL, or that gives an invalid QVariant, becomes DefaultStyleColor; any
// other value goes through asInt, so a stored colour keeps its number.
int colour(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? DefaultStyleColor : asInt(v);
}

} // namespace

ServerSettingsEffects LoadServerSettings(StatementEngine &db, TProperties &p)
{
    ServerSettingsEffects fx;
    DbQuery q(db, QStringLiteral("select * from tb_ayarlar"));
    q.exec();
    // With no settings row, props is left untouched and fx keeps all its defaults with loaded
    // still false, so the caller can tell that nothing was read.
    if (!q.first())
        return fx;
    fx.loaded = true;

    // Table order: a missing column stops the load right there (RowCursor throws naming it).
    p.katalogAdresi = q.text(u"teccat_adres");
    fx.IsKatalog = q.flag(u"ISKATALOG");
    fx.KatalogName = q.text(u"KATALOG_NAME");
    p.vtHostName = q.text(u"VTSUNUCU_ADRES");
    p.vtUserName = q.text(u"VTSUNUCU_USER");
    // The stored password is kept in the program's own text encoding; DecodeText turns it back
    // into plain text before it reaches props.
    p.vtPassword = DecodeText(q.text(u"VTSUNUCU_PASSWORD"));
    p.AktarimSirketi = q.text(u"vtsunucu_dbase");
    p.websiteadresi = q.text(u"WEBADRESI");
    p.SeriNo = q.text(u"SERINO");
    p.Versiyon = q.text(u"VERSIYON");
    p.YaziHizi = q.integer(u"YAZIHIZI");
    p.IskKolon1 = q.text(u"ISK1NAME");
    p.IskKolon2 = q.text(u"ISK2NAME");
    p.IskKolon3 = q.text(u"ISK3NAME");
    p.IskKolon4 = q.text(u"ISK4NAME");
    p.IskKolon5 = q.text(u"ISK5NAME");
    p.IskKolon6 = q.text(u"ISK6NAME");
    p.IskKolon7 = q.text(u"ISK7NAME");
    p.KmpIskontosu = q.text(u"KMPISKONTOSU");
    p.CepIsk = q.text(u"CEPISKNAME");
    p.DovizVisible = q.flag(u"DOVIZ_ISVISIBLE");
    p.IsHesapPassword = q.flag(u"HDOKUM_ISPASSWORD");
    p.IsIrsaliye = q.flag(u"ISIRSALIYE");
    p.FaturaKilit = q.flag(u"FATURA_KILIT");
    p.IsSepetSorgu = q.flag(u"ISSEPETSORGU");
    p.IsPrintCheck = q.flag(u"ISPRINTCHECK");
    p.FaturaMesaj = q.text(u"FATURA_MESAJ");
    p.TumKilit = q.flag(u"TUM_KILIT");
    p.TumMesaj = q.text(u"TUM_MESAJ");
    p.Company = q.text(u"PRG_BASLIK");
    p.MinSiparisGelsin = q.flag(u"ISMINSIPARIS");
    p.IsPlasiyerChange = q.flag(u"ISPLSCHANGE");
    p.SiparisLimitAktif = q.flag(u"IS_SIPARISLIMIT");
    p.KargoLimitAktif = q.flag(u"IS_KARGOLIMIT");
    p.SiparisLimitMesaj = q.text(u"SIPARIS_LIMITMESAJ");
    p.KargoLimitMesaj = q.text(u"KARGO_LIMITMESAJ");
    p.SiparisLimitTutar = q.real(u"SIPARIS_LIMITTUTAR");
    p.KargoLimitTutar = q.real(u"KARGO_LIMITTUTAR");
    p.Yaslandirma = q.flag(u"YASLANDIRMA");
    p.IrsaliyeOzelBasim = q.flag(u"IRSALIYE_OZELDIZAYN");
    p.KdvDahil = q.flag(u"KDVDAHIL");
    p.SiparisBakiyeGorunsun = q.flag(u"ISSIPARISBAKIYE");
    p.WebOem = q.flag(u"WEBOEM");
    p.BannerSure = q.integer(u"BANNER_SURE");
    // This count is at least 100 whatever the server stores: 40 gives 100, and 250 stays 250. Both
    // side banners and the footer then repeat with this same count.
    p.BannerLeftTekrar = qMax(q.integer(u"BANNER_TEKRAR"), 100);
    p.BannerRightTekrar = p.BannerLeftTekrar;
    p.FootherTekrar = p.BannerLeftTekrar;
    p.YYaziTekrar = q.integer(u"YAZI_TEKRAR");
    p.Vade_UyariSistemi = q.flag(u"VADE_UYARI");
    p.Vade_AltLimit = q.real(u"VADE_ALTLIMIT");
    p.Vade_GecmisGun = q.integer(u"VADE_GECMISGUN");
    p.Vade_Mesaj = q.text(u"VADE_MESAJ");
    p.BakiyeTakibi = q.flag(u"ISBAKIYETAKIBI");
    p.KalemNot = q.flag(u"ISKALEMNOT");
    p.CokluCari = q.flag(u"COKLUCARI");
    p.ProjeKodu = q.text(u"PROJE_KODU");
    p.ProjeAktif = q.flag(u"IS_PROJE");
    p.AktarimTipi = q.text(u"AKTARIM_TIPI");
    p.DekSeriNo = q.text(u"DEK_SERINO");
    p.AktarimAktif = q.flag(u"IS_AKTARIM");
    p.MuadilVarYok = q.flag(u"MUADILVARYOK");
    p.EkrarKarartma = q.flag(u"EKRAN_KARARTMA");
    p.MuadilUygulama = q.flag(u"MUADIL_AYRIEKRAN");
    fx.PrgBilgi = q.text(u"PRG_BILGI");
    p.IsCokluSube = q.flag(u"IS_COKLUSUBE");
    p.PuanUygulamasi = q.flag(u"PUAN_AKTIF");
    p.PuanDeger = q.flag(u"PUAN_URUN");
    p.MuadilCokluEkleme = q.flag(u"MUADILCOKLUEKLEME");
    p.SiparisDegisim = q.flag(u"SIPARIS_DEGISIM");
    p.SiparisIskontoDegistiremesin = q.flag(u"SIPARIS_ISKONTODEGISTIREMESIN");
    p.PosExternal = q.flag(u"SANALPOS_EXTERNAL");
    // Some settings land both in props and in fx, so the main window can act on them from the
    // returned value alone.
    fx.PosExternal = p.PosExternal;
    p.IadeAktif = q.flag(u"IADE_AKTIF");
    fx.IadeAktif = p.IadeAktif;
    p.CekSenetBugunUyari = q.flag(u"CEKSENET_BUGUN_UYARI");
    p.IadeUrl = q.text(u"IADEURL");
    p.SepetRehber_HizliCari = q.flag(u"SEPET_HIZLICARI");
    p.AylikBorcGoster = q.flag(u"AYLIKBORC_GOSTER");
    fx.AylikBorcGoster = p.AylikBorcGoster;
    p.StokDurum = q.integer(u"STOKBAKIYECOLON");
    p.StokDurumCaption = q.text(u"STOKBAKIYECAPTION1");
    p.StokDurumCaption1 = q.text(u"STOKBAKIYECAPTION2");
    p.StokDurumCaption2 = q.text(u"STOKBAKIYECAPTION3");
    p.StokDurumCaption3 = q.text(u"STOKBAKIYECAPTION4");
    p.KampanyaSekmesi = q.flag(u"ISKAMPANYA");
    fx.IsKampanya = p.KampanyaSekmesi;
    p.KampanyaWeAdres = q.text(u"KAMPANYA_ADRES");
    p.DuyuruWebAdres = q.text(u"DUYURU_ADRES");
    fx.SepetKarsilanabilir = q.flag(u"SEPET_KARSILANABILIR");
    p.YoldaSiparisMiktari = q.flag(u"IS_YOLDASIPMIKTARI");
    fx.KatalogGorunum = q.flag(u"KATALOG_GORUNUM");
    // The search procedure follows the catalogue flag: a true KATALOG_GORUNUM picks ap_ListeNew,
    // and false keeps ap_Liste.
    fx.SearchProcedure = fx.KatalogGorunum ? QStringLiteral("ap_ListeNew") : QStringLiteral("ap_Liste");
    fx.Renk1 = colour(q.value(u"RENK1"));
    fx.Renk2 = colour(q.value(u"RENK2"));
    fx.Renk3 = colour(q.value(u"RENK3"));
    p.SanalPos = q.flag(u"SANALPOS_ISACTIVE");
    p.SanalPosUrl = q.text(u"SANALPOS_WEB_ADRESYENI");
    p.SeriOtomatik = isE(q.value(u"SERIOTOGELSIN"));
    p.MuhasebeOnay = isE(q.value(u"MUHASEBEONAY"));
    // Yaslandirma was already set from YASLANDIRMA above; this assignment replaces it, so
    // YASLANDIRMACIKSIN decides the final value.
    p.Yaslandirma = isE(q.value(u"YASLANDIRMACIKSIN"));
    fx.MusteriIsim = isE(q.value(u"MUSTERIISIM"));
    fx.YuruyenYazi = isE(q.value(u"YURUYENYAZI"));
    const QVariant image = q.value(u"POS_IMAGE");
    // A NULL image leaves PosImage empty rather than holding converted bytes.
    fx.PosImage = image.isNull() ? QByteArray() : image.toByteArray();
    fx.AltBanner = isE(q.value(u"ALTBANNER"));
    // The footer flag in props copies fx.AltBanner, so both follow ALTBANNER.
    p.FooterIsActive = fx.AltBanner;
    fx.FiyatSekmesi = isE(q.value(u"FIYATSEKMESI"));
    p.MuadilGelsin = isE(q.value(u"MUADILGELSIN"));
    p.SiparisUyarisi = isE(q.value(u"SIPARIS_UYARISI"));
    fx.UstBanner = isE(q.value(u"USTBANNER"));
    return fx;
}

QList<BranchItem> LoadBranches(StatementEngine &db, bool isCokluSube)
{
    // With several branches, every row of TB_SUBELER becomes an item. Otherwise the same three
    // columns come from TB_AYARLAR, so the list still holds the settings row's own branch.
    DbQuery q(db, isCokluSube ? QStringLiteral("SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_SUBELER")
                              : QStringLiteral("SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_AYARLAR"));
    q.exec();
    QList<BranchItem> items;
    while (q.next()) {
        BranchItem item;
        item.caption = q.text(u"SUBE_ADI");
        // The branch and depot codes are joined with nothing between them: SUBE_KODU "01" and
        // DEPO_KODU "3" give "013".
        item.value = q.text(u"SUBE_KODU") + q.text(u"DEPO_KODU");
        item.tag = q.integer(u"DEPO_KODU");
        items << item;
    }
    return items;
}

std::optional<Temsilci> LoadTemsilci(StatementEngine &db, const QString &cariPlasiyerKodu)
{
    DbQuery q(db, QStringLiteral("SELECT * FROM TB_PLSKAYIT WHERE KOD=:KOD"));
    // The code is bound as a parameter, not pasted into the statement text.
    q.bind(QStringLiteral(":KOD"), cariPlasiyerKodu);
    q.exec();
    // An unknown code gives nullopt, which tells "no representative" apart from a representative
    // whose fields are empty.
    if (!q.first())
        return std::nullopt;
    Temsilci t;
    t.ad = q.text(u"ACIKLAMA");
    t.cep = q.text(u"CEPTEL");
    t.email = q.text(u"EMAIL");
    return t;
}

std::optional<QString> ProgramAktifMi(StatementEngine &db, int userType)
{
    // Type 2 returns before any query is run.
    if (userType == 2)
        return std::nullopt;
    DbQuery q(db, QStringLiteral("SELECT PROGRAMMUSTERI_ISPASSIVE,PROGRAMPLASIYER_ISPASSIVE,PROGRAMPASSIVE_MESSAGE FROM TB_AYARLAR"));
    q.exec();
    // When the settings table has no row, the program is not stopped.
    if (!q.first())
        return std::nullopt;
    // Only types 0 and 1 have a column to check; any other type gives false here and passes.
    const bool stop = (userType == 0 && q.flag(u"PROGRAMMUSTERI_ISPASSIVE"))
                      || (userType == 1 && q.flag(u"PROGRAMPLASIYER_ISPASSIVE"));
    if (!stop)
        return std::nullopt;
    // The message is returned as stored, even when it is empty; only nullopt means the user may go
    // on.
    return q.text(u"PROGRAMPASSIVE_MESSAGE");
}

VersionCheckResult VersionCheck(StatementEngine &db, const QString &programVersion)
{
    DbQuery q(db, QStringLiteral("select VERSIYON from tb_ayarlar"));
    q.exec();
    VersionCheckResult r;
    if (q.first())
        r.requiredVersion = q.text(u"VERSIYON");
    // This is plain text inequality, with no ordering. Any difference, higher or lower, sets
    // needsUpdate. With no row, the empty requiredVersion differs from any non-empty program
    // version.
    r.needsUpdate = r.requiredVersion != programVersion;
    return r;
}

} // namespace varendo
