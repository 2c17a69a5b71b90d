#pragma once
// Puts the requests and links (request form, return page, representative chat link, embedded
// pages, calculator) and the salesperson tools (report pages, quick customer panel) into the main
// window, through its public hooks only.

namespace varendo {

class TfrmListeMain;
class TFieldReportPages;
class TLinkPages;
class TQuickCustomerPanel;

struct FieldWiring {
    TLinkPages *links = nullptr;
    TFieldReportPages *reports = nullptr;
    TQuickCustomerPanel *quickCustomers = nullptr;
};

FieldWiring InstallFieldPages(TfrmListeMain &window);
// What InstallFieldPages put into this window (empty when nothing).
FieldWiring FieldPagesOf(const TfrmListeMain &window);

} // namespace varendo
