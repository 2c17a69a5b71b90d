#pragma once
// The printed customer-order form of an ERP order document, filled from the ERP tables.

#include "report_document.h"

namespace varendo {
class StatementEngine;
}

namespace varendo::erp {

// The form of the customer order `belgeNo` of customer `cariKod` (A4 portrait). Throws ErpError when
// the document is not there.
Report CustomerOrderFormReport(StatementEngine &erpLink, const QString &belgeNo, const QString &cariKod,
                               const ReceiptCompany &company = ReceiptCompany());

} // namespace varendo::erp
