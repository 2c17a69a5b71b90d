#pragma once
// The watch list: products a customer waits for (tb_stoktakiplistesi), the hourly arrival check and
// the move of the approved arrivals into the basket.
//
//   TakipListesineEkle      the add dialog's write (duplicate check, nothing for quantity 0)
//   GelenleriGetir          watched products of the customer that are in stock now ("1VAR", "2KRT")
//   SepeteTasi              approved arrivals into the basket in one transaction: a product already
//                           in the basket gets the watched quantity added to its line (one line per
//                           customer and product); the watch rows go. All or nothing.
//   TTakipDenetimi          the check run by the timer and the toolbar button: stops the timer,
//                           shows the arrivals, starts the timer again (the rhythm restarts); an
//                           error leaves the timer stopped.
// Dialogs: TfrmTakipListesiEkle ("Takip Listesine Ekle"), TfrmTakipListesiGelenler ("Takip Listesi
// Gelenler").

#include "row_set.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QSpinBox;
class QTimer;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
struct BasketWriter;

namespace TakipSql {
inline const QString Varmi = QStringLiteral(
    "SELECT STOK_KODU FROM TB_STOKTAKIPLISTESI WHERE CARI_KODU=:CARIKODU AND STOK_KODU=:STOKKODU");
inline const QString Ekle = QStringLiteral(
    "INSERT INTO tb_stoktakiplistesi\n(CARI_KODU,STOK_KODU,MIKTAR)\nVALUES\n(:CARI_KODU,:STOK_KODU,:MIKTAR)");
inline const QString Gelenler = QStringLiteral(
    "select inckeyno,vw_liste.stok_kodu,stok_adi,miktar,stok_durum,onay,MARKA,URETICI_KODU from "
    "tb_stoktakiplistesi,vw_liste where tb_stoktakiplistesi.stok_kodu=vw_liste.stok_kodu\n"
    "and cari_kodu=:cari_kodu and stok_durum  IN ('1VAR','2KRT')");
inline const QString OnayYaz = QStringLiteral("update tb_stoktakiplistesi set onay=:onay where inckeyno=:inckeyno");
inline const QString Sil = QStringLiteral("DELETE FROM tb_stoktakiplistesi where INCKEYNO=:KEY");
inline const QString Liste = QStringLiteral("EXEC ap_TakipListesi :CARIKOD");
inline const QString Tum = QStringLiteral("EXEC ap_TakipListesiTum :PLASIYERKODU");
} // namespace TakipSql

namespace TakipMetin {
inline const QString ZatenVar = QStringLiteral("Daha önce Takip listesine eklemişsiniz.");
inline const QString MiktarGiriniz = QStringLiteral("Takip listesine eklemek için miktar girmelisiniz...");
inline const QString OnaySecilmedi = QStringLiteral("Sepete ekleme istediğiniz satırları Onaylamalısınız...");
inline const QString Eklendi = QStringLiteral("Takip listesindeki ürünler sepete eklendi...");
} // namespace TakipMetin

enum class TakipEkleSonuc { Eklendi, ZatenVar, Yazilmadi };
TakipEkleSonuc TakipListesineEkle(StatementEngine &db, const QString &cariKodu, const QString &stokKodu, int miktar);

RowSet GelenleriGetir(StatementEngine &db, const QString &cariKodu);
void TakipOnayYaz(StatementEngine &db, qint64 inckeyno, bool onay);

struct TakipSatiri {
    qint64 inckeyno = 0;
    QString stokKodu;
    double miktar = 0;
};
// The approved rows of an arrivals result, in list order.
QList<TakipSatiri> OnayliSatirlar(const RowSet &gelenler);
// Moves the rows into the customer's basket and deletes them from the watch list, in one
// transaction. Returns the number of rows moved; throws DbError with nothing changed.
int SepeteTasi(StatementEngine &db, const QString &cariKodu, const QList<TakipSatiri> &satirlar,
               const BasketWriter &writer);

// "Takip Listesine Ekle": product code and name, the quantity wanted.
class TfrmTakipListesiEkle : public QDialog {
    Q_OBJECT
public:
    TfrmTakipListesiEkle(StatementEngine &db, const QString &cariKodu, const QString &stokKodu,
                         const QString &stokAdi, QWidget *parent = nullptr);
    QSpinBox *miktar() const { return edtMiktar; }
    void TakibeEkle();
    TakipEkleSonuc sonuc() const { return m_sonuc; }

private:
    StatementEngine &m_db;
    QString m_cari, m_stok;
    QSpinBox *edtMiktar;
    TakipEkleSonuc m_sonuc = TakipEkleSonuc::Yazilmadi;
};

// "Takip Listesi Gelenler": the arrived products with their "Onay" ticks.
class TfrmTakipListesiGelenler : public QDialog {
    Q_OBJECT
public:
    TfrmTakipListesiGelenler(StatementEngine &db, const TProgramUser &user, RowSet gelenler,
                             QWidget *parent = nullptr);
    DataGrid *grid() const { return m_grid; }
    // Ticks (or unticks) a row's "Onay" as the check box cell does.
    void OnayDegistir(int row, bool onay);
    void SepeteEkle();

private:
    StatementEngine &m_db;
    const TProgramUser &m_user;
    DataGrid *m_grid;
};

// The arrival check of the main window.
class TTakipDenetimi : public QObject {
    Q_OBJECT
public:
    TTakipDenetimi(std::function<StatementEngine *()> db, const TProgramUser &user, QTimer *timer,
                   QObject *parent = nullptr);
    // Runs dialogs (tests replace it); default exec() with the window as parent.
    void setDialogGosterici(std::function<int(QDialog *)> f) { m_goster = std::move(f); }
    void setPencere(std::function<QWidget *()> f) { m_pencere = std::move(f); }
    // After rows were moved into the basket (the basket page reopens when shown).
    void setSepetDegisti(std::function<void()> f) { m_sepetDegisti = std::move(f); }
    void Denetle();
    int denetimSayisi() const { return m_sayi; }

private:
    std::function<StatementEngine *()> m_db;
    const TProgramUser &m_user;
    QPointer<QTimer> m_timer;
    std::function<int(QDialog *)> m_goster;
    std::function<QWidget *()> m_pencere;
    std::function<void()> m_sepetDegisti;
    int m_sayi = 0;
    bool m_calisiyor = false;
};

} // namespace varendo
