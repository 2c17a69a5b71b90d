// Pages built on first use: a page's content is made when the page (or the sub-page) is first
// shown or looked into, never twice, and a look-up by name still finds controls of pages not built.
#include "data_grid.h"
#include "main_window.h"
#include "name_lookup.h"
#include "program_user.h"
#include "properties.h"
#include "report_pages.h"
#include "varendo_application.h"
#include "basket_page.h"
#include "report_pages.h"
#include "search_page.h"
#include "web_page.h"

#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace varendo;

namespace {

// A factory that counts its runs and makes a labelled widget holding a named grid.
std::function<QWidget *()> countingFactory(int &runs, const QString &name)
{
    return [&runs, name] {
        ++runs;
        auto *content = new QWidget;
        content->setObjectName(name + QStringLiteral("Content"));
        auto *grid = new DataGrid(content);
        grid->setObjectName(name + QStringLiteral("Grid"));
        AddGridColumn(grid, QStringLiteral("KOD"), name + QStringLiteral("Kod"), 80);
        auto *label = new QLabel(content);
        label->setObjectName(name + QStringLiteral("Label"));
        return content;
    };
}

} // namespace

class TestPageFactory : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    }

    // How a waiting page gets built: each way builds it exactly once and the placeholder goes.
    void builtOnFirstUse_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("how");
        QTest::newRow("page shown") << "tabKatalog" << "show";
        QTest::newRow("page by button") << "tabKatalog" << "button";
        QTest::newRow("sub-page shown") << "tabBugunCikan" << "show";
        QTest::newRow("sub-page tab chosen") << "tabBugunCikan" << "tab";
        QTest::newRow("container asked for") << "tabBugunCikan" << "page";
        QTest::newRow("content asked for") << "tabKatalog" << "content";
        QTest::newRow("grid looked up") << "tabBugunCikan" << "grid";
        QTest::newRow("label text set") << "tabKatalog" << "text";
        QTest::newRow("widget hidden") << "tabKatalog" << "visible";
    }
    void builtOnFirstUse()
    {
        QFETCH(QString, page);
        QFETCH(QString, how);
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.resize(900, 600);
        w.show();
        // The program's own areas first, so that none of them fills the test's page afterwards.
        w.searchPage();
        w.buildPendingPages();
        int runs = 0;
        w.setPageFactory(page, countingFactory(runs, page));
        QCOMPARE(runs, 0);
        QVERIFY(!w.isPageBuilt(page));
        // Setting defaults and showing other pages leaves it waiting.
        w.ApplyDefaults();
        w.showPage(QStringLiteral("tabSepet"));
        w.showPage(QStringLiteral("tabStok"), QStringLiteral("tabBugunGirenler"));
        QCOMPARE(runs, 0);

        if (how == QLatin1String("show")) {
            w.showPage(page);
        } else if (how == QLatin1String("button")) {
            w.toolButton(QStringLiteral("btnKatalog"))->click();
        } else if (how == QLatin1String("tab")) {
            auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("pgcStok"));
            tabs->setCurrentWidget(w.findChild<QWidget *>(page));
        } else if (how == QLatin1String("page")) {
            QVERIFY(w.page(page)->findChild<DataGrid *>(page + "Grid"));
        } else if (how == QLatin1String("content")) {
            QCOMPARE(w.pageContent(page)->objectName(), page + "Content");
        } else if (how == QLatin1String("grid")) {
            QCOMPARE(w.findGrid(page + "Grid")->objectName(), page + "Grid");
            w.setColumnCaption(page + "Grid", page + "Kod", "Kod");
        } else if (how == QLatin1String("text")) {
            w.setWidgetText(page + "Label", "yazı");
            QCOMPARE(w.findChild<QLabel *>(page + "Label")->text(), QString("yazı"));
        } else if (how == QLatin1String("visible")) {
            w.setWidgetVisible(page + "Label", false);
            QVERIFY(w.findChild<QLabel *>(page + "Label")->isHidden());
        }
        QCOMPARE(runs, 1);
        QVERIFY(w.isPageBuilt(page));
        QVERIFY(!w.page(page)->findChild<PlaceholderPage *>());
        QCOMPARE(w.pageContent(page)->objectName(), page + "Content");
        w.showPage(page);
        w.showPage(QStringLiteral("tabArama"));
        w.showPage(page);
        QCOMPARE(runs, 1);
    }

    void factoryThatPlacesItsOwnContent()
    {
        // A subsystem that fills several pages at once returns nullptr and uses setPageContent.
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        int runs = 0;
        auto install = [&]() -> QWidget * {
            ++runs;
            w.setPageContent(QStringLiteral("tabKampanyalar"), new QLabel(QStringLiteral("kampanya")));
            w.setPageContent(QStringLiteral("tabDuyurular"), new QLabel(QStringLiteral("duyuru")));
            return nullptr;
        };
        w.setPageFactory(QStringLiteral("tabKampanyalar"), install);
        w.setPageFactory(QStringLiteral("tabDuyurular"), install);
        w.showPage(QStringLiteral("tabDuyurular"));
        w.showPage(QStringLiteral("tabKampanyalar"));
        QCOMPARE(runs, 1);
        QCOMPARE(qobject_cast<QLabel *>(w.pageContent(QStringLiteral("tabKampanyalar")))->text(), QString("kampanya"));
        QVERIFY(w.isPageBuilt(QStringLiteral("tabKampanyalar")) && w.isPageBuilt(QStringLiteral("tabDuyurular")));
    }

    void workAreasWaitForTheirFirstUse()
    {
        // Before the login nothing but the shell exists; each area comes when it is needed, once.
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        for (const char *name : {"tabArama", "tabStokListesi", "tabSepet", "tabSiparisOnay", "tabPos", "tabCariHareket"})
            QVERIFY2(!w.isPageBuilt(QString::fromLatin1(name)), name);
        QVERIFY(!w.findChild<TAramaSayfasi *>());
        QVERIFY(!w.findChild<TBasketPage *>());
        QCOMPARE(w.currentPageName(), QStringLiteral("tabArama"));
        QVERIFY(w.toolButton(QStringLiteral("btnArama"))->isChecked());

        QVERIFY(w.searchPage());
        QVERIFY(w.isPageBuilt(QStringLiteral("tabStokListesi")));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("edtHizliArama")));
        QVERIFY(!w.isPageBuilt(QStringLiteral("tabCariHareket")));
        w.toolButton(QStringLiteral("btnFinans"))->click();
        QVERIFY(w.isPageBuilt(QStringLiteral("tabCariHareket")));
        QCOMPARE(w.findChildren<TAramaSayfasi *>().size(), 1);
        // No web page was opened: the browser's library is not loaded.
        QVERIFY(!WebPageView::browserLoaded());

        // The report pages too: each comes with its first showing or look-up, with its controls.
        QVERIFY(!w.isPageBuilt(QStringLiteral("tabBugunSiparis")));
        QVERIFY(!w.findChild<TReportPage *>());
        QVERIFY(qobject_cast<TReportPage *>(w.pageContent(QStringLiteral("tabPlsTumPrim"))));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("btnTumPlsPrim")));
        QVERIFY(!w.isPageBuilt(QStringLiteral("tabBugunSiparis")));
        w.showPage(QStringLiteral("tabBugunSiparis"));
        QVERIFY(qobject_cast<TReportPage *>(w.pageContent(QStringLiteral("tabBugunSiparis"))));
    }

    void fieldPagesWaitForTheirFirstShowing()
    {
        // The salesperson reports, the notice list, the return page and the embedded pages are made
        // when first shown, each on its own; the representative card and the quick customer panel
        // are there from the start.
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        const QStringList waiting = {QStringLiteral("tabBugunSiparis"), QStringLiteral("tabPlsPrim"), QStringLiteral("tabPlsOnlineMusteri"),
                                     QStringLiteral("tabPlasiyerBildirim"), QStringLiteral("TabIade"), QStringLiteral("tabTeccat"),
                                     QStringLiteral("tabDuyurular"), QStringLiteral("tabKampanyalar")};
        for (const QString &name : waiting)
            QVERIFY2(!w.isPageBuilt(name), qPrintable(name));
        QVERIFY(w.findChildren<TReportPage *>().isEmpty());
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("grpTemsilci"), Qt::FindChildrenRecursively));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("pnlCari")));

        w.showPage(QStringLiteral("tabBugunSiparis"));
        QVERIFY(w.isPageBuilt(QStringLiteral("tabBugunSiparis")));
        QCOMPARE(w.findChildren<TReportPage *>().size(), 1);
        QVERIFY(w.page(QStringLiteral("tabBugunSiparis"))->findChild<DataGrid *>());
        QVERIFY(!w.isPageBuilt(QStringLiteral("tabPlsPrim")));
        w.showPage(QStringLiteral("tabPlasiyerBildirim"));
        QVERIFY(w.findChild<DataGrid *>(QStringLiteral("grdPlasiyerBildirim")));
        QVERIFY(!w.isPageBuilt(QStringLiteral("TabIade")) && !w.isPageBuilt(QStringLiteral("tabTeccat")));
        // A report's control looked up by name is found on its page, built then.
        QVERIFY(w.findGrid(QStringLiteral("grdPlsPrim")));
        QVERIFY(w.isPageBuilt(QStringLiteral("tabPlsPrim")));
        QVERIFY(!WebPageView::browserLoaded());
    }

    void namesThatExistNowhereAreStillMisses()
    {
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.searchPage();
        w.buildPendingPages();
        int runs = 0;
        w.setPageFactory(QStringLiteral("tabKatalog"), countingFactory(runs, QStringLiteral("tabKatalog")));
        ClearNameMisses();
        w.setWidgetVisible(QStringLiteral("hicOlmayanPanel"), false);
        QCOMPARE(runs, 1); // looked for on the waiting page first
        QCOMPARE(NameMisses().size(), 1);
        w.setPageFactory(QStringLiteral("tabYok"), [] { return new QWidget; });
        QCOMPARE(NameMisses().size(), 2);
        QVERIFY(!w.pageContent(QStringLiteral("tabYok")));
        ClearNameMisses();
    }
};

int main(int argc, char *argv[])
{
    VarendoApplication app(argc, argv);
    TestPageFactory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_page_factory.moc"
