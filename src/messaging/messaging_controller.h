#pragma once
// The distributor's channels in the main window: the banner strips (top left and right, footer)
// with their workers, the pop-up message checks, the card-payment alerts, the news line and the
// salesperson notice list. The window hands over its timers, named widgets and routines through
// MessagingHost; everything here runs on the main thread except the banner workers' fetches.

#include "banner_rules.h"
#include "banner_worker.h"
#include "message_rules.h"
#include "row_set.h"
#include "statement_engine.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace varendo {

class DataGrid;
class TfrmBildirim;
class TProgramUser;
class TProperties;
class TScrollingLine;

struct MessagingHost {
    std::function<StatementEngine *()> engine;                 // the main connection (nullptr when closed)
    std::function<ConnectionSpec()> bannerConnection;         // the banner workers' connection
    std::function<QTimer *(const QString &name)> timer;       // a window timer by name
    std::function<void(const QString &name, std::function<void()>)> setTimerHandler;
    std::function<void(const QString &name, std::function<void()>)> setActionHandler;
    std::function<QWidget *(const QString &name)> widget;     // a window widget by name (nullptr after reporting)
    std::function<void(const QString &page, const QString &subPage)> showPage;
    std::function<void(const QString &name, QWidget *content)> setPageContent;
    // Builds a page's content the first time it is shown; without it the page is built at install().
    std::function<void(const QString &name, std::function<QWidget *()> factory)> setPageFactory;
    std::function<QWidget *()> searchPage;                    // the product search page
    std::function<void(const QString &address)> openWebPage;  // an http(s) address; default: the system browser
};

class TMessagingController : public QObject {
    Q_OBJECT
public:
    TMessagingController(TProperties &props, TProgramUser &user, MessagingHost host, QObject *parent = nullptr);
    ~TMessagingController() override;

    // Wires the timers, strips, buttons, double clicks and F11 of the window.
    void install();

    // The message check after the login ("A"): errors are shown.
    void StartupMessageCheck();
    void tmrReklamTimer();
    void tmrReklam2Timer();
    void TimerPosTimer();
    void tmrYuruyenYaziTimer();
    void tabPlasiyerBildirimShow();

    // Banner places.
    void bannerTimer(BannerPlace place);
    void btnNextClick();
    void btnPriorClick();
    void btnFooterNextClick();
    void btnFooterPriorClick();
    void bannerDoubleClick(BannerPlace place);
    void actFooterExecute();

    // Stops everything for good (the window closes): timers, scrolling, workers. Returns within
    // about a second even when workers are busy; a worker still running then ends on its own.
    void shutdown();
    bool isShutDown() const { return m_down; }

    // --- for tests and diagnostics
    const BannerRotation &rotation(BannerPlace place) const { return m_places[int(place)].rotation; }
    bool fetching(BannerPlace place) const { return m_places[int(place)].worker != nullptr; }
    int fetchesStarted(BannerPlace place) const { return m_places[int(place)].fetches; }
    QString lastFetchError(BannerPlace place) const { return m_places[int(place)].lastError; }
    TScrollingLine *scrollingLine() const { return m_line; }
    const RowSet &scrollingTexts() const { return m_texts; }
    int scrollingPosition() const { return m_textPos; }
    int scrollingPass() const { return m_textPass; }
    // Replaces how the worker opens its link (tests: failing or slow links).
    using WorkerOpener = std::function<std::unique_ptr<StatementEngine>(const ConnectionSpec &, const QString &)>;
    void setWorkerOpener(WorkerOpener opener) { m_opener = std::move(opener); }
    void setWebOpener(std::function<void(const QString &)> opener) { m_host.openWebPage = std::move(opener); }

    // How a message window is shown: true when the user saw it (and it is recorded). The program
    // shows it modally; elsewhere (no dialog presenter) it is only logged unless a shower is set.
    using MessageShower = std::function<bool(TfrmBildirim &dialog)>;
    static MessageShower setMessageShower(MessageShower shower);

Q_SIGNALS:
    // A place's worker handed over its table (after it was attached to the picture).
    void bannersFetched(varendo::BannerPlace place, int rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Place {
        BannerRotation rotation;
        QPointer<TBannerThread> worker;
        QLabel *picture = nullptr;
        // The pictures of the current table as shown at `shownBox`, by key (made once per table and size).
        QHash<int, QPixmap> shown;
        QSize shownBox;
        QString timerName;
        int fetches = 0;
        QString lastError;
    };
    Place &place(BannerPlace p) { return m_places[int(p)]; }
    int configuredThreshold(BannerPlace p) const;
    void startFetch(BannerPlace p);
    void fetchFinished(BannerPlace p, TBannerThread *worker);
    void showCurrent(BannerPlace p);
    QWidget *noticePage();
    void runBannerSearch(const BannerRow &row, bool clearAfter);
    void openBannerLink(const QString &address);
    bool showMessage(const MessageRow &row);
    void messageTimer(const QString &timerName, MessageCheck check);
    QTimer *timer(const QString &name) const;
    StatementEngine *engine() const;

    TProperties &m_props;
    TProgramUser &m_user;
    MessagingHost m_host;
    WorkerOpener m_opener;
    std::array<Place, 3> m_places;
    bool m_down = false;
    // Workers that handed their table over while their thread was still ending: freed once it has.
    QList<QPointer<TBannerThread>> m_retiring;
    QTimer *m_reaper = nullptr;
    void retire(TBannerThread *worker);
    void reapRetired();
    bool m_installed = false;

    // the news line
    TScrollingLine *m_line = nullptr;
    RowSet m_texts;
    bool m_textsOpen = false;
    bool m_textEof = false;
    int m_textPos = -1;
    int m_textPass = 0;

    DataGrid *m_notices = nullptr;
};

} // namespace varendo
