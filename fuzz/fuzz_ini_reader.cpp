// The ini reader on any file content: reading never fails, and a value written into that file (the
// other lines kept) reads back as written.
#include "fuzz_common.h"
#include "ini_file.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace varendo;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    // The first line names a section, a key and a value ("section|key|value"); the rest is the file.
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nl = raw.indexOf('\n');
    const QStringList names = QString::fromUtf8(nl < 0 ? raw : raw.left(nl)).split(u'|');
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(nl < 0 ? QByteArray() : raw.mid(nl + 1));
    }
    const QString section = names.value(0), key = names.value(1), value = names.value(2);
    (void)ReadIniFile(path, section, key, QStringLiteral("<default>"));
    if (WriteIniFile(path, section, key, value)) {
        const QString back = ReadIniFile(path, section, key, QStringLiteral("<default>"));
        fuzz::require(back == value.trimmed(), "a written value reads back",
                      QStringLiteral("[%1] %2=%3 read back as %4").arg(section, key, value, back));
    }
    return 0;
}
