#pragma once
// The one way the program shows an embedded web page (payment, campaigns, catalogue, returns,
// e-documents). The browser lives in a library of its own that is loaded the first time a page is
// opened; where it is missing, the page says so and offers the system browser instead.

#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace varendo {

class WebViewBackend;

class WebPageView : public QWidget {
    Q_OBJECT
public:
    explicit WebPageView(QWidget *parent = nullptr);

    // Shows the address in the embedded browser (loading it now when this is the first page).
    void open(const QUrl &address);
    void setHtml(const QString &html, const QUrl &base = QUrl());
    QUrl address() const { return m_address; }
    // The browser widget itself; nullptr before the first page and where the browser is missing.
    QWidget *browser() const { return m_browser; }
    // Runs a script in the page shown; `done` gets an invalid value where there is no browser.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done);

    // Whether the embedded browser can be used here (loads its library on the first call).
    static bool browserAvailable();
    // Why it cannot (empty when it can or was not tried yet).
    static QString unavailableReason();
    // Whether the library has been loaded in this run (never loads it).
    static bool browserLoaded();
    // Empties the browser's cache: now when it is loaded, else as soon as it is.
    static void clearCache();
    // The note shown where a page would open.
    static constexpr const char *MissingText =
        "Bu sayfa program içinde açılamıyor: gömülü tarayıcı (Qt WebEngine) bu bilgisayarda kurulu değil. "
        "Programın diğer bölümleri çalışır.";

Q_SIGNALS:
    void loadFinished(bool ok);

private:
    bool ensureBrowser();
    void showMissing();

    QStackedLayout *m_stack = nullptr;
    QWidget *m_browser = nullptr;
    QWidget *m_missing = nullptr;
    QLabel *m_missingAddress = nullptr;
    QUrl m_address;
};

// For tests and the program's start-up: the library looked for (empty: the default places).
void SetWebViewLibrary(const QString &path);

} // namespace varendo
