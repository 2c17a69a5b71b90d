#pragma once

#include "update_client.h"

#include <QWizard>

class QLabel;
class QProgressBar;

namespace varendo {

// "Program Güncelleme": reads the update information, downloads and checks the new program and puts
// it in place of the old one. It moves on by itself; the user only reads and closes it.
class UpdateWizard : public QWizard {
    Q_OBJECT
public:
    UpdateWizard(UpdateClient client, QString currentVersion, QString programFile, QWidget *parent = nullptr);

    bool succeeded() const { return m_succeeded; }
    QString errorText() const { return m_error; }
    const UpdateInfo &info() const { return m_info; }

    // The steps without the pages (the wizard runs them; tests call them directly).
    bool runCheck();
    bool runDownloadAndInstall();

private:
    UpdateClient m_client;
    QString m_current;
    QString m_programFile;
    UpdateInfo m_info;
    bool m_succeeded = false;
    QString m_error;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_downloadLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_finishLabel = nullptr;
};

} // namespace varendo
