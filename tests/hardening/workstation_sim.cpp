// A dealer's workstation in a process of its own, driving the real basket writer, order submission,
// login, search and approval-list code against an embedded central database. Two modes:
//
//   varendo-workstation-sim crash <db folder> <journal> <run>
//     Writes basket lines of customer C1 and sends them as orders, forever, journalling every step
//     ("W tag" before a line is written, "D tag" after, "S note count" before an order is sent,
//     "O note" after). The crash-safety test kills it with SIGKILL at random moments and compares
//     the journal with the database.
//
//   varendo-workstation-sim load <home> <customer> <password> <seconds> <result.json> <seed>
//     Logs in, searches, adds to the basket, sends an order and reads the approval list in a loop
//     for the given time; writes every action's duration, every error the user would have seen,
//     the lines written and the orders sent into the result file.
#include "basket_store.h"
#include "catalogue_queries.h"
#include "data_liste_modul.h"
#include "db_error.h"
#include "db_query.h"
#include "embedded_server.h"
#include "order_store.h"
#include "order_submission.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "server_settings.h"
#include "statement_engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstdio>
#include <random>

#include <unistd.h>

using namespace varendo;

namespace {

// The basket page as the submission sees it: every line of the customer, marked.
class Host : public OrderSubmissionHost {
public:
    // The user is held by reference, so it must outlive the host. The branch is copied in and
    // handed back on every chosenBranch call.
    Host(StatementEngine &engine, const TProgramUser &user, std::optional<BranchItem> branch)
        : m_engine(engine), m_user(user), m_branch(std::move(branch))
    {
    }
    // Set by the caller before each submit. orderNote reads it and clearOrderNote empties it, so
    // it must be set again for the next order.
    QString note;

    void postPendingEdit() override {}
    void reloadCustomer() override {}
    // Opens a new BasketStore on every call, so the amount is read from the database as it stands
    // when the submitter asks, not from a cached page.
    Decimal orderAmount() const override
    {
        BasketStore s(m_engine);
        return s.open(BasketScope::fromUser(m_user, true)).totals.genelToplam();
    }
    // Also re-reads the basket, so lines written just before submit count even though this host
    // never reloads anything.
    bool listingHasRows() const override
    {
        BasketStore s(m_engine);
        return s.open(BasketScope::fromUser(m_user, true)).rows.rowCount() > 0;
    }
    bool allLines() const override { return true; }
    std::optional<BranchItem> chosenBranch() const override { return m_branch; }
    QString orderNote() const override { return note; }
    void clearOrderNote() override { note.clear(); }
    void reopenBasket() override {}
    // Picks the text of the first row from row 1 onward, skipping row 0. With one row or none it
    // falls back to "KARGO"; for example, with three rows it returns row 1's first column.
    std::optional<ShippingChoice> askShipping(const RowSet &types) override
    {
        for (int r = 1; r < types.rowCount(); ++r)
            return ShippingChoice{asText(types.value(r, 0)), QString()};
        return ShippingChoice{QStringLiteral("KARGO"), QString()};
    }
    void showPaymentPageForOrder() override {}
    void openPaymentAddress(const QString &) override {}

private:
    StatementEngine &m_engine;
    const TProgramUser &m_user;
    std::optional<BranchItem> m_branch;
};

// Counts every basket line of the customer whether marked or not, including lines left by earlier
// runs.
int basketCount(StatementEngine &e, const QString &cari)
{
    DbQuery q(e, QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = :CARI"));
    return asInt(q.bind(QStringLiteral(":CARI"), cari).exec().value(0, 0));
}

// ---------------------------------------------------------------- crash mode

int crashWriter(const QString &dbFolder, const QString &journalPath, int run)
{
    // The embedded engine is registered before openEngine is given an Embedded spec.
    server::EmbeddedServer::registerEngine();
    ConnectionSpec spec;
    spec.kind = ConnectionSpec::Kind::Embedded;
    spec.host = dbFolder;
    spec.database = QStringLiteral("VARENDO");
    spec.userName = QStringLiteral("varendo");
    spec.password = QStringLiteral("VarendoDemo2026");
    spec.applicationName = QStringLiteral("crash-writer");
    spec.timeoutSeconds = 5;
    std::unique_ptr<StatementEngine> engine = openEngine(spec, QStringLiteral("crash-writer"));

    QFile journal(journalPath);
    // Exit code 2 tells the parent that the journal could not be opened.
    if (!journal.open(QIODevice::Append | QIODevice::Unbuffered))
        return 2;
    // One write() per entry: what the kernel has is kept when the process is killed.
    auto log = [&](const QString &line) { journal.write((line + u'\n').toUtf8()); };

    TProgramUser user;
    user.KullaniciTipi = 0;
    user.KullaniciKodu = user.CariKodu = QStringLiteral("C1");
    user.Plasiyermi = QStringLiteral("H");
    user.TerninalNo = 1;
    user.SiparisGecebilme = true;
    user.KosulKodu = QStringLiteral("K1");
    RecordingPresenter presenter;
    ScopedPresenter scoped(&presenter);
    TProperties props;
    BasketStore store(*engine);
    const BasketWriter writer = BasketWriter::fromUser(user);
    const BasketScope scope = BasketScope::fromUser(user, true);
    Host host(*engine, user, BranchItem{QStringLiteral("Merkez"), QStringLiteral("11"), 1});
    OrderSubmitter submitter(*engine, user, props);

    // Seeded from lines already in the basket, such as those left by a previous killed run, so new
    // writes never pick a code that is already there.
    QSet<QString> inBasket;
    const RowSet held = engine->execute(QStringLiteral("SELECT stok_kodu FROM tb_sepet WHERE cari_kodu = 'C1'"), {});
    for (int r = 0; r < held.rowCount(); ++r)
        inBasket.insert(asText(held.value(r, 0)));
    // The seed mixes the run number and the process id so that successive runs write different
    // sequences.
    std::mt19937 rng(unsigned(run) * 7919u + unsigned(::getpid()));
    // The crash test waits for this output before timing its kill, so the kill never lands during
    // setup.
    std::printf("ready\n");
    std::fflush(stdout);

    // Ends only through a failed submission or the kill.
    for (int round = 0;; ++round) {
        // One to five lines per round; for example, rng()%5 == 2 gives three.
        const int lines = 1 + int(rng() % 5);
        // With 60 Q codes, the cap keeps the do-while below from searching forever for a free code
        // once every product is in the basket.
        for (int i = 0; i < lines && inBasket.size() < 60; ++i) {
            QString code;
            do
                code = QStringLiteral("Q%1").arg(int(rng() % 60), 3, 10, QLatin1Char('0'));
            while (inBasket.contains(code));
            const QString tag = QStringLiteral("r%1-%2-%3").arg(run).arg(round).arg(i);
            // W before and D after: a kill between them leaves a line that may or may not exist,
            // while a D line must be found.
            log(QStringLiteral("W ") + tag);
            store.writeLine(QStringLiteral("C1"), code, Decimal::fromInt(1 + int(rng() % 9)), {}, tag, {}, writer);
            log(QStringLiteral("D ") + tag);
            inBasket.insert(code);
        }
        // Marks every line so that the submission takes the whole basket.
        store.markAll(scope, true);
        host.note = QStringLiteral("o%1-%2").arg(run).arg(round);
        // The S count is logged before sending and includes leftover lines, so the test can
        // require that the saved order has exactly this many lines.
        log(QStringLiteral("S %1 %2").arg(host.note).arg(basketCount(*engine, QStringLiteral("C1"))));
        const QString note = host.note;
        // Exit code 3 records the user-facing message in the journal, so the test can report why
        // the writer stopped on its own.
        if (submitter.submit(host) != SubmissionResult::OrderSent) {
            log(QStringLiteral("F ") + note + u' ' + presenter.lastMessage());
            return 3;
        }
        log(QStringLiteral("O ") + note);
        // After a sent order the next round chooses codes as if from an empty basket.
        inBasket.clear();
    }
}

// ---------------------------------------------------------------- load mode

WorkstationInfo workstation(const QString &customer)
{
    // A fixed workstation description with the customer in its first field, so each customer
    // appears as a workstation of its own.
    return {QStringLiteral("hdd-") + customer, QStringLiteral("cpu-load"), QStringLiteral("Debian GNU/Linux 12"),
            QStringLiteral("10.0.0.1"), QString()};
}

int workstationLoad(const QString &home, const QString &customer, const QString &password, int seconds,
                    const QString &resultPath, unsigned seed)
{
    // Set before the data module is built, so it reads the given home.
    qputenv("VARENDO_HOME", home.toUtf8());
    server::EmbeddedServer::registerEngine();
    RecordingPresenter presenter;
    ScopedPresenter scoped(&presenter);
    TProperties props;
    TProgramUser user;
    user.TerninalNo = 1;
    TDataListeModul dm(props, user);
    dm.setWorkstationInfoProvider([customer] { return workstation(customer); });
    dm.setBeforeOpenHook({});
    std::mt19937 rng(seed);

    QHash<QString, QJsonArray> timings;
    QJsonArray errors, lines;
    QJsonObject orders;
    QStringList products;
    QSet<QString> inBasket;
    int round = 0;
    QElapsedTimer total;
    total.start();

    // Runs one action, records its time; an exception or a message box other than the expected one is
    // an error the user would have seen.
    auto action = [&](const QString &name, const std::function<void()> &body) {
        // Only entries added during this action are checked, so messages from earlier actions are
        // not counted twice.
        const qsizetype shown = presenter.entries.size();
        QElapsedTimer t;
        t.start();
        try {
            body();
        } catch (const std::exception &e) {
            errors.append(QString(name + QStringLiteral(": ") + QString::fromUtf8(e.what())));
        }
        // The time is recorded in milliseconds even when the body threw.
        timings[name].append(double(t.nsecsElapsed()) / 1e6);
        for (qsizetype i = shown; i < presenter.entries.size(); ++i) {
            const auto &entry = presenter.entries.at(i);
            // The saved-order notice is the expected message; anything else counts as an error.
            if (!entry.text.startsWith(SubmissionTexts::Saved))
                errors.append(QString(name + QStringLiteral(" shows: ") + entry.text));
        }
    };

    // Each round logs in, searches and writes up to three lines, sends an order, reads the
    // approval list and logs out.
    while (total.elapsed() < qint64(seconds) * 1000) {
        ++round;
        bool in = false;
        action(QStringLiteral("login"), [&] {
            // Any result other than LoginOk becomes an error through the action wrapper, and the
            // round is skipped.
            const int r = dm.KullaniciGirisTest(customer, password, 1, false);
            if (r != LoginOk)
                throw DbError(QStringLiteral("login result %1").arg(r));
            // As the login dialog and the start-up do after a customer's login.
            user.MusteriYukle(dm.sirket(), customer, user.TerninalNo);
            dm.YetkiYukle(user.CariKodu, user.TerninalNo);
            in = true;
        });
        // No logout is needed here because the login did not complete.
        if (!in)
            continue;
        StatementEngine &e = dm.sirket();
        // The product list is loaded once, after the first successful login.
        if (products.isEmpty()) {
            const RowSet all = e.execute(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU"), {});
            for (int r = 0; r < all.rowCount(); ++r)
                products << asText(all.value(r, 0));
            // With no products the search loop could not pick a code, so the run stops and still
            // writes its result file.
            if (products.isEmpty()) {
                errors.append(QStringLiteral("no products"));
                break;
            }
        }
        for (int k = 0; k < 3; ++k) {
            QString code;
            // Repeats until it finds a code not already in this customer's basket.
            do
                code = products.at(int(rng() % unsigned(products.size())));
            while (inBasket.contains(code));
            bool found = false;
            // The search must return the code itself; otherwise the line is not written, so only
            // findable products reach the basket.
            action(QStringLiteral("search"), [&] {
                AramaParametreleri p;
                p.METIN = code;
                p.CARIKOD = user.CariKodu;
                const RowSet rows = AramaCalistir(e, QLatin1String(AramaProsedurListe), p);
                AramaKaydet(e, AramaKaydiHazirla(user, code, rows.rowCount(), 0, dm.baglantiId()));
                for (int r = 0; r < rows.rowCount() && !found; ++r)
                    found = asText(rows.value(r, u"STOK_KODU")) == code;
                if (!found)
                    throw DbError(QStringLiteral("the search for %1 did not find it").arg(code));
            });
            // Also covers a search that threw before setting found.
            if (!found)
                continue;
            // A tag such as C2-4-1 (customer, round, pick) is unique for the whole run.
            const QString tag = QStringLiteral("%1-%2-%3").arg(customer).arg(round).arg(k);
            action(QStringLiteral("basket"), [&] {
                BasketStore store(e);
                store.writeLine(user.CariKodu, code, Decimal::fromInt(1 + int(rng() % 5)), {}, tag, {},
                                BasketWriter::fromUser(user));
                // Recorded only after writeLine returned, so every listed tag was written.
                lines.append(tag);
                inBasket.insert(code);
            });
        }
        action(QStringLiteral("order"), [&] {
            BasketStore store(e);
            store.markAll(BasketScope::fromUser(user, true), true);
            // An empty basket sends nothing; for example, after three failed searches the round
            // goes straight to the approval list.
            const int count = basketCount(e, user.CariKodu);
            if (count == 0)
                return;
            // The first branch is used when there are any; otherwise the host offers none.
            const QList<BranchItem> branches = LoadBranches(e, props.IsCokluSube);
            Host host(e, user, branches.isEmpty() ? std::nullopt : std::optional<BranchItem>(branches.first()));
            host.note = QStringLiteral("%1-o%2").arg(customer).arg(round);
            OrderSubmitter submitter(e, user, props);
            const QString note = host.note;
            // The order is recorded with the line count taken before sending, and the basket set
            // is cleared only when the order went through.
            if (submitter.submit(host) == SubmissionResult::OrderSent) {
                orders.insert(note, count);
                inBasket.clear();
            }
        });
        action(QStringLiteral("approval"), [&] { LoadWaitingOrders(e, false); });
        // Logging out at the end of every round means each round starts with a fresh login.
        dm.Logout();
    }
    dm.closeConnections();

    // The result maps each action name to the list of its durations in milliseconds.
    QJsonObject t;
    for (auto it = timings.constBegin(); it != timings.constEnd(); ++it)
        t.insert(it.key(), it.value());
    QJsonObject out{{QStringLiteral("customer"), customer}, {QStringLiteral("timings"), t},
                    {QStringLiteral("errors"), errors},     {QStringLiteral("lines"), lines},
                    {QStringLiteral("orders"), orders},     {QStringLiteral("seconds"), double(total.elapsed()) / 1000}};
    QFile f(resultPath);
    // Exit code 2 means the result file could not be written.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    f.write(QJsonDocument(out).toJson(QJsonDocument::Compact));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    try {
        // The counts include the program name: crash takes three arguments and load takes six.
        if (a.size() == 5 && a.at(1) == u"crash")
            return crashWriter(a.at(2), a.at(3), a.at(4).toInt());
        if (a.size() == 8 && a.at(1) == u"load")
            return workstationLoad(a.at(2), a.at(3), a.at(4), a.at(5).toInt(), a.at(6), a.at(7).toUInt());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Exit code 4 means an uncaught exception; its text goes to standard error, which the
        // crash test forwards.
        return 4;
    }
    // Reached on any other argument list, with exit code 1.
    std::fprintf(stderr, "usage: %s crash <db folder> <journal> <run> | load <home> <customer> <password> <seconds> "
                         "<result.json> <seed>\n",
                 argc > 0 ? argv[0] : "varendo-workstation-sim");
    return 1;
}
