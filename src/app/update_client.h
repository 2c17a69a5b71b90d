#pragma once
// Self-update without screens: the update information file on the update server, the version
// comparison, the download with its checksum check and the replacement of the program file.
//
// The information file "varendo.inf" lies in the folder named by the company code under the update
// address (installation.ini [Update] Url: ftp://, http(s):// or file://). It is an ini text:
//   [Update]
//   Signature=<kUpdateSignature>
//   Version=1.0.0.2
//   File=varendo-1.0.0.2        file name in the same folder, or a full address
//   Sha256=<64 hexadecimal digits of the file>
//   Notes=<text shown in the wizard>
//
// The distributor signs the information file with its Ed25519 private key; the signature (Base64 of
// the 64 signature bytes) lies next to it as "varendo.inf.sig". The program verifies it with the
// public key of installation.ini [Update] PublicKey (Base64 of the 32 key bytes) before it believes
// a word of the file: no key, no signature or a signature that does not match is no update. The
// file's SHA-256 in the signed information then binds the downloaded package.

#include "update_signature.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace varendo {

inline constexpr const char *kUpdateInfoFileName = "varendo.inf";
// The text every information file carries; a file without it is not ours and is ignored.
inline constexpr const char *kUpdateSignature = "VRD-VARENDO-UPDATE-1";

struct UpdateInfo {
    bool valid = false;
    QString version;
    QString file;    // as written in the information file
    QString sha256;  // lower-case hexadecimal
    QString notes;
    QString error;   // why the file is not valid
};

// Parses the information file's text.
UpdateInfo ParseUpdateInfo(const QByteArray &text);

// Compares dotted version texts part by part as numbers ("1.0.10" > "1.0.9"); a missing part
// counts as 0; a part that is not a number compares as text. <0, 0, >0.
int CompareVersions(const QString &a, const QString &b);

// Downloads one address (ftp in passive mode, http(s), file) with optional credentials.
// `progress` gets (received, total) and may return false to cancel. False and `error` on failure.
using ProgressCallback = std::function<bool(qint64 received, qint64 total)>;
bool FetchUrl(const QString &url, const QString &userName, const QString &password, QByteArray *data,
              QString *error, const ProgressCallback &progress = {}, int timeoutSeconds = 60);

class UpdateClient {
public:
    // `baseUrl` is the update address, `companyCode` the folder of this company's files.
    // The public key comes from installation.ini [Update] PublicKey.
    UpdateClient(QString baseUrl, QString companyCode, QString userName = QString(), QString password = QString());
    void setPublicKey(const QByteArray &rawKey) { m_publicKey = rawKey; }

    // Address of the information file: base + "/" + company + "/" + kUpdateInfoFileName.
    QString infoUrl() const;
    // Address of the package named in the information file.
    QString packageUrl(const UpdateInfo &info) const;

    // Reads the information file and its signature, verifies the signature and parses the file. A
    // failure (also an unsigned or mis-signed file) leaves info.valid false with the reason.
    UpdateInfo fetchInfo() const;

    // Asked at login: a newer version than `currentVersion` is on the server.
    bool newerVersionAvailable(const QString &currentVersion, UpdateInfo *info = nullptr) const;

    // Downloads the package into `folder`, checks its SHA-256 against the information file and
    // returns the saved file's path; empty with `error` when it fails or does not match.
    QString download(const UpdateInfo &info, const QString &folder, QString *error,
                     const ProgressCallback &progress = {}) const;

private:
    QString m_baseUrl;
    QString m_company;
    QString m_user;
    QString m_password;
    QByteArray m_publicKey;
};

// Replaces the program file with the downloaded one: the old file is kept as "<program>.old", the
// new one gets the old file's permissions. False with `error` when it cannot (the old file then stays).
bool InstallDownloadedProgram(const QString &downloadedFile, const QString &programFile, QString *error);

} // namespace varendo
