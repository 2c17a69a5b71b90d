// "Yazarken Ara" on the search page, typed through the quick-search box on the fixture database:
// stale searches never reach the grid whatever their timing, typing is never held up by a search nor
// by the statements around it (product note, search log), a running stale statement is interrupted,
// only settled searches are logged, and the choice is remembered per workstation.

#include "catalogue_fixture.h"
#include "catalogue_queries.h"
#include "db_query.h"
#include "ini_file.h"
#include "product_panel.h"
#include "properties.h"
#include "recording_presenter.h"
#include "search_page.h"
#include "search_worker.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace varendo;
using namespace catalogue_fixture;

namespace {

// Quick texts of the fixture and the one product each finds.
const QHash<QString, QString> &found()
{
    static const QHash<QString, QString> h = {{QStringLiteral("FREN"), QStringLiteral("50%_OFF")},
                                              {QStringLiteral("SANZIMAN"), QStringLiteral("P3")},
                                              {QStringLiteral("SILECEK"), QStringLiteral("ABC\"D")}};
    return h;
}

// "TEXT:ms,TEXT:ms": how long the search of each text takes (others run at full speed).
QHash<QString, int> durations(const QString &spec)
{
    QHash<QString, int> h;
    for (const QString &part : spec.split(u',', Qt::SkipEmptyParts))
        h.insert(part.section(u':', 0, 0), part.section(u':', 1).toInt());
    return h;
}

} // namespace

class TestSearchTyping : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    Database m_db;
    std::unique_ptr<StatementEngine> m_engine;
    std::unique_ptr<TProperties> m_props;
    TProgramUser m_user;
    RecordingPresenter m_rec;
    std::unique_ptr<ScopedPresenter> m_scope;
    QMutex m_ranMutex;
    QStringList m_ran; // texts whose search started on the worker

    // `pageLinkUses`, when given, counts the statements the page runs on its own link.
    std::unique_ptr<TAramaSayfasi> makePage(const QHash<QString, int> &slow = {}, int pause = 30, int settle = 300,
                                            int *pageLinkUses = nullptr)
    {
        auto page = std::make_unique<TAramaSayfasi>(*m_props, m_user, [this, pageLinkUses]() -> StatementEngine & {
            if (pageLinkUses)
                ++*pageLinkUses;
            return *m_engine;
        });
        page->setDialogGosterici([](QDialog *) { return 0; });
        page->setYazarkenAramaBaglantisi([this]() -> std::optional<ConnectionSpec> { return m_db.spec(); });
        TYazarkenArama *typing = page->yazarkenArama();
        typing->setBekleme(pause);
        typing->setYerlesme(settle);
        typing->setCalistirici([this, slow](StatementEngine &db, const QString &procedure, const AramaParametreleri &p) {
            {
                QMutexLocker lock(&m_ranMutex);
                m_ran << p.METIN;
            }
            for (auto it = slow.constBegin(); it != slow.constEnd(); ++it)
                if (p.METIN.contains(it.key()))
                    QThread::msleep(it.value());
            return AramaCalistir(db, procedure, p);
        });
        page->resize(1200, 700);
        page->show();
        return page;
    }
    QCheckBox *option(TAramaSayfasi &p) { return p.findChild<QCheckBox *>(QStringLiteral("chkYazarkenAra")); }
    QLineEdit *box(TAramaSayfasi &p) { return p.findChild<QLineEdit *>(QStringLiteral("edtHizliArama")); }
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    static QStringList gridCodes(TAramaSayfasi &p)
    {
        QStringList l;
        for (int i = 0; i < p.sonuc().rowCount(); ++i)
            l << asText(p.sonuc().value(i, QStringLiteral("stok_kodu")));
        return l;
    }
    int lastLogId()
    {
        DbQuery q(*m_engine, QStringLiteral("SELECT COALESCE(MAX(INCKEYNO), 0) FROM TB_ARAMA"));
        q.exec();
        return asInt(q.rows().value(0, 0));
    }
    // The quick texts of the log rows written after `after`.
    QStringList loggedTexts(int after)
    {
        DbQuery q(*m_engine, QStringLiteral("SELECT KISIT1 FROM TB_ARAMA WHERE INCKEYNO > :N ORDER BY INCKEYNO"));
        q.bind(QStringLiteral("N"), after);
        q.exec();
        QStringList l;
        static const QRegularExpression text(QStringLiteral("\\[Hızlı Arama\\]->\\{([^}]*)\\}"));
        while (q.next())
            l << text.match(q.text(u"KISIT1")).captured(1);
        return l;
    }
    void waitIdle(TAramaSayfasi &p)
    {
        QTRY_VERIFY_WITH_TIMEOUT(p.yazarkenArama()->bekleyenIsSayisi() == 0, 10000);
        QTest::qWait(50);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        m_db.create();
        m_engine = m_db.open();
        m_props = std::make_unique<TProperties>();
        m_scope = std::make_unique<ScopedPresenter>(&m_rec);
    }
    void init()
    {
        m_user = customer();
        m_rec.clear();
        QMutexLocker lock(&m_ranMutex);
        m_ran.clear();
    }
    void cleanupTestCase()
    {
        m_scope.reset();
        m_engine.reset();
    }

    void offByDefaultAndRemembered();
    void onlyTheNewestTextReachesTheGrid_data();
    void onlyTheNewestTextReachesTheGrid();
    void runningStaleStatementIsInterrupted();
    void typingLeavesThePageLinkAlone();
    void keysDoNotWaitForTheWorkerLinkToOpen();
    void onlySettledSearchesAreLogged_data();
    void onlySettledSearchesAreLogged();
};

void TestSearchTyping::offByDefaultAndRemembered()
{
    {
        auto page = makePage();
        QVERIFY(option(*page)->isEnabled());
        QVERIFY(!option(*page)->isChecked());
        // Off: typing searches nothing.
        type(box(*page), QStringLiteral("FREN"));
        QTest::qWait(200);
        QVERIFY(m_ran.isEmpty());
        QVERIFY(!page->sonucAcik());
        option(*page)->click();
    }
    QCOMPARE(ReadIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Arama"), QStringLiteral("YazarkenAra")),
             QStringLiteral("1"));
    {
        auto page = makePage();
        QVERIFY(option(*page)->isChecked());
        option(*page)->click();
    }
    auto page = makePage();
    QVERIFY(!option(*page)->isChecked());

    // A page without a link for it (standing alone) cannot offer the option.
    TAramaSayfasi alone(*m_props, m_user, [this]() -> StatementEngine & { return *m_engine; });
    QVERIFY(!option(alone)->isEnabled());
}

void TestSearchTyping::onlyTheNewestTextReachesTheGrid_data()
{
    // Each step: a text typed, then a pause (ms). The pause before a search starts is 30 ms (the
    // third row: 300 ms, so the first text never starts).
    QTest::addColumn<QString>("slow");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("slow then fast") << "FREN:700" << QStringList{"FREN:250", "SANZIMAN:0"} << 30 << "SANZIMAN"
                                    << QStringList{"FREN", "SANZIMAN"};
    QTest::newRow("fast then slow") << "FREN:400" << QStringList{"SANZIMAN:250", "FREN:0"} << 30 << "FREN"
                                    << QStringList{"SANZIMAN", "FREN"};
    QTest::newRow("keys within the pause") << "" << QStringList{"FREN:20", "SANZIMAN:0"} << 300 << "SANZIMAN"
                                           << QStringList{"SANZIMAN"};
    QTest::newRow("two slow then fast") << "FREN:600,SILECEK:600" << QStringList{"FREN:200", "SILECEK:200", "SANZIMAN:0"}
                                        << 30 << "SANZIMAN" << QStringList{"FREN", "SANZIMAN"};
    QTest::newRow("slow newest after fast") << "SILECEK:500" << QStringList{"FREN:250", "SILECEK:0"} << 30 << "SILECEK"
                                            << QStringList{"FREN", "SILECEK"};
}

void TestSearchTyping::onlyTheNewestTextReachesTheGrid()
{
    QFETCH(QString, slow);
    QFETCH(QStringList, steps);
    QFETCH(int, pause);
    QFETCH(QString, shown);
    QFETCH(QStringList, ran);
    auto page = makePage(durations(slow), pause);
    option(*page)->setChecked(true);
    TYazarkenArama *typing = page->yazarkenArama();

    // The page's thread keeps running while searches run: the longest gap between two ticks of a
    // 10 ms timer stays below the slowest search.
    QElapsedTimer tick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, this, [&] {
        longestGap = qMax(longestGap, tick.restart());
    });
    tick.start();
    ticker.start();

    QStringList seen; // every text whose rows reached the grid, in order
    connect(typing, &TYazarkenArama::sonucHazir, this, [&](const RowSet &, const AramaKriterleri &k, double) {
        seen << k.HizliArama;
    });
    for (const QString &step : steps) {
        type(box(*page), step.section(u':', 0, 0));
        QTest::qWait(step.section(u':', 1).toInt());
    }
    QTRY_COMPARE_WITH_TIMEOUT(gridCodes(*page), QStringList{found().value(shown)}, 5000);
    waitIdle(*page);
    QTest::qWait(300); // nothing stale arrives later and replaces it
    ticker.stop();
    QCOMPARE(gridCodes(*page), QStringList{found().value(shown)});
    QCOMPARE(seen.last(), shown);
    // A text that went stale before its rows came is never shown.
    for (int i = 0; i + 1 < steps.size(); ++i) {
        const QString text = steps.at(i).section(u':', 0, 0);
        if (durations(slow).value(text) > steps.at(i).section(u':', 1).toInt())
            QVERIFY2(!seen.contains(text), qPrintable(text));
    }
    QCOMPARE(m_ran, ran);
    // A search run on the page's thread would stall it for the whole of its time.
    int slowest = 0;
    for (int d : durations(slow))
        slowest = qMax(slowest, d);
    if (slowest > 0)
        QVERIFY2(longestGap < slowest, qPrintable(QStringLiteral("%1 ms").arg(longestGap)));
    QCOMPARE(QApplication::focusWidget(), box(*page)); // the typing goes on in the box
    QVERIFY(m_rec.messages().isEmpty());
}

void TestSearchTyping::runningStaleStatementIsInterrupted()
{
    // The first text's search is a statement that would run for many seconds; the next key stops it.
    auto page = makePage();
    page->yazarkenArama()->setCalistirici([](StatementEngine &db, const QString &procedure, const AramaParametreleri &p) {
        if (p.METIN.contains(QLatin1String("FREN")))
            db.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) "
                                      "SELECT COUNT(*) FROM c"),
                       {});
        return AramaCalistir(db, procedure, p);
    });
    option(*page)->setChecked(true);
    type(box(*page), QStringLiteral("FREN"));
    QTRY_COMPARE_WITH_TIMEOUT(page->yazarkenArama()->calisanSayisi(), 1, 5000);
    QTest::qWait(100);
    QElapsedTimer t;
    t.start();
    type(box(*page), QStringLiteral("SANZIMAN"));
    QTRY_COMPARE_WITH_TIMEOUT(gridCodes(*page), QStringList{QStringLiteral("P3")}, 5000);
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(page->yazarkenArama()->kesilenSayisi(), 1);
    QVERIFY(m_rec.messages().isEmpty());
    // The worker's link still works after the interrupt.
    type(box(*page), QStringLiteral("SILECEK"));
    QTRY_COMPARE_WITH_TIMEOUT(gridCodes(*page), QStringList{QStringLiteral("ABC\"D")}, 5000);
}

void TestSearchTyping::typingLeavesThePageLinkAlone()
{
    // With the product panel shown, a typed result's note and a settled search's log row go over the
    // worker's link. The page's own link sees no statement while the user types, and a log write that
    // waits for another workstation's lock does not hold the page's thread (the keys) up.
    int pageLinkUses = 0;
    auto page = makePage({}, 30, 300, &pageLinkUses);
    option(*page)->setChecked(true);
    if (!page->urunPaneli()->isVisible())
        page->UrunPaneliniDegistir();
    QVERIFY(page->urunPaneli()->isVisible());
    // A first search opens the worker's link (which registers itself: a write) before the lock is taken.
    const int before = lastLogId();
    type(box(*page), QStringLiteral("SANZIMAN"));
    QTRY_COMPARE_WITH_TIMEOUT(loggedTexts(before), QStringList{QStringLiteral("SANZIMAN")}, 5000);
    waitIdle(*page);

    auto holder = m_db.open();
    holder->beginTransaction();
    holder->execute(QStringLiteral("UPDATE TB_STOKSABIT SET RAF_KODU = RAF_KODU WHERE STOK_KODU = 'P1'"), {});
    pageLinkUses = 0;
    QElapsedTimer tick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, this, [&] { longestGap = qMax(longestGap, tick.restart()); });
    tick.start();
    ticker.start();
    type(box(*page), QStringLiteral("FILTRESI"));
    QTRY_COMPARE_WITH_TIMEOUT(gridCodes(*page), QStringList{QStringLiteral("P1")}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(page->urunPaneli()->memo()->toPlainText(), QStringLiteral("Motor yağı ile birlikte değiştirin."),
                              5000);
    QTest::qWait(1200); // settled after 300 ms; its log write waits for the lock meanwhile
    ticker.stop();
    holder->rollback();
    QTRY_COMPARE_WITH_TIMEOUT(loggedTexts(before), (QStringList{QStringLiteral("SANZIMAN"), QStringLiteral("FILTRESI")}),
                              10000);
    QCOMPARE(pageLinkUses, 0);
    QVERIFY2(longestGap < 300, qPrintable(QStringLiteral("%1 ms").arg(longestGap)));
    // Both settled searches are in the history ("Önceki").
    QCOMPARE(page->gecmis().slot(TAramaGecmisi::SlotCount - 1).HizliArama, QStringLiteral("FILTRESI"));
    QCOMPARE(page->gecmis().slot(TAramaGecmisi::SlotCount - 2).HizliArama, QStringLiteral("SANZIMAN"));
    QVERIFY(m_rec.messages().isEmpty());
}

void TestSearchTyping::keysDoNotWaitForTheWorkerLinkToOpen()
{
    // The first search opens the worker's link, which registers itself (a write): while another
    // workstation holds the write lock, that opening waits. Every key meanwhile makes the search stale
    // and reaches for the worker's link to stop it; it must not wait for the opening.
    auto holder = m_db.open();
    holder->beginTransaction();
    holder->execute(QStringLiteral("UPDATE TB_STOKSABIT SET RAF_KODU = RAF_KODU WHERE STOK_KODU = 'P1'"), {});
    auto page = makePage(); // a new page: its worker has no link yet
    option(*page)->setChecked(true);
    type(box(*page), QStringLiteral("FREN"));
    QTest::qWait(200); // the search has started; its link is still opening

    QElapsedTimer tick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, this, [&] { longestGap = qMax(longestGap, tick.restart()); });
    tick.start();
    ticker.start();
    type(box(*page), QStringLiteral("SANZIMAN"));
    QTest::qWait(300);
    ticker.stop();
    holder->rollback();
    QTRY_COMPARE_WITH_TIMEOUT(gridCodes(*page), QStringList{QStringLiteral("P3")}, 10000);
    QVERIFY2(longestGap < 150, qPrintable(QStringLiteral("%1 ms").arg(longestGap)));
    QVERIFY(m_rec.messages().isEmpty());
}

void TestSearchTyping::onlySettledSearchesAreLogged_data()
{
    // Steps: "TEXT:ms" types TEXT then waits; "enter:ms" presses Enter in the box then waits. The
    // settle pause is 300 ms.
    QTest::addColumn<QString>("slow");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("logged");
    QTest::newRow("a pause settles it") << "" << QStringList{"FREN:800"} << QStringList{"FREN"};
    QTest::newRow("keys in between are not logged")
        << "" << QStringList{"FR:100", "FRE:100", "FREN:800"} << QStringList{"FREN"};
    QTest::newRow("texts shown but left quickly") << "" << QStringList{"FREN:150", "SANZIMAN:150", "SILECEK:800"}
                                                  << QStringList{"SILECEK"};
    QTest::newRow("Enter settles it at once, once") << "" << QStringList{"FREN:0", "enter:800"} << QStringList{"FREN"};
    QTest::newRow("Enter after a settled pause") << "" << QStringList{"FREN:800", "enter:100"}
                                                 << QStringList{"FREN", "FREN"};
    QTest::newRow("rows later than the pause") << "FREN:700" << QStringList{"FREN:1500"} << QStringList{"FREN"};
    QTest::newRow("too short to search") << "" << QStringList{"F:800"} << QStringList{};
}

void TestSearchTyping::onlySettledSearchesAreLogged()
{
    QFETCH(QString, slow);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, logged);
    auto page = makePage(durations(slow), 30, 300);
    option(*page)->setChecked(true);
    const int before = lastLogId();
    for (const QString &step : steps) {
        const QString what = step.section(u':', 0, 0);
        if (what == QLatin1String("enter"))
            QTest::keyClick(box(*page), Qt::Key_Return);
        else
            type(box(*page), what);
        QTest::qWait(step.section(u':', 1).toInt());
    }
    waitIdle(*page);
    QTest::qWait(400);
    QCOMPARE(loggedTexts(before), logged);
    QVERIFY(m_rec.messages().isEmpty());
}

QTEST_MAIN(TestSearchTyping)
#include "test_search_typing.moc"
