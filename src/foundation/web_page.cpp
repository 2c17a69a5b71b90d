#include "web_page.h"

#include "web_view_backend.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

// Qt's own setter of the context that every later GL context shares with (QtGui exports it; the
// browser reads it with QOpenGLContext::globalShareContext()).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace varendo {

namespace {

struct BackendState {
    bool tried = false;
    bool clearPending = false;
    WebViewBackend *backend = nullptr;
    QString reason;
    QString overridePath;
};

BackendState &state()
{
    static BackendState s;
    return s;
}

QStringList candidatePaths()
{
    BackendState &s = state();
    if (!s.overridePath.isEmpty())
        return {s.overridePath};
    if (qEnvironmentVariableIsSet("VARENDO_WEBVIEW_LIBRARY"))
        return {qEnvironmentVariable("VARENDO_WEBVIEW_LIBRARY")};
    const QString file = QStringLiteral("varendo-webview.so");
    QStringList paths;
    const QString appDir = QCoreApplication::applicationDirPath();
    paths << appDir + QLatin1Char('/') + file << appDir + QStringLiteral("/../lib/varendo/") + file;
#ifdef VARENDO_WEBVIEW_BUILD_DIR
    paths << QStringLiteral(VARENDO_WEBVIEW_BUILD_DIR "/") + file;
#endif
    return paths;
}

// The browser draws through GL contexts that share with one global context, which Qt otherwise makes
// at start-up (Qt::AA_ShareOpenGLContexts). The program does not ask for that: making it loads the GL
// driver, tens of megabytes and a noticeable part of the start, for a browser most sessions never
// open. It is made here instead, the way QGuiApplication makes it, before the browser's library is
// loaded; no window before this one draws with GL, so nothing had to share with it earlier.
bool provideSharedGLContext()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    if (!QOpenGLContext::globalShareContext()) {
        auto *context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        // Where there is no GL (a display without it, the off-screen platform) the context stays
        // invalid and the browser draws in software, as it would with the context made at start.
        context->create();
        qt_gl_set_global_share_context(context);
        qAddPostRoutine([] {
            QOpenGLContext *shared = QOpenGLContext::globalShareContext();
            qt_gl_set_global_share_context(nullptr);
            delete shared;
        });
    }
    // Widgets that draw with GL look at the attribute to share with the global context. Qt warns that
    // it belongs before the application object; the browser sets it the same way when loaded late, and
    // it only matters from here on, so that one warning is kept out of the log.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &where, const QString &text) {
            if (type == QtWarningMsg && text.contains(QLatin1String("AA_ShareOpenGLContexts")))
                return;
            if (previous)
                previous(type, where, text);
        });
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qInstallMessageHandler(previous);
    }
    return true;
}

WebViewBackend *backend()
{
    BackendState &s = state();
    if (s.tried)
        return s.backend;
    s.tried = true;
    QStringList tried;
    for (const QString &path : candidatePaths()) {
        if (!QFileInfo::exists(path)) {
            tried << QDir::cleanPath(path);
            continue;
        }
        if (!provideSharedGLContext()) {
            s.reason = QStringLiteral("uygulama bir pencere sistemi olmadan çalışıyor");
            return nullptr;
        }
        // The browser's library stays loaded until the program ends (its views may live that long).
        auto *loader = new QPluginLoader(path, qApp);
        loader->setLoadHints(QLibrary::PreventUnloadHint);
        QObject *instance = loader->instance();
        if (auto *b = qobject_cast<WebViewBackend *>(instance)) {
            s.backend = b;
            s.reason.clear();
            if (s.clearPending) {
                s.clearPending = false;
                b->clearCache();
            }
            return b;
        }
        s.reason = QStringLiteral("%1: %2").arg(QDir::cleanPath(path), loader->errorString());
        delete loader;
        return nullptr;
    }
    s.reason = QStringLiteral("kitaplık bulunamadı (%1)").arg(tried.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace

void SetWebViewLibrary(const QString &path)
{
    BackendState &s = state();
    if (!s.backend) {
        s.tried = false;
        s.reason.clear();
    }
    s.overridePath = path;
}

WebPageView::WebPageView(QWidget *parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

bool WebPageView::browserAvailable() { return backend() != nullptr; }
QString WebPageView::unavailableReason() { return state().reason; }
bool WebPageView::browserLoaded() { return state().backend != nullptr; }

void WebPageView::clearCache()
{
    BackendState &s = state();
    if (s.backend)
        s.backend->clearCache();
    else
        s.clearPending = true;
}

bool WebPageView::ensureBrowser()
{
    if (m_browser)
        return true;
    WebViewBackend *b = backend();
    if (!b) {
        showMissing();
        return false;
    }
    m_browser = b->createView(this);
    m_browser->setObjectName(objectName() + QStringLiteral("View"));
    b->onLoadFinished(m_browser, [this](bool ok) { Q_EMIT loadFinished(ok); });
    m_stack->addWidget(m_browser);
    m_stack->setCurrentWidget(m_browser);
    return true;
}

void WebPageView::showMissing()
{
    if (!m_missing) {
        m_missing = new QWidget(this);
        m_missing->setObjectName(QStringLiteral("webMissing"));
        auto *layout = new QVBoxLayout(m_missing);
        layout->addStretch(1);
        auto *text = new QLabel(QString::fromUtf8(MissingText), m_missing);
        text->setObjectName(QStringLiteral("lblWebMissing"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        QFont f = text->font();
        f.setBold(true);
        text->setFont(f);
        layout->addWidget(text);
        m_missingAddress = new QLabel(m_missing);
        m_missingAddress->setObjectName(QStringLiteral("lblWebMissingAddress"));
        m_missingAddress->setAlignment(Qt::AlignCenter);
        m_missingAddress->setWordWrap(true);
        m_missingAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_missingAddress);
        auto *open = new QPushButton(QStringLiteral("Tarayıcıda Aç"), m_missing);
        open->setObjectName(QStringLiteral("btnWebMissingOpen"));
        connect(open, &QPushButton::clicked, this, [this] {
            if (m_address.isValid() && !m_address.isEmpty())
                QDesktopServices::openUrl(m_address);
        });
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(open);
        row->addStretch(1);
        layout->addLayout(row);
        layout->addStretch(1);
        m_stack->addWidget(m_missing);
    }
    m_missingAddress->setText(m_address.isEmpty() ? QString() : m_address.toDisplayString());
    if (QWidget *open = m_missing->findChild<QPushButton *>(QStringLiteral("btnWebMissingOpen")))
        open->setEnabled(!m_address.isEmpty() && m_address.scheme() != QLatin1String("about"));
    m_stack->setCurrentWidget(m_missing);
}

void WebPageView::open(const QUrl &address)
{
    m_address = address;
    if (!ensureBrowser()) {
        Q_EMIT loadFinished(false);
        return;
    }
    state().backend->load(m_browser, address);
}

void WebPageView::setHtml(const QString &html, const QUrl &base)
{
    m_address = base;
    if (!ensureBrowser()) {
        Q_EMIT loadFinished(false);
        return;
    }
    state().backend->setHtml(m_browser, html, base);
}

void WebPageView::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (!m_browser || !state().backend) {
        if (done)
            done(QVariant());
        return;
    }
    state().backend->runJavaScript(m_browser, script, std::move(done));
}

} // namespace varendo
