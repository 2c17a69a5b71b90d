#pragma once

namespace varendo {

// Starts the remote-support program "vrdyazilimCMXD.exe" from the program folder (also found
// without the ".exe" ending). When it is missing or does not start, says so and returns false.
bool StartRemoteSupportProgram();

} // namespace varendo
