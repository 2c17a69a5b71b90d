#include "file_version.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

// The version stamp every executable that links this library carries (the linker is told to keep it,
// see CMakeLists). GetFileVersionText finds it by the marker and reads the four numbers behind it.
extern "C" {
extern const char varendo_file_version_stamp[];
__attribute__((used)) const char varendo_file_version_stamp[] = "\0VARENDO-FILE-VERSION:" VARENDO_VERSION "\0";
}

namespace varendo {

namespace {

// Built at run time so that the search text itself is not a second marker in the file.
QByteArray marker()
{
    QByteArray m("VARENDO-FILE");
    m += "-VERSION:";
    return m;
}

// Parses "a.b.c.d" followed by a zero byte; false for anything else.
bool parseStamp(const char *p, const char *end, int out[4])
{
    for (int i = 0; i < 4; ++i) {
        if (p >= end || *p < '0' || *p > '9')
            return false;
        long long n = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            n = n * 10 + (*p - '0');
            if (n > 65535)
                return false;
            ++p;
        }
        out[i] = int(n);
        const char expected = i < 3 ? '.' : '\0';
        if (p >= end || *p != expected)
            return false;
        ++p;
    }
    return true;
}

} // namespace

QString GetFileVersionText(const QString &path)
{
    // Keeps the stamp referenced from the code that reads it.
    (void)*(volatile const char *)&varendo_file_version_stamp[0];

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray copy;
    const char *data = nullptr;
    qint64 size = file.size();
    if (size <= 0)
        return QString();
    if (uchar *mapped = file.map(0, size)) {
        data = reinterpret_cast<const char *>(mapped);
    } else {
        copy = file.readAll();
        data = copy.constData();
        size = copy.size();
    }
    const QByteArray m = marker();
    const QByteArrayView all(data, size);
    for (qsizetype at = all.indexOf(m); at >= 0; at = all.indexOf(m, at + 1)) {
        if (at == 0 || data[at - 1] != '\0')
            continue;
        int v[4];
        if (parseStamp(data + at + m.size(), data + size, v))
            return QString::asprintf("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
    }
    return QString();
}

QString ProgramVersionText()
{
    if (QCoreApplication::instance()) {
        const QString text = GetFileVersionText(QCoreApplication::applicationFilePath());
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral(VARENDO_VERSION);
}

} // namespace varendo
