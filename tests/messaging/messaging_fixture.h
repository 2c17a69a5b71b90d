/*
 * Builds SQL statements that fill the order tests' database with current banner and footer rows
 * for the messaging tests, to be passed to Database::create. Each row gets a picture drawn and
 * encoded on the spot, inlined as a hex blob literal, and is valid from one day ago until five
 * days ahead. Keys run from the given first key, and each row's search text is derived from its
 * key.
 */
#pragma once
// The order tests' small database with banner, footer and message rows added by the tests.

#include "../orders/orders_fixture.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace messaging_fixture {

using orders_fixture::Database;

// The server's date-time text form.
inline QString at(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// Paints a solid colour from the hue (wrapped into 0–359) with a black rectangle a third of the
// image's size at (10,10), then encodes it in the given format. The bytes come back empty if the
// format cannot be written.
inline QByteArray picture(const char *format, int hue, QSize size = QSize(120, 60))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue % 360, 160, 220));
    QPainter(&image).fillRect(QRect(QPoint(10, 10), size / 3), Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Produces a blob literal such as X'ffd8...' for splicing straight into the statements below.
inline QString hex(const QByteArray &bytes) { return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + u'\''; }

// `n` current banners at KONUM `konum` (search banners "ARA<i>", brand "A").
inline QStringList banners(const QString &konum, int n, int firstKey = 1)
{
    // Rows take keys firstKey to firstKey+n−1, and the search text uses the key rather than the
    // loop index. For example, banners("R", 12, 100) gives keys 100–111 with search texts ARA100
    // to ARA111.
    QStringList sql;
    const QDateTime now = QDateTime::currentDateTime();
    // A hue step of 37 gives each banner a different picture.
    for (int i = 0; i < n; ++i)
        sql << QStringLiteral("INSERT INTO TB_BANNER (INCKEYNO, KONUM, BASLAMA_ZAMANI, BITIS_ZAMANI, RESIM, ARAMATEXT, MARKA, ISLINK) "
                              "VALUES (%1, '%2', '%3', '%4', %5, 'ARA%1', 'A', 'A')")
                   .arg(firstKey + i)
                   .arg(konum, at(now.addDays(-1)), at(now.addDays(5)), hex(picture("JPG", i * 37)));
    return sql;
}

// The same pattern for TB_FOOTER rows: wide 300×30 pictures with a hue step of 53 and search text
// FOOT<key>. For example, footers(12, 200) gives keys 200–211.
inline QStringList footers(int n, int firstKey = 1)
{
    QStringList sql;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < n; ++i)
        sql << QStringLiteral("INSERT INTO TB_FOOTER (INCKEYNO, BASLAMA_ZAMANI, BITIS_ZAMANI, RESIM, ARAMATEXT, ISLINK) "
                              "VALUES (%1, '%2', '%3', %4, 'FOOT%1', 'A')")
                   .arg(firstKey + i)
                   .arg(at(now.addDays(-1)), at(now.addDays(5)), hex(picture("JPG", i * 53, QSize(300, 30))));
    return sql;
}

} // namespace messaging_fixture
