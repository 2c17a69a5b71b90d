/*
 * Builds a shipment's tracking address and shows that page in a dialog with an embedded page view.
 * The one-argument KargoTakipAdresi reads the service address and the sender number from the
 * installation settings, falling back to the built-in demo values, and passes them to the
 * three-argument form, which joins them into one address. The dialog only stores the number when
 * it is constructed; the address is built and loaded the first time the dialog is shown.
 */
#include "cargo_tracking.h"

#include "embedded_web.h"
#include "installation_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace varendo {

namespace {
const char *const kDemoService = "https://kargotakip.torval.example/";
const char *const kDemoSender = "1234567";
} // namespace

QString KargoTakipAdresi(const QString &serviceAddress, const QString &kargoNo, const QString &musteriNo)
{
    QString base = serviceAddress.trimmed();
    if (!base.endsWith(u'/'))
        base += u'/';
    // Both values are trimmed and percent-encoded before joining, so a number with spaces or '&'
    // cannot break the query.
    return base + QStringLiteral("iactive/mngkargo_gonderitakip.asp?txtSiparisNo=")
        + QString::fromLatin1(QUrl::toPercentEncoding(kargoNo.trimmed()))
        + QStringLiteral("&musterino=") + QString::fromLatin1(QUrl::toPercentEncoding(musteriNo.trimmed()));
}

QString KargoTakipAdresi(const QString &kargoNo)
{
    return KargoTakipAdresi(InstallationSettings::value(QStringLiteral("Kargo"), QStringLiteral("TakipAdresi"),
                                                        QString::fromLatin1(kDemoService)),
                            kargoNo,
                            InstallationSettings::value(QStringLiteral("Kargo"), QStringLiteral("MusteriNo"),
                                                        QString::fromLatin1(kDemoSender)));
}

QString KargoNoOfBelge(const QString &belgeNo)
{
    const QString no = belgeNo.trimmed();
    // right(6) returns the whole string when it is shorter: "AB12" stays "AB12" and "FAT0001234"
    // gives "001234".
    return no.right(6);
}

TfrmKargoNerede::TfrmKargoNerede(const QString &kargoNo, QWidget *parent) : QDialog(parent), fKargoNo(kargoNo)
{
    setObjectName(QStringLiteral("frmKargoNerede"));
    setWindowTitle(QStringLiteral("Kargom Nerede"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = CreateEmbeddedBrowser(this, QStringLiteral("WebBrowserKargo"));
    layout->addWidget(m_browser);
    resize(792, 573);
}

void TfrmKargoNerede::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show. The flag limits centring and loading to the first show, so a
    // dialog shown again keeps its position and its page.
    if (m_loaded)
        return;
    m_loaded = true;
    // Centred on the desktop.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    WebBrowserOpen(m_browser, KargoTakipAdresi(fKargoNo));
}

} // namespace varendo
