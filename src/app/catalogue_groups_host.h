#pragma once
// Wires the equivalents, complementary-group and search-word-correction dialogs into the main
// window: the search page's requests, the "İşlemler" page of the sales-support tab, the lookups and
// the stock-movement dialogs they borrow.

namespace varendo {

class TfrmListeMain;
struct MuadilGorunum;

void InstallCatalogueGroups(TfrmListeMain &window);
// What the equivalents dialog shows, read from the search grid's columns now.
MuadilGorunum SearchGridEquivalentsView(const TfrmListeMain &window);

} // namespace varendo
