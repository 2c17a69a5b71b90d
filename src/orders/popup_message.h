#pragma once
// The desktop alert of the staff pages: a small window that fades in at the bottom right of the
// screen, stays three seconds and fades out; a click on it runs `onClick`. And the alert sound.

#include <QString>

#include <functional>

class QWidget;

namespace varendo {

// Header "Uyari (<countText>)", the message below it. Returns the alert window (it frees itself).
QWidget *PopupMessage(const QString &message, const QString &countText, std::function<void()> onClick = {});

// Plays the program's alert sound without waiting. The sound library (Qt Multimedia) is loaded and the
// sound file written on first use; without the library the system beep plays.
void PlayAlertSound();
// Loads the alert sound now (staff users after the login), so the first alert plays at once.
void PreloadAlertSound();
// Whether the sound library is loaded (diagnostics and tests).
bool AlertSoundLoaded();
// The alert sound as WAV bytes (a short two-tone chime of our own).
QByteArray AlertSoundWav();

} // namespace varendo
