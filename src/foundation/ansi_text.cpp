#include "ansi_text.h"

#include <cerrno>
#include <iconv.h>

namespace varendo {

namespace {

// One conversion through iconv. A sequence the target cannot hold is replaced by `replacement`
// (skipping `skipBytes(input)` bytes of input), or, when replacement is 0, by the input byte's own code.
struct Converter {
    iconv_t cd;
    Converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

int utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

QByteArray ToAnsi(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    QByteArray in = text.toUtf8();
    Converter conv("WINDOWS-1254", "UTF-8");
    QByteArray out;
    if (conv.cd == iconv_t(-1)) { // no iconv module: ASCII only
        for (QChar c : text)
            out += c.unicode() < 0x80 ? char(c.unicode()) : '?';
        return out;
    }
    out.resize(in.size() + 8);
    char *src = in.data();
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG) { // cannot happen (one byte per character at most), but be safe
            const qsizetype done = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + done;
            dstLeft = size_t(out.size() - done);
            continue;
        }
        // EILSEQ / EINVAL: a character without a Windows-1254 form
        const int skip = qMin<int>(utf8Length(static_cast<unsigned char>(*src)), int(srcLeft));
        src += skip;
        srcLeft -= size_t(skip);
        *dst++ = '?';
        --dstLeft;
        iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(dst - out.data());
    return out;
}

QString FromAnsi(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    Converter conv("UTF-16LE", "WINDOWS-1254");
    QString out;
    out.reserve(bytes.size());
    if (conv.cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x80) {
            out += QChar(u);
            continue;
        }
        char in[1] = {b};
        char16_t ch[2] = {0, 0};
        char *src = in;
        size_t srcLeft = 1;
        char *dst = reinterpret_cast<char *>(ch);
        size_t dstLeft = sizeof ch;
        if (iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || dstLeft != 2) {
            iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
            out += QChar(u); // undefined in the code page
        } else {
            out += QChar(ch[0]);
        }
    }
    return out;
}

QString ToLatinChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x015E: c = QChar(0x00DE); break; // Ş -> Þ
        case 0x015F: c = QChar(0x00FE); break; // ş -> þ
        case 0x0130: c = QChar(0x00DD); break; // İ -> Ý
        case 0x0131: c = QChar(0x00FD); break; // ı -> ý
        case 0x011E: c = QChar(0x00D0); break; // Ğ -> Ð
        case 0x011F: c = QChar(0x00F0); break; // ğ -> ð
        default: break;
        }
    }
    return out;
}

void ReplaceChar(QString &text, QChar from, QChar to)
{
    text.replace(from, to);
}

} // namespace varendo
