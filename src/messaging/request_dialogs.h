#pragma once
// The request and suggestion form and the calculator.

#include "program_user.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace varendo {

class StatementEngine;

// "İstek Öneri Bildirimi": the text goes to the server as it was typed, bound and length-checked.
class TfrmIstekSikayet : public QDialog {
    Q_OBJECT
public:
    TfrmIstekSikayet(StatementEngine &db, const TProgramUser &user, QWidget *parent = nullptr);
    QPlainTextEdit *memo() const { return m_memo; }
    // "Gönder": refuses an empty or too long text (the form stays open), else stores it and closes.
    void gonder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sayaciGuncelle();

    StatementEngine &m_db;
    const TProgramUser m_user; // its own copy: the caller's may be gone before "Gönder"
    QPlainTextEdit *m_memo;
    QLabel *m_sayac;
};

// "Hesap Makinası": a pocket calculator (digits, the four operations, percent, sign, clear), also
// driven from the keyboard.
class TfrmHesapMakinesi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHesapMakinesi(QWidget *parent = nullptr);
    QString displayText() const;
    // One key as the buttons name them: "0".."9", ",", "+", "-", "*", "/", "=", "%", "±", "C", "←".
    void press(const QString &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue(double value);
    double current() const;
    void apply();

    QLineEdit *m_display;
    double m_accumulator = 0;
    QString m_pending;      // operation waiting for its second operand
    bool m_startNew = true; // the next digit starts a new number
    bool m_error = false;
};

} // namespace varendo
