#pragma once
// Stopping the statement that runs on a link, from another thread (a search that went stale while it
// ran). The kind of link that can do it registers how at program start; for the others it does nothing.

#include <functional>

namespace varendo {

class StatementEngine;

// Set once at program start (the embedded server registers its own with its engine factory).
void setStatementInterrupter(std::function<void(StatementEngine &)> interrupter);

// Interrupts the statement running on `engine` (it then fails with an "interrupted" error); does
// nothing when nothing runs or the link cannot be interrupted. Safe from any thread while the link
// is open.
void InterruptStatement(StatementEngine &engine);

} // namespace varendo
