#pragma once

namespace varendo {

class TfrmListeMain;

// Column settings, watch list and stock lists in the main window (after the search and order pages
// are built).
void InstallCatalogueLists(TfrmListeMain &window);

} // namespace varendo
