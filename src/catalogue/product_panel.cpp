/*
 * Builds the product information group box: three price labels, up to seven discount-rate labels
 * in three rows, and a note memo whose text can be read but not copied out. setRow fills every
 * value label from one row of a RowSet and blanks any label whose row or column is missing.
 * setRateCaptions and setRateVisible adjust the rate labels later, and updateRows hides a rate row
 * once all of its fields are hidden. The memo blocks copying in three places: key presses,
 * shortcut overrides and, after any key release, by emptying a clipboard that holds text.
 */
#include "product_panel.h"

#include "db_query.h"
#include "display_format.h"
#include "row_set.h"
#include "stock_presentation.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace varendo {

TKopyalanmazNot::TKopyalanmazNot(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("mmBilgi"));
    setReadOnly(true);
    // Removing the context menu takes away the Copy item that a read-only plain text edit would
    // otherwise offer.
    setContextMenuPolicy(Qt::NoContextMenu);
    // No drag-out either: dragging selected text is another way of copying it.
    setAcceptDrops(false);
}

void TKopyalanmazNot::keyPressEvent(QKeyEvent *event)
{
    // Copy, Cut and Ctrl+Insert are accepted and dropped here, so the base class never sees them;
    // every other key, including navigation and selection, goes through.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_Insert)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TKopyalanmazNot::keyReleaseEvent(QKeyEvent *event)
{
    // Runs on every key release over the memo, whatever the key and wherever the clipboard text
    // came from; a clipboard without text is left alone.
    QClipboard *cb = QGuiApplication::clipboard();
    if (cb && cb->mimeData() && cb->mimeData()->hasText())
        cb->clear();
    QPlainTextEdit::keyReleaseEvent(event);
}

bool TKopyalanmazNot::event(QEvent *e)
{
    // The copy shortcut must not reach an application-wide action either.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->matches(QKeySequence::Copy)) {
            e->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

TUrunBilgiPaneli::TUrunBilgiPaneli(QWidget *parent) : QGroupBox(QStringLiteral("Ürün Bilgileri (F12)"), parent)
{
    setObjectName(QStringLiteral("pnlIskonto"));
    // Every value label shares one look: right-aligned in a white bordered box, at least 70 pixels
    // wide.
    auto valueLabel = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setMinimumWidth(70);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #c8c8c8; padding: 1px 4px; }"));
        return l;
    };
    auto *prices = new QGridLayout;
    prices->addWidget(new QLabel(QStringLiteral("Liste Fiyatı"), this), 0, 0);
    m_liste = valueLabel(QStringLiteral("lblListeFiat"));
    prices->addWidget(m_liste, 0, 1);
    prices->addWidget(new QLabel(QStringLiteral("Net Maliyet"), this), 1, 0);
    m_net = valueLabel(QStringLiteral("lblNetMaliyet"));
    prices->addWidget(m_net, 1, 1);
    prices->addWidget(new QLabel(QStringLiteral("KDV'li Net Maliyet"), this), 2, 0);
    m_kdvNet = valueLabel(QStringLiteral("lblKdvNetMaliyet"));
    // Appends a second rule, so the VAT-inclusive net cost is bold on top of the shared box style.
    m_kdvNet->setStyleSheet(m_kdvNet->styleSheet() + QStringLiteral(" QLabel { font-weight: bold; }"));
    prices->addWidget(m_kdvNet, 2, 1);

    // Rates 1..3 general, 4..6 and 7 line discounts: rows of three plus one.
    auto *rates = new QVBoxLayout;
    // Maps a rate index to its layout row: indexes 0..2 go to row 0, 3..5 to row 1, and 6 alone to
    // row 2.
    const int rowOf[7] = {0, 0, 0, 1, 1, 1, 2};
    std::array<QGridLayout *, 3> grids{};
    for (int r = 0; r < 3; ++r) {
        m_rateRows[r] = new QWidget(this);
        m_rateRows[r]->setObjectName(QStringLiteral("pnlIskontoSatir%1").arg(r + 1));
        grids[r] = new QGridLayout(m_rateRows[r]);
        grids[r]->setContentsMargins(0, 0, 0, 0);
        rates->addWidget(m_rateRows[r]);
    }
    for (int i = 0; i < 7; ++i) {
        m_rateCaption[i] = new QLabel(QStringLiteral("İsk.%1").arg(i + 1), this);
        m_rateCaption[i]->setObjectName(QStringLiteral("lblIsk%1").arg(i + 1));
        m_rateValue[i] = valueLabel(QStringLiteral("edtIsk%1").arg(i + 1));
        // Each rate takes a column pair, caption at col and value at col + 1. For example, index 4
        // (İsk.5) gives (4 - 3) * 2 = 2, so columns 2 and 3 of row 1; index 6 gives columns 0 and
        // 1 of row 2.
        const int col = (i < 3 ? i : i < 6 ? i - 3 : 0) * 2;
        grids[rowOf[i]]->addWidget(m_rateCaption[i], 0, col);
        grids[rowOf[i]]->addWidget(m_rateValue[i], 0, col + 1);
    }
    for (QGridLayout *g : grids) {
        for (int c = 0; c < 6; c += 2)
            g->setColumnMinimumWidth(c, 70);
        for (int c = 1; c < 6; c += 2)
            g->setColumnMinimumWidth(c, 70);
        // Column 6 lies after the last pair (columns 0..5) and takes the spare width, so the pairs
        // stay packed to the left.
        g->setColumnStretch(6, 1);
    }
    rates->addStretch();

    m_memo = new TKopyalanmazNot(this);
    m_memo->setPlaceholderText(QStringLiteral("Ürün notu"));

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(prices);
    layout->addSpacing(12);
    layout->addLayout(rates);
    layout->addSpacing(12);
    layout->addWidget(m_memo, 1);
    setMaximumHeight(150);
    // Starts with every value blank, the same as after a cleared search.
    setRow(RowSet(), -1);
}

void TUrunBilgiPaneli::setRow(const RowSet &rows, int row)
{
    const QString mask = QString::fromLatin1(FormatFiyat);
    auto value = [&](const char *column) -> QString {
        const QString col = QString::fromLatin1(column);
        // A negative or out-of-range row, or a column the result lacks, leaves the label empty
        // instead of showing a formatted zero.
        if (row < 0 || row >= rows.rowCount() || !rows.hasColumn(col))
            return QString();
        return FormatFloat(mask, asReal(rows.value(row, col)));
    };
    m_liste->setText(value("liste_fiat"));
    static const char *const rateColumns[7] = {"ORAN1", "ORAN2", "ORAN3", "ORAN4", "ORAN5", "ORAN6", "ORAN7"};
    for (int i = 0; i < 7; ++i)
        m_rateValue[i]->setText(value(rateColumns[i]));
    m_net->setText(value("netmaliyet"));
    m_kdvNet->setText(value("KDVNETMALIYET"));
}

void TUrunBilgiPaneli::setNote(const QString &text) { m_memo->setPlainText(text); }

void TUrunBilgiPaneli::setRateCaptions(const std::array<QString, 7> &captions)
{
    // An empty caption keeps the label's current text, so the default İsk.N stays wherever the
    // settings give no caption.
    for (int i = 0; i < 7; ++i)
        if (!captions[i].isEmpty())
            m_rateCaption[i]->setText(captions[i]);
}

void TUrunBilgiPaneli::setRateVisible(int index, bool visible)
{
    // Out-of-range indexes are ignored.
    if (index < 0 || index >= 7)
        return;
    // The flag is stored because updateRows needs all three flags of a row, not just the one that
    // changed.
    m_rateVisible[index] = visible;
    m_rateCaption[index]->setVisible(visible);
    m_rateValue[index]->setVisible(visible);
    updateRows();
}

void TUrunBilgiPaneli::updateRows()
{
    m_rateRows[0]->setVisible(m_rateVisible[0] || m_rateVisible[1] || m_rateVisible[2]);
    m_rateRows[1]->setVisible(m_rateVisible[3] || m_rateVisible[4] || m_rateVisible[5]);
    m_rateRows[2]->setVisible(m_rateVisible[6]);
}

} // namespace varendo
