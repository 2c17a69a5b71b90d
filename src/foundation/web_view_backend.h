#pragma once
// The interface between the program and the library that carries the embedded browser. The program
// never links the browser itself: web_page.cpp loads the library the first time a web page is shown.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

namespace varendo {

class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;
    // A browser widget (its objectName is set by the caller).
    virtual QWidget *createView(QWidget *parent) = 0;
    virtual void load(QWidget *view, const QUrl &address) = 0;
    virtual void setHtml(QWidget *view, const QString &html, const QUrl &base) = 0;
    virtual void runJavaScript(QWidget *view, const QString &script,
                               std::function<void(const QVariant &)> done) = 0;
    // Calls `finished` (with success) each time a load of the view ends.
    virtual void onLoadFinished(QWidget *view, std::function<void(bool ok)> finished) = 0;
    // Empties the HTTP cache of the program's browser profile.
    virtual void clearCache() = 0;
};

} // namespace varendo

#define VarendoWebViewBackend_iid "org.varendo.WebViewBackend/1.0"
Q_DECLARE_INTERFACE(varendo::WebViewBackend, VarendoWebViewBackend_iid)
