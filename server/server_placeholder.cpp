// The embedded server's sources are listed in core.cmake, data.cmake and procedures.cmake.
namespace varendo { int serverAnchor = 0; }
