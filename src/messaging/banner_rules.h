#pragma once
// The banners of the main window: what one fetch of a place returns, how a place rotates through
// its pictures, and what a double click on a picture does. No widgets here.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

namespace varendo {

class StatementEngine;

enum class BannerPlace { Left, Right, Footer };

// "L", "R" (the KONUM of a top banner), "F" for the footer.
QString BannerPlaceCode(BannerPlace place);
// The attention message's prefix for an error in a place's tick: "Hata L: ", "Hata R: ", "Hata : ".
QString BannerErrorPrefix(BannerPlace place);

// The statements of a fetch, as the server is spoken to.
extern const char *const kBannerCountSql;
extern const char *const kFooterCountSql;
extern const char *const kBannerPageSql;
extern const char *const kFooterPageSql;
constexpr int kBannerPageSize = 10;

// Pages to ask for: 0 without banners, 1 up to 10 banners, else count / 10 + 1 (the last page of
// an exact multiple of 10 comes back empty).
int BannerPageCount(int count);

// What a double click does: "A" with a search text or a brand runs a search, "W" with a link opens
// the page; anything else does nothing.
enum class BannerAction { None, Search, Web };

struct BannerRow {
    int key = 0;            // INCKEYNO
    QImage picture;         // RESIM, decoded
    QImage shown;           // the picture scaled for the box of BannerFetchResult::box (empty: none given)
    QString aramaText;      // ARAMATEXT
    QString marka;          // MARKA
    QString link;           // LINK
    QString isLink;         // ISLINK
    BannerAction action() const;
};
using BannerTable = QList<BannerRow>;

struct BannerFetchResult {
    BannerTable rows;     // left and right by ascending key, footer by descending key
    int count = 0;        // current banners the server counted
    int skipped = 0;      // rows left out because their picture could not be decoded
    QString error;        // empty when the fetch went through
    QSize box;            // the box the rows' `shown` pictures were scaled for (invalid: none)
};

// A banner picture scaled into `box` with its proportions kept (the rest of the box stays empty),
// in a format a pixmap takes over without converting it.
QImage ScaleBannerPicture(const QImage &picture, const QSize &box);

// One fetch of a place on `db`: count, then the pages, pictures decoded (an empty or undecodable
// picture leaves its row out). Stops between pages when `cancelled` says so. Never throws: an error
// ends the fetch with the rows read so far and the error's text.
// With a valid `box` every row also gets its picture scaled for that box (the worker does the
// scaling, so that showing a picture on the main thread is a copy).
BannerFetchResult FetchBanners(StatementEngine &db, BannerPlace place, const std::function<bool()> &cancelled = {},
                               const QSize &box = QSize());

// The rotation of one place: the table a finished fetch handed over, the current picture, the
// tick counter and its threshold. Lives on the main thread only.
class BannerRotation {
public:
    // Nothing fetched yet: the first tick starts a fetch.
    bool active() const { return m_active; }
    // A finished fetch's table: the first row becomes current. The few-banner rule: with fewer than
    // 5 banners the place fetches again only after 1000 ticks.
    void setTable(BannerTable rows, int configuredThreshold);
    const BannerTable &table() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    int position() const { return m_pos; }
    const BannerRow *current() const;
    int threshold() const { return m_threshold; }
    int counter() const { return m_counter; }
    void setCounter(int counter) { m_counter = counter; }

    // The rotation's step: after the last picture was reached, the next step goes back to the first
    // (the last stays one extra period).
    void next();
    // One back; stays at the first.
    void prior();

    // A timer tick: true when the place must fetch again now (nothing fetched yet, or the counter
    // reached the threshold); the counter restarts at 1 then.
    bool tick();
    // A fetch that failed: the next tick fetches again.
    void fetchAgainNextTick() { m_counter = qMax(0, m_threshold - 1); }

    static constexpr int FewBannerThreshold = 1000;
    static constexpr int FewBanners = 5;

private:
    BannerTable m_rows;
    bool m_active = false;
    bool m_atEnd = false;
    int m_pos = -1;
    int m_counter = 0;
    int m_threshold = 100;
};

} // namespace varendo
