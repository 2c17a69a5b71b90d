#pragma once
// Small helpers of the fuzz targets: the input as text, a check that stops the run with a message.
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace varendo::fuzz {

inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A property that must hold for every input; a violation is a finding like a crash.
inline void require(bool ok, const char *what, const QString &detail = QString())
{
    if (ok)
        return;
    std::fprintf(stderr, "property violated: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace varendo::fuzz
