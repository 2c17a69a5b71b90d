// The embedded web page: the browser library is loaded only when a page is opened, a machine
// without it gets a clear note where the page would be, and with it the page really renders.
#include "web_page.h"

#include <QApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace varendo;

class TestWebPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs first: nothing has loaded the browser yet, so a missing library can still be simulated.
    void missingBrowserSaysSoWhereThePageWouldOpen()
    {
        SetWebViewLibrary(QStringLiteral("/nonexistent/varendo-webview.so"));
        WebPageView view;
        view.setObjectName("WebTest");
        view.resize(600, 300);
        view.show();
        QVERIFY(!WebPageView::browserLoaded());
        QSignalSpy finished(&view, &WebPageView::loadFinished);
        view.open(QUrl("https://odeme.varendo.test/Home/Index"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(!view.browser());
        QVERIFY(!WebPageView::browserAvailable());
        QVERIFY(WebPageView::unavailableReason().contains("nonexistent"));
        auto *note = view.findChild<QLabel *>("lblWebMissing");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString::fromUtf8(WebPageView::MissingText));
        auto *address = view.findChild<QLabel *>("lblWebMissingAddress");
        QVERIFY(address && address->text().contains("odeme.varendo.test"));
        auto *open = view.findChild<QPushButton *>("btnWebMissingOpen");
        QVERIFY(open && open->isEnabled());
        // Scripts have nowhere to run: the caller still gets its answer.
        bool answered = false;
        view.runJavaScript("1+1", [&](const QVariant &v) { answered = !v.isValid(); });
        QVERIFY(answered);
        SetWebViewLibrary(QString());
    }

    void browserLoadsOnFirstPageAndRenders()
    {
        WebPageView view;
        view.setObjectName("WebTest");
        view.resize(600, 300);
        view.show();
        QVERIFY(!WebPageView::browserLoaded());
        // Nothing has paid for GL yet: the shared context comes with the browser.
        QVERIFY(!QOpenGLContext::globalShareContext());
        if (!WebPageView::browserAvailable())
            QSKIP(qPrintable("built without the embedded browser: " + WebPageView::unavailableReason()));
        QSignalSpy finished(&view, &WebPageView::loadFinished);
        view.setHtml("<html><body><p id='x'>Varendo</p></body></html>", QUrl("about:blank"));
        QVERIFY(view.browser());
        QVERIFY(QOpenGLContext::globalShareContext());
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QCOMPARE(view.browser()->objectName(), QString("WebTestView"));
        QVERIFY(finished.wait(30000) || finished.count() > 0);
        QCOMPARE(finished.last().at(0).toBool(), true);
        QString text;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            view.runJavaScript("document.getElementById('x').textContent", [&](const QVariant &v) { text = v.toString(); });
            QTest::qWait(50);
            return !text.isEmpty();
        }()), 10000);
        QCOMPARE(text, QString("Varendo"));
    }
};

int main(int argc, char **argv)
{
    // As the program: no shared GL context asked for at start-up.
    QApplication app(argc, argv);
    TestWebPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_page.moc"
