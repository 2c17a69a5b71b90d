// A working session of the real program, in one process: the program's own start-up with its login
// dialog filled in, then a large search result in the search grid. Prints the time from pressing
// "Giriş" to a main window that is on the screen and ready, and the resident memory at the login
// dialog, after the login and with the result open, beside a bare Qt process holding the same rows in
// a plain table (QStandardItemModel + QTableView).
//
//   bench_session --home DIR [--password PW] [--rows N]
// DIR is an installation (varendo-db create DIR --scale 10 for the large one); its workstation user
// logs in (varendo-db workstation). Runs on the display it is given (xvfb-run) or off-screen.

#include "bench_common.h"
#include "catalogue_queries.h"
#include "data_grid.h"
#include "data_liste_modul.h"
#include "db_query.h"
#include "embedded_server.h"
#include "login_dialog.h"
#include "login_rules.h"
#include "main_window.h"
#include "message_dialogs.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "search_page.h"
#include "startup.h"
#include "varendo_application.h"
#include "web_page.h"
#include "workstation_info.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>

using namespace varendo;

namespace {

// One line of /proc/self/status in MB ("VmRSS", "RssAnon", "RssFile").
double statusMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong() / 1024.0;
    return -1;
}

double residentMb() { return statusMb("VmRSS"); }

// The resident memory with its two parts: the process's own (heap and other anonymous memory) and
// pages of files mapped into it (libraries, the database file read through mmap), which the system
// shares with other processes and can drop at any time.
QString residentParts()
{
    return QStringLiteral("%1 MB (own %2 MB, mapped files %3 MB)")
        .arg(statusMb("VmRSS"), 0, 'f', 1)
        .arg(statusMb("RssAnon"), 0, 'f', 1)
        .arg(statusMb("RssFile") + statusMb("RssShmem"), 0, 'f', 1);
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QDialog *topDialog()
{
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        return modal;
    return nullptr;
}

// Search results of the program's own search procedure, one brand after another, until `rows`
// distinct products are together (one search returns at most its limit).
RowSet searchRows(StatementEngine &db, const TProgramUser &user, int rows)
{
    RowSet all;
    QSet<QString> seen;
    const RowSet brands = DbQuery(db, QStringLiteral("SELECT DISTINCT MARKA FROM TB_STOKSABIT ORDER BY MARKA")).exec();
    for (int b = 0; b < brands.rowCount() && all.rowCount() < rows; ++b) {
        AramaKriterleri k;
        k.Marka = brands.value(b, 0).toString();
        AramaParametreleri p = AramaParametreleriniHazirla(k, QString(), user);
        p.MARKA = k.Marka;
        const RowSet r = AramaCalistir(db, QString::fromLatin1(AramaProsedurListe), p);
        if (all.columns().isEmpty())
            all = RowSet(r.columns());
        const int code = r.columnIndex(QStringLiteral("STOK_KODU"));
        for (int i = 0; i < r.rowCount() && all.rowCount() < rows; ++i) {
            const QString key = r.value(i, code).toString();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            QVector<QVariant> row;
            for (int c = 0; c < r.columns().size(); ++c)
                row << r.value(i, c);
            all.addRow(std::move(row));
        }
    }
    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    QString home, password = QStringLiteral("demo");
    int rows = 10000;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString next = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (a == QLatin1String("--home")) { home = next; ++i; }
        else if (a == QLatin1String("--password")) { password = next; ++i; }
        else if (a == QLatin1String("--rows")) { rows = next.toInt(); ++i; }
        else {
            std::fprintf(stderr, "usage: bench_session --home DIR [--password PW] [--rows N]\n");
            return 2;
        }
    }
    if (home.isEmpty()) {
        std::fprintf(stderr, "bench_session: --home DIR is needed\n");
        return 2;
    }
    qputenv("VARENDO_HOME", home.toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    VarendoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varendo"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    DialogPresenter presenter;
    SetMessagePresenter(&presenter);
    server::EmbeddedServer::registerEngine();

    TProperties properties;
    TProgramUser user;
    TfrmListeMain window(properties, user);
    TDataListeModul module(properties, user);
    window.setDataModule(&module);
    presenter.setMainWindow(&window);
    window.resize(1400, 900);
    app.setQuitOnLastWindowClosed(false);

    double rssLogin = -1, loginMs = -1;
    QString partsLogin;
    int messages = 0;
    bool typed = false;
    QElapsedTimer sinceClick;
    QSet<QDialog *> seen;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QDialog *d = topDialog();
        if (!d || !d->isVisible())
            return;
        if (auto *login = qobject_cast<TfrmGirisEkrani *>(d)) {
            if (typed) {
                login->reject(); // refused: the figures would mean nothing
                return;
            }
            if (!seen.contains(d)) { // painted first, then measured
                seen.insert(d);
                return;
            }
            typed = true;
            settle(300);
            rssLogin = residentMb();
            partsLogin = residentParts();
            // The workstation's user, as a user types it on a fresh installation (nothing remembered).
            if (auto *e = login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu")); e && e->text().isEmpty())
                e->setText(ReadWorkstationIdentity().userCode);
            if (auto *e = login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre")))
                e->setText(password);
            if (auto *ok = login->findChild<QPushButton *>(QStringLiteral("btnEvet"))) {
                sinceClick.start();
                QTimer::singleShot(0, ok, &QPushButton::click);
            }
            return;
        }
        // A message of the start-up (a due warning and the like): answered at once.
        ++messages;
        d->reject();
    });

    int rc = 0;
    QTimer::singleShot(0, &window, [&] {
        driver.start();
        StartupHooks hooks;
        hooks.loggedIn = [&] {
            window.showMaximized();
            app.setQuitOnLastWindowClosed(true);
        };
        bool ended = false;
        hooks.terminate = [&] { ended = true; };
        const bool started = RunStartup(window, module, hooks);
        // Ready: the window has painted its pages and nothing is waiting.
        QCoreApplication::processEvents();
        loginMs = sinceClick.nsecsElapsed() / 1e6;
        driver.stop();
        if (!started || ended) {
            std::fprintf(stderr, "bench_session: the program did not start (login refused?)\n");
            rc = 1;
            QApplication::exit(1);
            return;
        }
        settle(500);
        const double rssReady = residentMb();
        const QString partsReady = residentParts();

        QElapsedTimer t;
        t.start();
        RowSet result = searchRows(module.sirket(), user, rows);
        const int got = result.rowCount();
        const double searchMs = t.nsecsElapsed() / 1e6;
        window.showPage(QStringLiteral("tabArama"));
        window.searchPage()->grid()->setRowSet(std::move(result));
        settle(500);
        const double rssResult = residentMb();
        const QString partsResult = residentParts();
        const bool web = WebPageView::browserLoaded();

        // The bare side: the same rows as text in a plain Qt table, in this process after the program's.
        const RowSet &shown = window.searchPage()->grid()->rowSet();
        const double before = residentMb();
        auto *model = new QStandardItemModel(shown.rowCount(), int(shown.columns().size()));
        for (int r = 0; r < shown.rowCount(); ++r)
            for (int c = 0; c < shown.columns().size(); ++c)
                model->setItem(r, c, new QStandardItem(shown.value(r, c).toString()));
        QTableView table;
        table.setModel(model);
        table.resize(1200, 800);
        table.show();
        settle(500);
        const double bareRows = residentMb() - before;

        std::printf("login (press Giriş) to a ready main window: %.0f ms (%d start-up message(s) answered at once)\n",
                    loginMs, messages);
        std::printf("resident memory at the login dialog:       %s\n", qPrintable(partsLogin));
        std::printf("resident memory after the login:           %s\n", qPrintable(partsReady));
        std::printf("resident memory with %d result rows open: %s (rows gathered in %.0f ms)\n", got,
                    qPrintable(partsResult), searchMs);
        std::printf("  of which the result in the grid:         %.1f MB; bare QStandardItemModel + QTableView: %.1f MB "
                    "(ratio %.2fx)\n",
                    rssResult - rssReady, bareRows, bareRows > 0 ? (rssResult - rssReady) / bareRows : 0.0);
        std::printf("embedded browser loaded: %s\n", web ? "yes" : "no");
        window.setLoginFlag(false);
        QApplication::exit(0);
    });
    const int exitCode = app.exec();
    return rc ? rc : exitCode;
}
