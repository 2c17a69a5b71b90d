/*
 * Rules for the main window's banners. The count and page statements and the place codes feed
 * FetchBanners. It counts a place's current banners, pages through them in steps of
 * kBannerPageSize, and decodes and optionally scales each picture. It then sorts the rows and
 * drops duplicate keys. BannerRotation then walks the handed-over table and, through tick(), tells
 * the owner when to fetch again.
 */
#include "banner_rules.h"

#include "db_query.h"
#include "row_set.h"
#include "statement_engine.h"

#include <QVariantHash>

#include <QImageReader>
#include <QBuffer>

#include <algorithm>
#include <exception>

namespace varendo {

// A banner counts when it has started by now and ends today or later; BITIS_ZAMANI is compared
// with today's midnight.
const char *const kBannerCountSql = "SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() \n"
                                    "AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) AND KONUM =:KONUM";
const char *const kFooterCountSql = "SELECT Count(*) FROM TB_FOOTER WHERE BASLAMA_ZAMANI <=GETDATE() \n"
                                    "AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))";
const char *const kBannerPageSql = "EXEC ap_GetBannerTr :KONUM,:IPOS";
const char *const kFooterPageSql = "EXEC ap_GetFooterTr :IPOS";

// Footer, and any other value, fall through to "F".
QString BannerPlaceCode(BannerPlace place)
{
    switch (place) {
    case BannerPlace::Left: return QStringLiteral("L");
    case BannerPlace::Right: return QStringLiteral("R");
    case BannerPlace::Footer: break;
    }
    return QStringLiteral("F");
}

QString BannerErrorPrefix(BannerPlace place)
{
    switch (place) {
    case BannerPlace::Left: return QStringLiteral("Hata L: ");
    case BannerPlace::Right: return QStringLiteral("Hata R: ");
    case BannerPlace::Footer: break;
    }
    return QStringLiteral("Hata : ");
}

// Example: 23 banners give 23 / 10 + 1 = 3 pages, asked for at offsets 0, 10 and 20.
int BannerPageCount(int count)
{
    if (count <= 0)
        return 0;
    if (count <= kBannerPageSize)
        return 1;
    return count / kBannerPageSize + 1;
}

BannerAction BannerRow::action() const
{
    // A search text or brand of only blanks counts as empty.
    if (isLink == QLatin1String("A") && (!aramaText.trimmed().isEmpty() || !marka.trimmed().isEmpty()))
        return BannerAction::Search;
    if (isLink == QLatin1String("W") && !link.trimmed().isEmpty())
        return BannerAction::Web;
    return BannerAction::None;
}

namespace {

QImage decodePicture(const QVariant &value)
{
    const QByteArray bytes = value.toByteArray();
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A banner is a strip of a few hundred pixels: a picture claiming more is not one.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 4000 || size.height() > 4000))
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    return image;
}

} // namespace

QImage ScaleBannerPicture(const QImage &picture, const QSize &box)
{
    if (picture.isNull() || box.width() < 1 || box.height() < 1)
        return {};
    // The picture is copied unchanged only when it already fills the box on one side. Smaller
    // pictures are scaled up: 200x50 in a 400x200 box becomes 400x100.
    QImage scaled = picture.size() == picture.size().scaled(box, Qt::KeepAspectRatio)
                        ? picture
                        : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage::Format native = scaled.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (scaled.format() != native)
        scaled.convertTo(native);
    return scaled;
}

BannerFetchResult FetchBanners(StatementEngine &db, BannerPlace place, const std::function<bool()> &cancelled,
                               const QSize &box)
{
    BannerFetchResult result;
    // A box of 1 pixel on either side counts as none here.
    const bool scale = box.width() > 1 && box.height() > 1;
    if (scale)
        result.box = box;
    const bool footer = place == BannerPlace::Footer;
    const QString konum = BannerPlaceCode(place);
    // The statement engine is called directly: a worker's failure is its own, not the main link's
    // (the connection indicator follows the main connection only).
    try {
        QVariantHash params;
        // The footer statements take no KONUM.
        if (!footer)
            params.insert(QStringLiteral("KONUM"), konum);
        const RowSet c = db.execute(QString::fromLatin1(footer ? kFooterCountSql : kBannerCountSql), params);
        // An empty answer or one without columns counts as zero banners.
        result.count = c.isEmpty() || c.columnCount() == 0 ? 0 : c.value(0, 0).toInt();
        const int pages = BannerPageCount(result.count);
        for (int p = 0; p < pages; ++p) {
            // Cancellation is checked before each page only, so a page already asked for is read
            // to its end.
            if (cancelled && cancelled())
                break;
            // The same parameter is overwritten for each page: 0, 10, 20 and so on.
            params.insert(QStringLiteral("IPOS"), p * kBannerPageSize);
            const RowSet page = db.execute(QString::fromLatin1(footer ? kFooterPageSql : kBannerPageSql), params);
            for (int r = 0; r < page.rowCount(); ++r) {
                BannerRow row;
                row.key = asInt(page.value(r, u"INCKEYNO"));
                row.picture = decodePicture(page.value(r, u"RESIM"));
                if (row.picture.isNull()) {
                    ++result.skipped;
                    continue;
                }
                if (scale)
                    row.shown = ScaleBannerPicture(row.picture, box);
                row.aramaText = asText(page.value(r, u"ARAMATEXT")).left(100);
                row.marka = asText(page.value(r, u"MARKA")).left(30);
                row.link = asText(page.value(r, u"LINK")).left(300);
                // Only the first character is kept and upper-cased, so "w..." matches "W" in
                // action().
                row.isLink = asText(page.value(r, u"ISLINK")).left(1).toUpper();
                result.rows.append(std::move(row));
            }
        }
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
    }
    // The same key may come twice when the schedule changed between two pages.
    std::stable_sort(result.rows.begin(), result.rows.end(), [footer](const BannerRow &a, const BannerRow &b) {
        return footer ? a.key > b.key : a.key < b.key;
    });
    result.rows.erase(std::unique(result.rows.begin(), result.rows.end(),
                                  [](const BannerRow &a, const BannerRow &b) { return a.key == b.key; }),
                      result.rows.end());
    return result;
}

void BannerRotation::setTable(BannerTable rows, int configuredThreshold)
{
    m_rows = std::move(rows);
    m_active = true;
    m_atEnd = false;
    m_pos = m_rows.isEmpty() ? -1 : 0;
    // The counter is left as it was. Example: 3 rows give a threshold of 1000; 8 rows with a
    // configured 0 give 1.
    m_threshold = m_rows.size() < FewBanners ? FewBannerThreshold : qMax(configuredThreshold, 1);
}

const BannerRow *BannerRotation::current() const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return nullptr;
    return &m_rows.at(m_pos);
}

// With 3 rows the position goes 0, 1, 2, 2 (the end flag is set), then 0.
void BannerRotation::next()
{
    if (m_rows.isEmpty())
        return;
    if (m_atEnd) {
        m_pos = 0;
        m_atEnd = false;
    } else if (m_pos + 1 < m_rows.size()) {
        ++m_pos;
    } else {
        m_atEnd = true;
    }
}

void BannerRotation::prior()
{
    // Clearing the end flag means the next step moves on from here instead of wrapping to the
    // first.
    m_atEnd = false;
    if (m_pos > 0)
        --m_pos;
}

bool BannerRotation::tick()
{
    // Before the first table every tick asks for a fetch.
    if (!m_active) {
        m_counter = 1;
        return true;
    }
    next();
    ++m_counter;
    // With threshold 100 and the counter at 1, the 99th tick brings the counter to 100 and asks
    // for a fetch; fetchAgainNextTick sets the counter to 99 so that the next tick does so.
    if (m_counter >= m_threshold) {
        m_counter = 1;
        return true;
    }
    return false;
}

} // namespace varendo
