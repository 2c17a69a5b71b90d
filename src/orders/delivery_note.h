#pragma once
// Orders to delivery note, order closing and order balance actions, without widgets: the open-line
// lists, the quantity to deliver, the selection total, writing a delivery note through the ERP
// component (kind 2), the two closing statements per line, settling balance actions and the rules
// of a customer's balance request.

#include "decimal.h"
#include "erp/erp_component.h"
#include "row_set.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace varendo {

class StatementEngine;

namespace DeliveryTexts {
inline const QString NetsisBaglanti = QStringLiteral("Netsis Server'e bağlanamadı !...");
inline const QString SatirSec = QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz...");
inline const QString StokYok = QStringLiteral("Teslim edilecek stok bulunamadı......");
inline const QString IrsaliyeSoru = QStringLiteral("Sipariş irsaliyeleştirilecek. Eminmisiniz");
inline const QString IrsaliyeTamam = QStringLiteral("Sipariş hatasız bir şekilde irsaliyeye çevrildi...");
inline const QString KapatSatirSec = QStringLiteral("Kapatılacak satırları seçmelisiniz...");
inline const QString KapatSoru = QStringLiteral("Siparişler Kapatılacak. Eminmisiniz");
inline const QString KapatTamam = QStringLiteral("Siparişler Kapatıldı");
inline const QString IslemSec = QStringLiteral("En az bir sipariş için işlem seçmelisiniz...");
inline const QString AciklamaDoldur = QStringLiteral("Açıklama kısmını doldurmalısınız...");
inline const QString IslemKaydetSoru = QStringLiteral("Sipariş Bakiye İşlemleri kaydedilecek eminmisiniz?.");
inline const QString IslemKapatSoru = QStringLiteral("Sipariş Bakiye İşlemleri Kapatılacak Eminmisiniz..");
inline const QString IslemTamam = QStringLiteral("İşlemler tamamlandı..");
inline QString FaturaKaydedilemedi(const QString &e) { return QStringLiteral("Fatura Kaydedilemedi. Hata mesaji: %1").arg(e); }
inline QString IrsaliyeBasilamadi(const QString &e) { return QStringLiteral("Irsaliye Basılamadı. Hata mesaji: %1").arg(e); }
} // namespace DeliveryTexts

// The quantity to deliver now: the smaller of what is still open and what is in stock (never below 0).
double KesilecekMiktar(double kalan, double stokBakiye);
// "Seçilenlerin Tutarı : " + the sum of NETTUTAR over the given rows, "0.00".
double SelectionTotal(const RowSet &rows, const QList<int> &selected);
QString SelectionTotalText(double total);

// Which open lines to list.
struct OpenLineFilter {
    int subeKodu = 0;
    QString fisNo;      // an ERP order number: that document's lines
    QString cariKodu;   // else the customer's lines
    QString marka;      // closing by brand
    enum Actions { NoActions, ShipActions, CancelActions } actions = NoActions; // joined to open balance actions
};

// Open lines for the delivery note dialog. Without balance actions on the ERP link (product view
// VRD_VW_STOKSABIT), with them on the program's link (VW_LISTE). Newest first.
RowSet LoadDeliveryLines(StatementEngine &link, const OpenLineFilter &filter);
// Open lines for the closing dialogs (program's link, VW_LISTE), by FISNO and line number.
RowSet LoadClosingLines(StatementEngine &link, const OpenLineFilter &filter);
// ACIK1 ... ACIK14 of the ERP order (FKOD "6"); nullopt when it has none.
std::optional<QStringList> LoadOrderExtraTexts(StatementEngine &link, const QString &fisNo, const QString &cariKodu);

struct DeliverySettings {
    QString seriNo;
    bool seriOtomatik = true;
    bool projeAktif = false;
    QString projeKodu;
    QString aktarimSirketi;
    QString erpUser, erpPassword;
    QString userCode;       // who prints
    QString plasiyerKodu;   // who settles balance actions
};

struct DeliveryRequest {
    QString belgeNo;        // empty: the next number of `seri`
    QString seri;
    QDate tarih = QDate::currentDate();
    QString cariKodu;
    QString plasiyerKodu;   // the customer's salesperson
    bool isKosul = false;
    int subeKodu = 0;
    bool closeActions = false;
    std::optional<QStringList> extraTexts;
};

// Writes one delivery note of the rows `selected` (in that order) of `rows`; rows whose quantity to
// deliver is not above 0 are skipped. Throws erp::ErpError with "Netsis Uyari Mesajı: ..." on any
// failure; nothing is written then, and `request.belgeNo` holds the number the header held.
// Returns the saved note's number.
QString WriteDeliveryNote(const erp::KernelFactory &kernel, const DeliverySettings &settings, DeliveryRequest &request,
                          const RowSet &rows, const QList<int> &selected);

// The two closing statements of one line, in order (values quoted as SQL string literals).
QStringList ClosingStatements(const QString &fisNo, const QString &stokKodu, const QString &sipKont, const QString &cariKodu);
// Closes the rows `selected` of `rows` through the component's query object; with `settleActions`
// the row's balance action (INC_KEY_NO) is settled too. Rows done before a failure stay closed.
// Throws erp::ErpError "Netsis Uyari Mesajı: ...".
void CloseOrderLines(const erp::KernelFactory &kernel, const DeliverySettings &settings, int subeKodu, StatementEngine &main,
                     const RowSet &rows, const QList<int> &selected, bool settleActions);

// Settles one balance action (durum "K", who, server time). False when it was no longer open.
bool SettleBalanceAction(StatementEngine &main, int incKeyNo, const QString &plasiyerKodu);
// "İşlemleri Kapat": settles every listed action, first to last. Returns how many were settled.
int SettleAllBalanceActions(StatementEngine &main, const RowSet &actions, const QString &plasiyerKodu);

// One row of the request dialog.
struct BalanceRequestRow {
    QString tarih, fisNo, stokKodu;
    double kalan = 0;
    double netTutar = 0;
    QString islem;     // "", "SEVK", "IPTAL"
    QString aciklama;  // up to 200 characters
};
// The refusal text of "Kaydet" (empty when the rows may be saved).
QString BalanceRequestRefusal(const QList<BalanceRequestRow> &rows);
// The sum of the net amounts of the "SEVK" rows.
double BalanceRequestTotal(const QList<BalanceRequestRow> &rows);
// Writes one action per row with an action. Returns how many were written.
int SaveBalanceRequests(StatementEngine &main, const QString &cariKod, const QString &kayitId, int terminalNo,
                        const QList<BalanceRequestRow> &rows);

} // namespace varendo
