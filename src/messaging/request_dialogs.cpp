/*
 * Two tool dialogs. The request form counts characters as the user types, then checks the text
 * with IstekMesajHatasi and stores it with IstekKaydet. The calculator keeps its state in the
 * display text plus an accumulator, a pending operator, a start-new flag and an error flag. Both
 * its buttons and its key handler feed press(), which calls apply() to fold the pending operator
 * into the accumulator.
 */
#include "request_dialogs.h"

#include "messages.h"
#include "requests.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace varendo {

TfrmIstekSikayet::TfrmIstekSikayet(StatementEngine &db, const TProgramUser &user, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_db(db), m_user(user)
{
    setObjectName(QStringLiteral("frmIstekSikayet"));
    setWindowTitle(QStringLiteral("İstek Öneri Bildirimi"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("İstek ve önerinizi bu ekranla bize ulaştırabilirsiniz..."), this);
    text->setObjectName(QStringLiteral("lblIstekAciklama"));
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("mmIstek"));
    m_memo->setTabChangesFocus(true);
    m_memo->setAccessibleName(QStringLiteral("İstek ve öneri"));
    // The filter is installed so that eventFilter can swallow Enter in the memo.
    m_memo->installEventFilter(this);
    layout->addWidget(m_memo, 1);
    m_sayac = new QLabel(this);
    m_sayac->setObjectName(QStringLiteral("lblIstekSayac"));
    m_sayac->setAlignment(Qt::AlignRight);
    layout->addWidget(m_sayac);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *gonder = new QPushButton(QStringLiteral("Gönder"), this);
    gonder->setObjectName(QStringLiteral("btnGonder"));
    // With auto-default off on both buttons, Enter never clicks "Gönder" or "İptal".
    gonder->setAutoDefault(false);
    auto *iptal = new QPushButton(QStringLiteral("İptal"), this);
    iptal->setObjectName(QStringLiteral("btnIptal"));
    iptal->setAutoDefault(false);
    buttons->addWidget(gonder);
    buttons->addWidget(iptal);
    layout->addLayout(buttons);
    connect(gonder, &QPushButton::clicked, this, &TfrmIstekSikayet::gonder);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TfrmIstekSikayet::sayaciGuncelle);
    // Called once here so the counter reads "0 / limit" before any typing.
    sayaciGuncelle();
    resize(480, 300);
    // Centres the dialog over the parent, measured in the parent's own geometry.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

bool TfrmIstekSikayet::eventFilter(QObject *watched, QEvent *event)
{
    // The Enter key is ignored in the text.
    if (watched == m_memo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmIstekSikayet::sayaciGuncelle()
{
    const int n = int(m_memo->toPlainText().size());
    m_sayac->setText(QStringLiteral("%1 / %2").arg(n).arg(kIstekMesajEnFazla));
    // The counter turns bold and coloured only once the limit is passed. Typing is not blocked;
    // gonder does the refusing.
    m_sayac->setStyleSheet(n > kIstekMesajEnFazla ? QStringLiteral("color:#c0392b; font-weight:bold;") : QString());
}

void TfrmIstekSikayet::gonder()
{
    const QString text = m_memo->toPlainText();
    const QString error = IstekMesajHatasi(text);
    // A non-empty error leaves the form open with the text kept, so the user can edit and send
    // again.
    if (!error.isEmpty()) {
        ShowMessageForm(error, MessageAttention);
        return;
    }
    IstekKaydet(m_db, m_user, text);
    accept();
}

// --- calculator

TfrmHesapMakinesi::TfrmHesapMakinesi(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmHesapMakinesi"));
    setWindowTitle(QStringLiteral("Hesap Makinası"));
    auto *layout = new QVBoxLayout(this);
    m_display = new QLineEdit(QStringLiteral("0"), this);
    m_display->setObjectName(QStringLiteral("edtHesap"));
    m_display->setReadOnly(true);
    m_display->setAccessibleName(QStringLiteral("Sonuç"));
    m_display->setAlignment(Qt::AlignRight);
    QFont f = m_display->font();
    f.setPointSize(f.pointSize() + 6);
    m_display->setFont(f);
    layout->addWidget(m_display);
    auto *grid = new QGridLayout;
    const char *keys[5][4] = {{"C", "←", "%", "/"}, {"7", "8", "9", "*"}, {"4", "5", "6", "-"}, {"1", "2", "3", "+"},
                              {"±", "0", ",", "="}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString key = QString::fromUtf8(keys[r][c]);
            auto *b = new QPushButton(key, this);
            // Names run btnHesap0 to btnHesap19 by row-major position, so "7" is btnHesap4.
            b->setObjectName(QStringLiteral("btnHesap%1").arg(r * 4 + c));
            b->setAutoDefault(false);
            // Buttons never take focus, so typed keys always reach the dialog's keyPressEvent.
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumSize(48, 36);
            connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
            grid->addWidget(b, r, c);
        }
    }
    layout->addLayout(grid);
    if (parent)
        move(parent->geometry().center() - rect().center());
}

QString TfrmHesapMakinesi::displayText() const { return m_display->text(); }

double TfrmHesapMakinesi::current() const
{
    // Dots are stripped as Turkish group separators and the comma is the decimal mark, so "1234,5"
    // reads as 1234.5.
    return QLocale(QLocale::Turkish).toDouble(m_display->text().remove(u'.'));
}

void TfrmHesapMakinesi::showValue(double value)
{
    if (!std::isfinite(value)) {
        m_display->setText(QStringLiteral("Hata"));
        m_error = true;
        return;
    }
    // Ten decimals and then trimming: 2.5 gives "2,5000000000" and then "2,5", while 3 gives
    // "3,0000000000", then "3,", then "3".
    QString text = QLocale(QLocale::Turkish).toString(value, 'f', 10);
    text.remove(QLocale(QLocale::Turkish).groupSeparator());
    if (text.contains(u',')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u','))
            text.chop(1);
    }
    // A tiny negative like -1e-12 trims down to "-0", which is shown as plain "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    m_display->setText(text);
}

void TfrmHesapMakinesi::apply()
{
    const double b = current();
    // With no pending operator, the result is the typed value itself, re-shown in normalised form.
    double r = b;
    if (m_pending == QLatin1String("+"))
        r = m_accumulator + b;
    else if (m_pending == QLatin1String("-"))
        r = m_accumulator - b;
    else if (m_pending == QLatin1String("*"))
        r = m_accumulator * b;
    else if (m_pending == QLatin1String("/"))
        r = b == 0 ? std::nan("") : m_accumulator / b;
    m_pending.clear();
    showValue(r);
    m_accumulator = r;
}

void TfrmHesapMakinesi::press(const QString &key)
{
    // After "Hata", every key except "C" is ignored.
    if (m_error && key != QLatin1String("C"))
        return;
    if (key.size() == 1 && key.at(0).isDigit()) {
        if (m_startNew || m_display->text() == QLatin1String("0"))
            m_display->setText(key);
        else if (m_display->text().size() < 20)
            m_display->setText(m_display->text() + key);
        m_startNew = false;
    } else if (key == QLatin1String(",")) {
        // A comma that starts a new number gives "0,".
        if (m_startNew) {
            m_display->setText(QStringLiteral("0,"));
            m_startNew = false;
        } else if (!m_display->text().contains(u',')) {
            m_display->setText(m_display->text() + key);
        }
    } else if (key == QLatin1String("+") || key == QLatin1String("-") || key == QLatin1String("*")
               || key == QLatin1String("/")) {
        // "2 + 3 +" computes 5 here. "2 + -" has nothing typed between the operators, so the
        // pending operator is just replaced.
        if (!m_pending.isEmpty() && !m_startNew)
            apply();
        else if (m_pending.isEmpty())
            m_accumulator = current();
        m_pending = key;
        m_startNew = true;
    } else if (key == QLatin1String("=")) {
        // Because apply clears the pending operator, pressing "=" again leaves the result
        // unchanged.
        if (!m_pending.isEmpty())
            apply();
        m_startNew = true;
    } else if (key == QLatin1String("%")) {
        // "a + b %" takes b percent of a; alone it divides by 100.
        const double b = current();
        // "200 + 10 %" shows 20 and keeps "+" pending, so "=" then gives 220.
        showValue(m_pending.isEmpty() ? b / 100.0 : m_accumulator * b / 100.0);
        // The percent result counts as typed input, so further digits append to it.
        m_startNew = false;
    } else if (key == QString::fromUtf8("±")) {
        showValue(-current());
    } else if (key == QString::fromUtf8("←")) {
        // Backspace does nothing on a computed result. "-5" goes to "-" and then becomes "0".
        if (!m_startNew) {
            QString t = m_display->text();
            t.chop(1);
            m_display->setText(t.isEmpty() || t == QLatin1String("-") ? QStringLiteral("0") : t);
        }
    } else if (key == QLatin1String("C")) {
        m_display->setText(QStringLiteral("0"));
        m_accumulator = 0;
        m_pending.clear();
        m_startNew = true;
        m_error = false;
    }
}

void TfrmHesapMakinesi::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(QStringLiteral("="));
        return;
    case Qt::Key_Backspace:
        press(QString::fromUtf8("←"));
        return;
    case Qt::Key_Delete:
        press(QStringLiteral("C"));
        return;
    case Qt::Key_Escape:
        // Escape goes to QDialog, which rejects and closes the calculator.
        QDialog::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Both "." and "," from the keyboard enter the decimal comma.
    if (t == QLatin1String(".")) {
        press(QStringLiteral(","));
        return;
    }
    if (t.size() == 1 && QStringLiteral("0123456789,+-*/=%").contains(t)) {
        press(t);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace varendo
