/*
 * Checks every address with GuvenliWebAdresi before it is opened, whether in an embedded view or
 * in the system browser. Addresses whose host ends in ".example" are turned into local HTML pages
 * copied from the program's resources. WebBrowserOpen records the trimmed address in the widget's
 * "webAddress" property and loads the DemoWebAddress result into the WebPageView.
 * OpenInSystemBrowser passes the same result to a replaceable opener, which tests can swap.
 */
#include "embedded_web.h"

#include "finance_rules.h"
#include "messages.h"
#include "web_page.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QVariant>
#include <QWidget>


namespace varendo {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    // A function-local static, so the default opener is built on first use and
    // SetSystemBrowserOpener can replace it for the rest of the run.
    static std::function<bool(const QUrl &)> f = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return f;
}

// Demo page files by the last part of the address path; anything else gets the general page.
struct DemoPage {
    const char *pathEnd;
    const char *file;
};
const DemoPage kDemoPages[] = {
    {"duyurular", "duyurular.html"},
    {"kampanyalar", "kampanyalar.html"},
    {"IadeGiris", "iade.html"},
    {"mngkargo_gonderitakip.asp", "kargo.html"},
    {"takip", "kargo.html"},
    {"", "katalog.html"},
};

bool isDemoHost(const QString &host)
{
    // Matches "example" and any host ending in ".example"; "example.com" and "myexample" do not
    // match.
    return host.endsWith(QLatin1String(".example"), Qt::CaseInsensitive)
        || host.compare(QLatin1String("example"), Qt::CaseInsensitive) == 0;
}

// The files copied out. Besides the kDemoPages targets, this includes the sayfa.html fallback and
// the stylesheet the pages share.
const char *const kDemoFiles[] = {"katalog.html", "duyurular.html", "kampanyalar.html", "iade.html", "kargo.html",
                                  "sayfa.html", "demo.css"};

} // namespace

bool IsWebAddress(const QString &address)
{
    return GuvenliWebAdresi(address.trimmed());
}

QString RefusedAddressMessage(const QString &address)
{
    return QStringLiteral("Bu adres açılamaz: yalnızca http ve https adresleri açılır.\n%1").arg(address.left(300));
}

QString InstallDemoWebPages(const QString &folder)
{
    QDir().mkpath(folder);
    for (const char *name : kDemoFiles) {
        QFile src(QStringLiteral(":/varendo/finance/demo-web/") + QLatin1String(name));
        // A resource that cannot be opened is skipped without a message.
        if (!src.open(QIODevice::ReadOnly))
            continue;
        const QByteArray page = src.readAll();
        const QString path = folder + u'/' + QLatin1String(name);
        QFile existing(path);
        // A file with identical content is left untouched; a different or unreadable one is
        // rewritten from scratch. A failed write is ignored, and the folder is returned in any
        // case.
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == page)
            continue;
        existing.close();
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(page);
    }
    return folder;
}

QString DemoWebAddress(const QString &address)
{
    const QUrl url(address.trimmed());
    if (!IsWebAddress(address) || !isDemoHost(url.host()))
        return address;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // With no writable app-data location, the pages go under the temporary folder.
    if (data.isEmpty())
        data = QDir::tempPath() + QStringLiteral("/varendo");
    const QString folder = InstallDemoWebPages(data + QStringLiteral("/demo-web"));
    QString path = url.path();
    // Trailing slashes are removed first so the last segment is not empty: "/kargo/takip/" gives
    // "takip".
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString last = path.section(u'/', -1);
    QString file = QStringLiteral("sayfa.html");
    for (const DemoPage &p : kDemoPages) {
        if (last.compare(QLatin1String(p.pathEnd), Qt::CaseInsensitive) == 0) {
            file = QString::fromLatin1(p.file);
            break;
        }
    }
    // The catalogue's own host answers with the catalogue whatever its path.
    if (file == QLatin1String("sayfa.html") && url.host().startsWith(QLatin1String("katalog."), Qt::CaseInsensitive))
        file = QStringLiteral("katalog.html");
    QUrl local = QUrl::fromLocalFile(folder + u'/' + file);
    // The page shows the address it stands for and its query values.
    QString query = url.query(QUrl::FullyEncoded);
    const QString from = QStringLiteral("adres=") + QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed()));
    local.setQuery(query.isEmpty() ? from : query + u'&' + from, QUrl::StrictMode);
    return local.toString(QUrl::FullyEncoded);
}

QWidget *CreateEmbeddedBrowser(QWidget *parent, const QString &objectName)
{
    // The program's one embedded page view: the browser library is loaded with the first page.
    auto *view = new WebPageView(parent);
    view->setObjectName(objectName);
    return view;
}

bool WebBrowserOpen(QWidget *browser, const QString &address)
{
    if (!browser)
        return false;
    if (!IsWebAddress(address)) {
        ShowMessageForm(RefusedAddressMessage(address), MessageAttention);
        return false;
    }
    // Stores the requested address, not the local demo file, and stores it even when the widget is
    // not a WebPageView. WebBrowserAddress therefore reports what the caller asked for.
    browser->setProperty("webAddress", address.trimmed());
    if (auto *view = qobject_cast<WebPageView *>(browser))
        view->open(QUrl(DemoWebAddress(address)));
    return true;
}

void WebBrowserReload(QWidget *browser)
{
    if (auto *view = qobject_cast<WebPageView *>(browser)) {
        // Reopens the view's own address. For a demo address this is the local file, so the demo
        // pages are not installed again.
        if (!view->address().isEmpty())
            view->open(view->address());
    }
}

QString WebBrowserAddress(QWidget *browser)
{
    return browser ? browser->property("webAddress").toString() : QString();
}

bool OpenInSystemBrowser(const QString &address)
{
    if (!IsWebAddress(address)) {
        ShowMessageForm(RefusedAddressMessage(address), MessageAttention);
        return false;
    }
    return opener()(QUrl(DemoWebAddress(address)));
}

void SetSystemBrowserOpener(std::function<bool(const QUrl &)> f)
{
    // Passing an empty function restores the default opener instead of leaving none.
    opener() = f ? std::move(f) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

} // namespace varendo
