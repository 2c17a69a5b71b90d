#include "ini_file.h"

#include "ansi_text.h"
#include "messages.h"
#include "program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace varendo {

namespace {

enum class Load { Ok, Missing, Unreadable };

Load loadLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        return Load::Missing;
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(path).isDir())
        return Load::Unreadable;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Load::Unreadable;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) // an older file written in the Turkish ANSI code page
        text = FromAnsi(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return Load::Ok;
}

bool isSection(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Splits "key=value"; false for comments and lines without "=".
bool splitKey(const QString &line, QString &key, QString &value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return true;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break or carriage return inside a name or value would split its line.
bool breaksLine(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// True when `key` (trimmed) written as "key=value" reads back as that key: not empty, no "=", and not
// starting like a comment (";", "#") or a section header ("[").
bool writableKey(const QString &key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('=')) && !breaksLine(key) && !key.startsWith(QLatin1Char(';'))
           && !key.startsWith(QLatin1Char('#')) && !key.startsWith(QLatin1Char('['));
}

} // namespace

QString ReadIniFile(const QString &path, const QString &sectionName, const QString &keyName, const QString &defaultValue)
{
    // Names stand trimmed in the file (and are read trimmed): "\tGiris" is the section Giris.
    const QString section = sectionName.trimmed(), key = keyName.trimmed();
    QStringList lines;
    switch (loadLines(path, lines)) {
    case Load::Missing:
        return defaultValue;
    case Load::Unreadable:
        ShowSystemError(QStringLiteral("Ini dosyadan okunamadı"), QStringLiteral("Hata"));
        return defaultValue;
    case Load::Ok:
        break;
    }
    bool inSection = false;
    for (const QString &line : lines) {
        QString name, k, v;
        if (isSection(line, &name)) {
            inSection = same(name, section);
            continue;
        }
        if (inSection && splitKey(line, k, v) && same(k, key))
            return v;
    }
    return defaultValue;
}

bool WriteIniFile(const QString &path, const QString &sectionName, const QString &keyName, const QString &value)
{
    // Written as they are read back: names trimmed; anything that would not read back as written is
    // refused (false) instead of being written where no reader finds it.
    const QString section = sectionName.trimmed(), key = keyName.trimmed();
    if (!writableKey(key) || breaksLine(value) || breaksLine(section))
        return false;
    QStringList lines;
    if (loadLines(path, lines) == Load::Unreadable)
        return false;

    const QString entry = key + QLatin1Char('=') + value;
    qsizetype sectionStart = -1; // line of the section header
    qsizetype lastInSection = -1; // last non-empty line of the section
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        QString name, k, v;
        if (isSection(lines[i], &name)) {
            if (sectionStart >= 0)
                break; // the section ended without the key
            if (same(name, section))
                sectionStart = lastInSection = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
        if (splitKey(lines[i], k, v) && same(k, key)) {
            if (v == value.trimmed() && k == key)
                return true; // nothing to change
            lines[i] = entry;
            done = true;
        }
    }
    if (!done) {
        if (sectionStart >= 0) {
            lines.insert(lastInSection + 1, entry);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(entry);
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

QString ReadIniValue(const QString &fileName, const QString &section, const QString &key, const QString &defaultValue)
{
    return ReadIniFile(ProgramFilePath(fileName), section, key, defaultValue);
}

bool WriteIniValue(const QString &fileName, const QString &section, const QString &key, const QString &value)
{
    return WriteIniFile(ProgramFilePath(fileName), section, key, value);
}

} // namespace varendo
