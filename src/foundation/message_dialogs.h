#pragma once

#include "messages.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QToolButton;

namespace varendo {

// The message form: picture of the kind on the left, the centred word-wrapped text, "Tamam" and a
// small copy button in the top right corner.
class TfrmUyari : public QDialog {
    Q_OBJECT
public:
    TfrmUyari(const QString &text, int kind, QWidget *parent = nullptr);

    QLabel *lblMesaj;
    QLabel *imgOlumlu;
    QLabel *imgDikkat;
    QLabel *imgUyari;
    QPushButton *btnTamam;
    QToolButton *btnCopy;
};

// The question form "Onay": bold question, "Evet" (default) and "Hayır" (cancel).
class TfrmSorgu : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSorgu(const QString &text, QWidget *parent = nullptr);

    QLabel *lblMesaj;
    QPushButton *btnEvet;
    QPushButton *btnHayir;
};

// Shows the real dialogs, modal, above the active window and centred on the main window (on the
// active window, or the screen, while there is no main window on the screen).
class DialogPresenter : public MessagePresenter {
public:
    void setMainWindow(QWidget *window) { m_main = window; }
    void showMessage(const QString &text, int kind) override;
    bool askQuestion(const QString &text) override;
    void showSystemError(const QString &text, const QString &caption) override;

private:
    QPointer<QWidget> m_main;
};

} // namespace varendo
