#pragma once
// The catalogue's image lists, drawn at run time: the small icons (stock states, campaign, factory
// stock, complementary), the page icons (campaign note, product note), the fifteen purchase/basket
// icons, the three equivalent icons and the camera of the picture column.

#include <QIcon>

namespace varendo {

QIcon KucukIkon(int index);     // small-icon list; null icon for an index without a picture
QIcon SayfaIkon(int index);     // page icons (38 campaign note, 48 product note)
QIcon StokGorunumIkon(int index); // imgStokGorunum, 0..14 (the STOKICON codes in table order)
QIcon MuadilIkonu(int index);   // 0 in stock, 1 not in stock, 2 plain
QIcon KameraIkonu();

} // namespace varendo
