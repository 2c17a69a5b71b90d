/*
 * Builds the online-payment pieces around a payment number. PaymentRequest::direct fills a request
 * from the user, and RecordPaymentRequest stores it through ap_OdemeIstekKaydet and returns the
 * number. PaymentPageAddress and SecondSystemAddress turn a base address plus that number or the
 * user into the page to open. ResolvePaymentBase maps demo base addresses onto a local site
 * written by InstallDemoPaymentSite. BrowsableAddress lets a local page without an extension open
 * through its ".html" copy. LoadSecondPaymentSystem and LoadReceipts are single queries on the
 * engine.
 */
#include "payment.h"

#include "db_error.h"
#include "db_query.h"
#include "program_user.h"
#include "statement_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace varendo {

PaymentRequest PaymentRequest::direct(const TProgramUser &user)
{
    PaymentRequest r;
    r.cariKodu = user.CariKodu;
    r.plasiyermi = user.Plasiyermi;
    r.terminalNo = user.TerninalNo;
    r.siparisNot = QStringLiteral("DIREK POS");
    // A salesperson is identified by the salesperson code, anyone else by the customer code;
    // SecondSystemAddress uses the same rule.
    r.gonderenId = user.isSalesperson() ? user.PlasiyerKodu : user.CariKodu;
    return r;
}

int RecordPaymentRequest(StatementEngine &engine, const PaymentRequest &r)
{
    // The parameter list is built anew for every call.
    StoredProcCommand cmd(engine, QStringLiteral("ap_OdemeIstekKaydet"));
    const auto in = ParamDirection::Input;
    cmd.addParameter(QStringLiteral("@CARIKOD"), QMetaType::QString, in, r.cariKodu);
    cmd.addParameter(QStringLiteral("@PLASIYERMI"), QMetaType::QString, in, r.plasiyermi);
    cmd.addParameter(QStringLiteral("@PLASIYERKODU"), QMetaType::QString, in, r.plasiyerKodu);
    cmd.addParameter(QStringLiteral("@TERMINALNO"), QMetaType::Int, in, r.terminalNo);
    cmd.addParameter(QStringLiteral("@TUMU"), QMetaType::Bool, in, r.tumu);
    cmd.addParameter(QStringLiteral("@SIPARISNOT"), QMetaType::QString, in, r.siparisNot);
    cmd.addParameter(QStringLiteral("@SEVKTIPI"), QMetaType::QString, in, r.sevkTipi);
    cmd.addParameter(QStringLiteral("@SEVKFIRMA"), QMetaType::QString, in, r.sevkFirma);
    cmd.addParameter(QStringLiteral("@GONDERENID"), QMetaType::QString, in, r.gonderenId);
    cmd.addParameter(QStringLiteral("@NAKLIYE"), QMetaType::Double, in, r.nakliye);
    cmd.addParameter(QStringLiteral("@SUBEKODU"), QMetaType::QString, in, r.subeKodu);
    cmd.addParameter(QStringLiteral("@DEPOKODU"), QMetaType::QString, in, r.depoKodu);
    cmd.addParameter(QStringLiteral("@TUTAR"), QMetaType::Double, in, r.tutar);
    // An output parameter; the 0 is only the value passed in.
    cmd.addParameter(QStringLiteral("@ODEMENO"), QMetaType::Int, ParamDirection::Output, 0);
    cmd.exec();
    const QVariant no = cmd.output(QStringLiteral("@ODEMENO"));
    // A null number and a non-numeric one both throw DbError, so the caller never receives a
    // default 0 as a payment number.
    if (no.isNull())
        throw DbError(QStringLiteral("Ödeme isteği numarası alınamadı."));
    bool ok = false;
    const int n = no.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("Ödeme isteği numarası okunamadı."));
    return n;
}

QString PaymentPageAddress(const QString &sanalPosUrl, int odemeNo)
{
    // The base must end with "/": "B/" and 42 give "B/Home/IndexNewLite?SiparisOnNo=42".
    return sanalPosUrl + QStringLiteral("Home/IndexNewLite?SiparisOnNo=") + QString::number(odemeNo);
}

QString SecondSystemAddress(const QString &sanalPosUrl2, const TProgramUser &user)
{
    // Only the values are percent-encoded; the base address is used as it stands.
    auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    const QString id = user.isSalesperson() ? user.PlasiyerKodu : user.CariKodu;
    return sanalPosUrl2 + QStringLiteral("sanalpos3?Tutar=0&SabitTutar=false&KullId=") + enc(id)
        + QStringLiteral("&CariKod=") + enc(user.CariKodu) + QStringLiteral("&SiparisNo=0");
}

std::optional<QString> LoadSecondPaymentSystem(StatementEngine &engine)
{
    DbQuery q(engine, QStringLiteral(
        "select * from tb_snlps_DigerOdemeSistemleri where ISAKTIF = 1 AND SISTEM_ADI = 'Melsop'"));
    q.exec();
    // Only the first matching row is used; no row gives nullopt.
    if (!q.first())
        return std::nullopt;
    return q.text(u"URL");
}

RowSet LoadReceipts(StatementEngine &engine, const QString &cariKodu)
{
    DbQuery q(engine, QStringLiteral("EXEC ap_BankaMakbuz :KOD"));
    q.bind(QStringLiteral(":KOD"), cariKodu);
    return q.exec();
}

QString InstallDemoPaymentSite(const QString &folder)
{
    // The payment page and the second payment system's page, each also without its extension (the
    // addresses are built without one).
    QDir().mkpath(folder + QStringLiteral("/Home"));
    const std::pair<const char *, const char *> pages[] = {
        {":/varendo/orders/demo-pay/IndexNewLite.html", "/Home/IndexNewLite"},
        {":/varendo/orders/demo-pay/sanalpos3.html", "/sanalpos3"},
    };
    for (const auto &[resource, target] : pages) {
        QFile src(QString::fromLatin1(resource));
        // A resource that fails to open is skipped, and the other page is still written.
        if (!src.open(QIODevice::ReadOnly))
            continue;
        const QByteArray page = src.readAll();
        const QString name = QString::fromLatin1(target);
        // Each page is written both without and with ".html", matching the extensionless addresses
        // and the BrowsableAddress twin.
        for (const QString &path : {QString(folder + name), QString(folder + name + QStringLiteral(".html"))}) {
            QFile existing(path);
            // Files whose content already matches are left untouched, so repeated calls only
            // rewrite changed pages.
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == page)
                continue;
            existing.close();
            QFile out(path);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(page);
        }
    }
    // The trailing slash is needed because the page addresses append "Home/..." or "sanalpos3"
    // directly.
    QString base = QUrl::fromLocalFile(folder).toString();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

QString BrowsableAddress(const QString &address)
{
    const QUrl url(address);
    if (!url.isLocalFile())
        return address;
    const QString file = url.toLocalFile();
    // The address stays unchanged when the file already has an extension or when no ".html" twin
    // exists.
    if (!QFileInfo(file).suffix().isEmpty() || !QFileInfo::exists(file + QStringLiteral(".html")))
        return address;
    QUrl html = QUrl::fromLocalFile(file + QStringLiteral(".html"));
    // The query, such as SiparisOnNo, is carried over to the ".html" address.
    html.setQuery(url.query());
    return html.toString();
}

QString ResolvePaymentBase(const QString &sanalPosUrl)
{
    // "demo:" or an address under the reserved ".example" domain (which no network resolves): the
    // demo installation's own page.
    const QString host = QUrl(sanalPosUrl).host();
    const bool demo = sanalPosUrl.startsWith(QLatin1String("demo:"), Qt::CaseInsensitive)
        || host.endsWith(QLatin1String(".example"), Qt::CaseInsensitive)
        || host.compare(QLatin1String("example"), Qt::CaseInsensitive) == 0;
    if (!demo)
        return sanalPosUrl;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Falls back to a folder under the temporary directory when no writable application data
    // location is reported.
    if (data.isEmpty())
        data = QDir::tempPath() + QStringLiteral("/varendo");
    return InstallDemoPaymentSite(data + QStringLiteral("/demo-pay"));
}

} // namespace varendo
