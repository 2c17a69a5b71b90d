/*
 * Routes messages, questions and system errors to the presenter set through SetMessagePresenter,
 * and falls back to a log presenter while none is set. The current presenter sits in an atomic
 * pointer. It is not owned here and must stay alive while set.
 */
#include "messages.h"

#include <QDebug>

#include <atomic>

namespace varendo {

namespace {

// Without a screen (tools, early start-up) messages go to the log and questions are answered "no".
class LogPresenter : public MessagePresenter {
public:
    void showMessage(const QString &text, int kind) override { qInfo().noquote() << "message" << kind << text; }
    bool askQuestion(const QString &text) override
    {
        qInfo().noquote() << "question (answered no)" << text;
        return false;
    }
    void showSystemError(const QString &text, const QString &caption) override
    {
        qWarning().noquote() << caption << text;
    }
};

LogPresenter logPresenter;
std::atomic<MessagePresenter *> current{nullptr};

MessagePresenter &presenter()
{
    MessagePresenter *p = current.load();
    return p ? *p : logPresenter;
}

} // namespace

MessagePresenter *SetMessagePresenter(MessagePresenter *p)
{
    // Returns the previous presenter so the caller can restore it. Passing nullptr brings back the
    // log presenter.
    return current.exchange(p);
}

MessagePresenter *CurrentMessagePresenter()
{
    return current.load();
}

void ShowMessageForm(const QString &text, int kind)
{
    presenter().showMessage(text, kind);
}

bool AskQuestion(const QString &text)
{
    return presenter().askQuestion(text);
}

void ShowSystemError(const QString &text, const QString &caption)
{
    presenter().showSystemError(text, caption);
}

} // namespace varendo
