#pragma once

#include <QString>
#include <stdexcept>

namespace varendo {

// A failing database statement or connection. The message is the server's or the driver's own text;
// it never carries a connection string or a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace varendo
