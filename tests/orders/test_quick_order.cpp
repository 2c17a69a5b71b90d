// The quick order pad: reading lines in every separator and number form, resolving codes by
// product, manufacturer and OEM number with the ordering rules' outcomes, and the all-or-nothing
// basket write.
#include "basket_store.h"
#include "connection_state.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "siparis_ekle.h"
#include "db_error.h"
#include "db_query.h"
#include "orders_fixture.h"
#include "quick_order.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace varendo;
using namespace orders_fixture;

// Each test function gets a freshly created database and link from init, and both are dropped in
// cleanup, so one test's basket rows never reach another.
class TestQuickOrder : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    std::unique_ptr<StatementEngine> engine;

    // Reads the first column of the first row as an int; it is also used for single values such as
    // a basket quantity, not only counts.
    int count(const QString &sql) { return asInt(engine->execute(sql, {}).value(0, 0)); }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<Database>();
        // The fixture's directory must be valid before the database can be created in it.
        QVERIFY(db->dir.isValid());
        // P1: case 12; P2: minimum 5; P3 and P4 share manufacturer code "M-34"; P1 carries OEM
        // number "7701 208 118" and manufacturer code "BP-100".
        db->create({QStringLiteral("UPDATE TB_STOKSABIT SET URETICI_KODU='BP-100' WHERE STOK_KODU='P1'"),
                    QStringLiteral("UPDATE TB_STOKSABIT SET URETICI_KODU='M-34' WHERE STOK_KODU IN ('P3','P4')"),
                    QStringLiteral("INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO) VALUES ('P1', '7701 208 118')"),
                    QStringLiteral("INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO) VALUES ('P5', 'X-55')"),
                    QStringLiteral("UPDATE TB_STOKSABIT SET URETICI_KODU='X-55' WHERE STOK_KODU='P5'")});
        // The link is opened only after the extra rows are written, so every test sees them.
        engine = db->open();
    }
    void cleanup()
    {
        // The link is dropped before the database it was opened from.
        engine.reset();
        db.reset();
    }

    // Each row is one pad line; the quantity is read from the end of the line, and error holds the
    // message that replaces a usable quantity.
    void parsesLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("error");
        QTest::newRow("tab") << "P1\t12" << "P1" << qint64(12) << "";
        QTest::newRow("semicolon") << "P1;3" << "P1" << qint64(3) << "";
        QTest::newRow("comma") << "P1, 4" << "P1" << qint64(4) << "";
        QTest::newRow("spaces") << "  P1    7  " << "P1" << qint64(7) << "";
        // Only the last number is the quantity, so a code made of space-separated digit groups
        // stays whole.
        QTest::newRow("code with spaces") << "7701 208 118 2" << "7701 208 118" << qint64(2) << "";
        // A trailing unit word is skipped before the quantity is read.
        QTest::newRow("unit word") << "P1 5 adet" << "P1" << qint64(5) << "";
        QTest::newRow("quoted csv") << "\"P1\";\"6\"" << "P1" << qint64(6) << "";
        // A point followed by exactly three digits is read as a thousands mark, so 1.200 gives
        // 1200.
        QTest::newRow("turkish thousands") << "P1;1.200" << "P1" << qint64(1200) << "";
        QTest::newRow("decimal comma") << "P1\t2,5" << "P1" << qint64(0) << QuickOrderTexts::NotWhole;
        // Even with comma as the separator, 2,5 is kept together and refused as not whole rather
        // than split into code and quantity.
        QTest::newRow("decimal comma in csv") << "P1,2,5" << "P1" << qint64(0) << QuickOrderTexts::NotWhole;
        QTest::newRow("decimal point") << "P1;2.5" << "P1" << qint64(0) << QuickOrderTexts::NotWhole;
        // Two digits after the point are not a thousands group, so 1.20 is refused.
        QTest::newRow("grouping of two") << "P1;1.20" << "P1" << qint64(0) << QuickOrderTexts::NotWhole;
        QTest::newRow("no quantity") << "P1" << "P1" << qint64(0) << QuickOrderTexts::NoQuantity;
        QTest::newRow("zero") << "P1;0" << "P1" << qint64(0) << QuickOrderTexts::NotAboveZero;
        QTest::newRow("negative") << "P1;-3" << "P1" << qint64(0) << QuickOrderTexts::NotAboveZero;
        QTest::newRow("letters") << "P1;beş" << "P1" << qint64(0) << QuickOrderTexts::NotANumber;
        QTest::newRow("huge") << "P1;99999999999999" << "P1" << qint64(0) << OrderTexts::TooLarge;
    }
    void parsesLines()
    {
        QFETCH(QString, text);
        const QList<PadLine> lines = ParsePad(text);
        QCOMPARE(lines.size(), 1);
        QTEST(lines.first().code, "code");
        QTEST(lines.first().quantity, "quantity");
        QTEST(lines.first().quantityError, "error");
    }

    // Blank, whitespace-only, # and // lines are dropped, but lineNo still counts every physical
    // line from 1 (CRLF as one break), so the two kept lines are 3 and 6, and source holds the
    // line without its line end.
    void skipsBlankAndCommentLinesKeepingNumbers()
    {
        const QList<PadLine> lines = ParsePad(QStringLiteral("# from the workshop\r\n\r\nP1;2\n   \n// note\nP2\t5\n"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).lineNo, 3);
        QCOMPARE(lines.at(1).lineNo, 6);
        QCOMPARE(lines.at(1).source, QStringLiteral("P2\t5"));
    }

    // Both encodings must give the same code Ç-1, and the heading row must not become a line.
    void readsCsvFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf8 bom heading") << QByteArray("\xEF\xBB\xBFStok Kodu;Miktar\r\nP1;2\r\nÇ-1;3\r\n");
        QTest::newRow("windows-1254") << QByteArray("Kod;Miktar\nP1;2\n\xC7-1;3\n");
    }
    void readsCsvFiles()
    {
        QFETCH(QByteArray, bytes);
        const QList<PadLine> lines = ParsePadFile(bytes);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).code, QStringLiteral("P1"));
        QCOMPARE(lines.at(1).code, QStringLiteral("Ç-1"));
        QCOMPARE(lines.at(1).quantity, qint64(3));
    }

    // Matching ignores letter case (p3, bp-100) and tries stock code, manufacturer code and OEM
    // number; toWrite assumes the case completion is accepted.
    void resolvesWithTheOrderingRules_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("toWrite"); // with the case completion accepted
        QTest::newRow("exact code") << "p3;2" << int(PadOutcome::Added) << "P3" << "" << qint64(2);
        QTest::newRow("manufacturer code") << "bp-100;12" << int(PadOutcome::Added) << "P1" << "" << qint64(12);
        // P1 has a case of 12 and 7 is more than half a case, so the line is marked Rounded with
        // the case question and writes 12 when accepted.
        QTest::newRow("oem number") << "7701 208 118\t7" << int(PadOutcome::Rounded) << "P1"
                                    << OrderTexts::CaseQuestion(12, "ADET") << qint64(12);
        // X-55 is both P5's OEM number and its manufacturer code, yet it counts as one product,
        // not Several.
        QTest::newRow("oem and manufacturer of one product") << "X-55;3" << int(PadOutcome::Added) << "P5" << "" << qint64(3);
        // 5 of a 12-case is below half, so it is added unchanged.
        QTest::newRow("below the case half") << "P1;5" << int(PadOutcome::Added) << "P1" << "" << qint64(5);
        // The refusal names the product's minimum in parentheses.
        QTest::newRow("not a multiple") << "P2;3" << int(PadOutcome::Refused) << "P2"
                                        << OrderTexts::NotMultiple + " (5)" << qint64(0);
        QTest::newRow("multiple of minimum") << "P2;10" << int(PadOutcome::Added) << "P2" << "" << qint64(10);
        QTest::newRow("too large") << "P3;1000001" << int(PadOutcome::Refused) << "P3" << OrderTexts::TooLarge << qint64(0);
        QTest::newRow("zero price") << "P0;1" << int(PadOutcome::Refused) << "P0" << OrderTexts::ZeroPrice << qint64(0);
        QTest::newRow("unknown") << "NOPE;1" << int(PadOutcome::Refused) << "" << QuickOrderTexts::Unknown << qint64(0);
        // M-34 is the manufacturer code of both P3 and P4, so no product is picked and the user
        // must choose.
        QTest::newRow("several") << "M-34;1" << int(PadOutcome::Several) << "" << QuickOrderTexts::Several << qint64(0);
        QTest::newRow("decimal quantity") << "P3;1,5" << int(PadOutcome::Refused) << "P3" << QuickOrderTexts::NotWhole << qint64(0);
    }
    void resolvesWithTheOrderingRules()
    {
        QFETCH(QString, line);
        const TProgramUser user = customer();
        QuickOrderResolver resolver(*engine, user);
        const QList<PadResult> r = resolver.resolve(ParsePad(line));
        QCOMPARE(r.size(), 1);
        // QFETCH declares a local variable, so it is wrapped in a lambda to use the column as an
        // int value inside the comparison.
        QCOMPARE(int(r.first().outcome), [] { QFETCH(int, outcome); return outcome; }());
        QTEST(r.first().product.StokKodu, "product");
        QTEST(r.first().message, "message");
        QTEST(r.first().quantityToWrite(true), "toWrite");
    }

    // Each candidate records how it matched; choose() resolves the result to the picked product
    // and loads its price.
    void severalMatchesArePickedByTheUser()
    {
        const TProgramUser user = customer();
        QuickOrderResolver resolver(*engine, user);
        QList<PadResult> r = resolver.resolve(ParsePad(QStringLiteral("M-34 2")));
        QCOMPARE(r.first().candidates.size(), 2);
        QCOMPARE(r.first().candidates.at(0).matchedBy, QStringLiteral("Üretici Kodu"));
        resolver.choose(r.first(), QStringLiteral("P4"));
        QCOMPARE(int(r.first().outcome), int(PadOutcome::Added));
        QCOMPARE(r.first().product.StokKodu, QStringLiteral("P4"));
        QVERIFY(r.first().product.NetFiat > 0);
    }

    void writesAcceptedLinesAndKeepsRefusedOnThePad()
    {
        const TProgramUser user = customer();
        // A basket line for P3 already holds 9 units and a note, so the pad's P3 lines replace its
        // quantity but must keep the note.
        BasketStore(*engine).writeLine("C1", "P3", Decimal::fromInt(9), Decimal::fromInt(0), "eski not", {},
                                       BasketWriter::fromUser(user));
        QuickOrderResolver resolver(*engine, user);
        const QList<PadResult> r = resolver.resolve(ParsePad(QStringLiteral(
            "P1;7\nP3;2\nNOPE;1\nP2;3\np3;4\n")));
        // The second result is the P3;2 line, which reports what the basket already holds.
        QCOMPARE(r.at(1).inBasket, 9.0);
        // The count is of products written: P1 and P3, with the two P3 lines merged, while NOPE
        // and P2;3 are refused.
        QCOMPARE(WritePadLines(*engine, user, r, true), 2);
        // 7 of a 12-case is over half, and with completion accepted 12 is stored.
        QCOMPARE(count("SELECT miktar FROM tb_sepet WHERE cari_kodu='C1' AND stok_kodu='P1'"), 12);
        // Two lines of one product add up, and replace the basket's quantity as the dialog does;
        // the line keeps its note.
        QCOMPARE(count("SELECT miktar FROM tb_sepet WHERE cari_kodu='C1' AND stok_kodu='P3'"), 6);
        QCOMPARE(asText(engine->execute("SELECT sp_not FROM tb_sepet WHERE stok_kodu='P3'", {}).value(0, 0)),
                 QStringLiteral("eski not"));
        // A refused line writes nothing for its product.
        QCOMPARE(count("SELECT COUNT(*) FROM tb_sepet WHERE stok_kodu='P2'"), 0);
        // Only refused lines stay on the pad, in their original text and order.
        QCOMPARE(RemainingPadText(r), QStringLiteral("NOPE;1\nP2;3"));
        // Without the completion the entered quantity is written.
        QCOMPARE(r.first().quantityToWrite(false), qint64(7));
    }

    void writeIsAllOrNothing()
    {
        const TProgramUser user = customer();
        QuickOrderResolver resolver(*engine, user);
        // P1;12 is exactly a case and P2;5 meets the minimum 5, so all four lines are accepted
        // before the write.
        const QList<PadResult> r = resolver.resolve(ParsePad(QStringLiteral("P1;12\nP2;5\nP3;1\nP4;1")));
        for (const PadResult &x : r)
            QVERIFY(x.accepted());
        // The server refuses the third line's insert.
        db->raw(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE INSERT ON tb_sepet WHEN NEW.stok_kodu='P3' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY_THROWS_EXCEPTION(DbError, WritePadLines(*engine, user, r, false));
        // The two rows written before the refused insert are rolled back as well.
        QCOMPARE(count("SELECT COUNT(*) FROM tb_sepet"), 0);
        // The same pad goes through once the server takes it.
        db->raw(QStringLiteral("DROP TRIGGER tr_refuse"));
        // The same results are written again unchanged once the trigger is gone.
        QCOMPARE(WritePadLines(*engine, user, r, false), 4);
        QCOMPARE(count("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu='C1'"), 4);
    }

    // The connection closed underneath: the state turns at once, the quantity dialog's edit is
    // reported as not written (nothing in the basket), and the state comes back with the reopened link.
    void lostLinkIsShownAndTheEditIsNotSwallowed()
    {
        RecordingPresenter presenter;
        // The previous presenter is kept so it can be put back at the end of the test.
        MessagePresenter *old = SetMessagePresenter(&presenter);
        ConnectionState &state = ConnectionState::instance();
        // The state is a shared singleton, so it is reset before the spy is attached; the spy then
        // counts only this test's transitions.
        state.reset();
        QSignalSpy changes(&state, &ConnectionState::changed);
        const TProgramUser user = customer();
        TProperties props;
        OrderProduct product;
        product.StokKodu = QStringLiteral("P3");
        // A successful load marks the link Connected and stamps the last success time used in the
        // hint.
        QVERIFY(LoadOrderProduct(*engine, user.CariKodu, product));
        QCOMPARE(state.state(), ConnectionState::State::Connected);
        const QDateTime before = state.lastSuccess();
        QVERIFY(before.isValid());

        QuantityDialogLogic logic(*engine, user, props, product);
        engine->close();
        // The edit runs on the closed link: nothing is written, the state turns Lost and exactly
        // one message is shown.
        const QuantityDialogLogic::Result r = logic.accept(QStringLiteral("2"), QString(), QString(), QString());
        QVERIFY(!r.written);
        QCOMPARE(state.state(), ConnectionState::State::Lost);
        QCOMPARE(presenter.entries.size(), 1);
        QCOMPARE(presenter.entries.first().text, OrderTexts::NotWrittenLinkLost);
        // The hint names the time of the last success, formatted as HH:mm:ss.
        QVERIFY(state.hint().contains(before.toString(QStringLiteral("HH:mm:ss"))));

        // An error that is not a lost link leaves the state alone.
        state.noteFailure(QStringLiteral("near \"SELEC\": syntax error"));
        QCOMPARE(state.state(), ConnectionState::State::Lost);

        engine = db->open();
        DbQuery q(*engine, QStringLiteral("SELECT COUNT(*) AS N FROM tb_sepet"));
        q.exec();
        QVERIFY(q.first());
        QCOMPARE(q.integer(u"N"), 0);
        QCOMPARE(state.state(), ConnectionState::State::Connected);
        // The reset's starting state is not a transition, so three changes are recorded.
        QCOMPARE(changes.size(), 3); // unknown, connected, lost, connected
        // Restores the earlier presenter so later code does not report into this test's local
        // object.
        SetMessagePresenter(old);
    }

    // Another thread's link (search as you type, banners) answering does not turn the program's lost
    // link green (which would also stop its reconnect); a lost link seen there is shown at once.
    void otherThreadsLinksOnlyReportALoss()
    {
        ConnectionState &state = ConnectionState::instance();
        state.reset();
        // This local link shadows the member one; the member stays open until cleanup.
        auto engine = db->open();
        engine->close();
        QVERIFY_THROWS_EXCEPTION(DbError, DbQuery(*engine, QStringLiteral("SELECT 1")).exec());
        QCOMPARE(state.state(), ConnectionState::State::Lost);

        // Runs one query on a new thread with its own link, optionally closed first, and waits for
        // the thread to finish; the error is caught inside so it does not escape the thread.
        auto onWorker = [this](bool closeFirst) {
            QThread *t = QThread::create([this, closeFirst] {
                auto link = db->open();
                if (closeFirst)
                    link->close();
                try {
                    DbQuery(*link, QStringLiteral("SELECT COUNT(*) FROM tb_sepet")).exec();
                } catch (const DbError &) {
                }
            });
            t->start();
            t->wait();
            delete t;
        };
        onWorker(false);
        // Any signals queued from the worker thread are delivered before the state is checked.
        QCoreApplication::processEvents();
        QCOMPARE(state.state(), ConnectionState::State::Lost);

        // A success on the main thread's own link is what brings the state back to Connected.
        engine = db->open();
        DbQuery(*engine, QStringLiteral("SELECT 1")).exec();
        QCOMPARE(state.state(), ConnectionState::State::Connected);
        onWorker(true);
        // The loss is reported without processing events, so it must reach the state at once.
        QCOMPARE(state.state(), ConnectionState::State::Lost);
    }

    // The pause doubles from 1000 ms with each attempt and stops at 30000 ms, since 1000 × 2^5 =
    // 32000 would pass the cap.
    void reconnectPausesGrow()
    {
        QList<int> delays;
        for (int i = 0; i < 8; ++i)
            delays << ConnectionState::reconnectDelayMs(i);
        QCOMPARE(delays, (QList<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    }
};

// Unlike the first test, this one uses QTEST_MAIN, whose application object processes the events
// and cross-thread signals these tests depend on.
QTEST_MAIN(TestQuickOrder)
#include "test_quick_order.moc"
