/*
 * Builds the four "Sanal Pos" sub-pages (announcement picture, payment page, second payment
 * system, card receipts) and loads each one when it is brought to front. Every sub-page emits
 * `shown` on an application-driven show; that signal runs tabPosShow, tabPos2Show or
 * tabPosMakbuzShow, which fetch their data through the engine provider and do nothing while it
 * yields no engine. Addresses go through openPaymentAddress or loadInto, which pick the embedded
 * browser or the external opener from the PosExternal setting and browser availability.
 * `m_posTag`, set by markForOrder, makes the next tabPosShow skip recording a new payment request.
 */
#include "payment_pages.h"

#include "data_grid.h"
#include "db_query.h"
#include "payment.h"
#include "program_user.h"
#include "properties.h"
#include "report_preview.h"
#include "web_page.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>


namespace varendo {

// Spontaneous show events come from the window system, such as restoring a minimised window, so
// only shows driven by the application (a tab switch) emit `shown` and reload the page.
void PaymentSubPage::showEvent(QShowEvent *event)
{
    // The base handler runs first so the widget is already shown when the slots start loading.
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Q_EMIT shown();
}

namespace {
// The page's browser over the waiting text: the text shows until the page has painted.
QWidget *browserArea(QWidget *parent, const QString &name, QWidget **browser)
{
    // Returns a container whose stacked layout holds the browser and a waiting label; the browser
    // is handed back through `browser` so the constructor can keep it in m_browser or m_browser2.
    auto *area = new QWidget(parent);
    auto *stack = new QStackedLayout(area);
    // StackAll keeps both children visible at once, so the label stays behind the browser instead
    // of being hidden.
    stack->setStackingMode(QStackedLayout::StackAll);
    // The browser itself is loaded with the first page opened in it.
    auto *view = new WebPageView(area);
    view->setObjectName(name);
    stack->addWidget(view);
    *browser = view;
    auto *wait = new QLabel(PaymentTexts::Waiting, area);
    wait->setObjectName(name + QStringLiteral("Bekle"));
    wait->setAlignment(Qt::AlignCenter);
    wait->setWordWrap(true);
    QFont f = wait->font();
    f.setPointSize(20);
    f.setBold(true);
    wait->setFont(f);
    stack->addWidget(wait);
    // Making the label current raises it, so the browser is raised again on the next line to sit
    // on top of it.
    stack->setCurrentWidget(wait);
    (*browser)->raise();
    return area;
}
} // namespace

TPaymentPages::TPaymentPages(TProperties &props, TProgramUser &user, QObject *parent)
    : QObject(parent), m_props(props), m_user(user)
{
    // The default opener uses the desktop's browser; setExternalOpener replaces it.
    m_external = [](const QString &address) { QDesktopServices::openUrl(QUrl(address)); };

    // The sub-pages have no parent here; whoever hosts them owns them.
    m_duyuru = new PaymentSubPage;
    m_duyuru->setObjectName(QStringLiteral("pnlPosDuyuru"));
    auto *dl = new QVBoxLayout(m_duyuru);
    m_imgPos = new QLabel;
    m_imgPos->setObjectName(QStringLiteral("imgPOS"));
    m_imgPos->setAlignment(Qt::AlignCenter);
    dl->addWidget(m_imgPos);

    m_pos = new PaymentSubPage;
    m_pos->setObjectName(QStringLiteral("pnlPos"));
    auto *pl = new QVBoxLayout(m_pos);
    m_btnPos = new QPushButton(QStringLiteral("Sayfayı Yenile"));
    m_btnPos->setObjectName(QStringLiteral("btnPos"));
    auto *pr = new QHBoxLayout;
    pr->addWidget(m_btnPos);
    pr->addStretch();
    pl->addLayout(pr);
    // Stretch factor 1 gives the browser all the height left under the refresh button row.
    pl->addWidget(browserArea(m_pos, QStringLiteral("WebBrowserPos"), &m_browser), 1);
    // Both the refresh button and showing the page run tabPosShow, so every refresh records a new
    // payment request unless the page was marked for an order.
    connect(m_btnPos, &QPushButton::clicked, this, &TPaymentPages::tabPosShow);
    connect(m_pos, &PaymentSubPage::shown, this, &TPaymentPages::tabPosShow);

    m_pos2 = new PaymentSubPage;
    m_pos2->setObjectName(QStringLiteral("pnlPos2"));
    auto *p2 = new QVBoxLayout(m_pos2);
    m_btnPos2 = new QPushButton(QStringLiteral("Sayfayı Yenile"));
    m_btnPos2->setObjectName(QStringLiteral("btnPos2"));
    auto *p2r = new QHBoxLayout;
    p2r->addWidget(m_btnPos2);
    p2r->addStretch();
    p2->addLayout(p2r);
    p2->addWidget(browserArea(m_pos2, QStringLiteral("WebBrowserPos2"), &m_browser2), 1);
    connect(m_btnPos2, &QPushButton::clicked, this, &TPaymentPages::tabPos2Show);
    connect(m_pos2, &PaymentSubPage::shown, this, &TPaymentPages::tabPos2Show);

    m_makbuz = new PaymentSubPage;
    m_makbuz->setObjectName(QStringLiteral("pnlPosMakbuz"));
    auto *ml = new QVBoxLayout(m_makbuz);
    m_receipts = new DataGrid;
    m_receipts->setObjectName(QStringLiteral("grdPosMakbuz"));
    // Each column's name is the grid name plus the field; a display format is only passed for the
    // amount column.
    auto add = [this](const QString &field, const QString &caption, int width, const QString &format = QString()) {
        GridColumn c;
        c.name = QStringLiteral("grdPosMakbuzView") + field;
        c.fieldName = field;
        c.caption = caption;
        c.width = width;
        c.displayFormat = format;
        m_receipts->addColumn(c);
    };
    add(QStringLiteral("ISLEMTARIHI"), QStringLiteral("İşlem Tarihi"), 120);
    // The date column is the first one added, hence index 0. Only the first 19 characters, the
    // date and time to the second, are parsed, which drops any fraction or zone suffix; text that
    // does not parse is shown unchanged.
    m_receipts->model()->columnRef(0).text = [](const QVariant &v, const RowSet &, int) {
        const QDateTime dt = QDateTime::fromString(asText(v).left(19), Qt::ISODate);
        return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : asText(v);
    };
    add(QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı"), 130);
    add(QStringLiteral("TAKSITSAYISI"), QStringLiteral("Taksit Sayısı"), 80);
    add(QStringLiteral("KARTUZERINDEKIISIM"), QStringLiteral("Kart Sahibi"), 150);
    add(QStringLiteral("CepTelefonu"), QStringLiteral("Cep Tel"), 100);
    add(QStringLiteral("ONAYKODU"), QStringLiteral("Provizyon No"), 100);
    add(QStringLiteral("ISLEMNO"), QStringLiteral("İşlem No"), 100);
    add(QStringLiteral("KOMISYONLUTUTAR"), QStringLiteral("Tutar"), 100, QStringLiteral(",0.00;-,0.00"));
    ml->addWidget(m_receipts);
    auto *print = new QAction(QStringLiteral("Sanal Pos Makbuz"), m_receipts);
    print->setObjectName(QStringLiteral("mnSanalPosMakbuz"));
    m_receipts->contextMenu()->addAction(print);
    connect(print, &QAction::triggered, this, &TPaymentPages::printReceipt);
    // The lambda drops the QModelIndex that doubleClicked carries, since printReceipt works on the
    // grid's current row.
    connect(m_receipts->tableView(), &QTableView::doubleClicked, this, [this] { printReceipt(); });
    connect(m_makbuz, &PaymentSubPage::shown, this, &TPaymentPages::tabPosMakbuzShow);
}

TPaymentPages::~TPaymentPages() = default;

// Null when no provider is set or the provider returns none; every caller then returns without
// doing anything.
StatementEngine *TPaymentPages::engine() const { return m_engine ? m_engine() : nullptr; }

// Empty or non-PNG data clears the picture rather than leaving the previous one.
void TPaymentPages::setPosImage(const QByteArray &png)
{
    QPixmap pm;
    if (!png.isEmpty() && pm.loadFromData(png, "PNG"))
        m_imgPos->setPixmap(pm);
    else
        m_imgPos->clear();
}

// Only the first payment page is affected; the second page keeps its browser and refresh button.
void TPaymentPages::applySettings()
{
    m_browser->setVisible(!m_props.PosExternal);
    m_btnPos->setVisible(!m_props.PosExternal);
}

// On success the address is stored in SanalPOsUrl2, which tabPos2Show requires to be non-empty;
// without an engine or an address the property is left unchanged.
bool TPaymentPages::DigerSanalPos()
{
    StatementEngine *e = engine();
    if (!e)
        return false;
    const std::optional<QString> url = LoadSecondPaymentSystem(*e);
    if (!url)
        return false;
    m_props.SanalPOsUrl2 = *url;
    return true;
}

// The "Gavrun" company opens the payment page, every other one the receipts; the name is returned
// even when no switcher is set.
QString TPaymentPages::btnSanalPosClick()
{
    const QString sub = m_props.CompanyBr() == QLatin1String("Gavrun") ? QStringLiteral("tabPos")
                                                                       : QStringLiteral("tabPosMakbuz");
    if (m_switch)
        m_switch(sub);
    return sub;
}

// The address is remembered even when it is sent to the system browser.
void TPaymentPages::openPaymentAddress(const QString &address)
{
    m_lastAddress = address;
    if (m_props.PosExternal) {
        if (m_external)
            m_external(BrowsableAddress(address));
        return;
    }
    loadInto(1, address);
}

void TPaymentPages::loadInto(int which, const QString &address)
{
    // Set here too so addresses of the second page are also recorded.
    m_lastAddress = address;
    // Without the embedded browser the page says so where it would open, and the system browser
    // shows the address instead.
    const QUrl url(BrowsableAddress(address));
    // open is called even when no embedded browser is available, so the page shows its notice in
    // place and the address then also goes to the external opener.
    if (auto *view = qobject_cast<WebPageView *>(which == 1 ? m_browser : m_browser2)) {
        view->open(url);
        if (WebPageView::browserAvailable())
            return;
    }
    if (m_external)
        m_external(BrowsableAddress(address));
}

void TPaymentPages::tabPosShow()
{
    // The mark is consumed once, so the next show or refresh records a new request again.
    if (m_posTag == 1) {
        // Opened by the order submission: its request is already on the page.
        m_posTag = 0;
        return;
    }
    StatementEngine *e = engine();
    if (!e)
        return;
    const int no = RecordPaymentRequest(*e, PaymentRequest::direct(m_user));
    // Request number 0 means nothing was recorded, and no page is opened.
    if (no == 0)
        return;
    openPaymentAddress(PaymentPageAddress(ResolvePaymentBase(m_props.SanalPosUrl), no));
}

void TPaymentPages::tabPos2Show()
{
    // Errors of the second page are ignored; the page stays as it was.
    try {
        // Empty until DigerSanalPos has found a second payment system.
        if (m_props.SanalPOsUrl2.isEmpty())
            return;
        loadInto(2, SecondSystemAddress(ResolvePaymentBase(m_props.SanalPOsUrl2), m_user));
    } catch (...) {
    }
}

// Reloads the customer's receipts from the database on every show of the page.
void TPaymentPages::tabPosMakbuzShow()
{
    StatementEngine *e = engine();
    if (!e)
        return;
    m_receipts->setRowSet(LoadReceipts(*e, m_user.CariKodu));
    // The last row of the loaded set becomes current, so a print with no further selection uses
    // it.
    if (m_receipts->rowSet().rowCount() > 0)
        m_receipts->setCurrentRow(m_receipts->rowSet().rowCount() - 1);
}

void TPaymentPages::printReceipt()
{
    const int row = m_receipts->currentRow();
    // A negative row means the grid has no current row.
    if (row < 0 || m_receipts->rowSet().rowCount() == 0)
        return;
    ReceiptCompany company;
    // The trade name only overrides ReceiptCompany's own value when the setting is filled.
    if (!m_props.FirmaUnvan.isEmpty())
        company.tradeName = m_props.FirmaUnvan;
    ShowReportPreview(ReceiptReport(m_receipts->rowSet(), row, company), m_receipts);
}

} // namespace varendo
