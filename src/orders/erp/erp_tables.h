#pragma once
// The ERP component as an adapter that writes the ERP's own tables (TBLSIPAMAS, TBLSIPATRA,
// TBLFATUEK) over the ERP link and reads its price list and conditions from there. A saved customer
// order is one transaction: header, lines and extra texts together or nothing.

#include "erp_component.h"

#include <functional>

namespace varendo {
class StatementEngine;
struct Report;
} // namespace varendo

namespace varendo::erp {

// Where printed documents go (the program's preview, a printer, a PDF).
using PrintSink = std::function<void(const Report &report)>;

// A kernel over the ERP link. The link must outlive the kernel.
std::unique_ptr<IKernel> CreateTableKernel(StatementEngine &erpLink, PrintSink printSink);

// The document number form: one series character and 14 digits.
bool IsDocumentNumber(const QString &no);
// The number after `last` in its series ("S00000000000041" -> "S00000000000042"); the first of the
// series when `last` is empty.
QString NextDocumentNumber(const QString &series, const QString &last);

} // namespace varendo::erp
