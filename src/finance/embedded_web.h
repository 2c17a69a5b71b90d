#pragma once
// The one way the program shows a web page inside its windows, and the one rule for which addresses
// it opens at all (inside or in the system browser): http and https only. Addresses under the
// reserved ".example" domain (the demo installation's settings) are served from the demo pages
// that travel inside the program.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace varendo {

// An address the program may open: http or https with a host. Anything else (file:, javascript:,
// data:, a custom scheme, no host) is refused.
bool IsWebAddress(const QString &address);
// The message shown when an address is refused.
QString RefusedAddressMessage(const QString &address);

// The address to load for `address`: a demo address becomes the local demo page (query kept);
// every other address is returned as it is.
QString DemoWebAddress(const QString &address);
// Writes the demo pages into `folder` (once; kept when unchanged) and returns the folder.
QString InstallDemoWebPages(const QString &folder);

// An embedded page view (WebPageView) named `objectName` inside `parent`; its browser library is
// loaded with the first page, and where it is missing the view says so.
QWidget *CreateEmbeddedBrowser(QWidget *parent, const QString &objectName);
// Loads `address` into a browser made by CreateEmbeddedBrowser. A refused address shows the refusal
// (attention message) and loads nothing; returns whether it was loaded.
bool WebBrowserOpen(QWidget *browser, const QString &address);
// Reloads the page shown (nothing when none was loaded).
void WebBrowserReload(QWidget *browser);
// The address last loaded into the browser ("" when none).
QString WebBrowserAddress(QWidget *browser);

// Opens `address` in the system browser after the same check; returns whether it was handed over.
// Tests replace the opener.
bool OpenInSystemBrowser(const QString &address);
void SetSystemBrowserOpener(std::function<bool(const QUrl &)> opener);

} // namespace varendo
