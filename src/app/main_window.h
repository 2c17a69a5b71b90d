#pragma once

#include "data_grid.h"
#include "order_pages.h"
#include "shell_rules.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace varendo {

class TAramaSayfasi;
class TBasketPage;
class TDataListeModul;
class TFinancePages;
class TPaymentPages;
class TProgramUser;
class TProperties;
struct CariYetki;
struct ServerSettingsEffects;

// A page (or sub-page) whose content is not there yet: says so instead of pretending.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &caption, QWidget *parent = nullptr);
    static constexpr const char *Text = "Bu sayfa henüz hazırlanmadı.";
};

// The dimming layer laid over the main window while a modal dialog is open: black at 100 of 255.
class TFormArkaplan : public QWidget {
    Q_OBJECT
public:
    explicit TFormArkaplan(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The program's main window: the work area pages, the toolbars, the shortcuts, the status bar, the
// timers, the saved layout, the close flow and the hooks the start-up sequence calls.
class TfrmListeMain : public QMainWindow, public LayoutTarget {
    Q_OBJECT
public:
    TfrmListeMain(TProperties &properties, TProgramUser &user, QWidget *parent = nullptr);
    ~TfrmListeMain() override;

    TProperties &properties() const { return m_props; }
    TProgramUser &programUser() const { return m_user; }
    void setDataModule(TDataListeModul *module) { m_module = module; }
    TDataListeModul *dataModule() const { return m_module; }

    // The login flag: true only after a successful login; the close question is asked only then.
    bool loginFlag() const { return m_loggedIn; }
    void setLoginFlag(bool loggedIn) { m_loggedIn = loggedIn; }

    // --- pages
    // A page's (or sub-page's) container by name. A page whose content waits for its first showing
    // (setPageFactory) is built now, so whoever looks into it finds its controls.
    QWidget *page(const QString &name) const;
    // Shows a page (and one of its sub-pages when given or when the page has a fixed one) and presses
    // its toolbar button. `name` may also be a sub-page: its page is shown with it.
    void showPage(const QString &name, const QString &subPage = QString());
    QString currentPageName() const;
    QString currentSubPageName(const QString &page) const;
    // Puts a subsystem's content into a page or sub-page instead of its placeholder.
    void setPageContent(const QString &name, QWidget *content);
    // Builds a page's or sub-page's content the first time it is shown, or asked for through page(),
    // pageContent() or a look-up by name that finds nothing among the pages already built, instead of
    // at start-up. The factory returns the content (put in like setPageContent), or nullptr when it
    // has put its content in place itself. setPageContent on a waiting page drops its factory.
    void setPageFactory(const QString &name, std::function<QWidget *()> factory);
    // The content of a page or sub-page (the last one put in), built now when it was waiting;
    // nullptr when it has none.
    QWidget *pageContent(const QString &name);
    // Whether the page's content is there (false only while its factory waits).
    bool isPageBuilt(const QString &name) const;
    // Builds every page still waiting.
    void buildPendingPages() const;
    // Shows or hides a page's toolbar button, or a sub-page's tab.
    void setPageVisible(const QString &name, bool visible);
    bool isPageVisible(const QString &name) const;

    QToolButton *toolButton(const QString &name) const;
    QAction *windowAction(const QString &name) const;
    QTimer *windowTimer(const QString &name) const;
    QString statusPanelText(int panel) const;
    QLabel *nameBar() const { return m_nameBar; }

    // --- hooks of the start-up sequence
    void ApplyAppearance();   // colours of the settings (at creation)
    void ApplyDefaults();     // captions, default sub-pages, currency rates (after the server settings)
    // Window effects of the server settings row and the user-type rules (type 2, salesperson).
    void ApplyServerSettings(const ServerSettingsEffects &effects);
    // Customer permissions (customer logins).
    void ApplyPermissions(const CariYetki &yetki);
    // The current customer in the name bar and status panels 0-4.
    void ShowCustomer();
    // Column flags of the user (reads the user row on the main connection).
    void GetGridValues();
    void ApplyColumnFlags(const ColumnFlagPlan &plan);
    // Per-company layout, applied once per run; false when the company has no block or it was applied.
    bool ApplyCompanyLayoutOnce();
    // Step 10: the watch-list timer; step 22: message and version timers.
    void EnableWatchListTimer();
    void EnableEndOfStartupTimers();
    // Step 14: the second payment system ("Sanal Pos 2" shown when one is active).
    void ApplySecondPaymentSystem();
    // Closes everything down (timers, connection, saved layout).
    void ProgramClose();

    // --- the hosted work areas
    // Each is built when first asked for, if its pages have not been shown yet.
    TAramaSayfasi *searchPage() const;
    TBasketPage *basketPage() const;
    TPaymentPages *paymentPages() const;
    TFinancePages *financePages() const;
    // The due warnings of the start-up: overdue debt, then cheques and notes due today.
    void DueWarnings();
    // The single add entry of every product grid: the quantity dialog for the product, then the
    // basket reopened when it is the page shown.
    void SiparisEkle(const QString &stokKodu, const QString &gonderimYeri);
    // Which prices and stock columns the search grid shows now, with their captions (the quantity
    // dialog follows it).
    SearchGridView searchGridView() const;

    // --- hooks for the subsystems that fill the pages
    void setActionHandler(const QString &name, std::function<void()> handler);
    void setTimerHandler(const QString &name, std::function<void()> handler);
    // How many lines the current customer's basket has (asked by the close flow).
    void setBasketLineCounter(std::function<int()> counter) { m_basketLines = std::move(counter); }
    // Grids and check boxes kept in the saved layout, by objectName. A grid keeps its column widths
    // (of `columns` only, when given), and the columns' visibility only with WidthsAndVisibility:
    // elsewhere visibility follows the server's column flags.
    enum class LayoutKeep { Widths, WidthsAndVisibility };
    void registerLayoutGrid(DataGrid *grid, LayoutKeep keep = LayoutKeep::Widths, const QStringList &columns = {});
    void registerLayoutCheckBox(QCheckBox *box);
    DataGrid *findGrid(const QString &name) const;
    // An action of the window or of a page in it, by name; nullptr after reporting the miss.
    QAction *namedAction(const QString &name) const;
    const GridStyles &gridStyles() const { return m_gridStyles; }

    // --- saved layout (per company code)
    QString savedLayoutFile() const;
    QString savedLayoutGroup() const;
    void restoreSavedLayout();
    void storeSavedLayout();

    // --- the stopwatch of active time
    int activeSeconds() const { return m_activeSeconds; }
    QString activeTimeText() const;
    bool applicationActive() const { return m_appActive; }
    void setApplicationActive(bool active);

    // --- update, support, information
    // Runs the update wizard (replaceable for tests). Returns when the wizard closes.
    void RunUpdateWizard();
    // Replaces the wizard (tests); the runner returns whether the update went through.
    void setUpdateWizardRunner(std::function<bool()> runner) { m_updateRunner = std::move(runner); }
    bool lastUpdateSucceeded() const { return m_lastUpdateOk; }
    // Shows or hides any named part of the window (button, action, panel, menu item).
    void setWidgetVisibleByName(const QString &name, bool visible) { setWidgetVisible(name, visible); }
    // The version timer's tick.
    void VersionCheckTick();
    // Starts the remote-support program; false (after a message) when it is missing.
    bool StartRemoteSupport();
    void ShowAbout();
    void ShowShortcutInfo();
    // "Müşteri Bilgileri" (salespeople): the current customer's card.
    void ShowCustomerInfo();

    TFormArkaplan *dimmingWindow() const { return m_dimming; }
    // Step 21 of the start-up: from now on the window is dimmed while a modal dialog is open (when
    // EkrarKarartma is on).
    void HookDimming();
    bool dimmingHooked() const { return m_dimmingHooked; }
    // Shows or hides the dimming layer for the modal state of this moment.
    void UpdateDimming();

Q_SIGNALS:
    // A toolbar button opened a page.
    void pageShown(const QString &page);
    // The current customer was (re)loaded and shown: pages refresh their data for it.
    void customerShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // LayoutTarget: each reports a name that finds nothing (name_lookup.h).
    void setColumnCaption(const QString &grid, const QString &column, const QString &caption) override;
    void setColumnVisible(const QString &grid, const QString &column, bool visible) override;
    void setColumnField(const QString &grid, const QString &column, const QString &field) override;
    void setColumnFormat(const QString &grid, const QString &column, const QString &format) override;
    void setColumnWidth(const QString &grid, const QString &column, int width) override;
    void setWidgetVisible(const QString &name, bool visible) override;
    void setWidgetText(const QString &name, const QString &text) override;

private:

    // The grid holding the column (the named grid first, else any grid with a column of that name);
    // nullptr after reporting the miss.
    DataGrid *gridWithColumn(const QString &grid, const QString &column) const;
    // The default date ranges on the date fields inside `within` that carry their names.
    static void applyDateRanges(QWidget *within);
    void applyServerSettingsRow(const ServerSettingsEffects &effects);
    void applyUserTypeRules(const ServerSettingsEffects &effects);
    void restoreLayoutGrid(DataGrid *grid);
    void buildToolbars();
    void buildWorkArea();
    void buildSidePanels();
    void buildStatusBar();
    void buildActions();
    void buildTimers();
    void runAction(const QString &name);
    void onToolButton(const QString &page);
    void applyGridStyles();
    void startCalculator();
    void chooseCustomer();
    void buildSearchPage();
    void buildOrderPages();
    void buildFinancePages();
    // The work areas, each built once, the first time one of its pages or objects is needed.
    void registerPageGroups();
    void ensureSearchPage();
    void ensureOrderPages();
    void ensureFinancePages();
    // Makes a page the current one (button pressed) without building it.
    void selectPageQuietly(const QString &name);
    // After a customer change: the basket when it is shown, else the search again (or cleared).
    void refreshForCustomer();

    TProperties &m_props;
    TProgramUser &m_user;
    TDataListeModul *m_module = nullptr;
    bool m_loggedIn = false;
    bool m_closing = false;
    bool m_companyLayoutApplied = false;

    QStackedWidget *m_workArea = nullptr;
    QHash<QString, QWidget *> m_pages;         // page and sub-page widgets by name
    QHash<QString, QPointer<QWidget>> m_pageContents;                // the content put into each
    mutable QHash<QString, std::function<QWidget *()>> m_pageFactories; // pages built on first use
    // Runs the page's factory when it still waits; true when it ran.
    bool buildPage(const QString &name) const;
    // A look-up by name found nothing: the pages still waiting are built; true when any was.
    bool buildPendingForLookup() const;
    QHash<QString, QTabWidget *> m_subTabs;    // page -> its sub-page control
    QHash<QString, QString> m_pageOfSub;       // sub-page -> page
    QHash<QString, QToolButton *> m_buttons;   // every tool button by name
    QHash<QString, QString> m_pageOfButton;
    QButtonGroup *m_pageButtons = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QTimer *> m_timers;
    QHash<QString, std::function<void()>> m_actionHandlers;
    QHash<QString, std::function<void()>> m_timerHandlers;
    QList<QToolBar *> m_toolbars;
    QList<QLabel *> m_statusPanels;
    QLabel *m_nameBar = nullptr;
    QLabel *m_activeLabel = nullptr;
    QStatusBar *m_statusBar = nullptr;
    TFormArkaplan *m_dimming = nullptr;
    QTimer *m_activeTimer = nullptr;
    int m_activeSeconds = 0;
    bool m_appActive = false;
    bool m_dimmingHooked = false;
    bool m_dimmingCheckQueued = false;
    bool m_dimmingSuspended = false;
    QList<QPointer<DataGrid>> m_layoutGrids;
    QList<QPointer<QCheckBox>> m_layoutChecks;
    GridStyles m_gridStyles;
    std::function<int()> m_basketLines;
    std::function<bool()> m_updateRunner;
    bool m_lastUpdateOk = false;
    TAramaSayfasi *m_arama = nullptr;
    OrderPagesHost m_orderHost;
    OrderPages m_orderPages;
    TFinancePages *m_finance = nullptr;
    bool m_searchBuilt = false;
    bool m_ordersBuilt = false;
    bool m_financeBuilt = false;
};

// Turns a Windows colour value ($BBGGRR) into a colour.
QColor WindowsColor(int value);

} // namespace varendo
