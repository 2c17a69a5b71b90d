#pragma once
// The interface between the program and the library that plays the alert sound. The program does
// not link Qt Multimedia (and the audio libraries it brings): popup_message.cpp loads the library,
// varendo-sound.so beside the program, the first time the sound is needed.

#include <QObject>
#include <QString>

namespace varendo {

class AlertSoundBackend {
public:
    virtual ~AlertSoundBackend() = default;
    // Prepares the sound in the WAV file `path`, so that play() starts at once.
    virtual void load(const QString &path) = 0;
    // Plays the loaded sound without waiting.
    virtual void play() = 0;
};

} // namespace varendo

#define VarendoAlertSoundBackend_iid "org.varendo.AlertSoundBackend/1.0"
Q_DECLARE_INTERFACE(varendo::AlertSoundBackend, VarendoAlertSoundBackend_iid)
