#pragma once
// The main window's fixed structure and rules, kept apart from the widgets: the page table, the
// toolbar, the shortcuts, the timers and when each runs, the close flow, the column flags and the
// per-company layout table.

#include "row_set.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace varendo {

class TProgramUser;
struct ServerSettingsEffects;

// One page of the work area and the toolbar button that opens it.
struct PageSpec {
    QString name;          // page objectName, e.g. "tabArama"
    QString button;        // toolbar button objectName; empty when no button opens it
    QString caption;       // button caption
    bool buttonVisible = true; // design-time visibility of the button
    QList<QPair<QString, QString>> subPages; // (objectName, caption)
};
const QList<PageSpec> &WorkAreaPages();

// The default sub-page of a page ("" when the page has none or keeps its first).
QString DefaultSubPage(const QString &page);

// The default date range of a pair of date fields (start-up defaults), by the fields' names.
struct DateRangeDefault {
    QString from;
    QString to;
    QDate first;
    QDate last;
};
QList<DateRangeDefault> DefaultDateRanges(const QDate &today);

// One button of the small toolbars.
struct ToolButtonSpec {
    QString name;
    QString hint;
    QString toolbar; // RzToolbar1..RzToolbar4, RzToolbar8
};
const QList<ToolButtonSpec> &SmallToolButtons();

// One keyboard action of the window.
struct ShortcutSpec {
    QString name;
    QStringList keys; // portable key texts, e.g. "Ctrl+F1"
    QString text;     // what it does, for the shortcut information dialog
};
const QList<ShortcutSpec> &WindowShortcuts();

// The timers of the window with their design intervals (all disabled at design time).
struct TimerSpec {
    QString name;
    int interval;
    QString purpose;
};
const QList<TimerSpec> &WindowTimers();
inline constexpr int kBannerFirstInterval = 18000;

// Which timers the server settings and the user switch on (user-type rules and banner rules).
struct TimerPlan {
    bool siparisOnay = false;  // tmrSiparisOnay
    bool pos = false;          // TimerPos
    bool yuruyenYazi = false;  // tmrYuruyenYazi
    bool bannerLeft = false;   // tmrBannerLeft
    bool bannerRight = false;  // tmrBannerRight
    bool footer = false;       // tmrFooter
    int bannerInterval = kBannerFirstInterval; // interval of the banner and footer timers once started
};
// `bannerSure` is the server's banner time in seconds. A banner time of 0 or less would make the
// banner timers fire without pause; those keep their first interval instead.
TimerPlan PlanTimers(const ServerSettingsEffects &effects, int userType, bool siparisMessage, bool posMessage,
                     int bannerSure);

// The close flow, decided before anything is closed.
enum class CloseDecision {
    CloseWithoutQuestion, // not logged in: no question, no logout
    Cancel,               // "Hayır" to the exit question
    CancelOpenBasket,     // "Hayır" to the basket question: show the basket page
    CloseAfterLogout      // "Evet": log out and close
};
inline constexpr const char *kBasketExitQuestion =
    "Sepetinizde ürün bulunmaktadır. Göndermeden çıkmak istiyormusunuz.";
inline constexpr const char *kExitQuestion = "Programdan çıkılacak eminmisiniz?.";
// `basketLines` is asked only when the basket question applies. Questions go through AskQuestion.
CloseDecision DecideClose(bool loggedIn, bool isSepetSorgu, const std::function<int()> &basketLines);

// The user's column flags as they reach the basket grid and the points page (the search page applies
// the same row to its grid and its product panel itself).
struct ColumnFlagPlan {
    QHash<QString, bool> basket; // field name -> visible
    bool pointsVisible = false;      // STOKPUAN and the points page
    bool pointValueVisible = false;  // STOKPUANDEGER
};
// The flag columns read from the user row, in order.
QStringList ColumnFlagNames();
// Flag value 1 shows a column; 0, 2 and NULL hide it. No row: every governed column is hidden.
ColumnFlagPlan PlanColumnFlags(const RowSet &userRow, int stokDurum, bool puanUygulamasi, bool puanDeger);
// The statement of the user row: customer logins read tb_carisabit by :kod = CariKodu, salespeople
// tb_plasiyer by :kod = KullaniciKodu.
QString ColumnFlagStatement(bool salesperson);

// What a company block may change: presentation only. The main window implements it.
class LayoutTarget {
public:
    virtual ~LayoutTarget() = default;
    virtual void setColumnCaption(const QString &grid, const QString &column, const QString &caption) = 0;
    virtual void setColumnVisible(const QString &grid, const QString &column, bool visible) = 0;
    virtual void setColumnField(const QString &grid, const QString &column, const QString &field) = 0;
    virtual void setColumnFormat(const QString &grid, const QString &column, const QString &format) = 0;
    virtual void setColumnWidth(const QString &grid, const QString &column, int width) = 0;
    virtual void setWidgetVisible(const QString &name, bool visible) = 0;
    virtual void setWidgetText(const QString &name, const QString &text) = 0;
};

// A block of the per-company layout. It may look at the user (type, salesperson flag, bYedek).
using CompanyBlock = std::function<void(LayoutTarget &target, const TProgramUser &user)>;
// The table keyed by the company code (compared exactly, letter case included).
const QHash<QString, CompanyBlock> &CompanyLayouts();
// Applies the block of this company; false when the code matches no block.
bool ApplyCompanyLayout(const QString &companyCode, LayoutTarget &target, const TProgramUser &user);

// Grid names the company blocks and the column flags address.
inline constexpr const char *kSearchGrid = "grdArama";
inline constexpr const char *kBasketGrid = "grdSepet";

} // namespace varendo
