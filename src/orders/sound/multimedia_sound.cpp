// The alert sound through Qt Multimedia, built as a library of its own and loaded on first use, so
// that the program starts without Qt Multimedia and the audio libraries behind it.

#include "alert_sound_backend.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QtPlugin>

namespace varendo {

class MultimediaAlertSound : public QObject, public AlertSoundBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VarendoAlertSoundBackend_iid)
    Q_INTERFACES(varendo::AlertSoundBackend)
public:
    void load(const QString &path) override
    {
        if (!m_effect) {
            // It goes with the application object: the plugin instance itself is deleted only when the
            // libraries are unloaded at exit, after Qt Multimedia's sample cache is gone.
            m_effect = new QSoundEffect(qApp);
            m_effect->setVolume(0.8);
        }
        m_effect->setSource(QUrl::fromLocalFile(path));
    }

    void play() override
    {
        if (m_effect)
            m_effect->play();
    }

private:
    QPointer<QSoundEffect> m_effect;
};

} // namespace varendo

#include "multimedia_sound.moc"
