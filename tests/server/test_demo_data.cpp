// The schema and the demo data of the embedded database: demo accounts, every table filled, the
// same seed giving the same data, pictures that decode, and the data's own rules holding.
#include "demo/demo_data.h"
#include "demo/gif_writer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace varendo::server;

namespace {

// Reference day handed to the generator as DemoOptions::referenceDate. The date-dependent rules in
// dataRulesHold_data and the update in componentNamesAreUpdatable write this same day as literal
// text, so changing it means changing those strings too.
const QDate kDay(2026, 12, 12);

// Builds the form in which the demo tables store passwords: the MD5 digest of the Latin-1 bytes,
// as upper-case hex. demoAccounts compares these as plain strings, so a lower-case digest would
// not match. Characters outside Latin-1 do not survive toLatin1, so only plain ASCII passwords are
// hashed faithfully.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

// Keeps the generated database small (400 products, 30 customers) so the suite builds it quickly.
// sizesFollowTheOptions checks exactly these counts. The default seed builds both "main" and
// "again", which must come out equal; seed 7 builds "other", which must differ.
DemoOptions smallOptions(quint32 seed = 20261212)
{
    DemoOptions o;
    o.products = 400;
    o.customers = 30;
    o.seed = seed;
    o.referenceDate = kDay;
    return o;
}

// Runs a statement and returns the first column of its first row. It returns an invalid QVariant
// when the statement fails or yields no rows. Callers convert with toInt or toLongLong, which
// turns that into 0, so a failing COUNT(*) reads as an empty table. In everyTableAndViewHasRows
// such a table is therefore reported as empty rather than as an error.
QVariant scalar(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Tables of the application (not SQLite's own, not the server's system tables, not the shadow
// tables of full-text indexes).
QStringList userObjects(QSqlDatabase &db, const QString &type)
{
    // Works in two passes. The first records every table and view, and marks as virtual each one
    // whose stored CREATE statement begins with CREATE VIRTUAL. The second keeps only the
    // requested type and drops the sqlite_ and sys_ names along with shadow tables. Because every
    // virtual name is known before filtering starts, the result does not depend on the order in
    // which rows arrive.
    QStringList names, virtualTables;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name, type, sql FROM sqlite_master WHERE type IN ('table','view') ORDER BY name"));
    QList<QPair<QString, QString>> all;
    while (q.next()) {
        const QString name = q.value(0).toString();
        // The sql column holds the CREATE text as it was written, so the prefix is matched without
        // regard to case.
        if (q.value(2).toString().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            virtualTables << name;
        all.append({name, q.value(1).toString()});
    }
    for (const auto &[name, kind] : all) {
        if (kind != type || name.startsWith(QLatin1String("sqlite_")) || name.startsWith(QLatin1String("sys_")))
            continue;
        bool shadow = false;
        // A name counts as a shadow table when it is a virtual table's name followed by an
        // underscore and more characters. For example, a virtual table "x" hides "x_data", while
        // "x" itself is still listed if its type matches.
        for (const QString &v : virtualTables)
            shadow = shadow || (name.startsWith(v + QLatin1Char('_')) && name != v);
        if (!shadow)
            names << name;
    }
    return names;
}

// Hashes a whole table with SHA-1, one column value at a time in rowid order. Two tables therefore
// match only if they hold the same values inserted in the same order. Used on tables only, since
// the query orders by rowid.
QString tableChecksum(QSqlDatabase &db, const QString &table)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QSqlQuery q(db);
    // Forward-only mode lets Qt avoid caching rows it has already passed, which matters for the
    // larger tables.
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    while (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = q.value(i);
            // NULL is hashed as a marker, and each value is followed by "|". A NULL and an empty
            // string therefore hash differently ("<null>|" against "|"). The separator also keeps
            // "ab","c" apart from "a","bc".
            h.addData(v.isNull() ? QByteArrayLiteral("<null>") : v.toString().toUtf8());
            h.addData(QByteArrayLiteral("|"));
        }
    }
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

// Holds one demo database, built once in initTestCase and shared by every test. Tests that write
// to it do so inside a transaction and roll back, so later tests, including the seed comparison,
// still see freshly generated data. Qt runs the slots in declaration order.
class TestDemoData : public QObject {
    Q_OBJECT

private:
    // Every database file of the run lives here, and QTemporaryDir removes the directory when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    // Connection to the shared database, named "main".
    QSqlDatabase m_db;

    // Opens a new SQLite file under m_dir, creates the schema and then generates the data, in that
    // order. The name serves both as the Qt connection name and as the file name, so each call
    // needs a name not used before. It throws std::runtime_error when the file cannot be opened.
    QSqlDatabase build(const QString &name, const DemoOptions &options)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_dir.filePath(name + QStringLiteral(".sqlite")));
        if (!db.open())
            throw std::runtime_error("open failed");
        createSchema(db);
        generateDemoData(db, options);
        return db;
    }

private Q_SLOTS:
    // The temporary directory must exist before any file is built in it. Failures from build
    // arrive as exceptions, hence the try/catch around the QFAIL.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        try {
            m_db = build(QStringLiteral("main"), smallOptions());
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // Each row pairs a query returning a single value with the text expected back. demoAccounts
    // compares through toString, so an expected QString() accepts both NULL and '', which covers
    // the "open" account and the salesperson code that restricts nothing. Numeric columns compare
    // as text, so 1 must be written "1".
    void demoAccounts_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("DEMO01 terminal 1 password demo")
            << "SELECT sifre1 FROM tb_carisabit WHERE cari_kod='DEMO01'" << md5(QStringLiteral("demo"));
        QTest::newRow("DEMO01 open") << "SELECT cari_durumu FROM VW_CARI WHERE cari_kod='DEMO01'" << QString();
        QTest::newRow("DEMO02 initial password") << "SELECT sifre1 FROM tb_carisabit WHERE cari_kod='DEMO02'"
                                                 << md5(QStringLiteral("vuj"));
        QTest::newRow("DEMO02 must change") << "SELECT SIFRE_DEGISMELI FROM tb_carisabit WHERE cari_kod='DEMO02'"
                                            << QStringLiteral("1");
        QTest::newRow("DEMO03 locked for everything")
            << "SELECT cari_durumu FROM VW_CARI WHERE cari_kod='DEMO03'" << QStringLiteral("C");
        // Querying with a lower-case code must still find the stored upper-case one. The view's
        // comparison on cari_kod must therefore fold ASCII case.
        QTest::newRow("code lookups ignore ASCII case")
            << "SELECT cari_kod FROM VW_CARI WHERE cari_kod='demo03'" << QStringLiteral("DEMO03");
        QTest::newRow("P01 password demo")
            << "SELECT sifre FROM tb_plasiyer WHERE plasiyer_giris_kodu='P01'" << md5(QStringLiteral("demo"));
        QTest::newRow("P01 salesperson") << "SELECT KULLANICI_TIPI FROM tb_plasiyer WHERE plasiyer_giris_kodu='P01'"
                                         << QStringLiteral("1");
        QTest::newRow("DESTEK staff type 2")
            << "SELECT KULLANICI_TIPI FROM tb_plasiyer WHERE plasiyer_giris_kodu='DESTEK'" << QStringLiteral("2");
        QTest::newRow("DESTEK sees every salesperson's customers")
            << "SELECT plasiyer_kodu FROM tb_plasiyer WHERE plasiyer_giris_kodu='DESTEK'" << QString();
        QTest::newRow("P01 reports on its own code")
            << "SELECT plasiyer_kodu FROM tb_plasiyer WHERE plasiyer_giris_kodu='P01'" << QStringLiteral("P01");
        QTest::newRow("DESTEK password demo")
            << "SELECT sifre FROM tb_plasiyer WHERE plasiyer_giris_kodu='DESTEK'" << md5(QStringLiteral("demo"));
        QTest::newRow("settings title") << "SELECT PRG_BASLIK FROM tb_ayarlar" << QStringLiteral("TORVAL OTOMOTİV B2B");
        QTest::newRow("settings version") << "SELECT VERSIYON FROM tb_ayarlar" << QStringLiteral("1.0.0.0");
        QTest::newRow("three stores") << "SELECT STOKBAKIYECOLON FROM tb_ayarlar" << QStringLiteral("3");
        // The count is taken only when the multi-branch flag in the settings is 1. Otherwise the
        // subquery condition fails and the count is 0, so this one row checks both the flag and
        // the three branch rows.
        QTest::newRow("several branches") << "SELECT COUNT(*) FROM TB_SUBELER WHERE (SELECT IS_COKLUSUBE FROM tb_ayarlar)=1"
                                          << QStringLiteral("3");
    }
    // Runs the row's query and requires at least one result row before comparing its first value.
    void demoAccounts()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QSqlQuery q(m_db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        QVERIFY2(q.next(), qPrintable(sql));
        QCOMPARE(q.value(0).toString(), expected);
    }

    // The must-change marker of the initial password follows the password columns.
    void mustChangeMarkerFollowsPasswords()
    {
        // The rollback at the end undoes the password changes below so that the shared accounts
        // keep their documented passwords. The test never writes SIFRE_DEGISMELI itself, so the
        // database must keep the marker in step with the password columns.
        m_db.transaction();
        QSqlQuery q(m_db);
        // DEMO02 starts with the marker set. Replacing sifre1 with another hash must clear it,
        // which gives 0.
        QVERIFY(q.exec(QStringLiteral("update tb_carisabit set sifre1='%1' where cari_kod='DEMO02'").arg(md5(QStringLiteral("yeni")))));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT SIFRE_DEGISMELI FROM tb_carisabit WHERE cari_kod='DEMO02'")).toInt(), 0);
        // Writing the initial-password hash into another password column of an account that had no
        // marker must set it to 1. This shows that the marker depends on the value written, not
        // only on which column changed.
        QVERIFY(q.exec(QStringLiteral("update tb_carisabit set sifre2='%1' where cari_kod='DEMO01'").arg(md5(QStringLiteral("vuj")))));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT SIFRE_DEGISMELI FROM tb_carisabit WHERE cari_kod='DEMO01'")).toInt(), 1);
        // The same rule applies to the salesperson table: storing the initial-password hash for
        // P02 sets its marker.
        QVERIFY(q.exec(QStringLiteral("update tb_plasiyer set sifre='%1' where plasiyer_giris_kodu='P02'").arg(md5(QStringLiteral("vuj")))));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT SIFRE_DEGISMELI FROM tb_plasiyer WHERE plasiyer_giris_kodu='P02'")).toInt(), 1);
        m_db.rollback();
    }

    // The salesperson restriction is a fragment the customer lookups append after their WHERE.
    void salespersonRestrictionSelectsTwoCustomers_data()
    {
        // Each row names a customer source that the restriction fragment must work against
        // unchanged.
        QTest::addColumn<QString>("source");
        QTest::newRow("VW_CARI") << QStringLiteral("VW_CARI");
        QTest::newRow("VW_CARIBAKIYE") << QStringLiteral("VW_CARIBAKIYE");
    }
    void salespersonRestrictionSelectsTwoCustomers()
    {
        QFETCH(QString, source);
        // The fragment is stored text that begins with "AND ". It can therefore follow any WHERE
        // clause, here the neutral "WHERE 1=1".
        const QString fragment =
            scalar(m_db, QStringLiteral("SELECT PLSKISIT FROM tb_plasiyer WHERE plasiyer_giris_kodu='P01'")).toString();
        QVERIFY(fragment.startsWith(QLatin1String("AND ")));
        QSqlQuery q(m_db);
        QVERIFY2(q.exec(QStringLiteral("SELECT cari_kod FROM %1 WHERE 1=1 %2 ORDER BY cari_kod").arg(source, fragment)),
                 qPrintable(q.lastError().text()));
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        // P01's restriction must leave exactly the two demo customers assigned to it, in code
        // order, on both sources.
        QCOMPARE(codes, (QStringList{QStringLiteral("DEMO01"), QStringLiteral("DEMO02")}));
    }

    // Every column the client reads or writes by name on a table or view it uses directly.
    void columnsTheClientUses_data()
    {
        // Column names are separated by spaces. Trailing or doubled spaces are harmless because
        // the split skips empty parts, and case does not matter because both sides are upper-cased
        // before the comparison.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("columns");
        QTest::newRow("tb_ayarlar") << QStringLiteral("tb_ayarlar") << QStringLiteral(
            "teccat_adres ISKATALOG KATALOG_NAME VTSUNUCU_ADRES VTSUNUCU_USER VTSUNUCU_PASSWORD "
            "vtsunucu_dbase WEBADRESI SERINO VERSIYON YAZIHIZI ISK1NAME ISK2NAME ISK3NAME ISK4NAME ISK5NAME "
            "ISK6NAME ISK7NAME KMPISKONTOSU CEPISKNAME DOVIZ_ISVISIBLE HDOKUM_ISPASSWORD ISIRSALIYE "
            "FATURA_KILIT ISSEPETSORGU ISPRINTCHECK FATURA_MESAJ TUM_KILIT TUM_MESAJ PRG_BASLIK "
            "ISMINSIPARIS ISPLSCHANGE IS_SIPARISLIMIT IS_KARGOLIMIT SIPARIS_LIMITMESAJ KARGO_LIMITMESAJ "
            "SIPARIS_LIMITTUTAR KARGO_LIMITTUTAR YASLANDIRMA IRSALIYE_OZELDIZAYN KDVDAHIL ISSIPARISBAKIYE "
            "WEBOEM BANNER_SURE BANNER_TEKRAR YAZI_TEKRAR VADE_UYARI VADE_ALTLIMIT VADE_GECMISGUN "
            "VADE_MESAJ ISBAKIYETAKIBI ISKALEMNOT COKLUCARI PROJE_KODU IS_PROJE AKTARIM_TIPI DEK_SERINO "
            "IS_AKTARIM MUADILVARYOK EKRAN_KARARTMA MUADIL_AYRIEKRAN PRG_BILGI IS_COKLUSUBE PUAN_AKTIF "
            "PUAN_URUN MUADILCOKLUEKLEME SIPARIS_DEGISIM SIPARIS_ISKONTODEGISTIREMESIN SANALPOS_EXTERNAL "
            "IADE_AKTIF CEKSENET_BUGUN_UYARI IADEURL SEPET_HIZLICARI AYLIKBORC_GOSTER STOKBAKIYECOLON "
            "STOKBAKIYECAPTION1 STOKBAKIYECAPTION2 STOKBAKIYECAPTION3 STOKBAKIYECAPTION4 ISKAMPANYA "
            "KAMPANYA_ADRES DUYURU_ADRES SEPET_KARSILANABILIR IS_YOLDASIPMIKTARI KATALOG_GORUNUM RENK1 "
            "RENK2 RENK3 SANALPOS_ISACTIVE SANALPOS_WEB_ADRESYENI SERIOTOGELSIN MUHASEBEONAY "
            "YASLANDIRMACIKSIN MUSTERIISIM YURUYENYAZI POS_IMAGE ALTBANNER FIYATSEKMESI MUADILGELSIN "
            "SIPARIS_UYARISI USTBANNER PROGRAMMUSTERI_ISPASSIVE PROGRAMPLASIYER_ISPASSIVE "
            "PROGRAMPASSIVE_MESSAGE SUBE_KODU DEPO_KODU SUBE_ADI ");
        QTest::newRow("VW_CARI") << QStringLiteral("VW_CARI") << QStringLiteral("cari_kod cari_isim adres1 il ilce tel1 cari_durumu AYNICARI IS_KARGOLIMIT KOSUL_KODU");
        QTest::newRow("VW_CARIBAKIYE") << QStringLiteral("VW_CARIBAKIYE") << QStringLiteral("cari_kod cari_isim tel1 il ilce BAKIYE_R PLASIYER_KODU Kosul_Kodu GRUBU BAKIYE");
        QTest::newRow("vw_liste") << QStringLiteral("vw_liste") << QStringLiteral(
            "stok_kodu stok_adi grup_kodu kod_1 kod_2 MUADIL_GRUP MARKA stok_durum URETICI_KODU "
            "STOK_BAKIYE");
        QTest::newRow("vw_pls_aciksepet") << QStringLiteral("vw_pls_aciksepet") << QStringLiteral("cari_kodu cari_isim ilce il PLASIYER_KODU KALEMADET TUTAR");
        QTest::newRow("vw_musteri_aciksepet") << QStringLiteral("vw_musteri_aciksepet") << QStringLiteral("cari_kodu cari_isim ilce il PLASIYER_KODU GRUBU KAYITTARIH KALEMADET TUTAR");
        QTest::newRow("VW_SIPARIS_TESLIM") << QStringLiteral("VW_SIPARIS_TESLIM") << QStringLiteral("sipno cari_kod cari_isim Tarih");
        QTest::newRow("VW_MUSTERI_SIPARIS") << QStringLiteral("VW_MUSTERI_SIPARIS") << QStringLiteral("FATIRS_NO CARI_KOD CARI_ISIM TARIH");
        QTest::newRow("VW_MARKA") << QStringLiteral("VW_MARKA") << QStringLiteral("MARKA");
        QTest::newRow("vw_tamamlayici_grupstok") << QStringLiteral("vw_tamamlayici_grupstok") << QStringLiteral("stok_kodu aciklama tamamlayici_id");
        QTest::newRow("VRD_VW_STOKSABIT") << QStringLiteral("VRD_VW_STOKSABIT") << QStringLiteral("STOK_KODU STOK_ADI STOK_BAKIYE");
        QTest::newRow("TB_DOVIZ") << QStringLiteral("TB_DOVIZ") << QStringLiteral("DOVIZ_ID DOVIZ_DEGER");
        QTest::newRow("TB_SUBELER") << QStringLiteral("TB_SUBELER") << QStringLiteral("SUBE_KODU DEPO_KODU SUBE_ADI");
        QTest::newRow("TB_PLSKAYIT") << QStringLiteral("TB_PLSKAYIT") << QStringLiteral("KOD ACIKLAMA CEPTEL EMAIL");
        QTest::newRow("tb_plasiyer") << QStringLiteral("tb_plasiyer") << QStringLiteral(
            "plasiyer_giris_kodu sifre kl_baslik kl_carpan kl_iskcarpan kl_resim kl_stok_kodu "
            "kl_stok_adi kl_marka kl_arac kl_ureticikodu kl_muadil kl_stoknot kl_tamamlayici kl_birim "
            "kl_min_siparisadet KL_KOLIADEDI kl_stok_durumu kl_bakiye kl_kampanya kl_liste_fiyati "
            "kl_kampanya_fiyati kl_dovizfiat kl_doviztipi kl_isk1 kl_isk2 kl_isk3 kl_isk4 kl_isk5 "
            "kl_isk6 kl_isk7 kl_net_maliyet kl_kdv_dahil_net_maliyet kl_sizin_fiyatiniz kl_isk_fiat "
            "kl_rafkodu kl_TedarikciDurum");
        QTest::newRow("tb_carisabit") << QStringLiteral("tb_carisabit") << QStringLiteral(
            "cari_kod sifre1 sifre2 sifre3 sifre4 sifre5 sifre6 sifre7 sifre8 sifre9 sifre10 sifre11 "
            "sifre12 CARI_ISIM ADRES1 IL ILCE PLASIYER_KODU KOSUL_KODU CARICARPAN kl_baslik kl_carpan "
            "kl_iskcarpan kl_resim kl_isk_fiat kl_TedarikciDurum KL_KOLIADEDI");
        QTest::newRow("TB_ARAMA") << QStringLiteral("TB_ARAMA") << QStringLiteral("KULLID TERMINALNO KISIT1 SONUC AKTIFSURE LOGINID ZAMANI");
        QTest::newRow("TBLSIPATRA") << QStringLiteral("TBLSIPATRA") << QStringLiteral(
            "FISNO STOK_KODU STHAR_FTIRSIP STHAR_ACIKLAMA STHAR_CARIKOD STHAR_GCKOD STHAR_HTUR "
            "STHAR_GCMIK STHAR_GCMIK2 FIRMA_DOVTUT STHAR_MALFISK KKMALF FIRMA_DOVMAL L_YEDEK9 C_YEDEK6 "
            "STHAR_NF STHAR_BF STHAR_SATISK STHAR_SATISK2 STRA_SATISK3 STRA_SATISK4 STRA_SATISK5 "
            "STRA_SATISK6 STRA_SIPKONT STHAR_TESTAR STHAR_ODEGUN VADE_TARIHI EKALAN1 KOSULKODU "
            "DEPO_KODU SUBE_KODU STHAR_TARIH INCKEYNO YEDEK17");
        QTest::newRow("SIPATRA") << QStringLiteral("SIPATRA") << QStringLiteral("STHAR_HTUR YEDEK17 FISNO STOK_KODU STRA_SIPKONT STHAR_ACIKLAMA STHAR_GCKOD");
        QTest::newRow("TBLSTOKBIL") << QStringLiteral("TBLSTOKBIL") << QStringLiteral("STOK_KODU BILGI");
        QTest::newRow("TBLEVRAK") << QStringLiteral("TBLEVRAK") << QStringLiteral("KOD DOSYAADI BILGI");
        QTest::newRow("TB_STOKSABIT") << QStringLiteral("TB_STOKSABIT") << QStringLiteral("STOK_KODU MUADILID Stok_adi URETICI_KODU ONCEKI_KOD alis_fiat1");
        QTest::newRow("tb_tamamlayici_urun") << QStringLiteral("tb_tamamlayici_urun") << QStringLiteral("tamamlayici_id aciklama");
        QTest::newRow("tb_tamamlayici_urundetay") << QStringLiteral("tb_tamamlayici_urundetay") << QStringLiteral("tamamlayici_id stok_kodu");
        QTest::newRow("tb_robot") << QStringLiteral("tb_robot") << QStringLiteral("inckeyno d_kelime y_kelime");
        QTest::newRow("tb_stoktakiplistesi") << QStringLiteral("tb_stoktakiplistesi") << QStringLiteral("INCKEYNO CARI_KODU STOK_KODU MIKTAR onay");
        QTest::newRow("tb_sepet") << QStringLiteral("tb_sepet") << QStringLiteral(
            "inckeyno cari_kodu stok_kodu miktar plasiyermi plasiyer_kodu terminal_no cep_isk kayit_id "
            "sp_not OZELFIYAT sp_onay");
        QTest::newRow("tb_siparisbakiyeislem") << QStringLiteral("tb_siparisbakiyeislem") << QStringLiteral(
            "inc_key_no cari_kod islem_tarih stok_kodu siparis_no kalan_miktar islem durum ACIKLAMA "
            "KAYITID TERMINALNO kapatan_kullanici kapatma_tarihi");
        QTest::newRow("tb_siparis") << QStringLiteral("tb_siparis") << QStringLiteral(
            "siparis_no cari_kodu kayit_carikodu tarih kayit_tarih plasiyermi plasiyer_kodu kosul_kodu "
            "siparis_not SEVKTIPI SEVKFIRMA SUBE_KODU DEPO_KODU ISNAKLIYE NAKLIYE_TUTAR vade "
            "brut_toplam iskonto kdv genel_toplam genel_isk1o genel_isk2o genel_isk3o genel_isk1t "
            "genel_isk2t genel_isk3t onaylanmis onay_tarih onaylayan aktaran siparis_yanit entegre "
            "entegre_no muhasebe_onay kilitli kilit_sifre kilit_aciklama kilit_kullanici HATAACK");
        QTest::newRow("tb_siparisdetay") << QStringLiteral("tb_siparisdetay") << QStringLiteral(
            "inckeyno siparis_no cari_kodu kayit_tarih stok_kodu miktar brutfiyat netfiyat liste_fiat "
            "kdv_orani isk1 isk2 isk3 isk4 isk5 isk6 genel_isk1 genel_isk2 genel_isk3 doviz_tipi "
            "kosul_kodu kayit_id gonderen_id terminal_no sp_not");
        QTest::newRow("TBLSIPAMAS") << QStringLiteral("TBLSIPAMAS") << QStringLiteral("FATIRS_NO CARI_KODU FTIRSIP TARIH TIPI KOD2 ACIKLAMA UPDATE_KODU");
        QTest::newRow("TBLSTHAR") << QStringLiteral("TBLSTHAR") << QStringLiteral(
            "FISNO STHAR_FTIRSIP STHAR_SIPNUM STHAR_SIP_TURU STHAR_GCKOD STHAR_HTUR STHAR_GCMIK "
            "STHAR_CARIKOD STOK_KODU STRA_SIPKONT EKALAN STHAR_BF STHAR_NF STHAR_SATISK STHAR_SATISK2 "
            "STRA_SATISK3 STRA_SATISK4 STRA_SATISK5 STRA_SATISK6 STHAR_BGTIP SUBE_KODU STHAR_ACIKLAMA "
            "SIRA");
        QTest::newRow("STHAR") << QStringLiteral("STHAR") << QStringLiteral("STHAR_SIP_TURU STHAR_SIPNUM STOK_KODU STRA_SIPKONT STHAR_GCKOD");
        QTest::newRow("TBLFATUIRS") << QStringLiteral("TBLFATUIRS") << QStringLiteral(
            "FATIRS_NO CARI_KODU TARIH KDV GENELTOPLAM FTIRSIP KDV_DAHILMI KOD1 KOD2 ACIKLAMA "
            "KAYITTARIHI KOSULKODU TIPI SUBE_KODU FATKALEM_ADEDI BRUTTUTAR SAT_ISKT GEN_ISK1T "
            "GEN_ISK2T GEN_ISK3T GEN_ISK1O GEN_ISK2O GEN_ISK3O FAT_ALTM1 FAT_ALTM2 ODEMEGUNU "
            "ODEMETARIHI");
        QTest::newRow("TBLFATUEK") << QStringLiteral("TBLFATUEK") << QStringLiteral(
            "FATIRSNO CKOD FKOD SUBE_KODU ACIK1 ACIK2 ACIK3 ACIK4 ACIK5 ACIK6 ACIK7 ACIK8 ACIK9 ACIK10 "
            "ACIK11 ACIK12 ACIK13 ACIK14");
        QTest::newRow("TBLSFATUPRM") << QStringLiteral("TBLSFATUPRM") << QStringLiteral("SUBE_KODU C_YEDEK16");
        QTest::newRow("tblcahar") << QStringLiteral("tblcahar") << QStringLiteral("cari_kod borc alacak");
        QTest::newRow("tb_siparis_temp") << QStringLiteral("tb_siparis_temp") << QStringLiteral("siparis_no stok_kodu");
        QTest::newRow("TB_ZIYARET") << QStringLiteral("TB_ZIYARET") << QStringLiteral("cari_kod tarih giristarih cikistarih notlar");
        QTest::newRow("TB_TAHSILATLISTESI") << QStringLiteral("TB_TAHSILATLISTESI") << QStringLiteral("TL_INCKEYNO TL_CARIKOD TL_TARIH TL_TAHSILATSEKLI TL_VADE TL_MIKTAR TL_NOT TL_KAYDEDEN");
        QTest::newRow("TB_STOKTABLO") << QStringLiteral("TB_STOKTABLO") << QStringLiteral("SIRKET YIL");
        QTest::newRow("tb_snlps_DigerOdemeSistemleri") << QStringLiteral("tb_snlps_DigerOdemeSistemleri") << QStringLiteral("ISAKTIF SISTEM_ADI URL");
        QTest::newRow("TB_BANNER") << QStringLiteral("TB_BANNER") << QStringLiteral("BASLAMA_ZAMANI BITIS_ZAMANI KONUM");
        QTest::newRow("TB_FOOTER") << QStringLiteral("TB_FOOTER") << QStringLiteral("BASLAMA_ZAMANI BITIS_ZAMANI");
        QTest::newRow("tb_reklamdetay") << QStringLiteral("tb_reklamdetay") << QStringLiteral("reklam_id terminal_no musteri_id GOSTERIM_ZAMANI");
        QTest::newRow("TB_ISTEKSIKAYET") << QStringLiteral("TB_ISTEKSIKAYET") << QStringLiteral("CARI_KOD KAYITID MESSAGE");
    }
    void columnsTheClientUses()
    {
        QFETCH(QString, object);
        QFETCH(QString, columns);
        QSqlQuery q(m_db);
        QVERIFY2(q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(object)), qPrintable(q.lastError().text()));
        QSet<QString> have;
        while (q.next())
            have.insert(q.value(0).toString().toUpper());
        QVERIFY2(!have.isEmpty(), qPrintable(object + QStringLiteral(" does not exist")));
        QStringList missing;
        // Collects every listed column the object lacks, so one failure message names all of them
        // instead of only the first.
        for (const QString &c : columns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!have.contains(c.toUpper()))
                missing << c;
        QVERIFY2(missing.isEmpty(), qPrintable(object + QStringLiteral(" lacks ") + missing.join(QStringLiteral(", "))));
    }

    void everyTableAndViewHasRows()
    {
        // The lower bounds of 60 tables and 12 views keep this test from passing vacuously when
        // userObjects filters out too much.
        const QStringList tables = userObjects(m_db, QStringLiteral("table"));
        const QStringList views = userObjects(m_db, QStringLiteral("view"));
        QVERIFY(tables.size() >= 60);
        QVERIFY(views.size() >= 12);
        QStringList empty;
        // Views are counted as well, so a view whose joins match no generated rows is reported as
        // empty just like an empty table.
        for (const QString &t : tables + views)
            if (scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toLongLong() == 0)
                empty << t;
        QVERIFY2(empty.isEmpty(), qPrintable(QStringLiteral("empty: ") + empty.join(QStringLiteral(", "))));
    }

    void sizesFollowTheOptions()
    {
        // The product and customer tables follow the options exactly. The depot table holds one
        // row per product in each of three depots: 3 × 400 = 1200.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TB_STOKSABIT")).toInt(), 400);
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tb_carisabit")).toInt(), 30);
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TB_STOKDEPO")).toInt(), 3 * 400);
        // about 50 account movements per customer
        const int movements = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TBLCAHAR")).toInt();
        // With 30 customers the accepted range is 1050 to 1950 movements, which is roughly 35 to
        // 65 per customer around the expected 50.
        QVERIFY2(movements > 30 * 35 && movements < 30 * 65, qPrintable(QString::number(movements)));
        // With default options the product count is 20000. Scale 10 gives 200000, i.e. the product
        // count grows linearly with scale.
        QCOMPARE(demoProductCount(DemoOptions{}), 20000);
        DemoOptions bench;
        bench.scale = 10;
        QCOMPARE(demoProductCount(bench), 200000);
        QCOMPARE(demoCustomerCount(bench), 2000);
    }

    void sameSeedSameDataOtherSeedOtherData()
    {
        QSqlDatabase again, other;
        try {
            // Two more databases are built alongside "main": one with the same seed, which must
            // match table by table, and one with seed 7, which must differ.
            again = build(QStringLiteral("again"), smallOptions());
            other = build(QStringLiteral("other"), smallOptions(7));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QStringList differing;
        // Compares every application table of "main" with the same-seed copy and collects the
        // names of those that differ, so the failure lists them all.
        for (const QString &t : userObjects(m_db, QStringLiteral("table"))) {
            // rows stamped by SQLite itself at insert time may differ by the clock
            if (t == QLatin1String("sys_info"))
                continue;
            if (tableChecksum(m_db, t) != tableChecksum(again, t))
                differing << t;
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", "))));
        // For a different seed, only the product and customer tables are required to change. Other
        // tables may legitimately coincide.
        QVERIFY(tableChecksum(m_db, QStringLiteral("TB_STOKSABIT")) != tableChecksum(other, QStringLiteral("TB_STOKSABIT")));
        QVERIFY(tableChecksum(m_db, QStringLiteral("tb_carisabit")) != tableChecksum(other, QStringLiteral("tb_carisabit")));
    }

    void buildRefusesAFilledDatabase()
    {
        // Generating into a database that already holds data must throw. The settings table still
        // having exactly one row shows the refused call left no extra settings behind.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, generateDemoData(m_db, smallOptions()));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tb_ayarlar")).toInt(), 1);
    }

    void picturesDecode_data()
    {
        // Each row pairs a file extension, as it appears at the end of DOSYAADI, with the format
        // name QImage uses to decode it.
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("JPG") << QStringLiteral("JPG") << QByteArray("JPEG");
        QTest::newRow("PNG") << QStringLiteral("PNG") << QByteArray("PNG");
        QTest::newRow("BMP") << QStringLiteral("BMP") << QByteArray("BMP");
        QTest::newRow("GIF") << QStringLiteral("GIF") << QByteArray("GIF");
    }
    void picturesDecode()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, format);
        // the statement the picture viewer runs, with RIGHT() written the SQLite way
        QSqlQuery q(m_db);
        // substr with -3 takes the last three characters of the file name. DISTINCT removes
        // repeats of the same picture, so each distinct stored picture is decoded once.
        QVERIFY(q.exec(QStringLiteral("SELECT DISTINCT UPPER(substr(DOSYAADI,-3)) AS UZANTI, BILGI FROM TBLEVRAK")));
        int seen = 0;
        while (q.next()) {
            if (q.value(0).toString() != extension)
                continue;
            ++seen;
            // Decoding with the format forced means a file whose extension does not match its
            // bytes fails here instead of being sniffed as some other format.
            const QImage img = QImage::fromData(q.value(1).toByteArray(), format.constData());
            QVERIFY2(!img.isNull(), qPrintable(extension));
            QVERIFY(img.width() >= 100 && img.height() >= 100);
        }
        // Every format must be used by at least one product, not merely be decodable when present.
        QVERIFY2(seen > 0, qPrintable(QStringLiteral("no %1 picture used by a product").arg(extension)));
    }

    void oneAnimatedGif()
    {
        QSqlQuery q(m_db);
        // LIKE with a leading % matches any stored path ending in that file name. Only the first
        // match is examined.
        QVERIFY(q.exec(QStringLiteral("SELECT BILGI FROM TB_RESIM WHERE DOSYAADI LIKE '%animasyon.gif'")));
        QVERIFY(q.next());
        QByteArray bytes = q.value(0).toByteArray();
        // QImageReader needs a QIODevice, so the bytes are wrapped in a buffer. The buffer refers
        // to the local copy, which stays alive for the whole test.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "gif");
        QVERIFY(reader.supportsAnimation());
        // More than one frame, together with a positive delay after the first frame has been read,
        // shows the GIF is actually animated rather than a single still image.
        QVERIFY2(reader.imageCount() > 1, qPrintable(QString::number(reader.imageCount())));
        QVERIFY(!reader.read().isNull());
        QVERIFY(reader.nextImageDelay() > 0);
    }

    // Pictures are a small shared set; products point at them.
    void picturesAreSharedAndFirstIsJpeg()
    {
        // The picture table holds a fixed 40 pictures regardless of the product count, so products
        // share them. Any picture that is a product's first (SIRA=1) must be a JPG, with the
        // extension compared in upper case.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TB_RESIM")).toInt(), 40);
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TBLEVRAK WHERE SIRA=1 AND upper(DOSYAADI) NOT LIKE '%.JPG'")).toInt(), 0);
    }

    void dataRulesHold_data()
    {
        // Each query returns a count of violations, and dataRulesHold passes only on 0. Rules of
        // the form "N - COUNT(DISTINCT ...)" count how many required states are missing; with all
        // four order states present the first gives 4 − 4 = 0.
        QTest::addColumn<QString>("violations");
        QTest::newRow("balance kept by the movement triggers")
            << "SELECT COUNT(*) FROM tb_carisabit c WHERE abs(c.BAKIYE - (SELECT IFNULL(SUM(BORC-ALACAK),0) FROM TBLCAHAR h "
               "WHERE h.CARI_KOD=c.cari_kod)) > 0.005";
        QTest::newRow("three depots per product")
            << "SELECT COUNT(*) FROM TB_STOKSABIT s WHERE (SELECT COUNT(*) FROM TB_STOKDEPO d WHERE d.STOK_KODU=s.STOK_KODU) <> 3";
        QTest::newRow("stock states are known codes")
            << "SELECT COUNT(*) FROM TB_STOKDEPO WHERE DURUM NOT IN ('1VAR','2KRT','3ARA','3MAL','3YOL','3TOP','4SU','5YOK')";
        QTest::newRow("transferred orders have their ERP order")
            << "SELECT COUNT(*) FROM tb_siparis o WHERE onaylanmis='E' AND NOT EXISTS (SELECT 1 FROM TBLSIPAMAS m WHERE "
               "m.FATIRS_NO=o.entegre_no AND m.FTIRSIP='6' AND m.ACIKLAMA=CAST(o.siparis_no AS TEXT))";
        QTest::newRow("orders have lines")
            << "SELECT COUNT(*) FROM tb_siparis o WHERE NOT EXISTS (SELECT 1 FROM tb_siparisdetay d WHERE d.siparis_no=o.siparis_no)";
        QTest::newRow("delivered never above ordered")
            << "SELECT COUNT(*) FROM TBLSIPATRA WHERE FIRMA_DOVTUT > STHAR_GCMIK OR FIRMA_DOVTUT < 0";
        QTest::newRow("one basket line per customer and product")
            << "SELECT COUNT(*) FROM (SELECT 1 FROM tb_sepet GROUP BY cari_kodu, stok_kodu HAVING COUNT(*) > 1)";
        QTest::newRow("grand total = gross - discount + VAT")
            << "SELECT COUNT(*) FROM tb_siparis WHERE abs(genel_toplam - NAKLIYE_TUTAR - (brut_toplam - iskonto + kdv)) > 0.02";
        QTest::newRow("equivalence groups have at least two members")
            << "SELECT COUNT(*) FROM (SELECT MUADILID FROM TB_STOKSABIT WHERE MUADILID <> 0 GROUP BY MUADILID HAVING COUNT(*) < 2)";
        QTest::newRow("one date-time format")
            << "SELECT (SELECT COUNT(*) FROM tb_siparis WHERE tarih NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
               "[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]') + (SELECT COUNT(*) FROM TB_ARAMA WHERE length(ZAMANI) <> 23)";
        QTest::newRow("one date format")
            << "SELECT COUNT(*) FROM TBLCAHAR WHERE TARIH NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' "
               "OR VADE_TARIHI NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'";
        QTest::newRow("all order states present")
            << "SELECT 4 - COUNT(DISTINCT onaylanmis) FROM tb_siparis WHERE onaylanmis IN ('H','E','X','S')";
        QTest::newRow("open, invoice-locked and locked customers")
            << "SELECT 3 - COUNT(DISTINCT cari_durumu) FROM tb_carisabit WHERE cari_durumu IN ('','B','C')";
        QTest::newRow("a cheque of DEMO01 due today")
            << "SELECT COUNT(*) = 0 FROM TB_CEKSENET WHERE CARI_KOD='DEMO01' AND VADETARIH='2026-12-12' AND DURUM='B'";
        QTest::newRow("current banners on both sides")
            << "SELECT 2 - COUNT(DISTINCT KONUM) FROM TB_BANNER WHERE BASLAMA_ZAMANI <= '2026-12-12 23:59' AND BITIS_ZAMANI >= '2026-12-12'";
        QTest::newRow("products on their way have an open purchase order")
            << "SELECT COUNT(*) FROM TB_STOKDEPO d WHERE DEPO_KODU=1 AND DURUM='3YOL' AND NOT EXISTS (SELECT 1 FROM TBLSIPATRA t "
               "WHERE t.STOK_KODU=d.STOK_KODU AND t.STHAR_GCKOD='G' AND t.STHAR_HTUR='H')";
    }
    void dataRulesHold()
    {
        // The result is read as a 64-bit integer, so both COUNT(*) values and the 0/1 of a
        // comparison fit.
        QFETCH(QString, violations);
        QSqlQuery q(m_db);
        QVERIFY2(q.exec(violations), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 0);
    }

    // The ERP component updates order lines and stock movements through their component names.
    void componentNamesAreUpdatable()
    {
        QSqlQuery q(m_db);
        // Picks one existing line with STHAR_GCKOD 'C' and STHAR_HTUR 'H'. Its key values are
        // reused below, so the update is known to hit a real row.
        QVERIFY(q.exec(QStringLiteral("SELECT FISNO, STOK_KODU, STRA_SIPKONT, STHAR_ACIKLAMA FROM TBLSIPATRA "
                                      "WHERE STHAR_GCKOD='C' AND STHAR_HTUR='H' LIMIT 1")));
        QVERIFY(q.next());
        const QString fis = q.value(0).toString(), stok = q.value(1).toString(), cari = q.value(3).toString();
        const int line = q.value(2).toInt();
        // Both updates are rolled back at the end. Otherwise the 'H' line picked here and the
        // STHAR_SIP_TURU values would stay changed for the later tests and the seed comparison.
        m_db.transaction();
        QSqlQuery u(m_db);
        // The update goes through the name SIPATRA. The check that follows reads TBLSIPATRA, so
        // the change must reach the underlying table.
        QVERIFY2(u.exec(QStringLiteral("UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = '2026-12-12 10:00:00.000' WHERE FISNO = '%1' "
                                       "AND STOK_KODU = '%2' AND STRA_SIPKONT = '%3'AND STHAR_ACIKLAMA = '%4' AND STHAR_GCKOD = 'C'")
                            .arg(fis, stok).arg(line).arg(cari)),
                 qPrintable(u.lastError().text()));
        // Concatenating the two columns checks both updated values in one comparison: 'K' followed
        // by the timestamp.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT STHAR_HTUR || YEDEK17 FROM TBLSIPATRA WHERE FISNO='%1' AND STRA_SIPKONT=%2")
                                  .arg(fis).arg(line)).toString(),
                 QStringLiteral("K2026-12-12 10:00:00.000"));
        // This update through STHAR touches every row with STHAR_FTIRSIP '3'. The count afterwards
        // must find none left in TBLSTHAR with another order type.
        QVERIFY2(u.exec(QStringLiteral("UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_FTIRSIP = '3'")),
                 qPrintable(u.lastError().text()));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_FTIRSIP='3' AND STHAR_SIP_TURU<>'K'")).toInt(), 0);
        m_db.rollback();
    }

    // Columns the client reads back without writing them get their value from the server.
    void defaultsFillUnwrittenColumns()
    {
        // Every insert below is rolled back, so the placeholder customer and product codes never
        // reach the shared data.
        m_db.transaction();
        QSqlQuery q(m_db);
        // ZAMANI is left out of the column list, yet it must come back as 23 characters of text,
        // the date-time form checked in dataRulesHold_data.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE,LOGINID) VALUES('DEMO01',1,'x',0,0,1)")));
        const QString zamani = scalar(m_db, QStringLiteral("SELECT ZAMANI FROM TB_ARAMA WHERE rowid=last_insert_rowid()")).toString();
        QCOMPARE(zamani.size(), 23);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO tb_sepet(cari_kodu,stok_kodu,miktar,plasiyermi,plasiyer_kodu,terminal_no,cep_isk,"
                                      "kayit_id,sp_not,OZELFIYAT) VALUES('DEMO01','X-1',1,'H','',1,0,'DEMO01','',0)")));
        // sp_onay, and onay below, are not written by the client's insert and must default to 0.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT sp_onay FROM tb_sepet WHERE rowid=last_insert_rowid()")).toInt(), 0);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO tb_stoktakiplistesi(CARI_KODU,STOK_KODU,MIKTAR) VALUES('DEMO01','X-1',1)")));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT onay FROM tb_stoktakiplistesi WHERE rowid=last_insert_rowid()")).toInt(), 0);
        // Only the code is given. The kl_ columns read next must still get values from the table's
        // defaults.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO tb_carisabit(cari_kod) VALUES('YENI01')")));
        // new accounts see the usual columns
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT kl_stok_kodu + kl_stok_adi + kl_liste_fiyati FROM tb_carisabit WHERE cari_kod='YENI01'")).toInt(), 3);
        m_db.rollback();
    }

    void gifRoundTrip_data()
    {
        // The size and number of colours of the test image. Together with the fixed generator
        // below, they decide the exact pixels.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("colours");
        // A single pixel and an odd 17 × 9 image exercise the smallest sizes. 216 colours over 300
        // × 200 = 60000 pixels give varied data.
        QTest::newRow("one pixel") << 1 << 1 << 1;
        QTest::newRow("two colours") << 17 << 9 << 2;
        QTest::newRow("full table, resets") << 300 << 200 << 216; // enough codes to fill the 4096-entry table
    }
    void gifRoundTrip()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, colours);
        // colours of the writer's cube decode exactly
        QImage img(width, height, QImage::Format_RGB32);
        // A linear congruential generator with a fixed start makes every run draw the same pixels,
        // so a failure can be reproduced.
        quint32 state = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                state = state * 1103515245u + 12345u;
                const int c = int((state >> 16) % quint32(colours));
                // Index c is spread over a 6 × 6 × 6 cube in steps of 51. For example, c = 0 gives
                // black, c = 1 gives (0, 0, 51), and c = 215 gives 5 × 51 = 255 on all three
                // channels.
                img.setPixel(x, y, qRgb((c / 36) * 51, ((c / 6) % 6) * 51, (c % 6) * 51));
            }
        // The writer is given one frame made from the test image.
        const QByteArray gif = varendo::server::demo::writeGif({{img, 0}});
        // The decoded image is converted to the same RGB32 format as the source, so pixel()
        // returns comparable values on both sides.
        const QImage back = QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(back.size(), img.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                QCOMPARE(back.pixel(x, y), img.pixel(x, y));
    }
};

// Runs the tests with a non-GUI application object. The .moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDemoData)
#include "test_demo_data.moc"
