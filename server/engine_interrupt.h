#pragma once
// Stops the statement running on a link from another thread (a search that became stale while it ran).

namespace varendo {
class StatementEngine;
}

namespace varendo::server {

// Interrupts the statement running on `engine` when it is an embedded link (the statement then fails
// with "interrupted"); does nothing for other links or when nothing runs. Safe from any thread while
// the link is open.
void InterruptEmbeddedStatement(StatementEngine &engine);

} // namespace varendo::server
