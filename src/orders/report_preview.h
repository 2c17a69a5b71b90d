#pragma once
// The report preview window: the report on its pages, printable, and savable as PDF.

#include "report_document.h"

class QWidget;
class QPrintPreviewDialog;

namespace varendo {

// Builds the preview (not shown); the caller runs exec() or show().
QPrintPreviewDialog *CreateReportPreview(const Report &report, QWidget *parent);
// Modal preview, freed afterwards.
void ShowReportPreview(const Report &report, QWidget *parent);

} // namespace varendo
