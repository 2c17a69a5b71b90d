/*
 * Spells a non-negative amount in Turkish words. The number is written as text, its integer part
 * is padded to 18 digits and read in six groups of three, and each group is worded as hundreds,
 * tens and ones plus the group's name. The first two decimals are worded separately as kuruş.
 */
#include "amount_words.h"

#include <cmath>

namespace varendo {

namespace {

const char16_t *const kOnes[10] = {u"", u"BİR", u"İKİ", u"ÜÇ", u"DÖRT", u"BEŞ", u"ALTI", u"YEDİ", u"SEKİZ", u"DOKUZ"};
const char16_t *const kTens[10] = {u"",     u"ON",     u"YİRMİ",  u"OTUZ",   u"KIRK",
                                   u"ELLİ", u"ALTMIŞ", u"YETMİŞ", u"SEKSEN", u"DOKSAN"};
// Names of the six 3-digit groups, highest first.
const char16_t *const kGroups[6] = {u"KATRİLYON", u"TRİLYON", u"MİLYAR", u"MİLYON", u"BİN", u""};

// Any character that is not a digit counts as 0.
int digit(QChar c) { return c.digitValue() < 0 ? 0 : c.digitValue(); }

} // namespace

QString AmountToWords(double amount, int mode)
{
    if (mode < 0 || mode > 2 || !std::isfinite(amount) || amount < 0)
        return QString();
    if (amount == 0)
        amount = 0; // -0.0 is written "-0"

    // General format with 15 significant digits; '.' on every locale.
    QString text = QString::number(amount, 'g', 15);
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        return QString();
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".00");
    const qsizetype sep = text.indexOf(QLatin1Char('.'));
    QString integer = text.left(sep).trimmed();
    if (integer.size() > 18)
        return QString();
    // Padding to 18 puts the units group last; e.g. 1234.5 gives groups 001 and 234, read as BİN
    // and İKİYÜZOTUZDÖRT.
    integer = integer.rightJustified(18, QLatin1Char('0'));
    // One decimal is padded on the right, so "5" becomes "50" and 1234.5 yields ELLİ kuruş.
    const QString fraction = text.mid(sep + 1, 2).trimmed().leftJustified(2, QLatin1Char('0'));

    QString lira;
    for (int g = 0; g < 6; ++g) {
        const int h = digit(integer[g * 3]);
        const int t = digit(integer[g * 3 + 1]);
        const int o = digit(integer[g * 3 + 2]);
        QString words;
        // A hundreds digit of 1 is written as a plain YÜZ, not as BİRYÜZ.
        if (h == 1)
            words += QStringView(u"YÜZ");
        else if (h > 1)
            words += QStringView(kOnes[h]) + QStringView(u"YÜZ");
        words += QStringView(kTens[t]);
        words += QStringView(kOnes[o]);
        if (!words.isEmpty())
            words += QStringView(kGroups[g]);
        // Only in the thousands group: 1000 reads BİN, while 21000 keeps YİRMİBİRBİN.
        if (g == 4 && words == QStringView(u"BİRBİN"))
            words = QStringLiteral("BİN");
        lira += words;
    }
    // Kuruş uses only the tens and ones words, so ".00" gives an empty kuruş text.
    const QString kurus = QString::fromUtf16(kTens[digit(fraction[0])]) + QString::fromUtf16(kOnes[digit(fraction[1])]);

    switch (mode) {
    case 0:
        return lira + QLatin1String(".TL / ") + kurus + QLatin1String(".KR ");
    case 1:
        return lira + QLatin1String(".TL ");
    default:
        return kurus + QLatin1String(".KR ");
    }
}

} // namespace varendo
