/*
 * Shows the desktop alert window and produces and plays the alert sound. PopupMessage places an
 * AlertWindow at the bottom right of the primary screen and drives its opacity with a fade-in,
 * pause and fade-out sequence that closes, and so deletes, the window at the end. The sound is a
 * WAV built in memory by AlertSoundWav; alertSound loads the sound plugin and writes the WAV to
 * the cache directory on its first call only, keeping the result in one static SoundState for the
 * rest of the process. PlayAlertSound falls back to the system beep whenever no backend was
 * loaded.
 */
#include "popup_message.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <QtEndian>

#include <cmath>

#include "alert_sound_backend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace varendo {

namespace {

// A frameless alert that runs its click callback and closes itself on any mouse press.
class AlertWindow : public QWidget {
public:
    AlertWindow(const QString &message, const QString &countText, std::function<void()> onClick)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("frmPopupMessage"));
        // The window is deleted when closed, by a click or by the end of the fade, so callers must
        // not use the returned pointer after that.
        setAttribute(Qt::WA_DeleteOnClose);
        // Showing the alert does not take focus from the window the user is working in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The style rule selects the window by the object name set just above; renaming it drops
        // the colours.
        setStyleSheet(QStringLiteral("#frmPopupMessage { background: #fff8e1; border: 1px solid #c49000; }"));
        auto *icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
        auto *header = new QLabel(QStringLiteral("%1 (%2)").arg(QStringLiteral("Uyari"), countText), this);
        header->setObjectName(QStringLiteral("lblPopupBaslik"));
        header->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto *text = new QLabel(message, this);
        text->setObjectName(QStringLiteral("lblPopupMesaj"));
        text->setWordWrap(true);
        auto *col = new QVBoxLayout;
        col->addWidget(header);
        col->addWidget(text);
        auto *row = new QHBoxLayout(this);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(col, 1);
        setFixedWidth(320);
        // The width is fixed first so adjustSize computes the height from the wrapped message;
        // PopupMessage needs that height to place the window.
        adjustSize();
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (m_onClick)
            m_onClick();
        close();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

QWidget *PopupMessage(const QString &message, const QString &countText, std::function<void()> onClick)
{
    auto *w = new AlertWindow(message, countText, std::move(onClick));
    // Places the window 12 pixels in from the bottom right of the available area, which excludes
    // taskbars; with no primary screen it stays at its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.right() - w->width() - 12, area.bottom() - w->height() - 12);
    }
    // Opacity is zeroed before show so the window does not flash at full opacity before the fade
    // starts.
    w->setWindowOpacity(0.0);
    w->show();
    // fade in 10 x 25 ms, stay 3000 ms, fade out 10 x 50 ms
    auto *group = new QSequentialAnimationGroup(w);
    auto *in = new QPropertyAnimation(w, "windowOpacity");
    in->setDuration(250);
    in->setStartValue(0.0);
    in->setEndValue(1.0);
    group->addAnimation(in);
    group->addPause(3000);
    auto *out = new QPropertyAnimation(w, "windowOpacity");
    out->setDuration(500);
    out->setStartValue(1.0);
    out->setEndValue(0.0);
    group->addAnimation(out);
    QObject::connect(group, &QAbstractAnimation::finished, w, &QWidget::close);
    group->start();
    return w;
}

// Builds 16-bit mono PCM at 22050 Hz: 880 Hz for 3969 samples, then 1318.5 Hz for 7056 samples,
// 11025 samples or half a second in all, behind a 44-byte WAV header.
QByteArray AlertSoundWav()
{
    const int rate = 22050;
    QByteArray pcm;
    auto tone = [&](double freq, double seconds) {
        const int n = int(rate * seconds);
        for (int i = 0; i < n; ++i) {
            // The envelope ramps up linearly over the first 200 samples to avoid a click, then
            // decays exponentially to e^-3, about 5 percent, at the end of each tone.
            const double env = std::min(1.0, i / 200.0) * std::exp(-3.0 * i / n);
            const qint16 s = qint16(9000.0 * env * std::sin(2 * M_PI * freq * i / rate));
            char b[2];
            qToLittleEndian(s, b);
            pcm.append(b, 2);
        }
    };
    tone(880.0, 0.18);
    tone(1318.5, 0.32);
    QByteArray wav;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    // The RIFF size is the whole file minus its first 8 bytes: 36 header bytes after it plus the
    // sample data.
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);           // PCM
    u16(1);           // mono
    u32(rate);
    // Byte rate and block alignment for one channel of 2-byte samples: 44100 bytes per second, 2
    // bytes per frame.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

namespace {

// `tried` makes the loading attempt happen once per process; after a failure `backend` stays null
// for good.
struct SoundState {
    bool tried = false;
    AlertSoundBackend *backend = nullptr;
};

SoundState &soundState()
{
    static SoundState s;
    return s;
}

QStringList soundLibraryPaths()
{
    // The environment variable replaces the whole search with its single path.
    if (qEnvironmentVariableIsSet("VARENDO_SOUND_LIBRARY"))
        return {qEnvironmentVariable("VARENDO_SOUND_LIBRARY")};
    const QString file = QStringLiteral("varendo-sound.so");
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList paths{appDir + QLatin1Char('/') + file, appDir + QStringLiteral("/../lib/varendo/") + file};
#ifdef VARENDO_SOUND_BUILD_DIR
    paths << QStringLiteral(VARENDO_SOUND_BUILD_DIR "/") + file;
#endif
    return paths;
}

// The sound library, loaded (with the sound file written) the first time; null where it is missing or
// does not load, and the system beep stands in.
AlertSoundBackend *alertSound()
{
    SoundState &s = soundState();
    if (s.tried)
        return s.backend;
    s.tried = true;
    // The first path that exists decides: if it fails to load, later paths are not tried.
    for (const QString &path : soundLibraryPaths()) {
        if (!QFileInfo::exists(path))
            continue;
        // The loader is parented to the application and not deleted on success, and
        // PreventUnloadHint keeps the library mapped, so the backend object stays valid.
        auto *loader = new QPluginLoader(path, qApp);
        loader->setLoadHints(QLibrary::PreventUnloadHint);
        s.backend = qobject_cast<AlertSoundBackend *>(loader->instance());
        if (!s.backend) {
            qWarning("Alert sound: %s: %s", qPrintable(path), qPrintable(loader->errorString()));
            delete loader;
            return nullptr;
        }
        break;
    }
    if (!s.backend)
        return nullptr;
    // The WAV is rewritten on each process's first load, so the file always matches AlertSoundWav.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/siparis_uyari.wav");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(AlertSoundWav());
    f.close();
    s.backend->load(path);
    return s.backend;
}

} // namespace

void PreloadAlertSound()
{
    alertSound();
}

bool AlertSoundLoaded()
{
    // Only reports; it does not start loading and is false before the first attempt.
    return soundState().backend != nullptr;
}

void PlayAlertSound()
{
    // The first call loads the library and writes the file synchronously unless PreloadAlertSound
    // ran earlier.
    if (AlertSoundBackend *sound = alertSound())
        sound->play();
    else
        QApplication::beep();
}

} // namespace varendo
