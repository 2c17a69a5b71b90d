// The embedded browser, built as a library of its own and loaded on first use, so that the program
// starts without Qt WebEngine (and the Qt Quick and QML it brings) and runs where it is not installed.

#include "web_view_backend.h"

#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtPlugin>

namespace varendo {

class WebEngineBackend : public QObject, public WebViewBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VarendoWebViewBackend_iid)
    Q_INTERFACES(varendo::WebViewBackend)
public:
    QWidget *createView(QWidget *parent) override { return new QWebEngineView(parent); }

    void load(QWidget *view, const QUrl &address) override
    {
        if (auto *v = qobject_cast<QWebEngineView *>(view))
            v->load(address);
    }

    void setHtml(QWidget *view, const QString &html, const QUrl &base) override
    {
        if (auto *v = qobject_cast<QWebEngineView *>(view))
            v->setHtml(html, base);
    }

    void runJavaScript(QWidget *view, const QString &script, std::function<void(const QVariant &)> done) override
    {
        auto *v = qobject_cast<QWebEngineView *>(view);
        if (!v) {
            if (done)
                done(QVariant());
            return;
        }
        v->page()->runJavaScript(script, [done = std::move(done)](const QVariant &result) {
            if (done)
                done(result);
        });
    }

    void onLoadFinished(QWidget *view, std::function<void(bool)> finished) override
    {
        if (auto *v = qobject_cast<QWebEngineView *>(view))
            QObject::connect(v, &QWebEngineView::loadFinished, view, [finished = std::move(finished)](bool ok) {
                if (finished)
                    finished(ok);
            });
    }

    void clearCache() override { QWebEngineProfile::defaultProfile()->clearHttpCache(); }
};

} // namespace varendo

#include "webengine_backend.moc"
