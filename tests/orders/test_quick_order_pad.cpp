// The quick order pad as a window: it asks the quantity dialog's questions (the product's warning and
// the open-order quantity) before it writes, and lines that cannot be sent because the link is lost
// stay on the pad until the link is back, or come back with the next pad when it is closed.
#include "connection_state.h"
#include "db_query.h"
#include "orders_fixture.h"
#include "program_user.h"
#include "properties.h"
#include "quick_order.h"
#include "quick_order_dialog.h"
#include "recording_presenter.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace varendo;
using namespace orders_fixture;

namespace {
// With VARENDO_SHOTS=DIR the pad's states are saved as pictures there (to look at them).
void shot(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("VARENDO_SHOTS");
    if (!dir.isEmpty())
        w.grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}
const QString Warning = QStringLiteral("Bu ürün sipariş üzerine gelir, devam edilsin mi?");
}

class TestQuickOrderPad : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    std::unique_ptr<StatementEngine> engine;
    RecordingPresenter presenter;
    std::unique_ptr<ScopedPresenter> scope;
    TProgramUser user;
    TProperties props;

    std::unique_ptr<TfrmHizliSiparis> makePad(const TProgramUser &who)
    {
        auto pad = std::make_unique<TfrmHizliSiparis>([this] { return engine.get(); }, who, props);
        pad->show();
        return pad;
    }
    QStringList basketCodes()
    {
        DbQuery q(*engine, QStringLiteral("SELECT stok_kodu FROM tb_sepet WHERE cari_kodu='C1' ORDER BY stok_kodu"));
        q.exec();
        QStringList l;
        while (q.next())
            l << q.text(u"stok_kodu");
        return l;
    }
    QString summary(TfrmHizliSiparis &pad)
    {
        return pad.findChild<QLabel *>(QStringLiteral("lblHizliOzet"))->text();
    }

private Q_SLOTS:
    void init()
    {
        // P3 carries a warning; C1 still has 9 of P2 on an open order.
        db = std::make_unique<Database>();
        db->create({QStringLiteral("UPDATE TB_STOKSABIT SET UYARI='%1' WHERE STOK_KODU='P3'").arg(Warning),
                    QStringLiteral("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_GCKOD, "
                                   "STHAR_TARIH, STHAR_ACIKLAMA) VALUES ('P2', 'E5', 9, 0, 'C', '2026-12-01', 'C1')")});
        engine = db->open();
        scope = std::make_unique<ScopedPresenter>(&presenter);
        presenter.clear();
        presenter.defaultAnswer = false; // "complete the cases?" and anything unplanned: no
        user = customer();
        props = TProperties();
        props.SiparisUyarisi = true;
        ConnectionState::instance().reset();
    }
    void cleanup()
    {
        scope.reset();
        engine.reset();
        db.reset();
    }

    void asksTheQuantityDialogsQuestions_data()
    {
        QTest::addColumn<bool>("openOrderSetting");
        QTest::addColumn<QList<bool>>("answers"); // in line order: P2's open order, then P3's warning
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("basket");
        QTest::addColumn<QString>("leftOnPad");
        const QString open = OrderTexts::OpenOrderQuestion(9);
        QTest::newRow("both yes") << true << QList<bool>{true, true} << QStringList{open, Warning}
                                  << QStringList{"P1", "P2", "P3"} << QString();
        QTest::newRow("open order no") << true << QList<bool>{false, true} << QStringList{open, Warning}
                                       << QStringList{"P1", "P3"} << QStringLiteral("P2;5");
        QTest::newRow("warning no") << true << QList<bool>{true, false} << QStringList{open, Warning}
                                    << QStringList{"P1", "P2"} << QStringLiteral("P3;1");
        QTest::newRow("both no") << true << QList<bool>{false, false} << QStringList{open, Warning}
                                 << QStringList{"P1"} << QStringLiteral("P2;5\nP3;1");
        QTest::newRow("open-order question off") << false << QList<bool>{true} << QStringList{Warning}
                                                 << QStringList{"P1", "P2", "P3"} << QString();
    }
    void asksTheQuantityDialogsQuestions()
    {
        QFETCH(bool, openOrderSetting);
        QFETCH(QList<bool>, answers);
        props.SiparisUyarisi = openOrderSetting;
        auto pad = makePad(user);
        pad->pad()->setPlainText(QStringLiteral("P1;12\nP2;5\nP3;1"));
        pad->check();
        for (const PadResult &r : pad->results())
            QVERIFY(r.accepted());
        for (bool a : answers)
            presenter.answers.enqueue(a);
        pad->addToBasket();
        QTEST(presenter.questions(), "questions");
        QTEST(basketCodes(), "basket");
        QTEST(pad->pad()->toPlainText(), "leftOnPad");
        if (QByteArray(QTest::currentDataTag()) == "both no")
            shot(*pad, "quick_order_pad_declined");
        // A declined line says why.
        for (const PadResult &r : pad->results())
            QCOMPARE(r.message, QuickOrderTexts::Declined);
    }

    void lostLinkKeepsTheLinesUntilTheLinkIsBack()
    {
        auto pad = makePad(user);
        pad->pad()->setPlainText(QStringLiteral("P1;12\nP2;5"));
        pad->check();
        presenter.answers.enqueue(true); // P2's open order
        engine->close();                 // the link drops underneath the pad
        QCOMPARE(pad->addToBasket(), 0);
        QCOMPARE(presenter.messages().value(0), QuickOrderTexts::LinkLostKept);
        QVERIFY(pad->waitingForLink());
        QCOMPARE(ConnectionState::instance().state(), ConnectionState::State::Lost);
        QCOMPARE(pad->pad()->toPlainText(), QStringLiteral("P1;12\nP2;5"));
        QCOMPARE(pad->results().size(), 2);
        QTRY_COMPARE(summary(*pad), QuickOrderTexts::LinkDownWaiting(2));
        shot(*pad, "quick_order_pad_link_lost");

        // The background reconnect opens a new link; the pad follows it and says so.
        engine = db->open();
        QCOMPARE(basketCodes(), QStringList()); // nothing half-written; this statement turns the state
        QTRY_COMPARE(summary(*pad), QuickOrderTexts::LinkBack(2));
        shot(*pad, "quick_order_pad_link_back");
        QVERIFY(pad->findChild<QPushButton *>(QStringLiteral("btnHizliSepeteEkle"))->isEnabled());
        presenter.clear();
        presenter.answers.enqueue(true);
        QCOMPARE(pad->addToBasket(), 2);
        QCOMPARE(basketCodes(), (QStringList{"P1", "P2"}));
        QVERIFY(!pad->waitingForLink());
        QCOMPARE(pad->pad()->toPlainText(), QString());
    }

    void closedWhileWaitingTheLinesComeBack()
    {
        {
            auto pad = makePad(user);
            pad->pad()->setPlainText(QStringLiteral("P1;12\nNOPE;3"));
            pad->check();
            engine->close();
            QCOMPARE(pad->addToBasket(), 0);
            presenter.clear();
            pad->reject();
            QCOMPARE(presenter.messages().value(0), QuickOrderTexts::KeptForNextTime);
        }
        engine = db->open();
        // Another customer's pad does not get them.
        TProgramUser other = customer(QStringLiteral("C2"));
        QCOMPARE(makePad(other)->pad()->toPlainText(), QString());
        auto pad = makePad(user);
        QCOMPARE(pad->pad()->toPlainText(), QStringLiteral("P1;12\nNOPE;3"));
        QVERIFY(summary(*pad).contains(QStringLiteral("geri yüklendi")));
        shot(*pad, "quick_order_pad_restored");
        // Once: the next pad starts empty.
        QCOMPARE(makePad(user)->pad()->toPlainText(), QString());
        pad->check();
        QCOMPARE(pad->addToBasket(), 1);
        QCOMPARE(basketCodes(), QStringList{"P1"});
    }
};

QTEST_MAIN(TestQuickOrderPad)
#include "test_quick_order_pad.moc"
