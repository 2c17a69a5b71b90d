#pragma once
// Transferring a waiting order into the ERP as a customer-order document, without widgets.
//
// An order never becomes two ERP documents:
//  1. the order is claimed first with one guarded update (only a waiting, unlocked order; "E" with
//     entegre "H" = being transferred), so a second workstation, the list and the dialog at once, or
//     a second click find nothing to claim;
//  2. the ERP document is written in one transaction of the ERP link (whole or not at all) and
//     carries the order number, so a document already written for the order is found again;
//  3. the mark completes the claim with the document number. A failure before the ERP save gives the
//     claim back; a failure (or a crash) after it leaves the claim, which RecoverUnfinished() completes
//     from the ERP document, or gives back when no document was written.

#include "erp/erp_component.h"
#include "order_store.h"

#include <QDate>
#include <QString>

#include <functional>

namespace varendo {

class StatementEngine;

// Settings and user values the transfer reads.
struct TransferSettings {
    QString seriNo;            // one-character series of the list's documents
    bool kdvDahil = false;
    bool projeAktif = false;
    QString projeKodu;
    QString companyBr;
    QString aktarimSirketi;
    QString erpUser, erpPassword; // the ERP login; the password is passed on and never shown
    QString userCode;          // who transfers (aktaran)
};

// What one transfer is asked for (the detail dialog's ERP box, or the list's defaults).
struct TransferRequest {
    QString belgeNo;           // empty: the next number of `seri` is fetched
    QDate tarih = QDate::currentDate();
    QString seri;              // one character
    QString plasiyerKodu;      // empty: the salesperson of the customer card
    QString cevap;             // siparis_yanit
    bool print = false;
};

struct TransferOutcome {
    enum Status { Transferred, NotWaiting };
    Status status = NotWaiting;
    QString belgeNo;
    bool recovered = false;    // the ERP document existed already (an earlier run died before its mark)
};

// Whether the branch uses pricing conditions for this customer (TBLSFATUPRM.C_YEDEK16 = "E" and the
// customer has a condition code).
bool ConditionsApply(erp::IQuery &query, int subeKodu, bool isKosul);

// The mapping of an order onto an ERP document (header, extra texts, lines).
void BuildErpOrder(erp::IFatura &doc, bool conditions, const SiparisHeader &h, const QList<SiparisLine> &lines,
                   const TransferRequest &request, const TransferSettings &settings);

class OrderTransfer {
public:
    OrderTransfer(StatementEngine &main, erp::KernelFactory kernel, TransferSettings settings);

    // Transfers one order. NotWaiting when it was no longer waiting (or locked). Any failing step
    // throws erp::ErpError with "Netsis Uyari Mesajı: ..."; a number already fetched is then in
    // `request.belgeNo`. A print failure is handed to `printFailed` ("Hata: " + text) and the
    // transfer stays.
    TransferOutcome transfer(const SiparisHeader &h, const QList<SiparisLine> &lines, TransferRequest &request);

    // Completes or gives back claims older than `olderThanSeconds`; returns how many it settled.
    int RecoverUnfinished(int olderThanSeconds = 600);

    // The approval list's "Netsis'e Aktar ve Yazdır": every listed order that is unlocked and still
    // waiting, numbered from SeriNo, dated today, printed. A failure ends the batch (throws); what
    // was transferred stays. Returns the number transferred.
    int transferSelected(const QList<int> &siparisNos);

    std::function<void(const QString &text)> printFailed;
    // Test hooks: after the claim and after the ERP save.
    std::function<void()> afterClaim, afterErpSave;

private:
    bool claim(int siparisNo);
    void giveBack(int siparisNo);
    void mark(int siparisNo, const QString &belgeNo, const QString &cevap);
    erp::CompanyLogin login(int subeKodu) const;
    void print(int subeKodu, const QString &belgeNo, const QString &cariKodu);

    StatementEngine &m_main;
    erp::KernelFactory m_kernel;
    TransferSettings m_settings;
};

} // namespace varendo
