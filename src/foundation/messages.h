#pragma once

#include <QString>

namespace varendo {

// Message kinds of ShowMessageForm.
enum MessageKind { MessagePositive = 0, MessageAttention = 1, MessageWarning = 2 };

// Shows the user's messages. The program installs the dialogs (DialogPresenter); tests install a
// RecordingPresenter. Every user message of the program passes through one of these.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void showMessage(const QString &text, int kind) = 0;
    virtual bool askQuestion(const QString &text) = 0;
    // The system's error box (error icon, OK button) with its own caption.
    virtual void showSystemError(const QString &text, const QString &caption) = 0;
};

// Installs a presenter (not owned; nullptr restores the default, which writes to the log and answers
// "no"). Returns the previous one.
MessagePresenter *SetMessagePresenter(MessagePresenter *presenter);
MessagePresenter *CurrentMessagePresenter();

// Modal message with the picture of the kind (0 positive, 1 attention, 2 warning).
void ShowMessageForm(const QString &text, int kind);
// Modal yes/no question ("Onay", "Evet"/"Hayır"); true only for "Evet".
bool AskQuestion(const QString &text);
// The system error box, for example "Ini dosyadan okunamadı" / "Hata".
void ShowSystemError(const QString &text, const QString &caption);

} // namespace varendo
