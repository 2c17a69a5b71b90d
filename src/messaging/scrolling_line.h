#pragma once
// The news line under the customer's name: one text scrolling from right to left, bold yellow on
// dark grey; the hint shows the whole text.

#include <QWidget>

class QTimer;

namespace varendo {

class TScrollingLine : public QWidget {
    Q_OBJECT
public:
    explicit TScrollingLine(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // Milliseconds between two one-pixel steps (the design value is 50).
    void setScrollDelay(int ms);
    int scrollDelay() const { return m_delay; }
    void startScrolling();
    void stopScrolling();
    bool isScrolling() const;
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_delay = 50;
    int m_offset = 0;
    QTimer *m_step;
};

} // namespace varendo
