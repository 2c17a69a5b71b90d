/*
 * Checks the two message forms and the presenter that shows them as modal dialogs. TfrmUyari is
 * probed for its picture per kind, label layout, default button, size and copy button, and
 * TfrmSorgu for its title, bold message and button texts. The presenter test swaps a
 * DialogPresenter in through SetMessagePresenter and queues a closing action with whenModal before
 * each blocking call. It then calls AskQuestion and ShowMessageForm and afterwards puts the
 * previous presenter back.
 */
#include "message_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace varendo;

namespace {

// Runs `action` on the modal dialog once it is shown.
void whenModal(std::function<void(QWidget *)> action)
{
    // A zero timer fires only once the event loop runs, which during a modal call is the dialog's
    // own loop. So the action is queued before the blocking call and runs inside it.
    QTimer::singleShot(0, [action] {
        // QTRY_VERIFY keeps processing events until a modal widget becomes active or its timeout
        // passes.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        action(QApplication::activeModalWidget());
    });
}

} // namespace

class TestMessageDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageFormShowsThePictureOfTheKind_data()
    {
        // kind is the integer handed to TfrmUyari, and each row names the one picture label
        // expected to be visible for it; for example, kind 1 shows only imgDikkat.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picture");
        QTest::newRow("positive") << 0 << "imgOlumlu";
        QTest::newRow("attention") << 1 << "imgDikkat";
        QTest::newRow("warning") << 2 << "imgUyari";
    }
    void messageFormShowsThePictureOfTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, picture);
        const QString text = u"Sepetinizde ürün bulunmamaktadır. Lütfen önce ürün ekleyiniz ve tekrar deneyiniz."_qs;
        TfrmUyari form(text, kind);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // All three picture labels are checked, so a kind must show its own picture and hide the
        // other two.
        for (const char *name : {"imgOlumlu", "imgDikkat", "imgUyari"})
            QCOMPARE(form.findChild<QLabel *>(name)->isVisible(), picture == QLatin1String(name));
        auto *label = form.findChild<QLabel *>("lblMesaj");
        QCOMPARE(label->text(), text);
        QVERIFY(label->wordWrap());
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QVERIFY(form.findChild<QPushButton *>("btnTamam")->isDefault());
        QCOMPARE(form.findChild<QPushButton *>("btnTamam")->text(), QStringLiteral("Tamam"));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        // The form keeps a fixed size of 360 by 257.
        QCOMPARE(form.size(), QSize(360, 257));
        // The copy button sits in the top right corner.
        auto *copy = form.findChild<QToolButton *>("btnCopy");
        QVERIFY(copy->geometry().top() < label->geometry().top());
        // With a width of 360, this needs the button's right edge past x 320.
        QVERIFY(copy->geometry().right() > form.width() - 40);
    }

    void copyButtonCopiesTheText()
    {
        // The form is never shown, yet clicking the copy button must still put the message text on
        // the clipboard.
        TfrmUyari form("Hata kodu 42", 1);
        // Clearing first makes sure the compared text comes from this click.
        QApplication::clipboard()->clear();
        form.findChild<QToolButton *>("btnCopy")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Hata kodu 42"));
    }

    void questionForm()
    {
        TfrmSorgu form(u"Sepetteki tüm ürünler silinecek. Emin misiniz?"_qs);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Onay"));
        // The message label and the Evet button are also reachable as public members of TfrmSorgu.
        QVERIFY(form.lblMesaj->font().bold());
        QCOMPARE(form.findChild<QPushButton *>("btnEvet")->text(), QStringLiteral("Evet"));
        QCOMPARE(form.findChild<QPushButton *>("btnHayir")->text(), u"Hayır"_qs);
        QVERIFY(form.btnEvet->isDefault());
    }

    void presenterShowsModalDialogs_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        // Each row either clicks a button by its object name or presses Enter or Escape. Enter
        // must pick the default Evet button, and Escape must count as Hayir.
        QTest::newRow("Evet") << "btnEvet" << true;
        QTest::newRow("Hayir") << "btnHayir" << false;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("Escape") << "escape" << false;
    }
    void presenterShowsModalDialogs()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        DialogPresenter presenter;
        // SetMessagePresenter hands back the presenter it replaces, and that presenter is restored
        // near the end of the test.
        MessagePresenter *previous = SetMessagePresenter(&presenter);
        QString seen;
        whenModal([&](QWidget *w) {
            seen = w->findChild<QLabel *>("lblMesaj")->text();
            if (how == "enter")
                QTest::keyClick(w, Qt::Key_Return);
            else if (how == "escape")
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->findChild<QPushButton *>(how)->click();
        });
        // AskQuestion blocks until the queued action closes the dialog, so seen is already filled
        // when it returns.
        const bool result = AskQuestion("Devam edilsin mi?");
        QCOMPARE(result, answer);
        QCOMPARE(seen, QStringLiteral("Devam edilsin mi?"));

        whenModal([&](QWidget *w) {
            seen = w->objectName();
            QTest::keyClick(w, Qt::Key_Return); // "Tamam" is the default button
        });
        ShowMessageForm("Kaydedildi.", 0);
        // frmUyari is the object name of the form that ShowMessageForm puts up.
        QCOMPARE(seen, QStringLiteral("frmUyari"));
        SetMessagePresenter(previous);
        // Passes when no remaining top-level widget is a QDialog, that is, when the presenter
        // leaves no dialog windows behind.
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget *w) { return qobject_cast<QDialog *>(w) != nullptr; }));
    }
};

QTEST_MAIN(TestMessageDialogs)
#include "test_message_dialogs.moc"
