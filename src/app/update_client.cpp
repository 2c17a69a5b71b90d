/*
 * Checks for and installs program updates. FetchUrl downloads one address into memory through the
 * curl runtime. UpdateClient builds the info and package addresses from its base URL and company
 * code. fetchInfo downloads the info text and its detached signature, and parses the text only
 * after VerifyUpdateSignature accepts it. download fetches the package and compares its SHA-256
 * with the signed value before saving it. The expected order is fetchInfo (or
 * newerVersionAvailable), then download with that UpdateInfo, then InstallDownloadedProgram with
 * the saved path; ParseUpdateInfo and CompareVersions are pure text helpers on this path.
 */
#include "update_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include "installation_settings.h"

#include "curl_runtime.h"

namespace varendo {

UpdateInfo ParseUpdateInfo(const QByteArray &text)
{
    UpdateInfo info;
    QString section;
    QString signature;
    // Splitting on LF alone is enough because trimmed() below also strips the CR that CRLF files
    // leave at each line end.
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // Keys are read only inside an [Update] section, whose name is matched case-insensitively;
        // lines before any header or under other headers are ignored.
        if (section.compare(QLatin1String("Update"), Qt::CaseInsensitive) != 0)
            continue;
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // The key is lower-cased, so "Version" and "VERSION" both match. The value is everything
        // after the first '=', so it may itself contain '='. A repeated key overwrites the earlier
        // one.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        // sha256 is lower-cased because download compares it with QByteArray::toHex output, which
        // uses lower-case digits.
        if (key == QLatin1String("signature"))
            signature = value;
        else if (key == QLatin1String("version"))
            info.version = value;
        else if (key == QLatin1String("file"))
            info.file = value;
        else if (key == QLatin1String("sha256"))
            info.sha256 = value.toLower();
        else if (key == QLatin1String("notes"))
            info.notes = value;
    }
    // The checks run in this order and the first failure wins, so a file without the marker
    // reports that even if it also lacks a version. The digest is checked only for its length of
    // 64 here; its content is checked in download.
    if (signature != QLatin1String(kUpdateSignature))
        info.error = QStringLiteral("Güncelleme bilgi dosyası tanınmadı.");
    else if (info.version.isEmpty())
        info.error = QStringLiteral("Güncelleme bilgi dosyasında versiyon yok.");
    else if (info.file.isEmpty() || info.sha256.size() != 64)
        info.error = QStringLiteral("Güncelleme bilgi dosyasında dosya adı veya özeti eksik.");
    else
        info.valid = true;
    return info;
}

int CompareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    // The shorter text is padded with "0" parts, so "1.2" against "1.2.0" gives 0, and "1.0.10"
    // against "1.0.9" returns 1 at the third part because 10 > 9.
    const int n = int(std::max(pa.size(), pb.size()));
    for (int i = 0; i < n; ++i) {
        const QString x = i < pa.size() ? pa.at(i).trimmed() : QStringLiteral("0");
        const QString y = i < pb.size() ? pb.at(i).trimmed() : QStringLiteral("0");
        bool okx = false, oky = false;
        const qlonglong nx = x.toLongLong(&okx);
        const qlonglong ny = y.toLongLong(&oky);
        // Parts are compared as numbers only when both parse; otherwise plain text comparison
        // decides. So "1.0.b" against "1.0.a" gives 1, and "10" against "a" gives -1 because '1'
        // sorts before 'a'.
        if (okx && oky) {
            if (nx != ny)
                return nx < ny ? -1 : 1;
        } else {
            const int c = QString::compare(x, y);
            if (c != 0)
                return c < 0 ? -1 : 1;
        }
    }
    return 0;
}

namespace {

// Shared by both curl callbacks through their user pointer. It points at FetchUrl's locals, so it
// is valid only during easy_perform.
struct Transfer {
    QByteArray *data;
    const ProgressCallback *progress;
};

size_t writeBody(char *ptr, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    t->data->append(ptr, qsizetype(size * count));
    // Returning the full byte count tells curl every byte was taken; any other count would make
    // curl abort the transfer.
    return size * count;
}

int onProgress(void *user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(user);
    // curl passes download totals first and upload totals last, which are ignored here; total is 0
    // while the size is unknown. An empty callback never cancels.
    if (t->progress && *t->progress && !(*t->progress)(qint64(received), qint64(total)))
        return 1; // cancels the transfer
    return 0;
}

} // namespace

bool FetchUrl(const QString &url, const QString &userName, const QString &password, QByteArray *data,
              QString *error, const ProgressCallback &progress, int timeoutSeconds)
{
    // The buffer is cleared first, so a reused buffer never mixes in old bytes. After a failure it
    // may still hold whatever arrived before the error.
    data->clear();
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    // Other schemes are rejected before curl is touched; the protocol option below enforces the
    // same set inside curl.
    if (!(scheme == QLatin1String("ftp") || scheme == QLatin1String("http") || scheme == QLatin1String("https")
          || scheme == QLatin1String("file"))) {
        if (error)
            *error = QStringLiteral("Güncelleme adresi geçersiz: %1").arg(url);
        return false;
    }
    CURL *curl = curlrt::easy_init();
    // easy_init can fail because the curl library itself is not available; the error then carries
    // the runtime's reason.
    if (!curl) {
        if (error)
            *error = curlrt::available() ? QStringLiteral("Bağlantı hazırlanamadı.")
                                         : QStringLiteral("Bağlantı hazırlanamadı: %1").arg(curlrt::unavailableReason());
        return false;
    }
    Transfer transfer{data, &progress};
    const QByteArray address = url.toUtf8();
    const QByteArray user = userName.toUtf8();
    const QByteArray pass = password.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curlrt::easy_setopt(curl, CURLOPT_URL, address.constData());
    curlrt::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,http,https,file");
    curlrt::easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Redirects are followed only to http or https, so a server answer cannot move the transfer to
    // ftp or a local file.
    curlrt::easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curlrt::easy_setopt(curl, CURLOPT_USERAGENT, "TWebUpdate");
    curlrt::easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L); // passive mode
    // The connect timeout is capped at 10 seconds while the whole transfer gets timeoutSeconds:
    // 600 gives 10 s to connect and 600 s in total.
    curlrt::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(std::min(10, timeoutSeconds)));
    curlrt::easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    // An HTTP status of 400 or above becomes a failure instead of the server's error page being
    // stored as data.
    curlrt::easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curlrt::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curlrt::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curlrt::easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curlrt::easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curlrt::easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curlrt::easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curlrt::easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Credentials are set only when a user name is given.
    if (!userName.isEmpty()) {
        curlrt::easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curlrt::easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    }
    const CURLcode result = curlrt::easy_perform(curl);
    // The handle is released before the result is inspected; errorBuffer is a local array, so it
    // is still readable afterwards.
    curlrt::easy_cleanup(curl);
    if (result != CURLE_OK) {
        if (error) {
            // The address is shown without its credentials.
            QUrl shown(parsed);
            shown.setUserInfo(QString());
            // The curl error buffer holds the more specific text; the generic text for the result
            // code is used when the buffer stayed empty.
            const QString reason = errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                                  : QString::fromUtf8(curlrt::easy_strerror(result));
            *error = result == CURLE_ABORTED_BY_CALLBACK
                ? QStringLiteral("İndirme iptal edildi.")
                : QStringLiteral("%1 alınamadı: %2").arg(shown.toString(), reason);
        }
        return false;
    }
    return true;
}

UpdateClient::UpdateClient(QString baseUrl, QString companyCode, QString userName, QString password)
    : m_baseUrl(std::move(baseUrl)), m_company(std::move(companyCode)), m_user(std::move(userName)),
      m_password(std::move(password)),
      m_publicKey(UpdateKeyFromText(InstallationSettings::value(QStringLiteral("Update"), QStringLiteral("PublicKey"))))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QString UpdateClient::infoUrl() const
{
    QString url = m_baseUrl;
    if (!m_company.isEmpty())
        url += u'/' + QString::fromUtf8(QUrl::toPercentEncoding(m_company));
    return url + u'/' + QLatin1String(kUpdateInfoFileName);
}

QString UpdateClient::packageUrl(const UpdateInfo &info) const
{
    if (info.file.contains(QLatin1String("://")))
        return info.file;
    const QString folder = infoUrl().left(infoUrl().lastIndexOf(u'/') + 1);
    return folder + QString::fromUtf8(QUrl::toPercentEncoding(info.file));
}

UpdateInfo UpdateClient::fetchInfo() const
{
    UpdateInfo info;
    if (m_baseUrl.isEmpty()) {
        info.error = QStringLiteral("Güncelleme adresi tanımlı değil.");
        return info;
    }
    QByteArray data;
    QString error;
    // The info text is fetched with a 10 second limit before the key is checked, so an unreachable
    // server reports its connection error first.
    if (!FetchUrl(infoUrl(), m_user, m_password, &data, &error, {}, 10)) {
        info.error = error;
        return info;
    }
    // The key must be exactly 32 bytes; a missing key (size 0) or any other length stops here.
    if (m_publicKey.size() != 32) {
        info.error = QStringLiteral("Güncelleme imza anahtarı tanımlı değil; güncelleme yapılamaz.");
        return info;
    }
    QByteArray signature;
    // Any failure to fetch the signature file counts as an unsigned info file, and the fetch error
    // text is replaced by that reason.
    if (!FetchUrl(infoUrl() + QLatin1String(kUpdateSignatureSuffix), m_user, m_password, &signature, &error, {}, 10)) {
        info.error = QStringLiteral("Güncelleme bilgisi imzasız; güncelleme yapılmadı.");
        return info;
    }
    // The signature text is trimmed before Base64 decoding, so a trailing newline does not matter;
    // ParseUpdateInfo only ever sees data that passed verification.
    if (!VerifyUpdateSignature(data, QByteArray::fromBase64(signature.trimmed()), m_publicKey)) {
        info.error = QStringLiteral("Güncelleme bilgisinin imzası geçersiz; güncelleme yapılmadı.");
        return info;
    }
    return ParseUpdateInfo(data);
}

bool UpdateClient::newerVersionAvailable(const QString &currentVersion, UpdateInfo *info) const
{
    const UpdateInfo fetched = fetchInfo();
    // The fetched info is handed back even when it is invalid, so the caller can show its error.
    // An equal or older server version gives false.
    if (info)
        *info = fetched;
    return fetched.valid && CompareVersions(fetched.version, currentVersion) > 0;
}

QString UpdateClient::download(const UpdateInfo &info, const QString &folder, QString *error,
                               const ProgressCallback &progress) const
{
    // An invalid info is refused before any network access, passing on its own error or a generic
    // one.
    if (!info.valid) {
        if (error)
            *error = info.error.isEmpty() ? QStringLiteral("Güncelleme bilgisi geçersiz.") : info.error;
        return QString();
    }
    QByteArray data;
    // Packages get 600 seconds and the caller's progress callback, which may cancel the download.
    if (!FetchUrl(packageUrl(info), m_user, m_password, &data, error, progress, 600))
        return QString();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    // On a mismatch the downloaded data is discarded without anything being written.
    if (digest != info.sha256) {
        if (error)
            *error = QStringLiteral("İndirilen dosya doğrulanamadı; güncelleme yapılmadı.");
        return QString();
    }
    QDir().mkpath(folder);
    // Only the file name of the package is used locally, never a path from the server.
    const QString name = QFileInfo(QUrl(packageUrl(info)).path()).fileName();
    const QString target = QDir(folder).filePath(name.isEmpty() ? QStringLiteral("varendo.update") : name);
    QFile out(target);
    // A short write counts as a failure, just like a failed open; the target may then be left
    // partly written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı.").arg(target);
        return QString();
    }
    return target;
}

bool InstallDownloadedProgram(const QString &downloadedFile, const QString &programFile, QString *error)
{
    // Any earlier backup is removed first, because QFile::rename does not overwrite an existing
    // target.
    const QString backup = programFile + QStringLiteral(".old");
    QFile::remove(backup);
    // Without an old file to copy permissions from, the new program file gets owner
    // read/write/execute and group read/execute.
    const QFile::Permissions permissions = QFile::exists(programFile)
        ? QFile::permissions(programFile)
        : (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    const QString staged = programFile + QStringLiteral(".new");
    // QFile::copy also refuses an existing target, so a staged file left from an earlier attempt
    // is removed first.
    QFile::remove(staged);
    if (!QFile::copy(downloadedFile, staged)) {
        if (error)
            *error = QStringLiteral("Yeni program dosyası kopyalanamadı.");
        return false;
    }
    QFile::setPermissions(staged, permissions);
    // The old file is moved aside before the staged file takes its name. If that move fails, the
    // staged copy is removed and the program file is untouched.
    if (QFile::exists(programFile) && !QFile::rename(programFile, backup)) {
        QFile::remove(staged);
        if (error)
            *error = QStringLiteral("Program dosyası değiştirilemedi.");
        return false;
    }
    // If the final rename fails, the backup is renamed back into place. On success the ".old" file
    // stays as the backup.
    if (!QFile::rename(staged, programFile)) {
        QFile::rename(backup, programFile);
        if (error)
            *error = QStringLiteral("Program dosyası değiştirilemedi.");
        return false;
    }
    return true;
}

} // namespace varendo
