// The salesperson reports: the scope rule of every report as one table, which rows open the invoice
// detail, every report procedure returning rows on the demo data (for a salesperson and for staff),
// the pages' loaders and the quick customer panel's statement.
#include "../orders/orders_fixture.h"

#include "data_grid.h"
#include "db_query.h"
#include "embedded_server.h"
#include "field_reports.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "report_pages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>

using namespace varendo;
using varendo::server::EmbeddedServer;
using orders_fixture::Database;
using orders_fixture::Login;
using orders_fixture::Password;

namespace {

// Builds the user the reports are planned for. An empty code gives staff: type 2 with user and
// salesperson code DESTEK. Any other code gives a salesperson of type 1 whose user and salesperson
// codes are that code. For example, fieldUser("P01") yields P01 for both codes with customer
// DEMO01, while fieldUser("") yields DESTEK.
TProgramUser fieldUser(const QString &plasiyer, const QString &cari = QStringLiteral("DEMO01"))
{
    TProgramUser u;
    u.KullaniciTipi = plasiyer.isEmpty() ? 2 : 1;
    u.KullaniciKodu = plasiyer.isEmpty() ? QStringLiteral("DESTEK") : plasiyer;
    u.PlasiyerKodu = u.KullaniciKodu;
    // This keeps the raw argument, so for staff the customer's salesperson code stays empty even
    // though PlasiyerKodu has become DESTEK.
    u.CariPlasiyerKodu = plasiyer;
    u.Plasiyermi = QStringLiteral("E");
    u.CariKodu = cari;
    return u;
}

// Inputs covering the last year up to today. The optional chosen code feeds the Chosen-scope
// reports, and an empty string means nothing was chosen.
ReportInputs yearInputs(const QString &chosen = QString())
{
    ReportInputs in;
    in.from = QDate::currentDate().addYears(-1);
    in.to = QDate::currentDate();
    // The month after the current one wraps into last year. In March 3 % 12 + 1 gives 4, so the
    // range is April to March; in December 12 % 12 + 1 gives 1, so January to December.
    in.startMonth = QDate::currentDate().month() % 12 + 1; // the last twelve months
    in.endMonth = QDate::currentDate().month();
    in.chosenSalesperson = chosen;
    in.company = QStringLiteral("torval");
    return in;
}

} // namespace

// All tests share one demo database, created once in initTestCase, and the engine opened on it.
class TestFieldReports : public QObject {
    Q_OBJECT
    Database m_db;
    std::unique_ptr<StatementEngine> m_engine;

private Q_SLOTS:
    void initTestCase()
    {
        // The engine is registered before the database file is created and opened.
        EmbeddedServer::registerEngine();
        EmbeddedServer::CreateOptions o;
        o.demoData = true;
        o.products = 400;
        o.customers = 40;
        // The demo database is built with 400 products and 40 customers, using the fixture's login
        // and password, at the file derived from the fixture's spec.
        EmbeddedServer::createDatabase(EmbeddedServer::databaseFile(m_db.spec()), Login, Password, o);
        m_engine = m_db.open();
    }

    // What each report binds as its salesperson: the user's code, NULL for staff, the chosen code
    // (nothing runs without one, nor for another salesperson's code), the current customer.
    void scopeRule_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("userCode");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QVariant>("bound");
        // A default QVariant is null. Rows use it both where the statement must get NULL and where
        // nothing runs, so the bound value is not checked there.
        const QVariant null;
        const QVariant p01(QStringLiteral("P01"));
        // Each report adds the rows of its scope rule, named after its page, for example
        // "tabPlsPrim staff".
        for (const ReportDefinition &r : FieldReports()) {
            // addRow's %s needs a C string, so the Latin-1 bytes are held in p while the rows are
            // added.
            const QByteArray p = r.page.toLatin1();
            switch (r.scope) {
            case ReportScope::User:
                // User scope binds the salesperson's own code, and for staff it binds NULL so
                // every salesperson is included.
                QTest::addRow("%s salesperson", p.constData()) << r.page << "P01" << "" << true << true << p01;
                QTest::addRow("%s staff", p.constData()) << r.page << "" << "" << true << true << null;
                break;
            case ReportScope::Chosen:
                // Chosen scope: staff run with the code they picked, and the pick is what gets
                // bound.
                QTest::addRow("%s staff chose P02", p.constData()) << r.page << "" << "P02" << true << true
                                                                   << QVariant(QStringLiteral("P02"));
                // With nothing picked, the plan does not run.
                QTest::addRow("%s none chosen", p.constData()) << r.page << "" << "" << true << false << null;
                QTest::addRow("%s salesperson own", p.constData()) << r.page << "P01" << "P01" << true << true << p01;
                // A salesperson may pick only their own code; picking another salesperson's code
                // stops the run.
                QTest::addRow("%s salesperson other", p.constData()) << r.page << "P01" << "P02" << true << false << null;
                break;
            case ReportScope::CustomerCode:
                // CustomerCode scope binds the user's customer, which is DEMO01 from fieldUser's
                // default.
                QTest::addRow("%s customer", p.constData()) << r.page << "P01" << "" << true << true
                                                            << QVariant(QStringLiteral("DEMO01"));
                break;
            case ReportScope::None:
                // Unscoped reports run for anyone. The check further down only makes sure no
                // salesperson parameter is bound.
                QTest::addRow("%s unscoped", p.constData()) << r.page << "P01" << "" << true << true << null;
                break;
            }
            // Reports marked onlyLoggedIn get one more row: without a login they do not run.
            if (r.onlyLoggedIn)
                QTest::addRow("%s before login", p.constData()) << r.page << "P01" << "" << false << false << null;
        }
    }
    void scopeRule()
    {
        QFETCH(QString, page);
        QFETCH(QString, userCode);
        QFETCH(QString, chosen);
        QFETCH(bool, loggedIn);
        QFETCH(bool, runs);
        QFETCH(QVariant, bound);
        // FindFieldReport returns null for an unknown page, and QVERIFY then stops the row before
        // it is dereferenced.
        const ReportDefinition *r = FindFieldReport(page);
        QVERIFY(r);
        const ReportCall call = PlanReportCall(*r, fieldUser(userCode), loggedIn, yearInputs(chosen));
        QCOMPARE(call.runs, runs);
        // Plans that do not run are checked only for their runs flag.
        if (!runs)
            return;
        // Planning chooses the binds but always sends the report's own statement unchanged.
        QCOMPARE(call.statement, r->statement);
        if (r->scope == ReportScope::None) {
            QVERIFY(!call.binds.contains(QStringLiteral(":PLASIYERKODU")));
            return;
        }
        // The "<unbound>" default is not null. A missing bind therefore fails where NULL is
        // expected, and fails the text comparison where a code is expected.
        const QVariant v = call.binds.value(r->scopeParam, QStringLiteral("<unbound>"));
        QCOMPARE(v.isNull(), bound.isNull());
        if (!bound.isNull())
            QCOMPARE(v.toString(), bound.toString());
        // The statement runs on the server with exactly these values.
        RunReportCall(*m_engine, call);
    }

    // Every report returns rows on the demo data, for the demo salesperson and for staff; the second
    // list too. A salesperson's rows are only their own customers'.
    void reportsReturnRows_data()
    {
        // Every report gets a row for P01 and a row for staff.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("userCode");
        for (const ReportDefinition &r : FieldReports()) {
            QTest::addRow("%s P01", r.page.toLatin1().constData()) << r.page << "P01";
            QTest::addRow("%s staff", r.page.toLatin1().constData()) << r.page << "";
        }
    }
    void reportsReturnRows()
    {
        QFETCH(QString, page);
        QFETCH(QString, userCode);
        const ReportDefinition *r = FindFieldReport(page);
        // P01 is passed as the chosen code for both users. This lets Chosen-scope reports run as
        // well: staff with a pick, and the salesperson with their own code.
        const ReportCall call = PlanReportCall(*r, fieldUser(userCode), true, yearInputs(QStringLiteral("P01")));
        QVERIFY(call.runs);
        const RowSet rows = RunReportCall(*m_engine, call);
        // On failure the statement text is printed, so the report that returned nothing can be
        // found.
        QVERIFY2(rows.rowCount() > 0, qPrintable(r->statement));
        for (const FieldReportColumn &c : r->columns)
            QVERIFY2(rows.hasColumn(c.field), qPrintable(c.field));
        // Reports with a detail statement also run the detail planned from the main call. Its
        // lines must hold the detail columns and the key that joins them to the main row.
        if (!r->detailStatement.isEmpty()) {
            const RowSet lines = RunReportCall(*m_engine, PlanDetailCall(*r, call));
            QVERIFY(lines.rowCount() > 0);
            for (const FieldReportColumn &c : r->detailColumns)
                QVERIFY2(lines.hasColumn(c.field), qPrintable(c.field));
            QVERIFY(lines.hasColumn(r->detailKey));
        }
        // Only User-scope reports run for a salesperson can be narrowed to one salesperson's
        // customers.
        if (userCode.isEmpty() || r->scope != ReportScope::User)
            return;
        // Scoped: every customer in the result is one of P01's.
        const QString cariField = rows.hasColumn(u"cari_kod") ? QStringLiteral("cari_kod")
                                : rows.hasColumn(u"CARI_KODU") ? QStringLiteral("CARI_KODU")
                                : rows.hasColumn(u"CARI_KOD") ? QStringLiteral("CARI_KOD") : QString();
        // Reports without a customer column under any of the three spellings are not checked.
        if (cariField.isEmpty())
            return;
        // The salesperson's own customers, read straight from the customer table.
        DbQuery q(*m_engine, QStringLiteral("SELECT cari_kod FROM tb_carisabit WHERE plasiyer_kodu = 'P01'"));
        q.exec();
        QStringList own;
        while (q.next())
            own << q.text(u"cari_kod");
        // Codes are compared case-insensitively, so a report that returns them in other letter
        // case still passes.
        for (int i = 0; i < rows.rowCount(); ++i)
            QVERIFY2(own.contains(asText(rows.value(i, cariField)), Qt::CaseInsensitive), qPrintable(asText(rows.value(i, cariField))));
    }

    // With no salesperson chosen, staff bind NULL and get every salesperson's premiums. The demo
    // data must therefore hold rows of other salespeople for the total to exceed P01's share.
    void staffSeesMoreThanASalesperson()
    {
        const ReportDefinition *r = FindFieldReport(QStringLiteral("tabPlsPrim"));
        const int own = RunReportCall(*m_engine, PlanReportCall(*r, fieldUser(QStringLiteral("P01")), true, yearInputs())).rowCount();
        const int all = RunReportCall(*m_engine, PlanReportCall(*r, fieldUser(QString()), true, yearInputs())).rowCount();
        QVERIFY(own > 0);
        QVERIFY(all > own);
    }

    // Which rows open the invoice detail.
    void invoiceRows_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tipi");
        QTest::addColumn<QString>("hareket");
        QTest::addColumn<bool>("opens");
        // On the single premium page only a sales-premium row (B) opens an invoice; collection and
        // return rows do not.
        QTest::newRow("premium: sales") << "tabPlsPrim" << "Satis Prim" << "B" << true;
        QTest::newRow("premium: collection") << "tabPlsPrim" << "Tahsilat Prim" << "D" << false;
        QTest::newRow("premium: return") << "tabPlsPrim" << "Iade Prim" << "C" << false;
        // The all-premiums pages open both sales and return invoices, but not collections.
        QTest::newRow("all premiums: invoice") << "tabPlsTumPrim" << "Satis Prim" << "B" << true;
        QTest::newRow("all premiums: return invoice") << "tabSdTumPrim" << "Iade Prim" << "C" << true;
        QTest::newRow("all premiums: collection") << "tabSdTumPrim" << "Tahsilat Prim" << "D" << false;
        // Delivery notes open with empty TIPI and HAREKET_TURU, and card payments never open,
        // whatever these columns hold.
        QTest::newRow("delivery notes") << "tabBekleyenIrsaliyeler" << "" << "" << true;
        QTest::newRow("card payments") << "tabPlsSanalPos" << "" << "" << false;
    }
    void invoiceRows()
    {
        QFETCH(QString, page);
        QFETCH(QString, tipi);
        QFETCH(QString, hareket);
        QFETCH(bool, opens);
        // A one-row set holding only the two columns that RowOpensInvoice reads.
        RowSet rows(QStringList{QStringLiteral("TIPI"), QStringLiteral("HAREKET_TURU")});
        rows.addRow({tipi, hareket});
        QCOMPARE(RowOpensInvoice(*FindFieldReport(page), rows, 0), opens);
        // Row 1 lies past the end and must not open anything.
        QVERIFY(!RowOpensInvoice(*FindFieldReport(page), rows, 1));
    }

    // The order analysis: the lines follow the focused order; a period without orders leaves the lines.
    void orderAnalysisPage()
    {
        // The scoped presenter collects every message the pages show; the last check expects none.
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        TProperties props;
        TProgramUser user = fieldUser(QStringLiteral("P01"));
        // Pages are handed over at once and parented to this window, which owns and deletes them.
        QWidget window;
        QHash<QString, QWidget *> pages;
        ReportPagesHost host;
        host.engine = [this] { return m_engine.get(); };
        host.setPageContent = [&](const QString &name, QWidget *content) { pages.insert(name, content); content->setParent(&window); };
        host.window = [&window]() -> QWidget * { return &window; };
        host.loggedIn = [] { return true; };
        QStringList opened;
        // Each invoice the pages open is recorded as "number/customer".
        host.openInvoice = [&](const QString &no, const QString &cari, const QDateTime &, const QString &) { opened << no + u'/' + cari; };
        TFieldReportPages reports(props, user, host);
        reports.install();
        // install hands over one page per report immediately.
        QCOMPARE(pages.size(), FieldReports().size());

        TReportPage *page = reports.reportPage(QStringLiteral("tabBugunSiparis"));
        // The start goes back a year so that the demo orders fall inside the period.
        page->fromDate()->setDate(QDate::currentDate().addYears(-1));
        page->loader()->click();
        DataGrid *orders = page->grid();
        QVERIFY(orders->rowSet().rowCount() > 0);
        // The first and the last row are focused in turn, and each time every detail line must
        // belong to the focused order.
        for (int row : {0, orders->rowSet().rowCount() - 1}) {
            orders->setCurrentRow(row);
            const QString no = asText(orders->rowSet().value(row, u"siparis_no"));
            const RowSet &lines = page->detailGrid()->rowSet();
            QVERIFY(lines.rowCount() > 0);
            for (int i = 0; i < lines.rowCount(); ++i)
                QCOMPARE(asText(lines.value(i, u"siparis_no")), no);
        }
        // The number of detail lines is remembered so the empty reload can be compared against it.
        const int shownLines = page->detailGrid()->rowSet().rowCount();
        // A period in 2001 returns no orders. The detail grid must keep the previous lines rather
        // than clear them.
        page->fromDate()->setDate(QDate(2001, 1, 1));
        page->toDate()->setDate(QDate(2001, 1, 2));
        page->loader()->click();
        QCOMPARE(orders->rowSet().rowCount(), 0);
        QCOMPARE(page->detailGrid()->rowSet().rowCount(), shownLines);

        // Pending delivery notes open the invoice detail of the note.
        TReportPage *notes = reports.reportPage(QStringLiteral("tabBekleyenIrsaliyeler"));
        notes->loader()->click();
        QVERIFY(notes->grid()->rowSet().rowCount() > 0);
        // Activating the first note calls openInvoice once, with the note's number and customer.
        Q_EMIT notes->grid()->activated(0);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), asText(notes->grid()->rowSet().value(0, u"FATIRS_NO")) + u'/'
                                     + asText(notes->grid()->rowSet().value(0, u"CARI_KODU")));

        // The staff selector of a salesperson holds only their own code.
        TReportPage *all = reports.reportPage(QStringLiteral("tabPlsTumPrim"));
        all->loader()->click();
        // A salesperson's selector has two entries, and the second is their own code.
        QCOMPARE(all->salespersonBox()->count(), 2);
        QCOMPARE(all->salespersonBox()->itemText(1), QStringLiteral("P01"));
        QVERIFY(all->grid()->rowSet().rowCount() >= 0);
        QVERIFY(presenter.messages().isEmpty());
    }

    // Staff choose the salesperson of the "all salespeople" reports: "Getir" without a choice says so
    // and runs nothing, with one it runs. Pages are built when first shown; one built after another
    // page had its list gets the list too.
    void staffChoosesASalesperson()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        TProperties props;
        TProgramUser user = fieldUser(QString());
        QWidget window;
        // Pages wait here as factories; setPageFactory builds nothing until the test calls a
        // factory.
        QHash<QString, std::function<QWidget *()>> waiting;
        ReportPagesHost host;
        host.engine = [this] { return m_engine.get(); };
        host.setPageFactory = [&](const QString &name, std::function<QWidget *()> factory) { waiting.insert(name, std::move(factory)); };
        host.window = [&window]() -> QWidget * { return &window; };
        host.loggedIn = [] { return true; };
        TFieldReportPages reports(props, user, host);
        reports.install();
        window.show();
        QCOMPARE(waiting.size(), FieldReports().size());
        // A page that has not been built yet is not known to reportPage.
        QVERIFY(!reports.reportPage(QStringLiteral("tabSdTumPrim")));

        // take removes the factory, so each page is built once. It is then parented and shown the
        // way the window would.
        auto build = [&](const QString &name) {
            auto *page = qobject_cast<TReportPage *>(waiting.take(name)());
            page->setParent(&window);
            page->show(); // as the window shows it: the salesperson list is filled
            return page;
        };
        TReportPage *all = build(QStringLiteral("tabSdTumPrim"));
        QCOMPARE(reports.reportPage(QStringLiteral("tabSdTumPrim")), all);
        // Staff get the whole salesperson list, and no entry is preselected.
        QVERIFY(all->salespersonBox()->count() > 2);
        QCOMPARE(all->salespersonBox()->currentText(), QString());
        all->fromDate()->setDate(QDate::currentDate().addYears(-1));
        all->loader()->click();
        // Loading without a pick shows one message that names the salesperson, and the grid stays
        // empty.
        QCOMPARE(presenter.messages().size(), 1);
        QVERIFY(presenter.messages().first().contains(QStringLiteral("plasiyer")));
        QCOMPARE(all->grid()->rowSet().rowCount(), 0);

        all->salespersonBox()->setCurrentText(QStringLiteral("P02"));
        all->loader()->click();
        QVERIFY(all->grid()->rowSet().rowCount() > 0);
        // With P02 picked the report returns rows, and no further message is shown.
        QCOMPARE(presenter.messages().size(), 1);

        // A page built after another page filled its list gets a list of the same length.
        TReportPage *brands = build(QStringLiteral("tabSdMarkaSatis"));
        QCOMPARE(brands->salespersonBox()->count(), all->salespersonBox()->count());
    }

    // The quick customer panel's statement runs for every filter; the search text is a bound value, so
    // quotes and SQL in it find nothing instead of changing the statement.
    void quickCustomerQuery_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("findsDemo01");
        QTest::newRow("all") << int(QuickCustomerFilter::All) << "" << true;
        QTest::newRow("basket") << int(QuickCustomerFilter::Basket) << "" << true;
        QTest::newRow("search code") << int(QuickCustomerFilter::Search) << "demo01" << true;
        // Quote and comment tricks are bound as plain search text, so they match no customer.
        QTest::newRow("search quote") << int(QuickCustomerFilter::Search) << "x' OR '1'='1" << false;
        QTest::newRow("search comment") << int(QuickCustomerFilter::Search) << "DEMO01%' --" << false;
        // The Online filter finds DEMO01 only when its program has a connection row, and this
        // database holds none.
        QTest::newRow("online") << int(QuickCustomerFilter::Online) << "" << false;
    }
    void quickCustomerQuery()
    {
        QFETCH(int, filter);
        QFETCH(QString, text);
        QFETCH(bool, findsDemo01);
        // The restriction lines are appended as given, so the statement can return only DEMO01 or
        // DEMO02.
        const QStringList restriction{QStringLiteral("AND cari_kod IN ('DEMO01','DEMO02')")};
        const QuickCustomerQuery q = BuildQuickCustomerQuery(QuickCustomerFilter(filter), text, restriction, 30,
                                                             QStringLiteral("VARENDO"));
        // The search text must never appear inside the statement. An empty needle would always be
        // found, so an empty text checks a control character instead.
        QVERIFY(!q.statement.contains(text.isEmpty() ? QStringLiteral("\x01") : text));
        // Filters go before the restriction, and the statement ends in a fixed order by customer
        // code.
        QVERIFY(q.statement.endsWith(QStringLiteral("AND cari_kod IN ('DEMO01','DEMO02')\nORDER BY CARI_KOD")));
        DbQuery query(*m_engine, q.statement);
        // Every value the builder produced is bound by name.
        for (auto it = q.binds.cbegin(); it != q.binds.cend(); ++it)
            query.bind(it.key(), it.value());
        const RowSet rows = query.exec();
        bool demo01 = false;
        // Any row outside the restriction fails the test, and demo01 records whether DEMO01 was
        // among the rows.
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString code = asText(rows.value(i, u"CARI_KOD"));
            QVERIFY(code == QLatin1String("DEMO01") || code == QLatin1String("DEMO02"));
            demo01 = demo01 || code == QLatin1String("DEMO01");
        }
        QCOMPARE(demo01, findsDemo01);
    }
};

QTEST_MAIN(TestFieldReports)
#include "test_field_reports.moc"
