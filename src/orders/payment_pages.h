#pragma once
// The "Sanal Pos" page set: the announcement picture, the payment page (embedded browser or the
// system browser), the second payment system and the card receipts with their print.

#include "row_set.h"

#include <QObject>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

// One sub-page's content; `shown` fires when its tab is brought to front (not on window restores).
class PaymentSubPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
Q_SIGNALS:
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
};

class TPaymentPages : public QObject {
    Q_OBJECT
public:
    TPaymentPages(TProperties &props, TProgramUser &user, QObject *parent = nullptr);
    ~TPaymentPages() override;

    void setEngineProvider(std::function<StatementEngine *()> provider) { m_engine = std::move(provider); }
    // Brings a sub-page to front ("tabPos", "tabPosMakbuz", ...) through the main window.
    void setPageSwitcher(std::function<void(const QString &subPage)> switcher) { m_switch = std::move(switcher); }
    // Opens an address in the system browser (replaceable in tests).
    void setExternalOpener(std::function<void(const QString &address)> opener) { m_external = std::move(opener); }

    // The contents of tabPosDuyuru, tabPos, tabPos2, tabPosMakbuz (owned by whoever hosts them).
    QWidget *duyuruPage() const { return m_duyuru; }
    QWidget *posPage() const { return m_pos; }
    QWidget *pos2Page() const { return m_pos2; }
    QWidget *makbuzPage() const { return m_makbuz; }
    DataGrid *receiptsGrid() const { return m_receipts; }

    void setPosImage(const QByteArray &png);
    // After the server settings: PosExternal hides the embedded browser and its refresh button.
    void applySettings();

    // DigerSanalPos (start-up): true when a second payment system is active ("Sanal Pos 2" shown).
    bool DigerSanalPos();
    // "Sanal Pos" toolbar button: the sub-page to show.
    QString btnSanalPosClick();
    // Order submission marks the page so that showing it creates no second request.
    void markForOrder() { m_posTag = 1; }
    int posTag() const { return m_posTag; }
    // Showing "Sanal Pos İşlem" (and its "Sayfayı Yenile").
    void tabPosShow();
    void tabPos2Show();
    void tabPosMakbuzShow();
    // Opens an address the way the settings say (order submission uses it too).
    void openPaymentAddress(const QString &address);
    // The focused receipt in the preview.
    void printReceipt();
    QString lastAddress() const { return m_lastAddress; }

private:
    StatementEngine *engine() const;
    void loadInto(int which, const QString &address);

    TProperties &m_props;
    TProgramUser &m_user;
    std::function<StatementEngine *()> m_engine;
    std::function<void(const QString &)> m_switch;
    std::function<void(const QString &)> m_external;
    int m_posTag = 0;
    QString m_lastAddress;

    PaymentSubPage *m_duyuru = nullptr;
    PaymentSubPage *m_pos = nullptr;
    PaymentSubPage *m_pos2 = nullptr;
    PaymentSubPage *m_makbuz = nullptr;
    QLabel *m_imgPos = nullptr;
    QWidget *m_browser = nullptr;  // WebBrowserPos
    QWidget *m_browser2 = nullptr; // WebBrowserPos2
    QPushButton *m_btnPos = nullptr;
    QPushButton *m_btnPos2 = nullptr;
    DataGrid *m_receipts = nullptr;
};

} // namespace varendo
