// The banner strips driven by their timers: workers on links of their own hand finished tables to
// the main thread (stress loop with the buttons and double clicks reading meanwhile), a failed link
// is tried again on the next round, double clicks search or open a page, closing with busy workers
// ends within a second; the message window's layouts.

#include "bildirim_dialog.h"
#include "data_liste_modul.h"
#include "messaging_controller.h"
#include "messaging_fixture.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace varendo;
using namespace messaging_fixture;

namespace {

// The parts of the main window the strips use, and a search page with its three controls.
struct Window {
    QWidget root;
    QHash<QString, QTimer *> timers;
    QHash<QString, std::function<void()>> handlers;
    QHash<QString, std::function<void()>> actions;
    QWidget *search = nullptr;
    QLineEdit *box = nullptr;
    QComboBox *brand = nullptr;
    QPushButton *bul = nullptr;
    QStringList searches; // "text|brand" at each press of the search button
    QString shownPage;

    Window()
    {
        root.setObjectName(QStringLiteral("frmListeMain"));
        auto *layout = new QVBoxLayout(&root);
        for (const char *name : {"imgBannerLeft", "imgBannerRight", "imgFooter"}) {
            auto *l = new QLabel(&root);
            l->setObjectName(QString::fromLatin1(name));
            l->setFixedSize(200, 80);
            layout->addWidget(l);
        }
        for (const char *name : {"btnNext", "btnPrior", "btnFooterNext", "btnFooterPrior"}) {
            auto *b = new QToolButton(&root);
            b->setObjectName(QString::fromLatin1(name));
            layout->addWidget(b);
        }
        auto *haber = new QLabel(&root);
        haber->setObjectName(QStringLiteral("ledHaber"));
        layout->addWidget(haber);
        auto *footer = new QWidget(&root);
        footer->setObjectName(QStringLiteral("pnlFooter"));
        layout->addWidget(footer);
        search = new QWidget(&root);
        search->setObjectName(QStringLiteral("frmArama"));
        box = new QLineEdit(search);
        box->setObjectName(QStringLiteral("edtHizliArama"));
        brand = new QComboBox(search);
        brand->setObjectName(QStringLiteral("cmbMarka"));
        brand->addItems({QString(), QStringLiteral("A"), QStringLiteral("FRENOKS")});
        bul = new QPushButton(search);
        bul->setObjectName(QStringLiteral("btnBul"));
        QObject::connect(bul, &QPushButton::clicked, [this] { searches << box->text() + u'|' + brand->currentText(); });
        for (const char *name : {"tmrBannerLeft", "tmrBannerRight", "tmrFooter", "tmrReklam", "tmrReklam2", "TimerPos", "tmrYuruyenYazi"}) {
            auto *t = new QTimer(&root);
            t->setObjectName(QString::fromLatin1(name));
            t->setInterval(5);
            timers.insert(t->objectName(), t);
            QObject::connect(t, &QTimer::timeout, [this, n = t->objectName()] {
                if (auto h = handlers.value(n))
                    h();
            });
        }
    }

    std::unique_ptr<StatementEngine> mainLink;

    MessagingHost host(Database &d)
    {
        MessagingHost h;
        mainLink = d.open(); // the window's own link: the strips fetch only after the login
        h.engine = [this] { return mainLink.get(); };
        h.bannerConnection = [&d] { return d.spec(); };
        h.timer = [this](const QString &n) { return timers.value(n); };
        h.setTimerHandler = [this](const QString &n, std::function<void()> f) { handlers.insert(n, std::move(f)); };
        h.setActionHandler = [this](const QString &n, std::function<void()> f) { actions.insert(n, std::move(f)); };
        h.widget = [this](const QString &n) -> QWidget * {
            return n == root.objectName() ? &root : root.findChild<QWidget *>(n);
        };
        h.showPage = [this](const QString &page, const QString &) { shownPage = page; };
        h.setPageContent = [this](const QString &, QWidget *content) { content->setParent(&root); };
        h.searchPage = [this] { return search; };
        h.openWebPage = [](const QString &) {};
        return h;
    }

    QLabel *picture(const char *name) { return root.findChild<QLabel *>(QString::fromLatin1(name)); }
    QToolButton *button(const char *name) { return root.findChild<QToolButton *>(QString::fromLatin1(name)); }
};

void doubleClick(QWidget *w)
{
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class TestBannerStrips : public QObject {
    Q_OBJECT
    Database m_db;
    RecordingPresenter m_presenter;
    std::unique_ptr<ScopedPresenter> m_scope;

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ScopedPresenter>(&m_presenter);
        QStringList sql = banners(QStringLiteral("L"), 12) + banners(QStringLiteral("R"), 12, 100) + footers(12, 200);
        const QString from = at(QDateTime::currentDateTime().addDays(-1)), to = at(QDateTime::currentDateTime().addDays(1));
        sql << QStringLiteral("UPDATE TB_BANNER SET ISLINK = 'W', LINK = 'https://kampanya.example/fren', ARAMATEXT = '' WHERE INCKEYNO = 101")
            << QStringLiteral("UPDATE TB_BANNER SET ISLINK = 'W', LINK = 'file:///etc/passwd', ARAMATEXT = '' WHERE INCKEYNO = 102")
            << QStringLiteral("UPDATE TB_BANNER SET MARKA = 'FRENOKS' WHERE INCKEYNO = 1");
        m_db.create(sql);
    }

    void cleanup() { m_presenter.clear(); }

    // Each place rotates through its own complete table; a table is never seen half filled,
    // whatever the buttons and double clicks do while the workers fetch.
    void handOverUnderStress()
    {
        Window w;
        TProperties props;
        TProgramUser user;
        props.BannerLeftTekrar = props.BannerRightTekrar = props.FootherTekrar = 3; // fetch every third tick
        props.FooterIsActive = true;
        std::atomic<int> opened{0};
        TMessagingController c(props, user, w.host(m_db));
        c.setWorkerOpener([&](const ConnectionSpec &spec, const QString &name) {
            ++opened;
            return OpenWorkerEngine(spec, name);
        });
        c.install();
        w.root.show();
        for (QTimer *t : w.timers)
            if (t->objectName().contains(QLatin1String("Banner")) || t->objectName() == QLatin1String("tmrFooter"))
                t->start();
        QElapsedTimer clock;
        clock.start();
        int reads = 0;
        while ((c.fetchesStarted(BannerPlace::Left) < 25 || c.fetchesStarted(BannerPlace::Footer) < 25) && clock.elapsed() < 60000) {
            w.button("btnNext")->click();
            w.button("btnPrior")->click();
            w.button("btnFooterNext")->click();
            // A double click restarts its place's timer; clicking on every pass would keep the
            // timer from ever firing on a fast machine.
            if (reads % 5 == 0)
                doubleClick(w.picture(reads % 10 ? "imgBannerLeft" : "imgFooter"));
            for (BannerPlace p : {BannerPlace::Left, BannerPlace::Right, BannerPlace::Footer}) {
                const BannerRotation &r = c.rotation(p);
                QVERIFY2(!r.active() || r.count() == 12, qPrintable(QString::number(r.count())));
                if (const BannerRow *row = r.current())
                    QVERIFY(!row->picture.isNull());
            }
            ++reads;
            QTest::qWait(1);
        }
        QVERIFY2(c.fetchesStarted(BannerPlace::Left) >= 25, qPrintable(QString::number(c.fetchesStarted(BannerPlace::Left))));
        QVERIFY(c.fetchesStarted(BannerPlace::Right) >= 20);
        QVERIFY(opened >= 70);
        QCOMPARE(c.lastFetchError(BannerPlace::Left), QString());
        QVERIFY(!w.picture("imgBannerLeft")->pixmap().isNull());
        QVERIFY(!w.searches.isEmpty());
        QVERIFY2(m_presenter.messages().isEmpty(), qPrintable(m_presenter.messages().join(u'|')));
        QElapsedTimer closing;
        closing.start();
        c.shutdown();
        QVERIFY(closing.elapsed() < 1000);
        for (QTimer *t : w.timers)
            QVERIFY2(!t->isActive(), qPrintable(t->objectName()));
    }

    // A link that fails leaves the place as it was and is opened again on the next round.
    void failedLinkIsTriedAgain()
    {
        Window w;
        TProperties props;
        TProgramUser user;
        props.BannerLeftTekrar = props.BannerRightTekrar = props.FootherTekrar = 100;
        int calls = 0;
        TMessagingController c(props, user, w.host(m_db));
        c.setWorkerOpener([&](const ConnectionSpec &spec, const QString &name) -> std::unique_ptr<StatementEngine> {
            if (++calls == 1)
                throw DbError(QStringLiteral("server gone"));
            return OpenWorkerEngine(spec, name);
        });
        c.install();
        QTimer *t = w.timers.value(QStringLiteral("tmrBannerLeft"));
        t->setInterval(1500);
        c.bannerTimer(BannerPlace::Left);
        QTRY_VERIFY(!c.fetching(BannerPlace::Left) && c.rotation(BannerPlace::Left).active());
        QCOMPARE(c.lastFetchError(BannerPlace::Left), QStringLiteral("server gone"));
        QCOMPARE(c.rotation(BannerPlace::Left).count(), 0);
        QVERIFY(t->isActive());
        // The next tick fetches again, on a new link.
        QTRY_COMPARE(c.rotation(BannerPlace::Left).count(), 12);
        QCOMPARE(calls, 2);
        QCOMPARE(c.lastFetchError(BannerPlace::Left), QString());
        QVERIFY(m_presenter.messages().isEmpty()); // nothing reported to the user
    }

    // Search banners fill the search page and press its button (the top strip empties the boxes
    // afterwards, the footer leaves them); web banners open http(s) only.
    void doubleClicks()
    {
        Window w;
        TProperties props;
        TProgramUser user;
        props.BannerLeftTekrar = props.BannerRightTekrar = props.FootherTekrar = 100;
        QStringList opened;
        TMessagingController c(props, user, w.host(m_db));
        c.setWebOpener([&](const QString &url) { opened << url; });
        c.install();
        for (QTimer *t : w.timers)
            t->setInterval(600000); // no rotation while the clicks are checked
        w.root.show();
        for (BannerPlace p : {BannerPlace::Left, BannerPlace::Right, BannerPlace::Footer})
            c.bannerTimer(p);
        QTRY_VERIFY(c.rotation(BannerPlace::Left).count() == 12 && c.rotation(BannerPlace::Right).count() == 12
                    && c.rotation(BannerPlace::Footer).count() == 12);

        doubleClick(w.picture("imgBannerLeft")); // key 1: ARA1, brand FRENOKS
        QCOMPARE(w.searches, QStringList{QStringLiteral("ARA1|FRENOKS")});
        QCOMPARE(w.shownPage, QStringLiteral("tabArama"));
        QCOMPARE(w.box->text(), QString());
        QCOMPARE(w.brand->currentText(), QString());
        QVERIFY(w.timers.value(QStringLiteral("tmrBannerLeft"))->isActive());

        doubleClick(w.picture("imgFooter")); // key 211 first (descending)
        QCOMPARE(w.searches.last(), QStringLiteral("FOOT211|"));
        QCOMPARE(w.box->text(), QStringLiteral("FOOT211"));

        c.btnNextClick(); // right: 100 -> 101, a web banner
        QCOMPARE(c.rotation(BannerPlace::Right).current()->key, 101);
        doubleClick(w.picture("imgBannerRight"));
        QCOMPARE(opened, QStringList{QStringLiteral("https://kampanya.example/fren")});
        c.btnNextClick(); // 102: a file address
        doubleClick(w.picture("imgBannerRight"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(m_presenter.messages().size(), 1);
        QVERIFY(m_presenter.messages().first().startsWith(QStringLiteral("Bu bağlantı açılamaz")));

        // F11 toggles the footer only while the footer is on.
        QWidget *footer = w.root.findChild<QWidget *>(QStringLiteral("pnlFooter"));
        const bool before = footer->isVisible();
        w.actions.value(QStringLiteral("actFooter"))();
        QCOMPARE(footer->isVisible(), before);
        props.FooterIsActive = true;
        w.actions.value(QStringLiteral("actFooter"))();
        QCOMPARE(footer->isVisible(), !before);
        c.shutdown();
    }

    // Closing while every worker is inside a slow statement returns within a second.
    void closingWithBusyWorkers_data()
    {
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("workers that stop when asked") << true;
        QTest::newRow("workers stuck in a call") << false;
    }
    void closingWithBusyWorkers()
    {
        QFETCH(bool, stoppable);
        Window w;
        TProperties props;
        TProgramUser user;
        std::atomic<int> inside{0};
        auto c = std::make_unique<TMessagingController>(props, user, w.host(m_db));
        QList<QPointer<QThread>> threads;
        QMutex lock;
        c->setWorkerOpener([&, stoppable](const ConnectionSpec &spec, const QString &name) {
            {
                QMutexLocker l(&lock);
                threads << QPointer<QThread>(QThread::currentThread());
            }
            ++inside;
            QElapsedTimer slow;
            slow.start();
            while (slow.elapsed() < 1600 && !(stoppable && QThread::currentThread()->isInterruptionRequested()))
                QThread::msleep(5);
            return OpenWorkerEngine(spec, name);
        });
        c->install();
        for (BannerPlace p : {BannerPlace::Left, BannerPlace::Right, BannerPlace::Footer})
            c->bannerTimer(p);
        QTRY_COMPARE(inside.load(), 3);
        QElapsedTimer closing;
        closing.start();
        c->shutdown();
        c.reset();
        QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
        // A stuck worker ends on its own a little later and frees itself.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(threads.begin(), threads.end(), [](const QPointer<QThread> &t) { return t.isNull(); }), 5000);
    }

    // The message window: text messages at the standard size, picture messages at the picture's
    // size, an undecodable picture at a usable size with the text; a click closes it.
    void messageWindow_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QByteArray>("resim");
        QTest::addColumn<QSize>("size");
        QTest::newRow("text") << "M" << QByteArray() << QSize(400, 250);
        QTest::newRow("picture") << "R" << picture("PNG", 10, QSize(320, 200)) << QSize(320, 200);
        QTest::newRow("undecodable picture") << "R" << QByteArray("\x89PNG broken", 11) << QSize(408, 371);
        QTest::newRow("no picture") << "R" << QByteArray() << QSize(408, 371);
        QTest::newRow("unknown kind") << "Z" << QByteArray() << QSize(400, 250);
    }
    void messageWindow()
    {
        QFETCH(QString, tip);
        QFETCH(QByteArray, resim);
        QFETCH(QSize, size);
        TfrmBildirim d(QStringLiteral("Torval"), QStringLiteral("TORVAL OTOMOTİV"));
        d.fTip = tip;
        d.fMesaj = QStringLiteral("<b>Kampanya</b> başladı");
        if (tip == QLatin1String("R"))
            d.setPicture(resim);
        QTimer::singleShot(50, &d, [&d] {
            QVERIFY(d.isVisible());
            QTest::mouseClick(d.findChild<QLabel *>(QStringLiteral("lblMesaj"))->isVisible()
                                  ? static_cast<QWidget *>(d.findChild<QLabel *>(QStringLiteral("lblMesaj")))
                                  : static_cast<QWidget *>(&d),
                              Qt::LeftButton);
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.size(), size);
        auto *text = d.findChild<QLabel *>(QStringLiteral("lblMesaj"));
        QCOMPARE(text->textFormat(), Qt::PlainText);
        if (size == QSize(408, 371))
            QCOMPARE(text->text(), d.fMesaj);
    }
};

QTEST_MAIN(TestBannerStrips)
#include "test_banner_strips.moc"
