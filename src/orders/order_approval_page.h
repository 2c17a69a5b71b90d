#pragma once
// The staff's order approval list (tab "Sipariş Onay"): the waiting orders refreshed by the timer
// tmrSiparisOnay, the alert, opening an order, the lock dialog, the transfer error with its retry,
// "Netsis'e Aktar ve Yazdır" for the selected orders and "Cari Kodu kopyala".
// The customer's order tracking tabs ("Onaylanmamış Siparişler", "Onaylanmış Siparişler").

#include "order_detail_dialog.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTimer;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

struct OrderApprovalHooks {
    std::function<StatementEngine *()> engine;
    OrderDialogContext dialogs;                 // engine is filled on use
    std::function<bool()> windowActive;         // the program window is the active one
    std::function<bool()> pageShown;            // "Sipariş Onay" is the page in front
    std::function<void()> showPage;             // brings "Satış Destek" / "Sipariş Onay" to front
    std::function<void(bool on)> modalDim;      // the main window's dimming while a dialog is open
};

class TSiparisOnayPage : public QWidget {
    Q_OBJECT
public:
    TSiparisOnayPage(TProperties &props, TProgramUser &user, QWidget *parent = nullptr);
    void setHooks(OrderApprovalHooks hooks) { m_hooks = std::move(hooks); }
    // The approval timer: paused while a transfer runs.
    void setTimer(QTimer *timer) { m_timer = timer; }

    // The list refresh (timer tick or "Listele"): errors are swallowed; with rows the last row is
    // focused and the alert given unless the window is active with this page in front.
    void refresh();
    void siparisAc();        // "Sipariş Aç" / double click
    void kilitle();          // "Kilitle / Aç"
    void hataGoster();       // "Hata  Göster"
    void netsiseAktar();     // "Netsis'e Aktar ve Yazdır"
    void cariKoduKopyala();  // "Cari Kodu kopyala"

    DataGrid *grid() const { return m_grid; }
    QCheckBox *ses() const { return m_ses; }
    QCheckBox *mesaj() const { return m_mesaj; }
    QCheckBox *kilitliGelmesin() const { return m_kilitli; }
    int alerts() const { return m_alerts; }

    // Replaceable in tests: how dialogs run, how the alert is given.
    std::function<int(QDialog &)> runDialog;
    std::function<void(const QString &message, const QString &count)> alert;
    std::function<void()> sound;

protected:
    void showEvent(QShowEvent *event) override;

private:
    StatementEngine *engine() const;
    OrderDialogContext dialogContext() const;
    void buildGrid();
    void updateFooter();

    TProperties &m_props;
    TProgramUser &m_user;
    OrderApprovalHooks m_hooks;
    QTimer *m_timer = nullptr;
    DataGrid *m_grid = nullptr;
    QCheckBox *m_kilitli = nullptr, *m_ses = nullptr, *m_mesaj = nullptr;
    QLabel *m_footer = nullptr;
    int m_alerts = 0;
};

// One order tracking tab: the customer's orders ("H" not approved, "E" approved) with their lines.
class TSiparisTakipPage : public QWidget {
    Q_OBJECT
public:
    TSiparisTakipPage(TProgramUser &user, const QString &onay, QWidget *parent = nullptr);
    void setEngine(std::function<StatementEngine *()> engine) { m_engine = std::move(engine); }
    void setBasketChanged(std::function<void()> changed) { m_basketChanged = std::move(changed); }

    void refresh();
    void sepeteEkle(); // "Sipariş içeriğini sepete ekle"
    DataGrid *orders() const { return m_orders; }
    DataGrid *lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLinesOf(int row);

    TProgramUser &m_user;
    QString m_onay;
    std::function<StatementEngine *()> m_engine;
    std::function<void()> m_basketChanged;
    DataGrid *m_orders = nullptr;
    DataGrid *m_lines = nullptr;
    RowSet m_allLines;
};

} // namespace varendo
