#pragma once
// pnlIskonto, "Ürün Bilgileri (F12)": prices and discount rates of the current search row and the
// product note, which the user may read but not copy.

#include <QGroupBox>
#include <QPlainTextEdit>

#include <array>

class QLabel;

namespace varendo {

class RowSet;

// The note memo: read-only, no context menu; Ctrl+C is swallowed and every key release empties a
// clipboard that holds text.
class TKopyalanmazNot : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TKopyalanmazNot(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
};

class TUrunBilgiPaneli : public QGroupBox {
    Q_OBJECT
public:
    explicit TUrunBilgiPaneli(QWidget *parent = nullptr);

    // Shows the prices of one row of the search result (row < 0 clears).
    void setRow(const RowSet &rows, int row);
    void setNote(const QString &text);
    // Rate captions (IskKolon1..7) and which rates the user's column flags show; a row of rates whose
    // fields are all hidden hides itself.
    void setRateCaptions(const std::array<QString, 7> &captions);
    void setRateVisible(int index, bool visible);

    TKopyalanmazNot *memo() const { return m_memo; }
    QLabel *rateLabel(int i) const { return m_rateCaption[i]; }
    QLabel *rateValue(int i) const { return m_rateValue[i]; }
    QLabel *listeFiat() const { return m_liste; }
    QLabel *netMaliyet() const { return m_net; }
    QLabel *kdvNetMaliyet() const { return m_kdvNet; }

private:
    void updateRows();
    std::array<QLabel *, 7> m_rateCaption{};
    std::array<QLabel *, 7> m_rateValue{};
    std::array<bool, 7> m_rateVisible{true, true, true, true, true, true, true};
    std::array<QWidget *, 3> m_rateRows{};
    QLabel *m_liste;
    QLabel *m_net;
    QLabel *m_kdvNet;
    TKopyalanmazNot *m_memo;
};

} // namespace varendo
