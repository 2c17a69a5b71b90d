// varendo-screens: starts the program against an installation, logs in through the real login dialog
// and saves pictures of the real screens as PNG files, for people to look at and for the README.
// Steps name what to do after the login; see usage() or README.md.

#include "data_grid.h"
#include "data_liste_modul.h"
#include "db_query.h"
#include "embedded_server.h"
#include "error_handling.h"
#include "error_report_dialog.h"
#include "file_version.h"
#include "login_dialog.h"
#include "login_rules.h"
#include "lookup_dialog.h"
#include "main_window.h"
#include "message_dialogs.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "shell_rules.h"
#include "startup.h"
#include "varendo_application.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace varendo;

namespace {

// Prints the command-line help to stderr; main calls it for --help (exit 0), for an unknown option
// or an option missing its value (exit 2).
void usage()
{
    std::fputs(
        "usage: varendo-screens [--home DIR] [--out DIR] [--user CODE] [--password TEXT] [--customer CODE]\n"
        "                       [--size WxH] [--settle MS] [STEP ...]\n"
        "Starts the program against the installation in DIR (default: $VARENDO_HOME, else ./demo), logs in\n"
        "through the login dialog (saved as login.png) and runs the steps, saving PNG files in --out\n"
        "(default ./screens). Dialogs that come up during the start-up are saved as startup_N.png and closed.\n"
        "Steps (default: pages click:btnHelp shot:about close click:RzToolButton1 shot:shortcuts close):\n"
        "  pages              every visible page and sub-page of the main window, one PNG each (NAME.png)\n"
        "  page:NAME          one page or sub-page (NAME.png)\n"
        "  click:NAME         clicks the button or triggers the action NAME (topmost window first)\n"
        "  text:NAME=VALUE    types VALUE into the line edit, text box, combo box or number box NAME\n"
        "  type:NAME=VALUE    types VALUE key by key into the widget NAME (as a user types)\n"
        "  key:NAME=KEY       presses KEY (Return, F3, Ctrl+E ...) in the widget NAME\n"
        "  dblclick:GRID[@COLUMN]  double-clicks the current row of a grid (on the column named)\n"
        "  wait:MS            waits\n"
        "  shot:FILE          saves the topmost dialog, else the main window, as FILE.png\n"
        "  close              closes the topmost dialog (as Escape does)\n"
        "  error-report       raises an error in an event handler; the error report comes up\n"
        "The user code (unless --user names one) and the terminal come from the installation's workstation\n"
        "(varendo-db workstation); the password is \"demo\" unless --password names one. A salesperson's\n"
        "start-up asks for a customer: --customer CODE chooses it there (without it the program ends).\n",
        stderr);
}

// Picks the dialog that steps act on: the active modal widget if it is a QDialog, else the first
// visible QDialog among the top-level widgets, else null, in which case steps fall back to the
// main window.
QDialog *topDialog()
{
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        return modal;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The widgets and actions a step can name: the topmost dialog first, then the main window.
QObject *findNamed(QWidget *main, const QString &name)
{
    // A name is looked up in at most two roots, the topmost dialog before the main window, so a
    // name present in both resolves to the dialog's object.
    QList<QWidget *> roots;
    if (QDialog *d = topDialog())
        roots << d;
    roots << main;
    for (QWidget *root : roots) {
        // The root itself can be the target, since findChild only searches its descendants.
        if (root->objectName() == name)
            return root;
        // Widgets are tried before actions, and the search reaches children at any depth; the
        // first match wins.
        if (auto *w = root->findChild<QWidget *>(name))
            return w;
        if (auto *a = root->findChild<QAction *>(name))
            return a;
    }
    return nullptr;
}

// Runs the steps one by one from a repeating timer. Each tick either waits, because a settle time
// is still running or a deferred action has not yet started, or takes the next step off the list.
// Steps that may open a modal dialog are deferred to a single-shot timer, and their callbacks
// clear m_busy before acting, so the tick keeps running inside the dialog's nested event loop and
// later steps can photograph and close it. The failure count becomes the program's exit status.
class ScreenRunner : public QObject {
public:
    ScreenRunner(TfrmListeMain &window, QString out, int settleMs)
        : m_window(window), m_out(std::move(out)), m_settle(settleMs)
    {
        // Ticks every 30 ms; a step only runs once the settle time set by the previous step has
        // passed.
        m_tick.setInterval(30);
        connect(&m_tick, &QTimer::timeout, this, [this] { step(); });
    }

    void start(QStringList steps)
    {
        // Steps are consumed from the front; some steps push new steps onto the front, see "pages"
        // and "page:".
        m_steps = std::move(steps);
        m_tick.start();
    }
    int failures() const { return m_failures; }

private:
    // Failures are reported but never stop the run; they only change the exit status at the end.
    void fail(const QString &text)
    {
        std::fprintf(stderr, "varendo-screens: %s\n", qPrintable(text));
        ++m_failures;
    }
    void save(QWidget *w, const QString &name)
    {
        // The file is NAME.png in the output folder, e.g. shot:about with --out screens gives
        // screens/about.png.
        const QString path = QDir(m_out).filePath(name + QStringLiteral(".png"));
        if (w->grab().save(path))
            std::printf("%s\n", qPrintable(path));
        else
            fail(QStringLiteral("could not write %1").arg(path));
    }
    // Restarts the wait clock; a negative ms means the --settle time, so settle() after a click
    // with --settle 400 makes the next step run no sooner than 400 ms later.
    void settle(int ms = -1)
    {
        m_until.start();
        m_wait = ms < 0 ? m_settle : ms;
    }

    // Runs from a timer: a step that opens a modal dialog runs in a timer of its own, so this one
    // keeps ticking inside the dialog's event loop.
    void step()
    {
        // m_until stays invalid until the first settle, so the first step runs on the first tick.
        if (m_busy || (m_until.isValid() && m_until.elapsed() < m_wait))
            return;
        // All steps done: every dialog still open is rejected, so no nested event loop is left
        // running, before the application loop is told to quit.
        if (m_steps.isEmpty()) {
            m_tick.stop();
            while (QDialog *d = topDialog())
                d->reject();
            QApplication::quit();
            return;
        }
        const QString s = m_steps.takeFirst();
        // Everything after the first colon, so values may contain colons; for "pages" and "close"
        // it is empty.
        const QString arg = s.section(u':', 1);
        if (s == QLatin1String("pages")) {
            QStringList expanded;
            // Sub-pages are only considered when their parent page passes the check below, so a
            // hidden page hides its sub-pages as well.
            for (const PageSpec &spec : WorkAreaPages()) {
                // What this user can open: a page whose toolbar button is hidden is not among it.
                QToolButton *button = spec.button.isEmpty() ? nullptr : m_window.toolButton(spec.button);
                if (!m_window.isPageVisible(spec.name) || (button && !button->isVisible()))
                    continue;
                expanded << QStringLiteral("page:") + spec.name;
                for (const auto &sub : spec.subPages)
                    if (m_window.isPageVisible(sub.first))
                        expanded << QStringLiteral("page:") + sub.first;
            }
            // The expansion goes before the remaining steps: "pages click:btnHelp" becomes "page:A
            // page:A1 page:B click:btnHelp" when A, its sub-page A1 and B are visible.
            m_steps = expanded + m_steps;
        } else if (s.startsWith(QLatin1String("page:"))) {
            if (!m_window.page(arg))
                return fail(QStringLiteral("no page %1").arg(arg));
            // A page with a toolbar button opens as the user opens it: through the button.
            QToolButton *button = nullptr;
            // No break: if several specs carry this name, the last one with a button decides.
            for (const PageSpec &spec : WorkAreaPages())
                if (spec.name == arg && !spec.button.isEmpty())
                    button = m_window.toolButton(spec.button);
            if (button && button->isVisible())
                button->click();
            else
                m_window.showPage(arg);
            // The picture is taken as the next step, after the settle time lets the page finish
            // drawing.
            m_steps.prepend(QStringLiteral("shot:") + arg);
            settle();
        } else if (s.startsWith(QLatin1String("click:"))) {
            QObject *target = findNamed(&m_window, arg);
            if (!target)
                return fail(QStringLiteral("nothing named %1").arg(arg));
            // Blocks the ticks until the deferred click has started; without it the next step
            // could run before the click happened.
            m_busy = true;
            // The QPointer makes the callback do nothing when the target is deleted before it
            // runs, since both casts then get null.
            QTimer::singleShot(0, this, [this, target = QPointer<QObject>(target)] {
                // Cleared before the click because a click that opens a modal dialog does not
                // return until that dialog closes.
                m_busy = false; // the tick runs on inside a dialog this opens
                settle();
                if (auto *b = qobject_cast<QAbstractButton *>(target.data()))
                    b->click();
                else if (auto *a = qobject_cast<QAction *>(target.data()))
                    a->trigger();
            });
        } else if (s.startsWith(QLatin1String("text:"))) {
            // The name is what comes before the first '=' and the value is everything after it, so
            // "text:edtNot=a=b" sets "a=b".
            const QString name = arg.section(u'=', 0, 0);
            const QString value = arg.section(u'=', 1);
            QObject *target = findNamed(&m_window, name);
            if (auto *e = qobject_cast<QLineEdit *>(target))
                e->setText(value);
            else if (auto *p = qobject_cast<QPlainTextEdit *>(target))
                p->setPlainText(value);
            else if (auto *c = qobject_cast<QComboBox *>(target))
                c->setCurrentText(value);
            else if (auto *n = qobject_cast<QSpinBox *>(target))
                n->setValue(QLocale().toInt(value));
            else if (auto *d = qobject_cast<QDoubleSpinBox *>(target))
                d->setValue(QLocale().toDouble(value));
            else
                fail(QStringLiteral("no text field %1").arg(name));
        } else if (s.startsWith(QLatin1String("type:"))) {
            auto *target = qobject_cast<QWidget *>(findNamed(&m_window, arg.section(u'=', 0, 0)));
            if (!target)
                return fail(QStringLiteral("cannot type into %1").arg(arg));
            // Keys are sent at once, not from a timer, one press and one release per character
            // with no key code, only the text.
            target->setFocus();
            for (const QChar ch : arg.section(u'=', 1)) {
                // Keys go where the focus went, as a user's do (a grid's first key opens its cell editor).
                QWidget *to = QApplication::focusWidget();
                // Focus outside the target, e.g. in another window, sends the key to the target
                // itself.
                if (!to || (to != target && !target->isAncestorOf(to)))
                    to = target;
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(to, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(to, &release);
            }
        } else if (s.startsWith(QLatin1String("key:"))) {
            auto *target = qobject_cast<QWidget *>(findNamed(&m_window, arg.section(u'=', 0, 0)));
            // Replaced before the null check, so a grid without a table view fails below.
            if (auto *grid = qobject_cast<DataGrid *>(target)) // a grid's keys go to its list
                target = grid->tableView();
            const QKeySequence key(arg.section(u'=', 1));
            if (!target || key.isEmpty())
                return fail(QStringLiteral("cannot press %1").arg(arg));
            // Only the first key of the sequence is pressed: "Ctrl+E" gives Key_E with the Control
            // modifier; a text QKeySequence cannot read makes the sequence empty and the step
            // fails.
            const QKeyCombination k = key[0];
            m_busy = true;
            // Deferred like click, since keys such as Return or F3 may open a modal dialog.
            QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(target), k] {
                m_busy = false;
                settle();
                if (!target)
                    return;
                target->setFocus();
                QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
                QApplication::sendEvent(target, &press);
                // The press may have deleted the widget, e.g. by closing its dialog, so the
                // release is only sent if it still exists.
                if (target) {
                    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
                    QApplication::sendEvent(target, &release);
                }
            });
        } else if (s.startsWith(QLatin1String("dblclick:"))) {
            // A double click on the current row of a grid, on the named column (else the current cell).
            const QString gridName = arg.section(u'@', 0, 0);
            // Empty when no '@' is given; then the current cell is used as it is.
            const QString columnName = arg.section(u'@', 1);
            QTableView *view = qobject_cast<QTableView *>(findNamed(&m_window, gridName));
            // The name may denote the table view itself or the DataGrid that holds it; both
            // lookups run so either form works.
            DataGrid *owner = qobject_cast<DataGrid *>(findNamed(&m_window, gridName));
            if (!view && owner)
                view = owner->tableView();
            // For a named table view the owning DataGrid is searched among its ancestors, since
            // only the owner can map column names.
            if (view && !owner)
                for (QWidget *p = view->parentWidget(); p && !owner; p = p->parentWidget())
                    owner = qobject_cast<DataGrid *>(p);
            if (!view)
                return fail(QStringLiteral("no grid %1").arg(gridName));
            QModelIndex index = view->currentIndex();
            if (!columnName.isEmpty()) {
                // A column name with no DataGrid owner counts as not found.
                const int column = owner ? owner->findColumn(columnName) : -1;
                if (column < 0)
                    return fail(QStringLiteral("no column %1 in %2").arg(columnName, gridName));
                // With no current row (row -1) the first row is used, so a column name picks row 0
                // when nothing is selected.
                index = view->model()->index(qMax(0, index.row()), column);
            }
            // Without a column, a grid with no current index fails here.
            if (!index.isValid())
                return fail(QStringLiteral("no current row in %1").arg(gridName));
            m_busy = true;
            QTimer::singleShot(0, this, [this, view = QPointer<QTableView>(view), index] {
                m_busy = false; // the tick runs on inside a dialog this opens
                settle();
                if (!view)
                    return;
                // Scrolled into view first so the cell has a visible rectangle; its centre, in
                // viewport coordinates, is where the mouse events land.
                view->scrollTo(index);
                const QPointF at = view->visualRect(index).center();
                QWidget *port = view->viewport();
                // The events go to the viewport, which is what receives real mouse input on a
                // table view; the release reports no buttons still held.
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
                    QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(port, &e);
                    // The double click may close and delete the view's dialog, so the rest is
                    // skipped once it is gone.
                    if (!view)
                        return;
                }
                // A real double click ends with a second release after the double-click event;
                // this completes the press, release, double-click, release sequence.
                QMouseEvent up(QEvent::MouseButtonRelease, at, port->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                               Qt::NoModifier);
                QApplication::sendEvent(port, &up);
            });
        } else if (s.startsWith(QLatin1String("wait:"))) {
            // Text that is not a number gives 0, so no wait; a negative number falls back to the
            // --settle time.
            settle(arg.toInt());
        } else if (s.startsWith(QLatin1String("shot:"))) {
            QDialog *d = topDialog();
            // Taken at once, with no settle, so a shot should follow a step that settled.
            save(d ? static_cast<QWidget *>(d) : &m_window, arg);
        } else if (s == QLatin1String("close")) {
            if (QDialog *d = topDialog())
                d->reject();
            else
                fail(QStringLiteral("no dialog to close"));
            // Settles even after a failure, so the next step waits the same time either way.
            settle();
        } else if (s == QLatin1String("error-report")) {
            m_busy = true;
            QTimer::singleShot(0, &m_window, [this] {
                m_busy = false;
                settle();
                // The exception leaves an event callback, where the handler set with
                // app.setErrorHandler in main receives it and may show the error report that a
                // following shot saves.
                throw std::runtime_error("Örnek hata: varendo-screens bu hatayı ekran görüntüsü için oluşturdu.");
            });
        } else {
            fail(QStringLiteral("unknown step %1").arg(s));
        }
    }

    // The main window outlives the runner: both live in main until app.exec returns.
    TfrmListeMain &m_window;
    QString m_out;
    int m_settle;
    // The steps still to run; "pages" and "page:" put new steps at its front.
    QStringList m_steps;
    QTimer m_tick;
    // Start of the current settle time; invalid until settle is first called.
    QElapsedTimer m_until;
    // Milliseconds to wait after m_until was started.
    int m_wait = 0;
    // True from the moment an action is deferred until its callback starts; the tick does nothing
    // meanwhile.
    bool m_busy = false;
    int m_failures = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    // With no display at all the Qt platform falls back to offscreen, so the pictures can be taken
    // on a machine with no screen; an explicit QT_QPA_PLATFORM is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // Defaults, each changed by the option of the same name; home falls back to ./demo further
    // down when neither --home nor VARENDO_HOME gives one.
    QString home = qEnvironmentVariable("VARENDO_HOME");
    QString out = QStringLiteral("screens");
    QString userCode;
    QString password = QStringLiteral("demo");
    QString customer;
    QSize size(1400, 900);
    int settleMs = 400;
    QStringList steps;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Takes the option's value from the next argument and moves past it; an option given last
        // with no value ends the program with status 2.
        auto value = [&]() -> QString {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (a == QLatin1String("--home"))
            home = value();
        else if (a == QLatin1String("--out"))
            out = value();
        else if (a == QLatin1String("--user"))
            userCode = value();
        else if (a == QLatin1String("--password"))
            password = value();
        else if (a == QLatin1String("--customer"))
            customer = value();
        else if (a == QLatin1String("--settle"))
            settleMs = value().toInt();
        else if (a == QLatin1String("--size")) {
            // "1280x800" gives QSize(1280, 800); any other form keeps 1400x900.
            const QStringList wh = value().split(u'x');
            if (wh.size() == 2)
                size = QSize(wh.at(0).toInt(), wh.at(1).toInt());
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage();
            return 0;
        } else if (a.startsWith(QLatin1String("--"))) {
            usage();
            return 2;
        } else
            steps << a;
    }
    if (home.isEmpty())
        home = QStringLiteral("demo");
    // The path is made absolute and written back to VARENDO_HOME before the application is built,
    // so code reading that variable finds the same installation as this check.
    home = QDir(home).absolutePath();
    if (!QFileInfo::exists(QDir(home).filePath(QStringLiteral("installation.ini")))) {
        std::fprintf(stderr, "varendo-screens: no installation in %s (create one with varendo-db create)\n", qPrintable(home));
        return 2;
    }
    qputenv("VARENDO_HOME", home.toUtf8());
    // The default run: every page, then the dialogs behind btnHelp and RzToolButton1, each saved
    // and closed.
    if (steps.isEmpty())
        steps = QStringList{QStringLiteral("pages"),         QStringLiteral("click:btnHelp"),
                            QStringLiteral("shot:about"),    QStringLiteral("close"),
                            QStringLiteral("click:RzToolButton1"), QStringLiteral("shot:shortcuts"),
                            QStringLiteral("close")};

    VarendoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varendo"));
    QApplication::setApplicationVersion(ProgramVersionText());
    QApplication::setStyle(QStringLiteral("Fusion"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "varendo-screens: cannot create %s\n", qPrintable(out));
        return 2;
    }

    DialogPresenter presenter;
    // The presenter lives on main's stack until main returns, so it outlasts the event loop that
    // uses it.
    SetMessagePresenter(&presenter);
    server::EmbeddedServer::registerEngine();

    TProperties properties;
    TProgramUser user;
    TfrmListeMain window(properties, user);
    TDataListeModul module(properties, user);
    window.setDataModule(&module);
    // The same error handling as the program: the error report for what an event handler throws.
    app.setErrorHandler([&](std::exception_ptr error, QObject *receiver) {
        // The receiver's class name is passed on; with no receiver it stays empty.
        const QString raiser = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString();
        const ErrorOutcome outcome = HandleApplicationError(DescribeException(error, raiser), &module,
                                                            QStringLiteral("frmListeMain"), window.windowTitle());
        // Only this outcome shows the error report, parented to the main window so the topDialog
        // lookup finds it.
        if (outcome.action == ErrorOutcome::Action::ShowReport)
            ShowErrorReport(outcome.report, &properties, &user, &window);
    });

    ScreenRunner runner(window, out, settleMs);
    int startupShots = 0;
    bool loginTyped = false;
    bool ended = false;
    QSet<QWidget *> seen;
    // During the start-up: the login dialog is saved and filled in; anything else that comes up is
    // saved and closed.
    QTimer driver;
    // Looks at the topmost dialog every 50 ms while the start-up runs; a dialog is only handled
    // once it has been seen for settleMs.
    driver.setInterval(50);
    QElapsedTimer shown;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QDialog *d = topDialog();
        if (!d)
            return;
        // The first sight of a dialog only records it and starts its clock; the pointer is kept,
        // so each dialog starts its clock once.
        if (!seen.contains(d)) {
            seen.insert(d);
            shown.start();
            return;
        }
        if (shown.elapsed() < settleMs)
            return;
        if (auto *login = qobject_cast<TfrmGirisEkrani *>(d)) {
            // Seen again after the OK click, the login is still open, so the attempt failed;
            // rejecting it lets the start-up end and report the failure below.
            if (loginTyped) { // still open after the attempt: refused
                login->reject();
                return;
            }
            loginTyped = true;
            const QString path = QDir(out).filePath(QStringLiteral("login.png"));
            if (login->grab().save(path))
                std::printf("%s\n", qPrintable(path));
            // The user code: --user, else the workstation's own (installation.ini [Workstation]).
            const QString code = userCode.isEmpty() ? ReadWorkstationIdentity().userCode : userCode;
            // The user code field is filled only when it is enabled and a code is known; otherwise
            // whatever the dialog shows stays.
            if (auto *e = login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu")); e && e->isEnabled() && !code.isEmpty())
                e->setText(code);
            if (auto *e = login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre")))
                e->setText(password);
            // Clicked from a timer of its own: the login's messages come up while this timer goes on.
            if (auto *ok = login->findChild<QPushButton *>(QStringLiteral("btnEvet")))
                QTimer::singleShot(0, ok, &QPushButton::click);
            return;
        }
        // Every other dialog is numbered in the order it is handled: startup_1.png, startup_2.png,
        // and so on.
        const QString path = QDir(out).filePath(QStringLiteral("startup_%1.png").arg(++startupShots));
        if (d->grab().save(path))
            std::printf("%s\n", qPrintable(path));
        // A salesperson's customer lookup: the customer named by --customer is chosen as a user would.
        if (auto *lookup = qobject_cast<TBaseRehberForm *>(d); lookup && !customer.isEmpty()) {
            // Bul is called to fill the grid, then the rows are compared on ReturnField, ignoring
            // case, with the --customer code.
            lookup->Bul();
            const RowSet &rows = lookup->grdRehber->rowSet();
            for (int r = 0; r < rows.rowCount(); ++r)
                if (asText(rows.value(r, lookup->ReturnField)).compare(customer, Qt::CaseInsensitive) == 0) {
                    lookup->grdRehber->setCurrentRow(r);
                    // After Sec the dialog is left to Sec and not rejected.
                    lookup->Sec();
                    return;
                }
            std::fprintf(stderr, "varendo-screens: customer %s is not in the lookup\n", qPrintable(customer));
        }
        // Also reached when no row matches the customer.
        d->reject();
    });

    window.resize(size);
    window.show();
    // Deferred so the start-up runs inside app.exec; its modal dialogs then sit on a running event
    // loop in which the driver timer keeps firing.
    QTimer::singleShot(0, &window, [&] {
        driver.start();
        StartupHooks hooks;
        // Set when the start-up asks the program to end, e.g. a salesperson's start-up with no
        // customer chosen.
        hooks.terminate = [&] { ended = true; };
        const bool started = RunStartup(window, module, hooks);
        driver.stop();
        // The steps only run after a complete, logged-in start-up; otherwise the program ends with
        // status 1.
        if (!started || ended || !window.loginFlag()) {
            std::fprintf(stderr, "varendo-screens: the program did not start (login refused or ended at start-up)\n");
            QApplication::exit(1);
            return;
        }
        runner.start(steps);
    });
    // A non-zero loop status is returned as it is; otherwise any failed step makes the status 1.
    const int rc = app.exec();
    if (rc != 0)
        return rc;
    return runner.failures() == 0 ? 0 : 1;
}
