#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace varendo {

// One running copy per program file: the first copy listens on a local socket named after the
// program's full path; a second start of the same file asks it to come to the front and ends.
// A copy in another folder has another name and runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &programPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString serverNameFor(const QString &programPath);
    QString serverName() const { return m_name; }

    // True when this is the first copy (it now listens). False when another copy runs; that copy
    // has been asked to raise its window.
    bool tryBecomePrimary();

Q_SIGNALS:
    // Another start of the same program asked this copy to show itself.
    void raiseRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace varendo
