/*
 * Runs the main window's timed content: three banner picture rotations filled by background
 * TBannerThread workers, the pop-up message checks, the card-payment alerts, the scrolling news
 * line and the salesperson notice list. install wires the host's named timers, buttons and widgets
 * to handlers. Each banner tick either redraws the rotation or starts a worker, whose fetched
 * signal hands a new table back on the main thread. Per-place state lives in m_places: the picture
 * label, rotation, worker and scaled-picture cache. shutdown sets m_down, which every handler
 * checks, then stops the timers and waits briefly for workers, while retire and the m_reaper timer
 * free finished workers.
 */
#include "messaging_controller.h"

#include "banner_worker.h"
#include "bildirim_dialog.h"
#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "message_dialogs.h"
#include "messages.h"
#include "name_lookup.h"
#include "popup_message.h"
#include "program_user.h"
#include "properties.h"
#include "scrolling_line.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

Q_LOGGING_CATEGORY(lcMessaging, "varendo.messaging")

namespace varendo {

namespace {

constexpr const char *kBannerHint = "Detaylar için çift tıklayınız..";

// A function-local static, so one shower is shared by every controller. An empty shower means
// showMessage falls back to the current message presenter.
TMessagingController::MessageShower &messageShower()
{
    static TMessagingController::MessageShower shower;
    return shower;
}

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

// The previous shower is returned so the caller can put it back later.
TMessagingController::MessageShower TMessagingController::setMessageShower(MessageShower shower)
{
    return std::exchange(messageShower(), std::move(shower));
}

TMessagingController::TMessagingController(TProperties &props, TProgramUser &user, MessagingHost host, QObject *parent)
    : QObject(parent), m_props(props), m_user(user), m_host(std::move(host))
{
    setObjectName(QStringLiteral("MessagingController"));
    place(BannerPlace::Left).timerName = QStringLiteral("tmrBannerLeft");
    place(BannerPlace::Right).timerName = QStringLiteral("tmrBannerRight");
    place(BannerPlace::Footer).timerName = QStringLiteral("tmrFooter");
    // The reaper checks every 50 ms for retired workers that have finished; it runs only while
    // some are waiting.
    m_reaper = new QTimer(this);
    m_reaper->setInterval(50);
    connect(m_reaper, &QTimer::timeout, this, &TMessagingController::reapRetired);
}

TMessagingController::~TMessagingController()
{
    // The window (and its timers) may be gone already: only the workers are stopped here.
    m_host = MessagingHost();
    m_line = nullptr;
    shutdown();
}

QTimer *TMessagingController::timer(const QString &name) const
{
    // A missing timer is reported and returned as null, and every caller checks for null.
    QTimer *t = m_host.timer ? m_host.timer(name) : nullptr;
    if (!t)
        ReportNameMiss(QStringLiteral("timer"), name, QStringLiteral("frmListeMain"));
    return t;
}

StatementEngine *TMessagingController::engine() const
{
    StatementEngine *db = m_host.engine ? m_host.engine() : nullptr;
    // A closed connection counts as no engine, so handlers skip their work until the link is open.
    return db && db->isOpen() ? db : nullptr;
}

void TMessagingController::install()
{
    // The guard keeps a second call from adding a second set of handlers, event filters and news
    // line.
    if (m_installed)
        return;
    m_installed = true;
    auto widget = [this](const char *name) { return m_host.widget ? m_host.widget(QString::fromLatin1(name)) : nullptr; };

    // Banner pictures: the hint, double clicks, the rotation timers.
    const std::pair<BannerPlace, const char *> pictures[] = {
        {BannerPlace::Left, "imgBannerLeft"}, {BannerPlace::Right, "imgBannerRight"}, {BannerPlace::Footer, "imgFooter"}};
    for (const auto &[p, name] : pictures) {
        auto *label = qobject_cast<QLabel *>(widget(name));
        place(p).picture = label;
        if (label) {
            label->setToolTip(QString::fromUtf8(kBannerHint));
            label->setCursor(Qt::PointingHandCursor);
            // The filter catches this label's double clicks (banner action) and resizes (redraw at
            // the new size).
            label->installEventFilter(this);
            // The picture is scaled to the box the window gives, so it must never drive the box's size
            // (a pixmap would become the label's size hint, and the strip would keep whatever size it
            // had when the first picture came).
            label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy() == QSizePolicy::Fixed
                                                           ? QSizePolicy::Fixed
                                                           : QSizePolicy::Ignored);
        }
        // Each place's timer calls bannerTimer with its own place; the timer is found by the name
        // set in the constructor.
        m_host.setTimerHandler(place(p).timerName, [this, p = p] { bannerTimer(p); });
    }
    const std::pair<const char *, void (TMessagingController::*)()> buttons[] = {
        {"btnNext", &TMessagingController::btnNextClick},
        {"btnPrior", &TMessagingController::btnPriorClick},
        {"btnFooterNext", &TMessagingController::btnFooterNextClick},
        {"btnFooterPrior", &TMessagingController::btnFooterPriorClick}};
    for (const auto &[name, slot] : buttons) {
        if (auto *b = qobject_cast<QAbstractButton *>(widget(name))) {
            // The tooltip follows the button name: names containing Next get the forward text, the
            // rest get the back text; the same text serves as the accessible name.
            b->setToolTip(QString::fromLatin1(name).contains(QLatin1String("Next")) ? QStringLiteral("İleri")
                                                                                     : QStringLiteral("Geri"));
            b->setAccessibleName(b->toolTip());
            connect(b, &QAbstractButton::clicked, this, slot);
        }
    }
    m_host.setActionHandler(QStringLiteral("actFooter"), [this] { actFooterExecute(); });

    // Messages, payment alerts, the news line.
    m_host.setTimerHandler(QStringLiteral("tmrReklam"), [this] { tmrReklamTimer(); });
    m_host.setTimerHandler(QStringLiteral("tmrReklam2"), [this] { tmrReklam2Timer(); });
    m_host.setTimerHandler(QStringLiteral("TimerPos"), [this] { TimerPosTimer(); });
    m_host.setTimerHandler(QStringLiteral("tmrYuruyenYazi"), [this] { tmrYuruyenYaziTimer(); });
    // The news line is put inside ledHaber, which is fixed at 30 pixels high; the scroll delay of
    // 50 holds until the first text tick applies YaziHizi.
    if (auto *haber = widget("ledHaber")) {
        auto *layout = new QVBoxLayout(haber);
        layout->setContentsMargins(0, 0, 0, 0);
        m_line = new TScrollingLine(haber);
        layout->addWidget(m_line);
        haber->setFixedHeight(30);
        haber->setStyleSheet(QStringLiteral("background: rgb(53,53,53);"));
        m_line->setScrollDelay(50);
    }

    // The salesperson notice list: made when first shown, filled each time it is shown.
    if (m_host.setPageFactory)
        m_host.setPageFactory(QStringLiteral("tabPlasiyerBildirim"), [this] { return noticePage(); });
    else
        m_host.setPageContent(QStringLiteral("tabPlasiyerBildirim"), noticePage());
}

QWidget *TMessagingController::noticePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pnlPlasiyerBildirim"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_notices = new DataGrid(page);
    m_notices->setObjectName(QStringLiteral("grdPlasiyerBildirim"));
    GridColumn baslik;
    baslik.name = QStringLiteral("grdPlasiyerBildirimBASLIK");
    baslik.fieldName = QStringLiteral("BASLIK");
    baslik.caption = QStringLiteral("Başlık");
    baslik.width = 220;
    m_notices->addColumn(baslik);
    GridColumn aciklama;
    aciklama.name = QStringLiteral("grdPlasiyerBildirimACIKLAMA");
    aciklama.fieldName = QStringLiteral("ACIKLAMA");
    aciklama.caption = QStringLiteral("Açıklama");
    aciklama.width = 600;
    m_notices->addColumn(aciklama);
    pageLayout->addWidget(m_notices);
    // The page's Show events reach eventFilter, which reloads the list each time the page is
    // shown.
    page->installEventFilter(this);
    return page;
}

bool TMessagingController::eventFilter(QObject *watched, QEvent *event)
{
    // Double clicks on a banner picture are consumed; Show and Resize events are only observed and
    // still pass on to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 3; ++i) {
            if (watched == m_places[i].picture) {
                bannerDoubleClick(BannerPlace(i));
                return true;
            }
        }
    } else if (event->type() == QEvent::Show && m_notices && watched == m_notices->parent()) {
        tabPlasiyerBildirimShow();
    } else if (event->type() == QEvent::Resize) {
        for (int i = 0; i < 3; ++i)
            if (watched == m_places[i].picture)
                showCurrent(BannerPlace(i));
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- banners

int TMessagingController::configuredThreshold(BannerPlace p) const
{
    switch (p) {
    case BannerPlace::Left: return m_props.BannerLeftTekrar;
    case BannerPlace::Right: return m_props.BannerRightTekrar;
    case BannerPlace::Footer: break;
    }
    // Footer leaves the switch and uses FootherTekrar, which is also the value for any other
    // place.
    return m_props.FootherTekrar;
}

void TMessagingController::bannerTimer(BannerPlace p)
{
    if (m_down)
        return;
    Place &st = place(p);
    // While a worker runs, ticks change nothing; fetchFinished restarts the timer when the worker
    // ends.
    if (st.worker) // a fetch is under way: its end shows the new table
        return;
    if (!engine()) // not logged in (or the link is closed): nothing to fetch yet
        return;
    try {
        // When tick() returns true a new table is fetched; otherwise showCurrent draws the
        // rotation's current row.
        if (st.rotation.tick())
            startFetch(p);
        else
            showCurrent(p);
    } catch (const std::exception &e) {
        ShowMessageForm(BannerErrorPrefix(p) + errorText(e), MessageAttention);
    }
}

void TMessagingController::startFetch(BannerPlace p)
{
    Place &st = place(p);
    // The timer keeps running: its ticks pass while the worker fetches (see bannerTimer), and the
    // pictures shown stay usable, since the worker fills a table of its own.
    if (!m_host.bannerConnection)
        throw DbError(QStringLiteral("No banner connection"));
    // The worker gets a new connection from the host on every fetch, so a failed round retries on
    // a fresh link.
    auto *worker = new TBannerThread(m_host.bannerConnection(), p, this);
    if (m_opener)
        worker->setOpener(m_opener);
    // The worker gets the label's current box so it can pre-scale pictures; showCurrent then
    // checks whether that copy still fits.
    if (st.picture)
        worker->setBox(st.picture->contentsRect().size());
    st.worker = worker;
    ++st.fetches;
    // The table is read here, on the main thread, only once the worker's fetch has ended (its last
    // act); the main thread never waits for the thread's own ending.
    connect(worker, &TBannerThread::fetched, this, [this, p, worker] { fetchFinished(p, worker); });
    worker->start();
}

void TMessagingController::fetchFinished(BannerPlace p, TBannerThread *worker)
{
    Place &st = place(p);
    // The result is taken before retire, since retire may schedule the worker's deletion.
    BannerFetchResult result = worker->takeFetched();
    // The slot is cleared only when this worker is still the current one; after shutdown the slot
    // is already null.
    if (st.worker == worker)
        st.worker = nullptr;
    retire(worker);
    // After shutdown the result is dropped once the worker is retired.
    if (m_down)
        return;
    st.lastError = result.error;
    if (!result.error.isEmpty())
        qCInfo(lcMessaging, "banner fetch %s: %s", qPrintable(BannerPlaceCode(p)), qPrintable(result.error));
    if (result.skipped > 0)
        qCInfo(lcMessaging, "banner fetch %s: %d picture(s) could not be decoded and were left out",
               qPrintable(BannerPlaceCode(p)), result.skipped);
    // A failed round keeps the pictures already shown when it brought fewer, and the next tick
    // tries again (with a new link).
    const bool failed = !result.error.isEmpty();
    // A clean fetch always replaces the table. A failed one replaces it only when the rotation is
    // inactive or when it brought more rows: with 5 rows shown, a failed fetch of 3 keeps the 5,
    // and one of 6 replaces them. A replacement also empties the scaled cache and adopts the
    // worker's box.
    if (!failed || !st.rotation.active() || result.rows.size() > st.rotation.table().size()) {
        st.rotation.setTable(std::move(result.rows), configuredThreshold(p));
        st.shown.clear();
        st.shownBox = result.box;
    }
    // After a failure, the next tick fetches again instead of waiting for the rotation's
    // threshold.
    if (failed)
        st.rotation.fetchAgainNextTick();
    const int rows = st.rotation.count();
    showCurrent(p);
    // The timer is restarted here because bannerTimer did nothing while the worker ran.
    if (QTimer *t = timer(st.timerName))
        t->start();
    Q_EMIT bannersFetched(p, rows);
}

void TMessagingController::showCurrent(BannerPlace p)
{
    Place &st = place(p);
    if (!st.picture)
        return;
    const BannerRow *row = st.rotation.current();
    if (!row) {
        st.picture->clear();
        return;
    }
    // The picture is scaled into its box with its proportions kept: a stretched picture makes its
    // writing unreadable once the box's shape differs from the picture's (the side panel's boxes
    // follow the window's height).
    const QSize size = st.picture->contentsRect().size();
    // A box under 2 pixels on either side, such as a hidden or collapsed label, keeps the old
    // pixmap rather than scaling to nothing.
    if (size.width() < 2 || size.height() < 2)
        return;
    // A new box size makes every cached pixmap stale, so the cache is emptied and tied to the new
    // size.
    if (size != st.shownBox) {
        st.shown.clear();
        st.shownBox = size;
    }
    auto it = st.shown.constFind(row->key);
    if (it == st.shown.constEnd()) {
        // Usually the worker scaled it already for this box: then this is a copy.
        const bool prepared = !row->shown.isNull() && row->shown.size() == row->picture.size().scaled(size, Qt::KeepAspectRatio);
        // The cache is keyed by the row key, so stepping back and forth reuses pixmaps until the
        // box or the table changes.
        it = st.shown.insert(row->key, QPixmap::fromImage(prepared ? row->shown : ScaleBannerPicture(row->picture, size)));
    }
    st.picture->setPixmap(*it);
}

void TMessagingController::btnNextClick()
{
    BannerRotation &l = place(BannerPlace::Left).rotation, &r = place(BannerPlace::Right).rotation;
    // Left and right move together, and only when both rotations are active, so they stay paired.
    if (!l.active() || !r.active())
        return;
    l.next();
    r.next();
    showCurrent(BannerPlace::Left);
    showCurrent(BannerPlace::Right);
}

void TMessagingController::btnPriorClick()
{
    BannerRotation &l = place(BannerPlace::Left).rotation, &r = place(BannerPlace::Right).rotation;
    if (!l.active() || !r.active())
        return;
    l.prior();
    r.prior();
    showCurrent(BannerPlace::Left);
    showCurrent(BannerPlace::Right);
}

void TMessagingController::btnFooterNextClick()
{
    BannerRotation &f = place(BannerPlace::Footer).rotation;
    if (!f.active())
        return;
    f.next();
    showCurrent(BannerPlace::Footer);
}

void TMessagingController::btnFooterPriorClick()
{
    BannerRotation &f = place(BannerPlace::Footer).rotation;
    if (!f.active())
        return;
    f.prior();
    showCurrent(BannerPlace::Footer);
}

void TMessagingController::bannerDoubleClick(BannerPlace p)
{
    Place &st = place(p);
    QTimer *t = timer(st.timerName);
    // The timer stays stopped while the action runs, and its earlier state is kept to decide the
    // restart below.
    const bool running = t && t->isActive();
    if (t)
        t->stop();
    // The table read here is the one the main thread holds; a worker filling the next one never
    // touches it.
    const BannerRow *current = st.rotation.current();
    // The row is copied, and a default row stands in when there is none; the switch goes by its
    // action.
    const BannerRow row = current ? *current : BannerRow();
    try {
        switch (row.action()) {
        case BannerAction::Search:
            // Left and right banners clear the search fields after the search; the footer leaves
            // them filled.
            runBannerSearch(row, p != BannerPlace::Footer);
            break;
        case BannerAction::Web:
            // The link is cut to its first 299 characters before it is checked.
            openBannerLink(row.link.left(299));
            break;
        case BannerAction::None:
            break;
        }
    } catch (const std::exception &e) {
        ShowMessageForm(BannerErrorPrefix(p) + errorText(e), MessageAttention);
    }
    // The timer restarts if it was running before, or if it was stopped while the rotation is
    // active and no worker is fetching; it never restarts after shutdown.
    if (t && !m_down && (running || (!st.worker && st.rotation.active())))
        t->start();
}

void TMessagingController::runBannerSearch(const BannerRow &row, bool clearAfter)
{
    QWidget *search = m_host.searchPage ? m_host.searchPage() : nullptr;
    if (!search) {
        ReportNameMiss(QStringLiteral("page"), QStringLiteral("tabArama"), QStringLiteral("frmListeMain"));
        return;
    }
    auto *box = search->findChild<QLineEdit *>(QStringLiteral("edtHizliArama"));
    auto *brand = search->findChild<QComboBox *>(QStringLiteral("cmbMarka"));
    auto *button = search->findChild<QAbstractButton *>(QStringLiteral("btnBul"));
    if (!box || !brand || !button) {
        // Only the first missing control is reported, in the order box, brand, button.
        ReportNameMiss(QStringLiteral("control"), !box ? QStringLiteral("edtHizliArama") : !brand ? QStringLiteral("cmbMarka")
                                                                                                 : QStringLiteral("btnBul"),
                       search->objectName());
        return;
    }
    if (m_host.showPage)
        m_host.showPage(QStringLiteral("tabArama"), QString());
    box->setText(row.aramaText);
    const QString marka = row.marka.trimmed();
    if (marka.isEmpty()) {
        // An empty brand selects the list's empty entry; when there is none, findText gives -1 and
        // no item is selected.
        brand->setCurrentIndex(brand->findText(QString(), Qt::MatchExactly));
        if (brand->isEditable())
            brand->setEditText(QString());
    } else {
        // Qt::MatchFixedString compares without case, so a brand spelled in another case still
        // finds its entry.
        const int i = brand->findText(marka, Qt::MatchFixedString);
        if (i >= 0)
            brand->setCurrentIndex(i);
        else if (brand->isEditable())
            brand->setEditText(marka);
        else
            qCInfo(lcMessaging, "banner brand %s is not in the brand list", qPrintable(marka));
    }
    // The fields are cleared only after click() returns, so the search sees the filled values.
    button->click();
    if (clearAfter) {
        box->clear();
        brand->setCurrentIndex(brand->findText(QString(), Qt::MatchExactly));
        if (brand->isEditable())
            brand->setEditText(QString());
    }
}

void TMessagingController::openBannerLink(const QString &address)
{
    // StrictMode makes malformed addresses invalid instead of being repaired.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only http and https addresses with a host are opened; anything else gets a notice showing
    // the address.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        ShowMessageForm(QStringLiteral("Bu bağlantı açılamaz (yalnızca http ve https adresleri açılır): ") + address,
                        MessageAttention);
        return;
    }
    if (m_host.openWebPage)
        m_host.openWebPage(url.toString());
    else
        QDesktopServices::openUrl(url);
}

void TMessagingController::actFooterExecute()
{
    // The footer toggles only while FooterIsActive is set and the host can look up widgets.
    if (!m_props.FooterIsActive || !m_host.widget)
        return;
    if (QWidget *footer = m_host.widget(QStringLiteral("pnlFooter")))
        footer->setVisible(!footer->isVisible());
}

// ---------------------------------------------------------------- messages

bool TMessagingController::showMessage(const MessageRow &row)
{
    // The dialog is parented to the main form when the host can find it.
    QWidget *parent = m_host.widget ? m_host.widget(QStringLiteral("frmListeMain")) : nullptr;
    TfrmBildirim dialog(m_props.Company, m_props.MesajBaslik, parent);
    dialog.fTip = row.tip;
    dialog.fMesaj = row.aciklama;
    dialog.fYeri = row.yeri;
    dialog.fIslem = row.islem;
    dialog.finckeyno = row.key;
    // A picture that cannot be decoded is only logged; the dialog then shows the text at the
    // fallback size.
    if (row.tip == QLatin1String("R") && !dialog.setPicture(row.resim))
        qCInfo(lcMessaging, "message %d: its picture could not be decoded", row.key);
    // An installed shower takes over the showing, and its result decides whether a periodic or
    // reminder display is recorded.
    if (const MessageShower &shower = messageShower())
        return shower(dialog);
    // The dialog is run modally only under a DialogPresenter; otherwise the message is logged and
    // reported as not shown, so no display is recorded.
    if (dynamic_cast<DialogPresenter *>(CurrentMessagePresenter())) {
        dialog.exec();
        return true;
    }
    qCInfo(lcMessaging, "message %d not shown (no dialogs here): %s", row.key, qPrintable(row.aciklama.left(80)));
    return false;
}

void TMessagingController::StartupMessageCheck()
{
    try {
        StatementEngine *db = engine();
        if (!db)
            return;
        const MessageIdentity who = IdentityOf(m_user);
        // Start-up messages are shown but never recorded.
        if (const auto row = FetchMessage(*db, MessageCheck::Startup, who))
            showMessage(*row);
    } catch (const std::exception &e) {
        ShowMessageForm(QStringLiteral("Hata : ") + errorText(e), MessageAttention);
    }
}

void TMessagingController::messageTimer(const QString &timerName, MessageCheck check)
{
    if (m_down)
        return;
    // The timer stays stopped while the modal dialog is open, so ticks do not stack up; it is
    // restarted at the end.
    QTimer *t = timer(timerName);
    if (t)
        t->stop();
    try {
        if (StatementEngine *db = engine()) {
            const MessageIdentity who = IdentityOf(m_user);
            if (const auto row = FetchMessage(*db, check, who)) {
                // A display is recorded only when the message was shown and shutdown did not begin
                // while the dialog was open.
                if (showMessage(*row) && !m_down)
                    RecordDisplay(*db, *row, who);
            }
        }
    } catch (const std::exception &e) {
        // Periodic errors are only logged, so a broken link gives no repeated notices.
        qCInfo(lcMessaging, "%s: %s", qPrintable(timerName), e.what());
    }
    if (t && !m_down)
        t->start();
}

void TMessagingController::tmrReklamTimer() { messageTimer(QStringLiteral("tmrReklam"), MessageCheck::Periodic); }
void TMessagingController::tmrReklam2Timer() { messageTimer(QStringLiteral("tmrReklam2"), MessageCheck::Reminder); }

void TMessagingController::TimerPosTimer()
{
    if (m_down)
        return;
    try {
        StatementEngine *db = engine();
        if (!db)
            return;
        if (const auto notice = FetchPosNotice(*db)) {
            PlayAlertSound();
            auto show = m_host.showPage;
            // The popup captures a copy of the showPage callback rather than this; clicking it
            // opens the order approval tab.
            PopupMessage(notice->message, notice->countText, [show] {
                if (show)
                    show(QStringLiteral("tabSatisDestek"), QStringLiteral("tabSiparisOnay"));
            });
        }
    } catch (const std::exception &e) {
        qCInfo(lcMessaging, "TimerPos: %s", e.what());
    }
}

void TMessagingController::tmrYuruyenYaziTimer()
{
    if (m_down)
        return;
    QTimer *t = timer(QStringLiteral("tmrYuruyenYazi"));
    if (t)
        t->stop();
    try {
        // Each pass steps through the list and repeats the last text for one more period. At each
        // end, the pass count rises until it equals YYaziTekrar, and then a new list is fetched.
        // With 3 texts and YYaziTekrar 2, the ticks show 0,1,2,2,0,1,2 and then the first text of
        // a newly fetched list.
        const int n = m_texts.rowCount();
        if (m_textsOpen && n > 0) {
            if (!m_textEof) {
                if (m_textPos + 1 < n)
                    ++m_textPos;
                else
                    m_textEof = true; // the last text stays for one more period
            } else {
                m_textPos = 0;
                m_textEof = false;
            }
        }
        // The first tick (list not open, pass 0) always fetches; an empty list also counts toward
        // the passes until the next fetch.
        if (!m_textsOpen || m_textEof || n == 0) {
            if (m_textPass != 0 && m_textPass != m_props.YYaziTekrar) {
                ++m_textPass;
            } else {
                if (m_line)
                    m_line->setScrollDelay(m_props.YaziHizi);
                if (StatementEngine *db = engine()) {
                    m_texts = FetchScrollingTexts(*db, IdentityOf(m_user));
                    m_textsOpen = true;
                    m_textEof = false;
                    // An empty result sets the position to -1, so nothing is drawn until a later
                    // fetch brings texts.
                    m_textPos = m_texts.isEmpty() ? -1 : 0;
                }
                m_textPass = 1;
            }
        }
        if (m_textsOpen && m_textPos >= 0 && m_textPos < m_texts.rowCount()) {
            const QString yazi = asText(m_texts.value(m_textPos, u"yazi"));
            const int sure = asInt(m_texts.value(m_textPos, u"sure"));
            if (m_line) {
                m_line->stopScrolling();
                m_line->setText(yazi);
                if (QWidget *haber = m_line->parentWidget())
                    haber->setToolTip(yazi);
                m_line->startScrolling();
            }
            // Each text sets how long it stays: sure seconds, at least one.
            if (t)
                t->setInterval(qMax(1, sure) * 1000);
        }
    } catch (const std::exception &e) {
        qCInfo(lcMessaging, "tmrYuruyenYazi: %s", e.what());
    }
    if (t && !m_down)
        t->start();
}

void TMessagingController::tabPlasiyerBildirimShow()
{
    if (!m_notices)
        return;
    try {
        StatementEngine *db = engine();
        if (!db)
            return;
        DbQuery q(*db, QString::fromLatin1(kPlasiyerBildirimSql));
        // The list is read again on every showing of the page.
        m_notices->setRowSet(q.exec());
    } catch (const std::exception &e) {
        ShowMessageForm(errorText(e), MessageAttention);
    }
}

// ---------------------------------------------------------------- closing

void TMessagingController::retire(TBannerThread *worker)
{
    // Disconnecting first means a late fetched signal from this worker never reaches
    // fetchFinished.
    disconnect(worker, nullptr, this, nullptr);
    if (worker->isFinished()) {
        worker->deleteLater();
        return;
    }
    // A still-running worker waits in m_retiring; those entries are QPointers, so a worker deleted
    // elsewhere shows up as null.
    m_retiring << worker;
    m_reaper->start();
}

void TMessagingController::reapRetired()
{
    for (auto it = m_retiring.begin(); it != m_retiring.end();) {
        // Null entries are workers already destroyed elsewhere; they are simply dropped.
        if (it->isNull()) {
            it = m_retiring.erase(it);
        } else if ((*it)->isFinished()) {
            (*it)->deleteLater();
            it = m_retiring.erase(it);
        } else {
            ++it;
        }
    }
    if (m_retiring.isEmpty())
        m_reaper->stop();
}

void TMessagingController::shutdown()
{
    if (m_down)
        return;
    // m_down is set first, so handlers still running, or dialogs still open, skip their remaining
    // work.
    m_down = true;
    for (const char *name : {"tmrBannerLeft", "tmrBannerRight", "tmrFooter", "tmrReklam", "tmrReklam2", "TimerPos",
                             "tmrYuruyenYazi"}) {
        // When called from the destructor, the host is already empty, so no window timer is
        // touched.
        if (QTimer *t = m_host.timer ? m_host.timer(QString::fromLatin1(name)) : nullptr)
            t->stop();
    }
    if (m_line)
        m_line->stopScrolling();
    // Workers stop at their next page; each gets what is left of one second in all.
    QList<TBannerThread *> running;
    for (Place &st : m_places) {
        if (TBannerThread *w = st.worker) {
            w->requestInterruption();
            running << w;
        }
        // Every place loses its worker, so a late fetchFinished finds nothing to clear.
        st.worker = nullptr;
    }
    m_reaper->stop();
    for (const QPointer<TBannerThread> &w : std::as_const(m_retiring))
        if (w)
            running << w.data();
    m_retiring.clear();
    // One 900 ms deadline is shared by all workers, so closing waits under a second in total,
    // however many are running.
    const QDeadlineTimer deadline(900);
    for (TBannerThread *w : std::as_const(running)) {
        disconnect(w, nullptr, this, nullptr);
        if (w->wait(deadline)) {
            w->deleteLater();
        } else {
            // Still in a statement: it ends on its own and frees itself.
            qCInfo(lcMessaging, "banner worker %s still busy at close; it ends on its own", qPrintable(w->objectName()));
            // The busy worker is unparented, so the controller's destruction does not delete a
            // running thread; it frees itself on finished, and the isFinished check covers a
            // thread that ended before the connection was made.
            w->setParent(nullptr);
            connect(w, &QThread::finished, w, &QObject::deleteLater);
            if (w->isFinished())
                w->deleteLater();
        }
    }
}

} // namespace varendo
