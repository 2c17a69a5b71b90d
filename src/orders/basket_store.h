#pragma once
// The server basket tb_sepet of the current customer: the line lookup and write that keep one line
// per customer and product, marking, deleting, moving, the listing with its totals (ap_Sepet) and
// the order balance put back into the basket. No widgets; every call runs on the given connection and
// throws DbError on failure.

#include "decimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace varendo {

class StatementEngine;
class TProgramUser;
class RowSet;

// Who writes a line: taken from the logged-in user on every write.
struct BasketWriter {
    QString plasiyermi = QStringLiteral("H");
    QString plasiyerKodu;
    int terminalNo = 0;
    QString kayitId; // customer code for a customer, salesperson code for a salesperson

    static BasketWriter fromUser(const TProgramUser &user);
};

// Which lines a basket command sees: "Kullanıcı Sepeti" (the writer's own lines) or "Tüm Sepet".
struct BasketScope {
    QString cariKodu;
    QString plasiyermi = QStringLiteral("H");
    QString plasiyerKodu;
    int terminalNo = 0;
    bool tumu = true;

    static BasketScope fromUser(const TProgramUser &user, bool tumu);
};

// The existing line of a product (SepetKotrol).
struct BasketLine {
    bool found = false;
    qint64 inckeyno = 0;
    double miktar = 0;
    double cepIsk = 0;
    QString kayitId;
    QString spNot;
    double ozelFiyat = 0;
};

// Totals of ap_Sepet's output values.
struct BasketTotals {
    Decimal brut;      // @BRUTTUTAR
    Decimal satirIsk;  // @SATIRISK
    Decimal toplamIsk; // @TOPLAMISK
    Decimal kdv;       // @KDV
    Decimal araToplam() const { return brut - toplamIsk; }
    Decimal genelToplam() const { return brut - toplamIsk + kdv; }
};

struct SatisfiableTotals {
    Decimal toplam; // TOPLAMTUTAR
    Decimal kdv;    // KDVTUTAR
    Decimal genelToplam() const { return toplam + kdv; }
};

namespace BasketSql {
inline const QString Lookup = QStringLiteral(
    "SELECT inckeyno,miktar,cep_isk,kayit_id,sp_not,OZELFIYAT from tb_sepet where stok_kodu=:stok_kodu\n"
    "and cari_kodu=:cari_kodu");
inline const QString Insert = QStringLiteral(
    "insert into tb_sepet (cari_kodu,stok_kodu,miktar,plasiyermi,plasiyer_kodu,terminal_no,cep_isk,kayit_id,sp_not,OZELFIYAT) "
    "values (:cari_kodu,:stok_kodu,:miktar,:plasiyermi,:plasiyer_kodu,:terminal_no,:cep_isk,:kayit_id,:sp_not,:OZELFIYAT)");
inline const QString Update = QStringLiteral(
    "update tb_sepet set miktar=:miktar,cep_isk=:cep_isk,plasiyermi=:plasiyermi,plasiyer_kodu=:plasiyer_kodu,"
    "terminal_no=:terminal_no,kayit_id=:kayit_id,sp_not=:sp_not,OZELFIYAT=:OZELFIYAT where inckeyno=:inckeyno");
inline const QString MarkAll = QStringLiteral("update tb_sepet set sp_onay=:onay where cari_kodu=:cari_kodu");
inline const QString MarkAllUser = QStringLiteral(
    "and plasiyermi=:plasiyermi and plasiyer_kodu=:plasiyer_kodu and terminal_no=:terminal_no");
inline const QString MarkLine = QStringLiteral("update tb_sepet set sp_onay=:onay where inckeyno=:inckeyno");
inline const QString DeleteLine = QStringLiteral("EXEC ap_SepetDeleteID :KEY");
inline const QString DeleteBasket = QStringLiteral("EXEC ap_SepetDelete :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU");
inline const QString Satisfiable = QStringLiteral(
    "EXEC ap_SepetKarsilanabilirTutar :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU");
inline const QString MoveMarked = QStringLiteral("EXEC ap_SepetCariDegisim :EskiCariKod,:YeniCariKod,:PLASIYERKODU,:TumSepet");
inline const QString CustomerLookup = QStringLiteral("SELECT CARI_KOD,CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD=:CARIKOD");
inline const QString CustomerLookupSalesperson = QStringLiteral("AND PLASIYER_KODU =:PLASIYERKODU");
inline const QString OpenOrderQuantity = QStringLiteral("EXEC ap_BekleyenSiparisMiktar :STOKKODU,:CARIKODU");
inline const QString BalanceAction = QStringLiteral(
    "insert into tb_siparisbakiyeislem (cari_kod,islem_tarih,stok_kodu,siparis_no,kalan_miktar,islem,ACIKLAMA,durum,KAYITID,TERMINALNO) "
    "values (:cari_kod,:islem_tarih,:stok_kodu,:siparis_no,:kalan_miktar,:islem,:ACIKLAMA,:durum,:KAYITID,:TERMINALNO)");
} // namespace BasketSql

class BasketStore {
public:
    explicit BasketStore(StatementEngine &engine) : m_engine(engine) {}

    // The customer's line of a product, whoever wrote it.
    BasketLine lookup(const QString &cariKodu, const QString &stokKodu);

    // Inserts the line, or updates the customer's existing line of the product (the writer columns
    // then become this writer's). Lookup and write run in one transaction, so two workstations adding
    // the same product at once end with one line, owned by the last writer. Returns the line's key.
    qint64 writeLine(const QString &cariKodu, const QString &stokKodu, Decimal miktar, Decimal cepIsk,
                     const QString &note, Decimal ozelFiyat, const BasketWriter &writer);
    // The equivalents dialog and the watch list: quantity only; an existing line keeps its pocket
    // discount, note and special price.
    qint64 writeQuantity(const QString &cariKodu, const QString &stokKodu, Decimal miktar, const BasketWriter &writer);
    // Several quantity-only writes (as writeQuantity) in one transaction: all lines or none. Returns
    // the number of lines written; throws DbError with the basket unchanged.
    int writeQuantities(const QString &cariKodu, const QList<QPair<QString, Decimal>> &lines, const BasketWriter &writer);

    // "Tümünü Seç" / "Tümünü Boşalt".
    void markAll(const BasketScope &scope, bool onay);
    // The "Onay" cell of one line.
    void markLine(qint64 inckeyno, bool onay);
    void deleteLine(qint64 inckeyno);
    void deleteBasket(const BasketScope &scope);
    void moveMarked(const QString &eskiCariKod, const QString &yeniCariKod, const QString &kullaniciKodu, bool tumSepet);

    // The customer of the move dialog; nullopt when not found (or not the salesperson's customer).
    std::optional<QString> customerName(const QString &cariKodu, const QString &cariPlasiyerKodu);

    // Open ordered quantity of a product for a customer (0 when no row).
    double openOrderQuantity(const QString &stokKodu, const QString &cariKodu);

    // ap_Sepet: the lines and the four totals. Totals are 0 for an empty result.
    struct Listing;
    Listing open(const BasketScope &scope);
    std::optional<SatisfiableTotals> satisfiable(const BasketScope &scope);

    // Puts an open order balance back into the basket. Refused (false, message) when the product is
    // in the basket already; the balance action and the line are written in one transaction.
    struct BalanceResult {
        bool written = false;
        QString message; // shown by the caller
        int kind = 1;
    };
    static QString BalanceAlreadyInBasket() { return QStringLiteral("Bu ürün daha önce sepete eklenmiş.."); }
    static QString BalanceQuestion() { return QStringLiteral("Sipariş bakiyesi sepete eklenecek onaylıyormusunuz"); }
    // Checks the line first; `confirm` asks the question (after the check). Throws DbError.
    template <typename Confirm>
    BalanceResult balanceToBasket(const QString &cariKodu, const QString &stokKodu, const QString &fisNo,
                                  double kalanMiktar, const BasketWriter &writer, Confirm confirm)
    {
        if (lookup(cariKodu, stokKodu).found)
            return {false, BalanceAlreadyInBasket(), 1};
        if (!confirm())
            return {false, QString(), 1};
        return writeBalance(cariKodu, stokKodu, fisNo, kalanMiktar, writer);
    }

private:
    BalanceResult writeBalance(const QString &cariKodu, const QString &stokKodu, const QString &fisNo, double kalanMiktar,
                               const BasketWriter &writer);
    qint64 writeInTransaction(const QString &cariKodu, const QString &stokKodu, Decimal miktar,
                              const std::optional<Decimal> &cepIsk, const std::optional<QString> &note,
                              const std::optional<Decimal> &ozelFiyat, const BasketWriter &writer);
    qint64 writeLocked(const QString &cariKodu, const QString &stokKodu, Decimal miktar,
                       const std::optional<Decimal> &cepIsk, const std::optional<QString> &note,
                       const std::optional<Decimal> &ozelFiyat, const BasketWriter &writer);

    StatementEngine &m_engine;
};

} // namespace varendo

#include "row_set.h"

namespace varendo {
struct BasketStore::Listing {
    RowSet rows;
    BasketTotals totals;
};
} // namespace varendo
