/*
 * Shows a three-page update wizard whose first two pages each run one step when they are shown.
 * The check page calls runCheck, which uses UpdateClient::fetchInfo. The download page calls
 * runDownloadAndInstall, which downloads into the program's update folder and replaces the program
 * file. Each step stores its result and error in members that the page labels read, as do
 * succeeded, errorText and info. A successful step moves to the next page by timer.
 */
#include "update_wizard.h"

#include "program_folder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

namespace varendo {

namespace {

// A page that lets the wizard go on only once its step has run.
class StepPage : public QWizardPage {
public:
    explicit StepPage(std::function<void()> run) : m_run(std::move(run)) {}
    // This runs each time the wizard enters the page, so going back and forward repeats the step;
    // Next stays disabled until the step has returned.
    void initializePage() override
    {
        m_done = false;
        // Let the page paint before the work starts.
        QTimer::singleShot(50, this, [this] {
            m_run();
            m_done = true;
            Q_EMIT completeChanged();
        });
    }
    bool isComplete() const override { return m_done; }

private:
    std::function<void()> m_run;
    bool m_done = false;
};

} // namespace

UpdateWizard::UpdateWizard(UpdateClient client, QString currentVersion, QString programFile, QWidget *parent)
    : QWizard(parent), m_client(std::move(client)), m_current(std::move(currentVersion)),
      m_programFile(std::move(programFile))
{
    setObjectName(QStringLiteral("WebUpdateWizard"));
    setWindowTitle(QStringLiteral("Program Güncelleme"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setOption(QWizard::NoBackButtonOnLastPage);
    setOption(QWizard::NoCancelButtonOnLastPage);
    setButtonText(QWizard::NextButton, QStringLiteral("İleri >"));
    setButtonText(QWizard::BackButton, QStringLiteral("< Geri"));
    setButtonText(QWizard::FinishButton, QStringLiteral("Bitir"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Vazgeç"));
    resize(480, 320);

    auto *check = new StepPage([this] {
        runCheck();
        if (m_info.valid)
            m_infoLabel->setText(QStringLiteral("Kullanılan versiyon: %1\nSunucudaki versiyon: %2\n\n%3")
                                     .arg(m_current, m_info.version, m_info.notes));
        else
            m_infoLabel->setText(QStringLiteral("Güncelleme bilgisi alınamadı.\n\n%1").arg(m_error));
        // Only a valid info advances by itself, after 600 ms; on failure the error text stays on
        // the page for the user to read.
        if (m_info.valid)
            QTimer::singleShot(600, this, [this] { next(); });
    });
    check->setTitle(QStringLiteral("Güncelleme bilgisi"));
    m_infoLabel = new QLabel(QStringLiteral("Güncelleme bilgisi alınıyor..."), check);
    m_infoLabel->setWordWrap(true);
    (new QVBoxLayout(check))->addWidget(m_infoLabel);
    addPage(check);

    auto *download = new StepPage([this] {
        const bool ok = runDownloadAndInstall();
        m_downloadLabel->setText(ok ? QStringLiteral("Yeni versiyon yüklendi.") : m_error);
        // After a failed download or installation the error text stays on the page and nothing
        // advances.
        if (ok)
            QTimer::singleShot(400, this, [this] { next(); });
    });
    download->setTitle(QStringLiteral("İndirme"));
    auto *dl = new QVBoxLayout(download);
    m_downloadLabel = new QLabel(QStringLiteral("Yeni versiyon indiriliyor..."), download);
    m_downloadLabel->setWordWrap(true);
    m_progress = new QProgressBar(download);
    m_progress->setObjectName(QStringLiteral("prgGuncelleme"));
    dl->addWidget(m_downloadLabel);
    dl->addWidget(m_progress);
    addPage(download);

    auto *finish = new QWizardPage;
    finish->setTitle(QStringLiteral("Güncelleme tamamlandı"));
    m_finishLabel = new QLabel(QStringLiteral("Program güncellendi. Yeni versiyon programın bir sonraki açılışında çalışır."),
                               finish);
    m_finishLabel->setWordWrap(true);
    (new QVBoxLayout(finish))->addWidget(m_finishLabel);
    addPage(finish);
}

bool UpdateWizard::runCheck()
{
    m_info = m_client.fetchInfo();
    m_error = m_info.error;
    return m_info.valid;
}

bool UpdateWizard::runDownloadAndInstall()
{
    // Cleared first so that a failed rerun does not report an earlier success.
    m_succeeded = false;
    const QString folder = ProgramFilePath(QStringLiteral("update"));
    const QString file = m_client.download(m_info, folder, &m_error, [this](qint64 received, qint64 total) {
        if (m_progress) {
            // Sizes are shown in KiB so they fit the bar's int range: 5,242,880 bytes become 5120.
            // A total of 0 sets the maximum to 0, which QProgressBar shows as a busy indicator.
            m_progress->setMaximum(total > 0 ? int(total / 1024) : 0);
            m_progress->setValue(int(received / 1024));
        }
        // The download blocks this thread, so events are processed here to keep the wizard
        // painting; returning true means the user can never cancel.
        QCoreApplication::processEvents();
        return true;
    });
    if (file.isEmpty())
        return false;
    // m_error receives the reason from download or from installation, whichever fails first.
    if (!InstallDownloadedProgram(file, m_programFile, &m_error))
        return false;
    m_succeeded = true;
    return true;
}

} // namespace varendo
