#pragma once
// Equivalence groups, complementary groups and search-word corrections without widgets: the
// statements of the equivalents dialog and its ordering rule, the group maintenance writes, the
// complementary list criterion and the letter folding of the corrections dialog.

#include "row_set.h"

#include <QString>
#include <QStringList>

namespace varendo {

class StatementEngine;
class TProgramUser;

namespace MuadilTexts {
inline const QString DialogCaption = QStringLiteral("Muadil");
inline const QString MaintenanceCaption = QStringLiteral("Muadil Stok Tanımlama");
inline const QString GroupQuestion = QStringLiteral("Seçili stoklar muadil yapılacak eminmisiniz");
inline const QString Grouped = QStringLiteral("Seçilen stoklar muadil yapıldı..");
inline const QString UngroupQuestion = QStringLiteral("Seçili stoklar muadillikten çıkarılacak eminmisiniz");
inline const QString Ungrouped = QStringLiteral("Seçilen stoklar muadillikten çıkarıldı..");
inline const QString NothingSelected = QStringLiteral("Listeden en az bir stok seçmelisiniz..");
} // namespace MuadilTexts

namespace MuadilSql {
inline const QString Liste = QStringLiteral("EXEC ap_MuadilStok :CARIKOD,:MUADILID,:ISPLASIYER");
inline const QString HizliStok = QStringLiteral("EXEC ap_HizliStok :METIN,:MARKA,:MUADILID");
inline const QString Marka = QStringLiteral("EXEC ap_Marka");
inline const QString NextGroup = QStringLiteral("SELECT MAX(MUADILID) + 1 FROM TB_STOKSABIT");
inline const QString PutInto = QStringLiteral("UPDATE TB_STOKSABIT SET MUADILID=:MUID WHERE STOK_KODU =:KOD");
inline const QString TakeOut = QStringLiteral("UPDATE TB_STOKSABIT SET MUADILID=0 WHERE STOK_KODU =:KOD");
} // namespace MuadilSql

// The group's products with the customer's prices.
RowSet MuadilStok(StatementEngine &db, const QString &cariKodu, const QString &muadilId, bool plasiyer);
// The maintenance dialog's list (each criterion empty when not given).
RowSet HizliStok(StatementEngine &db, const QString &metin, const QString &marka, const QString &muadilId);

// Ordering one row of the equivalents dialog: the quantity must be a multiple of the minimum (a
// minimum of 0 counts as 1) and at least 1. A refusal puts the focus on the quantity; `message`
// is shown when not empty.
struct MuadilSiparisKarari {
    bool ok = false;
    QString message;
};
MuadilSiparisKarari MuadilSiparisDegerlendir(qint64 miktar, int minSiparis);
// Writes the quantity into the current customer's basket: a new line, or the existing line's
// quantity replaced (its pocket discount, note and special price kept). Throws DbError.
qint64 MuadilSiparisYaz(StatementEngine &db, const TProgramUser &user, const QString &stokKodu, qint64 miktar);

// Puts the products into one new group (the largest number in use plus one), all or none: a
// product of another group moves, the rest of that group keeps its number. Returns the number.
// Throws DbError with nothing changed.
qint64 MuadilGrupla(StatementEngine &db, const QStringList &stokKodlari);
// Takes the products out of their groups (number 0), all or none. Throws DbError.
void MuadildenCikar(StatementEngine &db, const QStringList &stokKodlari);

namespace TamamlayiciSql {
inline const QString Gruplar = QStringLiteral("select * from vw_tamamlayici_grupstok where stok_kodu=:stok_kodu");
inline const QString Kodlar = QStringLiteral("select stok_kodu from tb_tamamlayici_urundetay where tamamlayici_id=:id");
inline const QString GrupListesi = QStringLiteral("SELECT * FROM tb_tamamlayici_urun ORDER BY aciklama");
inline const QString Detay = QStringLiteral("SELECT *  FROM tb_tamamlayici_urundetay where tamamlayici_id=:tamamlayici_id");
inline const QString Adlar = QStringLiteral(
    "SELECT  tamamlayici_id,tb_tamamlayici_urundetay.stok_kodu,Stok_adi  FROM tb_tamamlayici_urundetay,tb_stoksabit where  "
    "tb_tamamlayici_urundetay.stok_kodu=tb_stoksabit.stok_kodu and tamamlayici_id=:tamamlayici_id");
inline const QString KodKontrol = QStringLiteral("select stok_kodu from tb_stoksabit where stok_kodu=:stok_kodu");
} // namespace TamamlayiciSql

namespace TamamlayiciTexts {
inline const QString PickerCaption = QStringLiteral("Tamamlayıcı Ürün");
inline const QString MaintenanceCaption = QStringLiteral("Tamamlayıcı Grup Stok Tanımlama");
inline const QString DeleteQuestion = QStringLiteral("Kayıt silinecek eminmisiniz....");
inline const QString GroupFirst = QStringLiteral("Tamamlayıcı Grubunu tanımlamalısınız...");
} // namespace TamamlayiciTexts

// The search's complementary criterion: a blank and the codes in parentheses, each in single quotes
// with inner quotes doubled: " ('A1','B2')". It travels as a bound value, never inside a statement.
QString TamamlayiciListesi(const QStringList &stokKodlari);

// The corrections dialog's folding: İ Ğ Ş ı Ç Ö Ü become I G S I C O U; everything else stays.
QString RobotKatla(const QString &text);

namespace RobotSql {
inline const QString Liste = QStringLiteral("select * from tb_robot order by d_kelime");
inline const QString Acilis = QStringLiteral("select * from tb_robot where d_kelime like :d_kelime");
inline const QString Kelime = QStringLiteral("select * from tb_robot where d_kelime=:d_kelime");
inline const QString Anahtar = QStringLiteral("select * from tb_robot where inckeyno=:inckeyno");
} // namespace RobotSql

namespace RobotTexts {
inline const QString Caption = QStringLiteral("Robot Kelime Kayıtları");
inline const QString DeleteQuestion = QStringLiteral("Kayıt Silinecek eminmisiniz");
} // namespace RobotTexts

} // namespace varendo
