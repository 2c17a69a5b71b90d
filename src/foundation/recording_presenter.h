#pragma once

#include "messages.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace varendo {

// Test presenter: records every message, question and error box, and answers questions from a queue
// (then with defaultAnswer). Install it for a scope with ScopedPresenter.
class RecordingPresenter : public MessagePresenter {
public:
    enum class Type { Message, Question, SystemError };
    struct Entry {
        Type type;
        QString text;
        int kind = -1;     // messages only
        QString caption;   // system errors only
        bool answer = false; // questions only
    };

    QList<Entry> entries;
    QQueue<bool> answers;
    bool defaultAnswer = true;

    void showMessage(const QString &text, int kind) override;
    bool askQuestion(const QString &text) override;
    void showSystemError(const QString &text, const QString &caption) override;

    // Texts of the recorded entries of one type, in order.
    QList<QString> texts(Type type) const;
    QList<QString> messages() const { return texts(Type::Message); }
    QList<QString> questions() const { return texts(Type::Question); }
    QList<QString> systemErrors() const { return texts(Type::SystemError); }
    // The last message's text and kind (empty / -1 when none).
    QString lastMessage() const;
    int lastKind() const;
    void clear() { entries.clear(); answers.clear(); }
};

// Installs a presenter for the lifetime of this object and restores the previous one.
class ScopedPresenter {
public:
    explicit ScopedPresenter(MessagePresenter *presenter) : m_previous(SetMessagePresenter(presenter)) {}
    ~ScopedPresenter() { SetMessagePresenter(m_previous); }
    ScopedPresenter(const ScopedPresenter &) = delete;
    ScopedPresenter &operator=(const ScopedPresenter &) = delete;

private:
    MessagePresenter *m_previous;
};

} // namespace varendo
