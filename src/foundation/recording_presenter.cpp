/*
 * Records each presenter call as an Entry, in call order. askQuestion takes the next queued
 * answer, or defaultAnswer once the queue is empty, and records the answer it returned. The
 * last-message lookups scan backwards and skip non-message entries.
 */
#include "recording_presenter.h"

namespace varendo {

void RecordingPresenter::showMessage(const QString &text, int kind)
{
    entries.append({Type::Message, text, kind, QString(), false});
}

bool RecordingPresenter::askQuestion(const QString &text)
{
    // For example, with answers holding [false], the first question gets false and every later one
    // gets defaultAnswer.
    const bool answer = answers.isEmpty() ? defaultAnswer : answers.dequeue();
    entries.append({Type::Question, text, -1, QString(), answer});
    return answer;
}

void RecordingPresenter::showSystemError(const QString &text, const QString &caption)
{
    entries.append({Type::SystemError, text, -1, caption, false});
}

QList<QString> RecordingPresenter::texts(Type type) const
{
    QList<QString> out;
    for (const Entry &e : entries)
        if (e.type == type)
            out.append(e.text);
    return out;
}

QString RecordingPresenter::lastMessage() const
{
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (it->type == Type::Message)
            return it->text;
    return QString();
}

int RecordingPresenter::lastKind() const
{
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (it->type == Type::Message)
            return it->kind;
    return -1;
}

} // namespace varendo
