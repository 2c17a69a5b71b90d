#pragma once
// The printed customer-order form of an ERP order document, filled from the ERP tables.

#include "report_document.h"

#include <QDateTime>

namespace varendo {
class StatementEngine;
}

namespace varendo::erp {

// The form of the customer order `belgeNo` of customer `cariKod` (A4 portrait). Throws ErpError when
// the document is not there.
Report CustomerOrderFormReport(StatementEngine &erpLink, const QString &belgeNo, const QString &cariKod,
                               const ReceiptCompany &company = ReceiptCompany());

} // namespace varendo::erp

namespace varendo::erp {

// "S İ P A R İ Ş  K O N T R O L  F İ Ş İ" of the delivery note `belgeNo` of customer `cariKod`
// (A4, "Sayfa n / m" on every page). `yazdiran` is who prints it. Throws ErpError
// "Sipariş bulunamadı tekrar kontrol ediniz..." when the note is not there.
Report DeliveryControlReport(StatementEngine &link, const QString &belgeNo, const QString &cariKod,
                             const QString &yazdiran, const QDateTime &now = QDateTime::currentDateTime());
// The component's print of a delivery note: the same slip.
inline Report DeliveryNoteFormReport(StatementEngine &link, const QString &belgeNo, const QString &cariKod)
{
    return DeliveryControlReport(link, belgeNo, cariKod, QString());
}

} // namespace varendo::erp
