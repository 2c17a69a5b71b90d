/*
 * Builds the two stock-list pages that show web content. The catalogue page puts the Katalog list
 * on the left of a splitter and, on the right, a stacked layout holding a hint and a browser. The
 * list's adresAc hook is redirected to KatalogAc, which switches from the hint to the browser only
 * when the browser accepts the address. The OEM page loads its fixed address the first time it is
 * shown, and its button reloads the page or, if nothing is loaded yet, loads it.
 */
#include "catalogue_web_pages.h"

#include "embedded_web.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace varendo {

TKatalogSayfasi::TKatalogSayfasi(TProperties &props, TProgramUser &user, StokListeHost host, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlKatalogSayfasi"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splKatalog"));
    layout->addWidget(splitter);

    // The hook is replaced before `host` is moved into the list; it captures `this`, and the list
    // is a child of the splitter, which is a child of this page, so the list is destroyed with the
    // page.
    host.adresAc = [this](const QString &adres) { KatalogAc(adres); };
    m_liste = new TStokListeSayfasi(StokListesi::Katalog, props, user, std::move(host), splitter);
    splitter->addWidget(m_liste);

    // Until a catalogue is chosen the right side says how to open one.
    auto *sag = new QWidget(splitter);
    sag->setObjectName(QStringLiteral("pnlKatalogWeb"));
    m_stack = new QStackedLayout(sag);
    auto *ipucu = new QLabel(QStringLiteral("Açmak istediğiniz kataloğa çift tıklayın veya Enter'a basın."), sag);
    ipucu->setObjectName(QStringLiteral("lblKatalogIpucu"));
    ipucu->setAlignment(Qt::AlignCenter);
    ipucu->setWordWrap(true);
    // The hint is the first widget in the stack, so it is what shows until a catalogue opens.
    m_stack->addWidget(ipucu);
    m_browser = CreateEmbeddedBrowser(sag, QStringLiteral("WebBrowserKatalog"));
    m_stack->addWidget(m_browser);
    splitter->addWidget(sag);
    // Only the browser side grows when the window is resized; 380 and 900 are just the starting
    // widths.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({380, 900});
}

void TKatalogSayfasi::KatalogAc(const QString &adres)
{
    // When the address is refused, the stack keeps showing the hint or the catalogue that was
    // already open.
    if (WebBrowserOpen(m_browser, adres))
        m_stack->setCurrentWidget(m_browser);
}

TOemWebSayfasi::TOemWebSayfasi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlOemWeb"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 2);
    auto *baslik = new QLabel(QStringLiteral("Oem Fiyatlar"), this);
    QFont bf = baslik->font();
    bf.setBold(true);
    baslik->setFont(bf);
    bar->addWidget(baslik);
    auto *yenile = new QPushButton(QStringLiteral("Sayfayı Yenile"), this);
    yenile->setObjectName(QStringLiteral("btnOemWebYenile"));
    bar->addWidget(yenile);
    bar->addStretch(1);
    layout->addLayout(bar);
    m_browser = CreateEmbeddedBrowser(this, QStringLiteral("WebBrowserOem"));
    layout->addWidget(m_browser, 1);
    connect(yenile, &QPushButton::clicked, this, &TOemWebSayfasi::Yenile);
}

void TOemWebSayfasi::Ac()
{
    // Loads only while the browser has no address, so showing the page again does not undo the
    // user's navigation.
    if (WebBrowserAddress(m_browser).isEmpty())
        WebBrowserOpen(m_browser, OemFiyatWebAdresi);
}

void TOemWebSayfasi::Yenile()
{
    if (WebBrowserAddress(m_browser).isEmpty())
        Ac();
    else
        WebBrowserReload(m_browser);
}

void TOemWebSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows made by the application, such as switching pages, load the page; shows from the
    // window system, such as restoring a minimised window, do not.
    if (!event->spontaneous())
        Ac();
}

} // namespace varendo
