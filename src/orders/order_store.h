#pragma once
// The statements of order tracking, the approval list and the order detail, without widgets: the
// order header and its lines, the finance figures, the margin grade, the totals written back, line
// edits and deletes, approvals, lock and unlock, the retry of a failed transfer, and the order back
// into the basket. Every value is bound.

#include "decimal.h"
#include "order_totals.h"
#include "row_set.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace varendo {

class StatementEngine;
class TProgramUser;

// The order header as the detail dialog and the transfer read it.
struct SiparisHeader {
    int siparisNo = 0;
    QString cariKodu, kayitCariKodu, cariIsim;
    QString plasiyermi, plasiyerKodu, kartPlasiyerKodu;
    QString siparisNot, sevkTipi, sevkFirma;
    int subeKodu = 0, depoKodu = 1;
    bool isKosul = false, isNakliye = false;
    Decimal nakliyeTutar, cariCarpan = Decimal::fromInt(1);
    QString muhasebeOnay, kilitli, onaylanmis, entegreNo;
    std::array<Decimal, 3> genel{};
};

// One order line as the transfer reads it.
struct SiparisLine {
    qint64 inckeyno = 0;
    QString stokKodu;
    Decimal miktar;
    int depoKodu = 1;
    Decimal kdvOrani;
    std::array<Decimal, 6> isk{};
    Decimal brutfiyat;
    QString spNot;
};

// The header statement of the detail dialog (tb_siparis joined with the customer).
extern const char *const OrderHeaderSql;

SiparisHeader HeaderFromRow(const RowSet &rows, int row);
std::optional<SiparisHeader> LoadOrderHeader(StatementEngine &e, int siparisNo, RowSet *raw = nullptr);
// "EXEC ap_SiparisDetayKalem :siparis_no".
RowSet LoadOrderLineRows(StatementEngine &e, int siparisNo);
QList<SiparisLine> LinesFromRows(const RowSet &rows);

// The finance box: debit and credit of the customer's ERP movements (each 0 unless above 0).
struct FinanceFigures {
    Decimal borc, alacak;
    Decimal bakiye() const { return borc > alacak ? borc - alacak : alacak - borc; }
};
FinanceFigures LoadFinance(StatementEngine &e, const QString &kayitCariKodu);

// The margin grade of the order ("" for a net total of 0).
QString LoadMarginGrade(StatementEngine &e, int siparisNo);

// Recomputes the totals from the lines and writes them into the order. Returns what was written.
OrderTotals RecalculateOrderTotals(StatementEngine &e, int siparisNo, const QString &cariKodu,
                                   const std::array<Decimal, 3> &genel);

// The line edit: quantity and six discounts of one line in one transaction (rolled back on error).
void UpdateOrderLine(StatementEngine &e, qint64 inckeyno, Decimal miktar, const std::array<Decimal, 6> &isk);
void DeleteOrderLine(StatementEngine &e, qint64 inckeyno);
void ApproveForAccounting(StatementEngine &e, int siparisNo, const QString &userCode);
void DeleteOrder(StatementEngine &e, int siparisNo, const QString &userCode);

// Lock ("E") with password and reason; unlock with the exact password. Unlock returns false for a
// wrong password (nothing written).
void LockOrder(StatementEngine &e, int siparisNo, const QString &sifre, const QString &aciklama, const QString &userCode);
bool UnlockOrder(StatementEngine &e, int siparisNo, const QString &storedSifre, const QString &enteredSifre);
// "Tekrar Dene": a failed order ("X") waits again. False when the order is not in state "X".
bool RetryFailedOrder(StatementEngine &e, int siparisNo);
// "Sipariş içeriğini sepete ekle" for the user.
void OrderToBasket(StatementEngine &e, int siparisNo, const TProgramUser &user);
// The waiting-order list ("EXEC ap_BekleyenSiparis :KILIT").
RowSet LoadWaitingOrders(StatementEngine &e, bool kilitlilerGelmesin);

} // namespace varendo
