/*
 * Builds a print preview of a Report on a high-resolution printer set to the report's page size,
 * orientation and millimetre margins, and repaints it through PrintReport whenever the dialog asks
 * for pages. A toolbar action saves the same report as a PDF through WriteReportPdf.
 * CreateReportPreview leaves showing the dialog to the caller; ShowReportPreview runs it modally
 * and then deletes it.
 */
#include "report_preview.h"

#include "messages.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>

namespace varendo {

QPrintPreviewDialog *CreateReportPreview(const Report &report, QWidget *parent)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(QPageLayout(report.page.size, report.page.orientation, report.page.marginsMm,
                                       QPageLayout::Millimeter));
    printer->setDocName(report.title);
    auto *dlg = new QPrintPreviewDialog(printer, parent);
    // The dialog does not own the printer it is given, so the printer is freed when the dialog is
    // destroyed, whichever way that happens.
    QObject::connect(dlg, &QObject::destroyed, [printer] { delete printer; });
    dlg->setObjectName(QStringLiteral("frmRaporOnizleme"));
    dlg->setWindowTitle(report.title);
    dlg->resize(900, 700);
    // The report is captured by value so the dialog can still repaint after the caller's Report is
    // gone.
    QObject::connect(dlg, &QPrintPreviewDialog::paintRequested, dlg, [report](QPrinter *p) { PrintReport(report, *p); });
    // The toolbar is looked up among the dialog's children; when none is found, the preview has no
    // PDF action.
    if (QToolBar *bar = dlg->findChild<QToolBar *>()) {
        bar->addSeparator();
        auto *pdf = bar->addAction(QStringLiteral("PDF olarak kaydet"));
        pdf->setObjectName(QStringLiteral("actPdfKaydet"));
        QObject::connect(pdf, &QAction::triggered, dlg, [report, dlg] {
            const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            QString path = QFileDialog::getSaveFileName(dlg, QStringLiteral("PDF olarak kaydet"),
                                                        dir + u'/' + report.title + QStringLiteral(".pdf"),
                                                        QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty())
                return;
            // A name typed without the extension, e.g. "Ekstre", is saved as "Ekstre.pdf"; "X.PDF"
            // is kept as typed.
            if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                path += QStringLiteral(".pdf");
            QString error;
            if (!WriteReportPdf(report, path, &error))
                ShowMessageForm(error, MessageAttention);
        });
    }
    return dlg;
}

void ShowReportPreview(const Report &report, QWidget *parent)
{
    QPrintPreviewDialog *dlg = CreateReportPreview(report, parent);
    dlg->exec();
    delete dlg;
}

} // namespace varendo
