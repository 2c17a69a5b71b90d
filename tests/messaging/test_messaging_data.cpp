// The banner fetch, the rotation, the message checks and their display record, the card-payment
// notice and the scrolling texts, run as the client runs them against a small embedded database.

#include "banner_rules.h"
#include "db_query.h"
#include "message_rules.h"
#include "messaging_fixture.h"
#include "program_user.h"

#include <QTest>

using namespace varendo;
using namespace messaging_fixture;

// Each slot that reads tables builds its own Database and opens a fresh engine, so rows written by
// one test never reach another.
class TestMessagingData : public QObject {
    Q_OBJECT

    static int count(StatementEngine &db, const QString &sql)
    {
        // Runs a one-value statement and returns the first column of its first row, or -1 when no
        // row comes back, so a failed query is not mistaken for a count of zero.
        DbQuery q(db, sql);
        q.exec();
        return q.next() ? q.rows().value(0, 0).toInt() : -1;
    }

private Q_SLOTS:
    // start <= now and end >= today's midnight, for the count statement and the page procedure alike.
    void currentBannerRule_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("current");
        const QDateTime now = QDateTime::currentDateTime();
        // The end is compared with today's midnight rather than with now, so a banner whose end
        // passed earlier today still counts as current. The rows below pin that edge one minute
        // either side of midnight.
        const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
        QTest::newRow("running") << now.addDays(-2) << now.addDays(2) << true;
        QTest::newRow("started a second ago") << now.addSecs(-1) << now.addDays(1) << true;
        QTest::newRow("starts in an hour") << now.addSecs(3600) << now.addDays(3) << false;
        QTest::newRow("starts tomorrow") << now.addDays(1) << now.addDays(3) << false;
        QTest::newRow("ends today at midnight") << now.addDays(-3) << midnight << true;
        QTest::newRow("ended earlier today") << now.addDays(-3) << midnight.addSecs(60) << true;
        QTest::newRow("ended yesterday 23:59") << now.addDays(-3) << midnight.addSecs(-60) << false;
        QTest::newRow("ended last week") << now.addDays(-30) << now.addDays(-7) << false;
        // The end, a day ago, is already below today's midnight, so the row fails the end test
        // even though its start is in the past.
        QTest::newRow("end before start, both past") << now.addDays(-1) << now.addDays(-2) << false;
    }
    void currentBannerRule()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, current);
        Database d;
        // The closing parenthesis belongs to this shared tail, so the side-banner insert (which
        // adds a position 'L') and the footer insert (which has no position column) both end with
        // the same dates, picture and search text.
        const QString values = QStringLiteral("'%1', '%2', %3, 'X', 'A')").arg(at(start), at(end), hex(picture("JPG", 1)));
        d.create({QStringLiteral("INSERT INTO TB_BANNER (KONUM, BASLAMA_ZAMANI, BITIS_ZAMANI, RESIM, ARAMATEXT, ISLINK) VALUES ('L', ") + values,
                  QStringLiteral("INSERT INTO TB_FOOTER (BASLAMA_ZAMANI, BITIS_ZAMANI, RESIM, ARAMATEXT, ISLINK) VALUES (") + values});
        auto db = d.open();
        // The same window rule is checked on both tables. The count statement and the fetched rows
        // must agree.
        for (BannerPlace place : {BannerPlace::Left, BannerPlace::Footer}) {
            const BannerFetchResult r = FetchBanners(*db, place);
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
            QCOMPARE(r.count, current ? 1 : 0);
            QCOMPARE(r.rows.size(), current ? 1 : 0);
        }
        // The only side banner was stored with position 'L', so the right side gets nothing,
        // whatever its dates.
        QCOMPARE(FetchBanners(*db, BannerPlace::Right).rows.size(), 0); // the other side's
    }

    void pages_data()
    {
        QTest::addColumn<int>("banners");
        QTest::addColumn<int>("pages");
        // Ten banners fit on one page and the eleventh opens a second. At thirty, the expected
        // count is one more than thirty divided by ten, with the final page left empty.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("ten") << 10 << 1;
        QTest::newRow("eleven") << 11 << 2;
        QTest::newRow("twenty-five") << 25 << 3;
        QTest::newRow("thirty: the last page empty") << 30 << 4;
    }
    void pages()
    {
        QFETCH(int, banners);
        QFETCH(int, pages);
        QCOMPARE(BannerPageCount(banners), pages);
        Database d;
        // Creates as many footers as right-side banners, so the footer order can be checked
        // against the same number of rows.
        d.create(messaging_fixture::banners(QStringLiteral("R"), banners) + footers(banners, 100));
        auto db = d.open();
        // Every banner once, left/right by ascending key, the footer by descending key.
        const BannerFetchResult r = FetchBanners(*db, BannerPlace::Right);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.rows.size(), banners);
        for (int i = 0; i < r.rows.size(); ++i) {
            // The fixture numbers its banners from 1 and gives banner n the search text ARAn, so
            // position i must hold key i+1.
            QCOMPARE(r.rows.at(i).key, i + 1);
            QCOMPARE(r.rows.at(i).aramaText, QStringLiteral("ARA%1").arg(i + 1));
            QVERIFY(!r.rows.at(i).picture.isNull());
        }
        const BannerFetchResult f = FetchBanners(*db, BannerPlace::Footer);
        QCOMPARE(f.rows.size(), banners);
        // A descending footer order only shows with two or more rows.
        if (banners > 1)
            QVERIFY(f.rows.first().key > f.rows.last().key);
    }

    // A damaged or missing picture leaves its banner out; the others stay.
    void undecodablePictureIsSkipped()
    {
        Database d;
        QStringList sql = messaging_fixture::banners(QStringLiteral("L"), 3);
        const QString now = at(QDateTime::currentDateTime().addDays(-1)), later = at(QDateTime::currentDateTime().addDays(2));
        // Adds three current rows with keys 10 to 12 whose pictures do not load: two byte values
        // that do not decode and one NULL. The last one is a web-page banner, so the kind makes no
        // difference to the skip.
        sql << QStringLiteral("INSERT INTO TB_BANNER (INCKEYNO, KONUM, BASLAMA_ZAMANI, BITIS_ZAMANI, RESIM, ISLINK) VALUES "
                              "(10, 'L', '%1', '%2', X'FFD8FFE000104A46', 'A')").arg(now, later)
            << QStringLiteral("INSERT INTO TB_BANNER (INCKEYNO, KONUM, BASLAMA_ZAMANI, BITIS_ZAMANI, RESIM, ISLINK) VALUES "
                              "(11, 'L', '%1', '%2', NULL, 'A')").arg(now, later)
            << QStringLiteral("INSERT INTO TB_BANNER (INCKEYNO, KONUM, BASLAMA_ZAMANI, BITIS_ZAMANI, RESIM, ISLINK) VALUES "
                              "(12, 'L', '%1', '%2', X'00112233', 'W')").arg(now, later);
        d.create(sql);
        auto db = d.open();
        const BannerFetchResult r = FetchBanners(*db, BannerPlace::Left);
        // The count statement does not look at pictures, so it counts all six. The three dropped
        // rows are reported in skipped, and only keys below 10 reach the rows.
        QCOMPARE(r.count, 6);
        QCOMPARE(r.skipped, 3);
        QCOMPARE(r.rows.size(), 3);
        for (const BannerRow &row : r.rows)
            QVERIFY(row.key < 10);
    }

    // A picture is scaled into its box with its proportions kept, touching two sides of the box, in a
    // format a pixmap takes without converting; the worker does it when it is given the box.
    void pictureScaledIntoItsBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("shown");
        // Scale factor is the smaller of 230/180 = 1.28 and 560/360 = 1.56. 180x360 times 1.28
        // gives 230x460, touching the sides but not the top and bottom.
        QTest::newRow("portrait in a taller box") << QSize(180, 360) << QSize(230, 560) << QSize(230, 460);
        // The height ratio 280/360 = 0.78 is smaller, so 180x360 becomes 140x280.
        QTest::newRow("portrait in a wider box") << QSize(180, 360) << QSize(230, 280) << QSize(140, 280);
        // The height ratio 60/90 = 0.67 wins, so 900x90 shrinks to 600x60 even though the strip is
        // wider.
        QTest::newRow("footer strip in a lower, wider strip") << QSize(900, 90) << QSize(1100, 60) << QSize(600, 60);
        // Factors are 4 and 8, the smaller one applies: 100x50 becomes 400x200, so small pictures
        // are enlarged too.
        QTest::newRow("small picture grows") << QSize(100, 50) << QSize(400, 400) << QSize(400, 200);
        QTest::newRow("exact fit stays") << QSize(345, 152) << QSize(345, 152) << QSize(345, 152);
        // An empty box has no size to fit, so the expected picture is null, marked here by an
        // invalid QSize.
        QTest::newRow("no box") << QSize(180, 360) << QSize(0, 0) << QSize();
    }
    void pictureScaledIntoItsBox()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSize, shown);
        // A format without alpha must come out as RGB32 and one with alpha as premultiplied
        // ARGB32, so both kinds of source are tried.
        for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_ARGB32}) {
            QImage source(picture, format);
            source.fill(Qt::red);
            const QImage scaled = ScaleBannerPicture(source, box);
            if (!shown.isValid()) {
                QVERIFY(scaled.isNull());
                continue;
            }
            QCOMPARE(scaled.size(), shown);
            QCOMPARE(scaled.format(), source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        }

        Database d;
        d.create(messaging_fixture::banners(QStringLiteral("L"), 2));
        auto db = d.open();
        // Passing the box makes the fetch fill each row's shown picture. The expectation is the
        // stored picture's own size fitted with kept proportions, and no picture when the box is
        // empty.
        const BannerFetchResult r = FetchBanners(*db, BannerPlace::Left, {}, box);
        QCOMPARE(r.rows.size(), 2);
        for (const BannerRow &row : r.rows)
            if (shown.isValid())
                QCOMPARE(row.shown.size(), row.picture.size().scaled(box, Qt::KeepAspectRatio));
            else
                QVERIFY(row.shown.isNull());
    }

    // What a double click does, by kind and fields.
    void bannerAction_data()
    {
        QTest::addColumn<QString>("isLink");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("action");
        // Kind 'A' searches when either the text or the brand is filled.
        QTest::newRow("search by text") << "A" << "BALATA" << "" << "" << int(BannerAction::Search);
        QTest::newRow("search by brand") << "A" << "" << "FRENOKS" << "" << int(BannerAction::Search);
        // A text of only a space and no brand counts as empty, so the search kind does nothing
        // even though a link is present.
        QTest::newRow("search without text or brand") << "A" << " " << "" << "https://x.example" << int(BannerAction::None);
        // Kind 'W' needs a link. The search text alone does not make a web action.
        QTest::newRow("web page") << "W" << "BALATA" << "" << "https://x.example" << int(BannerAction::Web);
        QTest::newRow("web page without link") << "W" << "BALATA" << "" << "" << int(BannerAction::None);
        QTest::newRow("unknown kind") << "X" << "BALATA" << "" << "https://x.example" << int(BannerAction::None);
    }
    void bannerAction()
    {
        QFETCH(QString, isLink);
        QFETCH(QString, text);
        QFETCH(QString, brand);
        QFETCH(QString, link);
        QFETCH(int, action);
        BannerRow row;
        row.isLink = isLink;
        row.aramaText = text;
        row.marka = brand;
        row.link = link;
        QCOMPARE(int(row.action()), action);
    }

    // The rotation: the last picture stays one extra period, "Geri" stops at the first, the
    // counter fetches again at the threshold, and fewer than 5 banners wait 1000 ticks.
    void rotation()
    {
        BannerRotation r;
        QVERIFY(!r.active());
        // Before any table is set, the first tick asks for a fetch and starts the counter at 1.
        QVERIFY(r.tick()); // nothing fetched yet: fetch
        QCOMPARE(r.counter(), 1);
        BannerTable rows;
        for (int k = 1; k <= 6; ++k) {
            BannerRow row;
            row.key = k;
            rows << row;
        }
        // The threshold given here is kept because the table has at least five rows.
        r.setTable(rows, 8);
        QCOMPARE(r.threshold(), 8);
        QList<int> seen{r.current()->key};
        // Seven ticks move the counter from 1 to 8, so only the seventh reaches the threshold and
        // asks for a fetch.
        for (int i = 0; i < 7; ++i) {
            const bool fetch = r.tick();
            seen << r.current()->key;
            QCOMPARE(fetch, i == 6); // counter 1 -> 8 after seven ticks
        }
        // Key 6 appears twice because the last picture stays one extra tick before wrapping back
        // to key 1.
        QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 6, 6, 1}));
        QCOMPARE(r.counter(), 1);
        // Already at the first row, prior stays on key 1 instead of wrapping to the last.
        r.prior();
        QCOMPARE(r.current()->key, 1);
        r.next();
        r.next();
        // From key 1, two steps forward reach 3 and one back gives 2.
        r.prior();
        QCOMPARE(r.current()->key, 2);

        // With four rows, below five, the threshold passed in (100) is replaced by the fixed one
        // for few banners.
        r.setTable(rows.mid(0, 4), 100);
        QCOMPARE(r.threshold(), BannerRotation::FewBannerThreshold);
        // An empty table still marks the rotation active, so it does not fetch as on the first
        // tick, but there is no current row.
        r.setTable({}, 100);
        QVERIFY(r.active());
        QVERIFY(!r.current());
        // Moving through an empty table must not produce a row.
        r.next();
        r.prior();
        QVERIFY(!r.current());
    }

    // Customer logins ask with CARIKOD, salespeople with PLAKODU; the record is kept under that code.
    void identityRule_data()
    {
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<QString>("plaKodu");
        QTest::addColumn<QString>("cariKod");
        QTest::addColumn<QString>("musteriId");
        QTest::newRow("customer") << "H" << "" << "C1" << "C1";
        // An empty flag is treated like 'H': the login asks as a customer.
        QTest::newRow("customer, flag empty") << "" << "" << "C1" << "C1";
        // With 'E', the customer code is left out of the question even though the user has one,
        // and the salesperson code becomes the record's key.
        QTest::newRow("salesperson with a customer chosen") << "E" << "PL1" << "" << "PL1";
    }
    void identityRule()
    {
        QFETCH(QString, plasiyermi);
        QFETCH(QString, plaKodu);
        QFETCH(QString, cariKod);
        QFETCH(QString, musteriId);
        TProgramUser u;
        u.Plasiyermi = plasiyermi;
        u.CariKodu = QStringLiteral("C1");
        u.PlasiyerKodu = QStringLiteral("PL1");
        u.TerninalNo = 7;
        const MessageIdentity who = IdentityOf(u);
        QCOMPARE(who.plaKodu, plaKodu);
        QCOMPARE(who.cariKod, cariKod);
        QCOMPARE(who.musteriId, musteriId);
        // The workstation number is passed through unchanged from the user's TerninalNo.
        QCOMPARE(who.terminalNo, 7);
    }

    // Which message each audience gets at login, and that the start-up check records nothing.
    void messagesByAudience_data()
    {
        QTest::addColumn<QString>("plaKodu");
        QTest::addColumn<QString>("cariKod");
        QTest::addColumn<int>("expectedKey");
        // C1 gets message 3, aimed at C1 alone, ahead of the lower-keyed messages for everybody
        // (1) and all customers (2).
        QTest::newRow("customer C1: its own first") << "" << "C1" << 3;
        QTest::newRow("customer C2: for everybody first") << "" << "C2" << 1; // for everybody, lower key
        QTest::newRow("salesperson PL1: its own") << "PL1" << "" << 5;
        QTest::newRow("salesperson PL2: for everybody") << "PL2" << "" << 1;
        // With neither code set, no message matches. The 0 stands for no message.
        QTest::newRow("nobody") << "" << "" << 0;
    }
    void messagesByAudience()
    {
        QFETCH(QString, plaKodu);
        QFETCH(QString, cariKod);
        QFETCH(int, expectedKey);
        Database d;
        const QString from = at(QDateTime::currentDateTime().addDays(-1)), to = at(QDateTime::currentDateTime().addDays(1));
        auto msg = [&](int key, const char *hedef, const char *cari, const char *pla) {
            return QStringLiteral("INSERT INTO TB_MESAJ (INCKEYNO, TIP, ACIKLAMA, YERI, HEDEF, CARI_KOD, PLASIYER_KODU, BASLAMA_ZAMANI, "
                                  "BITIS_ZAMANI) VALUES (%1, 'M', 'Mesaj %1', 'A', '%2', '%3', '%4', '%5', '%6')")
                .arg(key)
                .arg(QString::fromLatin1(hedef), QString::fromLatin1(cari), QString::fromLatin1(pla), from, to);
        };
        // Six messages, all current and all placed 'A': one for everybody, one for all customers,
        // one for C1, one for all salespeople, one for PL1, and one carrying both C2 and PL9.
        d.create({msg(1, "H", "", ""), msg(2, "M", "", ""), msg(3, "M", "C1", ""), msg(4, "P", "", ""), msg(5, "P", "", "PL1"),
                  msg(6, "M", "C2", "PL9")});
        // PL2 gets the message for everybody (1) before the one for all salespeople (4): lower key.
        auto db = d.open();
        MessageIdentity who;
        who.plaKodu = plaKodu;
        who.cariKod = cariKod;
        // Built the same way IdentityOf builds it: the salesperson code when present, otherwise
        // the customer code.
        who.musteriId = plaKodu.isEmpty() ? cariKod : plaKodu;
        who.terminalNo = 1;
        const auto m = FetchMessage(*db, MessageCheck::Startup, who);
        QCOMPARE(m ? m->key : 0, expectedKey);
        if (m) {
            QCOMPARE(m->yeri, QStringLiteral("A"));
            // Recording a message found by the start-up check must leave the display table empty.
            RecordDisplay(*db, *m, who);
            QCOMPARE(count(*db, QStringLiteral("select count(*) from tb_reklamdetay")), 0);
        }
    }

    // A periodic message is shown until it is recorded (one row, for this user and workstation);
    // the reminder comes back the next day and its showing updates the display time.
    void displayRecord()
    {
        Database d;
        const QDateTime now = QDateTime::currentDateTime();
        // Two current periodic messages (place 'P', for everybody): key 7 with a picture and key 8
        // without one.
        d.create({QStringLiteral("INSERT INTO TB_MESAJ (INCKEYNO, TIP, ACIKLAMA, RESIM, YERI, HEDEF, BASLAMA_ZAMANI, BITIS_ZAMANI) VALUES "
                                 "(7, 'R', 'Resimli', %1, 'P', 'H', '%2', '%3')")
                      .arg(hex(picture("PNG", 90)), at(now.addDays(-1)), at(now.addDays(1))),
                  QStringLiteral("INSERT INTO TB_MESAJ (INCKEYNO, TIP, ACIKLAMA, YERI, HEDEF, BASLAMA_ZAMANI, BITIS_ZAMANI) VALUES "
                                 "(8, 'M', 'İkinci', 'P', 'H', '%1', '%2')")
                      .arg(at(now.addDays(-1)), at(now.addDays(1)))});
        auto db = d.open();
        // Fields in order: salesperson code (none), customer code C1, workstation 3, record key
        // C1.
        MessageIdentity who{QString(), QStringLiteral("C1"), 3, QStringLiteral("C1")};
        auto m = FetchMessage(*db, MessageCheck::Periodic, who);
        QVERIFY(m);
        QCOMPARE(m->key, 7); // two pending: the first only
        QCOMPARE(m->tip, QStringLiteral("R"));
        QVERIFY(!QImage::fromData(m->resim).isNull());
        // No display record exists yet, so the recording will insert a new row.
        QCOMPARE(m->islem, QStringLiteral("INSERT"));
        RecordDisplay(*db, *m, who);
        // The record is keyed by message, workstation and customer. Once it exists, the periodic
        // check moves on to message 8.
        QCOMPARE(count(*db, QStringLiteral("select count(*) from tb_reklamdetay where reklam_id = 7 and terminal_no = 3 and musteri_id = 'C1'")), 1);
        QCOMPARE(FetchMessage(*db, MessageCheck::Periodic, who)->key, 8);
        // Another workstation of the same customer still gets it.
        MessageIdentity other = who;
        other.terminalNo = 4;
        // Workstation 4 has no record for message 7, so it still gets message 7.
        QCOMPARE(FetchMessage(*db, MessageCheck::Periodic, other)->key, 7);

        // Reminder: nothing today; shown yesterday -> comes back, and its showing updates the time.
        QVERIFY(!FetchMessage(*db, MessageCheck::Reminder, who));
        // Moves every display record a day back. Only one exists, so this makes message 7 look as
        // if it was shown yesterday.
        DbQuery back(*db, QStringLiteral("UPDATE tb_reklamdetay SET GOSTERIM_ZAMANI = :T"));
        back.bind(QStringLiteral(":T"), at(now.addDays(-1)));
        back.exec();
        auto r = FetchMessage(*db, MessageCheck::Reminder, who);
        QVERIFY(r);
        QCOMPARE(r->key, 7);
        // A record already exists, so the reminder showing updates it instead of adding one.
        QCOMPARE(r->islem, QStringLiteral("UPDATE"));
        RecordDisplay(*db, *r, who);
        // The update keeps the table at one row. With today's time written back, the next reminder
        // check is empty again.
        QCOMPARE(count(*db, QStringLiteral("select count(*) from tb_reklamdetay")), 1);
        QVERIFY(!FetchMessage(*db, MessageCheck::Reminder, who));
    }

    // The alert's texts, and each payment told once.
    void posNotice()
    {
        // Dot groups thousands, comma marks two decimal places, followed by the currency and the
        // word for payment. Zero keeps its two decimals.
        QCOMPARE(PosCountText(1500.5), QStringLiteral("1.500,50 TL Ödeme"));
        QCOMPARE(PosCountText(0), QStringLiteral("0,00 TL Ödeme"));
        Database d;
        // Adds two untold C2 payments: one with BASARILI 0 and one successful.
        d.create({QStringLiteral("INSERT INTO TB_SANALPOS (CARI_KOD, ISLEMTARIHI, BANKAADI, TUTAR, BASARILI, BILDIRILDI) VALUES "
                                 "('C2', '2026-12-02 09:00:00', 'Kuzey Bankası', 99.9, 0, 0)"),
                  QStringLiteral("INSERT INTO TB_SANALPOS (CARI_KOD, ISLEMTARIHI, BANKAADI, TUTAR, BASARILI, BILDIRILDI) VALUES "
                                 "('C2', '2026-12-03 09:00:00', 'Kuzey Bankası', 1500.5, 1, 0)")});
        auto db = d.open();
        // The fixture's payment of C1 (not yet told) first, then C2's successful one; the failed one never.
        auto a = FetchPosNotice(*db);
        QVERIFY(a);
        QCOMPARE(a->message, QStringLiteral("Birinci Oto Örnek Bank"));
        QCOMPARE(a->countText, QStringLiteral("1.250,50 TL Ödeme"));
        auto b = FetchPosNotice(*db);
        QVERIFY(b);
        QCOMPARE(b->message, QStringLiteral("İkinci Oto Kuzey Bankası"));
        QCOMPARE(b->countText, QStringLiteral("1.500,50 TL Ödeme"));
        // The failed C2 payment is never returned, so after the two successful ones nothing is
        // left.
        QVERIFY(!FetchPosNotice(*db));
    }

    void scrollingTextsByAudience()
    {
        Database d;
        const QString from = at(QDateTime::currentDateTime().addDays(-1)), to = at(QDateTime::currentDateTime().addDays(1));
        // The text is read as UTF-8 because it may hold Turkish letters. The audience letter is
        // plain ASCII.
        auto yazi = [&](const char *text, const char *hedef, int sira) {
            return QStringLiteral("INSERT INTO TB_YURUYENYAZI (yazi, sure, HEDEF, BASLAMA_ZAMANI, BITIS_ZAMANI, SIRA) VALUES "
                                  "('%1', 20, '%2', '%3', '%4', %5)")
                .arg(QString::fromUtf8(text), QString::fromLatin1(hedef), from, to)
                .arg(sira);
        };
        // One text each for everybody (H), customers (M) and salespeople (P), with SIRA 1 to 3.
        d.create({yazi("herkese", "H", 1), yazi("müşterilere", "M", 2), yazi("plasiyerlere", "P", 3)});
        auto db = d.open();
        auto texts = [&](const MessageIdentity &who) {
            QStringList out;
            const RowSet rows = FetchScrollingTexts(*db, who);
            for (int r = 0; r < rows.rowCount(); ++r)
                out << asText(rows.value(r, u"yazi"));
            return out;
        };
        // A customer login gets the texts for everybody and for customers, in SIRA order, and
        // never the salespeople's.
        QCOMPARE(texts({QString(), QStringLiteral("C1"), 1, QStringLiteral("C1")}), (QStringList{"herkese", "müşterilere"}));
        // A salesperson login gets the texts for everybody and for salespeople, and not the
        // customers'.
        QCOMPARE(texts({QStringLiteral("PL1"), QString(), 1, QStringLiteral("PL1")}), (QStringList{"herkese", "plasiyerlere"}));
    }
};

QTEST_MAIN(TestMessagingData)
#include "test_messaging_data.moc"
