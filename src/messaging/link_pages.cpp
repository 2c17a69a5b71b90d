/*
 * Builds and drives the main window's link pages: three embedded browser pages, a return-request
 * page and a chat button on the representative card. install hands each page to the host either as
 * a factory, built when first shown, or as a ready widget. Each built page is a ShownPage whose
 * shown signal reaches the matching *Show slot. Database work goes through db(), and the host's
 * loggedIn and window callbacks gate the request and return actions and parent the dialogs. The
 * browser pointers stay null until their pages are built, so every handler checks them first.
 */
#include "link_pages.h"

#include "embedded_web.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "request_dialogs.h"
#include "requests.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace varendo {

// Spontaneous show events come from the window system, such as a restore from minimised; only
// shows the application itself causes, such as a tab switch, emit shown.
void ShownPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Q_EMIT shown();
}

TLinkPages::TLinkPages(TProperties &props, TProgramUser &user, LinkPagesHost host, QObject *parent)
    : QObject(parent), m_props(props), m_user(user), m_host(std::move(host))
{
}

// Null when the host gives no engine callback; every caller treats null as nothing to do.
StatementEngine *TLinkPages::db() const { return m_host.engine ? m_host.engine() : nullptr; }

// Stores the new browser through the out-pointer, so the member pointer becomes non-null only once
// the page is built; the page's refresh button and its shown signal are wired to the given member
// slots.
QWidget *TLinkPages::browserPage(const QString &name, const QString &browserName, const QString &refreshName,
                                 QWidget **browser, void (TLinkPages::*refresh)(), void (TLinkPages::*shown)())
{
    auto *page = new ShownPage;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    auto *yenile = new QPushButton(QStringLiteral("Sayfayı Yenile"), page);
    yenile->setObjectName(refreshName);
    bar->addWidget(yenile);
    bar->addStretch(1);
    layout->addLayout(bar);
    *browser = CreateEmbeddedBrowser(page, browserName);
    layout->addWidget(*browser, 1);
    connect(yenile, &QPushButton::clicked, this, refresh);
    connect(page, &ShownPage::shown, this, shown);
    return page;
}

void TLinkPages::install(QGroupBox *representativeCard)
{
    // The pages are made when first shown (or right now without a page factory).
    auto put = [this](const QString &name, std::function<QWidget *()> build) {
        if (m_host.setPageFactory)
            m_host.setPageFactory(name, std::move(build));
        else
            m_host.setPageContent(name, build());
    };
    put(QStringLiteral("tabTeccat"), [this] {
        return browserPage(QStringLiteral("pnlTeccat"), QStringLiteral("WebBrowserTeccat"), QStringLiteral("btnTeccatRefresh"),
                           &m_teccat, &TLinkPages::btnTeccatRefreshClick, &TLinkPages::tabTeccatShow);
    });
    put(QStringLiteral("tabDuyurular"), [this] {
        return browserPage(QStringLiteral("pnlDuyurular"), QStringLiteral("WebBrowserDuyuru"), QStringLiteral("btnDuyuruRefresh"),
                           &m_duyuru, &TLinkPages::btnDuyuruRefreshClick, &TLinkPages::tabDuyurularShow);
    });
    put(QStringLiteral("tabKampanyalar"), [this] {
        return browserPage(QStringLiteral("pnlKampanyalar"), QStringLiteral("WebBrowserKampanya"),
                           QStringLiteral("btnKampanyaRefresh"), &m_kampanya, &TLinkPages::btnKampanyaRefreshClick,
                           &TLinkPages::tabKampanyalarShow);
    });
    // The return page is handed over the same way, so m_iadeText also stays null until that page
    // is built.
    put(QStringLiteral("TabIade"), [this] { return returnPage(); });

    // The chat picture on the representative card.
    m_card = representativeCard;
    // The card shows the server's texts as they are, never as markup.
    if (m_card)
        for (QLabel *label : m_card->findChildren<QLabel *>())
            label->setTextFormat(Qt::PlainText);
    // The chat button is added only when the card exists and has a layout to take it; its click
    // goes to cxImage2Click.
    if (m_card && m_card->layout()) {
        auto *chat = new QToolButton(m_card);
        chat->setObjectName(QStringLiteral("cxImage2"));
        chat->setText(QStringLiteral("WhatsApp"));
        chat->setToolTip(QStringLiteral("Temsilcinizle WhatsApp üzerinden yazışın"));
        chat->setIcon(chat->style()->standardIcon(QStyle::SP_MessageBoxInformation));
        chat->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chat->setAutoRaise(true);
        chat->setCursor(Qt::PointingHandCursor);
        m_card->layout()->addWidget(chat);
        connect(chat, &QToolButton::clicked, this, &TLinkPages::cxImage2Click);
    }
}

QWidget *TLinkPages::returnPage()
{
    // The return page: every showing opens a new return request.
    auto *iade = new ShownPage;
    iade->setObjectName(QStringLiteral("pnlIade"));
    auto *il = new QVBoxLayout(iade);
    auto *baslik = new QLabel(QStringLiteral("İade İsteği"), iade);
    baslik->setObjectName(QStringLiteral("lblIadeBaslik"));
    QFont bf = baslik->font();
    bf.setPointSize(bf.pointSize() + 6);
    bf.setBold(true);
    baslik->setFont(bf);
    baslik->setAlignment(Qt::AlignCenter);
    auto *aciklama = new QLabel(QStringLiteral("Bu sayfa her açılışında yeni bir iade isteği açar ve iade sayfasını "
                                               "tarayıcınızda gösterir; iade edilecek ürünleri o sayfada bildirin."),
                                iade);
    aciklama->setObjectName(QStringLiteral("lblIadeAciklama"));
    aciklama->setWordWrap(true);
    aciklama->setAlignment(Qt::AlignCenter);
    m_iadeText = new QLabel(iade);
    m_iadeText->setObjectName(QStringLiteral("lblIade"));
    m_iadeText->setTextFormat(Qt::PlainText);
    m_iadeText->setAlignment(Qt::AlignCenter);
    m_iadeText->setWordWrap(true);
    QFont f = m_iadeText->font();
    f.setPointSize(f.pointSize() + 3);
    m_iadeText->setFont(f);
    il->addStretch(1);
    il->addWidget(baslik);
    il->addWidget(aciklama);
    il->addWidget(m_iadeText);
    il->addStretch(2);
    // Each showing calls TabIadeShow, which writes a new return request every time.
    connect(iade, &ShownPage::shown, this, &TLinkPages::TabIadeShow);
    return iade;
}

void TLinkPages::btnIstekSikayetClick()
{
    StatementEngine *e = db();
    // Nothing happens without an engine; the login check is applied only when the host provides
    // one.
    if (!e || (m_host.loggedIn && !m_host.loggedIn()))
        return;
    // The dialog is modal and lives on the stack, so this call returns only after it closes.
    TfrmIstekSikayet dialog(*e, m_user, m_host.window ? m_host.window() : nullptr);
    dialog.exec();
}

void TLinkPages::TabIadeShow()
{
    StatementEngine *e = db();
    // The early return leaves the label untouched; a request number of 0 counts as failure, and
    // the label then shows the failure text without opening any browser.
    if (!m_iadeText || !e || (m_host.loggedIn && !m_host.loggedIn()))
        return;
    m_lastIadeNo = IadeIstekKaydet(*e, m_user);
    if (m_lastIadeNo == 0) {
        m_iadeText->setText(QStringLiteral("İade isteği açılamadı."));
        return;
    }
    // The address is built from the configured return URL and the new number. The label shows the
    // number either way, and only its second line depends on whether the system browser opened.
    const QString address = IadeAdresi(m_props.IadeUrl, m_lastIadeNo);
    if (OpenInSystemBrowser(address))
        m_iadeText->setText(QStringLiteral("İade isteği no: %1\nİade sayfası tarayıcınızda açıldı.").arg(m_lastIadeNo));
    else
        m_iadeText->setText(QStringLiteral("İade isteği no: %1\nİade sayfası açılamadı.").arg(m_lastIadeNo));
}

void TLinkPages::cxImage2Click()
{
    // The phone number is read from the card's lblTemsilciCep label at click time, so it follows
    // what the card currently shows; a missing label or blank text gives a notice instead of a
    // link.
    const auto *cep = m_card ? m_card->findChild<QLabel *>(QStringLiteral("lblTemsilciCep")) : nullptr;
    if (!cep || cep->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Temsilcinizin cep telefonu kayıtlı değil."), MessageAttention);
        return;
    }
    OpenInSystemBrowser(WhatsAppAdresi(cep->text()));
}

void TLinkPages::tabTeccatShow()
{
    // Loaded on the first showing only.
    if (m_teccatLoaded || !m_teccat)
        return;
    // m_teccatLoaded takes the open result, so a failed first load is tried again on the next
    // showing or refresh.
    m_teccatLoaded = WebBrowserOpen(m_teccat, m_props.katalogAdresi);
}

void TLinkPages::btnTeccatRefreshClick()
{
    if (!m_teccat)
        return;
    // Before a successful first load, refresh does the first load instead of reloading an empty
    // browser.
    if (!m_teccatLoaded)
        tabTeccatShow();
    else
        WebBrowserReload(m_teccat);
}

void TLinkPages::tabDuyurularShow()
{
    // Announcements reopen their configured address on every showing, unlike the catalogue and
    // campaign pages.
    if (m_duyuru)
        WebBrowserOpen(m_duyuru, m_props.DuyuruWebAdres);
}

void TLinkPages::btnDuyuruRefreshClick()
{
    if (!m_duyuru)
        return;
    // An empty browser address means nothing was opened yet, so the page is opened rather than
    // reloaded.
    if (WebBrowserAddress(m_duyuru).isEmpty())
        tabDuyurularShow();
    else
        WebBrowserReload(m_duyuru);
}

void TLinkPages::tabKampanyalarShow()
{
    // The campaign address is opened only while the browser has none, so later showings leave the
    // browser where it is.
    if (m_kampanya && WebBrowserAddress(m_kampanya).isEmpty())
        WebBrowserOpen(m_kampanya, m_props.KampanyaWeAdres);
}

void TLinkPages::btnKampanyaRefreshClick()
{
    if (!m_kampanya)
        return;
    if (WebBrowserAddress(m_kampanya).isEmpty())
        tabKampanyalarShow();
    else
        WebBrowserReload(m_kampanya);
}

void TLinkPages::ackCalculatorExecute()
{
    // The calculator is modal and parented to the host window when there is one.
    TfrmHesapMakinesi calculator(m_host.window ? m_host.window() : nullptr);
    calculator.exec();
}

} // namespace varendo
