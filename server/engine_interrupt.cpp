/*
 * Interrupts the SQLite statement running on an embedded link; other kinds of engine are left
 * alone.
 */
#include "engine_interrupt.h"

#include "db_error.h"
#include "embedded_server.h"

#include <sqlite3.h>

namespace varendo::server {

void InterruptEmbeddedStatement(StatementEngine &engine)
{
    auto *embedded = dynamic_cast<EmbeddedEngine *>(&engine);
    if (!embedded || !embedded->isOpen())
        return;
    try {
        // session() throws DbError if the link closed after the check above.
        if (sqlite3 *handle = embedded->session().handle())
            sqlite3_interrupt(handle);
    } catch (const DbError &) {
        // closed in between: nothing runs
    }
}

} // namespace varendo::server
