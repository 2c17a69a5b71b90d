#pragma once
// Demo data of the equivalence groups, complementary groups and search-word corrections, laid over
// the catalogue the generator has just written.

struct sqlite3;

namespace varendo::server::demo {

void buildEquivalentsDemo(sqlite3 *db);

} // namespace varendo::server::demo
