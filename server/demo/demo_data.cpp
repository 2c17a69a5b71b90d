#include "demo/demo_data.h"

#include <QSqlDatabase>

#include <stdexcept>

namespace varendo::server {

void createSchema(QSqlDatabase &) { throw std::runtime_error("schema not built yet"); }
void generateDemoData(QSqlDatabase &, const DemoOptions &) { throw std::runtime_error("demo data not built yet"); }
int demoProductCount(const DemoOptions &o) { return o.products > 0 ? o.products : 20000 * o.scale; }
int demoCustomerCount(const DemoOptions &o) { return o.customers > 0 ? o.customers : 200 * o.scale; }

} // namespace varendo::server
