#pragma once
// The doors to the outside on the main window: the request form, the return page, the
// representative's chat link, the embedded pages (external catalogue, announcements, campaigns)
// and the calculator. The window is reached only through the host's callbacks.

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;

namespace varendo {

class StatementEngine;
class TProgramUser;
class TProperties;

// A page content that reports when it is brought to front (not on window restores).
class ShownPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
Q_SIGNALS:
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
};

struct LinkPagesHost {
    std::function<StatementEngine *()> engine;                           // the main connection
    std::function<void(const QString &page, QWidget *content)> setPageContent;
    // Builds a page's content the first time it is shown; without it the pages are built at install().
    std::function<void(const QString &page, std::function<QWidget *()> factory)> setPageFactory;
    std::function<QWidget *()> window;                                   // parent of dialogs
    std::function<bool()> loggedIn;
};

class TLinkPages : public QObject {
    Q_OBJECT
public:
    TLinkPages(TProperties &props, TProgramUser &user, LinkPagesHost host, QObject *parent = nullptr);

    // Puts the pages' contents into the window and the chat link onto the representative card.
    void install(QGroupBox *representativeCard);

    void btnIstekSikayetClick();
    void TabIadeShow();
    void cxImage2Click();
    void tabTeccatShow();
    void btnTeccatRefreshClick();
    void tabDuyurularShow();
    void btnDuyuruRefreshClick();
    void tabKampanyalarShow();
    void btnKampanyaRefreshClick();
    void ackCalculatorExecute();

    // The browsers of the pages built so far (nullptr while a page waits for its first showing).
    QWidget *catalogueBrowser() const { return m_teccat; }
    QWidget *announcementsBrowser() const { return m_duyuru; }
    QWidget *campaignsBrowser() const { return m_kampanya; }
    int lastReturnNumber() const { return m_lastIadeNo; }

private:
    QWidget *browserPage(const QString &name, const QString &browserName, const QString &refreshName,
                         QWidget **browser, void (TLinkPages::*refresh)(), void (TLinkPages::*shown)());
    QWidget *returnPage();
    StatementEngine *db() const;

    TProperties &m_props;
    TProgramUser &m_user;
    LinkPagesHost m_host;
    QWidget *m_teccat = nullptr;
    QWidget *m_duyuru = nullptr;
    QWidget *m_kampanya = nullptr;
    QLabel *m_iadeText = nullptr;
    QGroupBox *m_card = nullptr;
    bool m_teccatLoaded = false;
    int m_lastIadeNo = 0;
};

} // namespace varendo
