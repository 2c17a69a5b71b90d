#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varendo {

class TDataListeModul;
class TfrmListeMain;
class TProgramUser;
class TProperties;

// "Lütfen Bekleyin...": borderless, on top, shown while a login request runs.
class TfrmPreloader : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPreloader(QWidget *parent = nullptr);
    // Shows and paints it at once (the request that follows blocks the event loop).
    void showNow();
};

// "Port Kontrol": tries the database port and the service port of the host.
class TfrmTransfer : public QDialog {
    Q_OBJECT
public:
    TfrmTransfer(QString host, int databasePort, QWidget *parent = nullptr);
    static constexpr int ServicePort = 10255;
    // Runs both tests (also called on showing). True for an open port.
    void runChecks();
    bool sqlPortOpen() const { return m_sqlOpen; }
    bool servicePortOpen() const { return m_serviceOpen; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_host;
    int m_port;
    bool m_sqlOpen = false;
    bool m_serviceOpen = false;
    bool m_checked = false;
    QLabel *m_sqlState = nullptr;
    QLabel *m_serviceState = nullptr;
};

// The login dialog. Its close request runs the login: OK ("Giriş") tries it, every close writes the
// remembered boxes. The main window's login flag says whether it succeeded.
class TfrmGirisEkrani : public QDialog {
    Q_OBJECT
public:
    TfrmGirisEkrani(TfrmListeMain &main, TDataListeModul &module, QWidget *parent = nullptr);
    // Before the main window exists: `main` makes it (or returns it) when the login needs it. Without a
    // parent the dialog is a window of its own.
    TfrmGirisEkrani(TProperties &props, TProgramUser &user, std::function<TfrmListeMain &()> main,
                    TDataListeModul &module, QWidget *parent = nullptr);

    // 0 salesperson login, 1 customer login (from the workstation identity).
    int girisSekli() const { return m_girisSekli; }
    // False when the workstation identity was missing: the dialog refuses to open.
    bool identityValid() const { return m_identityValid; }
    // Set when the typed password was the initial one.
    bool forcedPasswordChange() const { return m_forcedChange; }

    // Replaces the update question of the login (tests; default asks the update server).
    using UpdateCheck = std::function<bool()>;
    void setUpdateCheck(UpdateCheck check) { m_updateCheck = std::move(check); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The close request; false keeps the dialog open.
    bool closeQuery(int result);
    void formClose();

    std::function<TfrmListeMain &()> m_main;
    TDataListeModul &m_module;
    TProperties &m_props;
    TProgramUser &m_user;
    int m_girisSekli = 1;
    bool m_identityValid = false;
    bool m_guard = true;
    bool m_forcedChange = false;
    UpdateCheck m_updateCheck;
    TfrmPreloader *m_preloader = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_local = nullptr;
    QCheckBox *m_remember = nullptr;
};

// "Şifre Değiştirme". In obligatory mode (`Zorunlu`) it cannot be closed before a change succeeds.
class TfrmUserPasswordChange : public QDialog {
    Q_OBJECT
public:
    TfrmUserPasswordChange(TDataListeModul &module, TProgramUser &user, QWidget *parent = nullptr);
    bool Zorunlu = false;

    void done(int result) override;
    // "Tamam".
    void Change();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDataListeModul &m_module;
    TProgramUser &m_user;
    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
};

} // namespace varendo
