/*
 * Turns text into Windows-1254 bytes and writes them as 6-bit groups from kTextCodecAlphabet, and
 * reverses this. A CodePage table built on first use maps bytes to characters and characters to
 * bytes, and both directions share it.
 */
#include "text_codec.h"

#include "ansi_text.h"

#include <QHash>

namespace varendo {

namespace {

int alphabetIndex(QChar c)
{
    // Only ASCII can be in the alphabet; the loop searches the 64 characters one by one.
    if (c.unicode() > 0x7F)
        return -1;
    for (int i = 0; i < 64; ++i)
        if (kTextCodecAlphabet[i] == char(c.unicode()))
            return i;
    return -1;
}

// The Windows-1254 code page both ways: byte -> character, and character -> byte for the 256 characters
// the code page has (its few undefined bytes stand for the character with the same code).
struct CodePage {
    QChar toChar[256];
    QHash<char16_t, unsigned char> toByte;
    CodePage()
    {
        for (int b = 0; b < 256; ++b) {
            const QString c = FromAnsi(QByteArray(1, char(b)));
            toChar[b] = c.size() == 1 ? c.at(0) : QChar(char16_t(b));
            toByte.insert(toChar[b].unicode(), static_cast<unsigned char>(b));
        }
    }
};

const CodePage &codePage()
{
    static const CodePage page;
    return page;
}

unsigned byteCode(QChar c)
{
    // Characters the table lacks become the byte of '?'.
    return codePage().toByte.value(c.unicode(), static_cast<unsigned char>('?'));
}

} // namespace

QString EncodeText(const QString &text)
{
    // The size of 65 counts the string's terminating zero.
    static_assert(sizeof(kTextCodecAlphabet) == 65, "the alphabet has 64 characters");
    QString out;
    out.reserve(text.size() * 4 / 3 + 2);
    unsigned accumulator = 0;
    int bits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // a character outside the BMP has no 8-bit form
            c = QLatin1Char('?');
        }
        accumulator = (accumulator << 8) | byteCode(c);
        bits += 8;
        // Each full 6 bits becomes one character, and the mask below keeps only the leftover bits.
        // For example, one byte gives 8 bits: one character is written and 2 bits are left over.
        while (bits >= 6) {
            bits -= 6;
            out += QLatin1Char(kTextCodecAlphabet[(accumulator >> bits) & 0x3F]);
        }
        accumulator &= (1u << bits) - 1;
    }
    // Leftover bits are shifted to the top of one last character. So one input byte gives two
    // characters, two bytes give three, and three give four.
    if (bits > 0)
        out += QLatin1Char(kTextCodecAlphabet[(accumulator << (6 - bits)) & 0x3F]);
    return out;
}

QString DecodeText(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3 / 4 + 1);
    unsigned accumulator = 0;
    int bits = 0;
    for (QChar c : text) {
        const int index = alphabetIndex(c);
        if (index < 0)
            break;
        accumulator = (accumulator << 6) | unsigned(index);
        bits += 6;
        // Each character adds 6 bits, and a byte comes out once 8 are held. The bits left over
        // from the final padded character never reach 8 and are dropped, so three characters (18
        // bits) give two bytes.
        if (bits >= 8) {
            bits -= 8;
            out += codePage().toChar[(accumulator >> bits) & 0xFF];
        }
        accumulator &= (1u << bits) - 1;
    }
    return out;
}

} // namespace varendo
