#pragma once
// "Hızlı Sipariş": the pad where many lines of "code quantity" are typed, pasted or loaded from a
// .csv file, checked against the catalogue and the ordering rules, and added to the basket at once.

#include "quick_order.h"

#include <QDialog>
#include <QSet>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

// The pad reaches the database through `engine` on every use (nullptr: not connected), so it stays
// usable when the link is reopened underneath it: lines that could not be sent because the link was
// lost stay on the pad and go with "Sepete Ekle" once the link is back. Lines left unsent when the
// pad is closed come back the next time it is opened for the same customer.
class TfrmHizliSiparis : public QDialog {
    Q_OBJECT
public:
    TfrmHizliSiparis(std::function<StatementEngine *()> engine, const TProgramUser &user, const TProperties &props,
                     QWidget *parent = nullptr);
    ~TfrmHizliSiparis() override;

    QPlainTextEdit *pad() const { return m_pad; }
    DataGrid *grid() const { return m_grid; }
    const QList<PadResult> &results() const { return m_results; }

    // "Kontrol Et": reads the pad and resolves every line.
    void check();
    // Loads a .csv file onto the pad and checks it.
    bool loadFile(const QString &path);
    // "Sepete Ekle": asks each accepted line's product warning and open-order question (as the
    // quantity dialog does; "Hayır" keeps the line off the basket and on the pad), then writes the
    // accepted lines in one transaction; the refused ones stay on the pad. Returns the number of
    // basket lines written (0 when nothing was written).
    int addToBasket();
    // True after a send failed because the link was lost, until the lines are sent.
    bool waitingForLink() const { return m_waiting; }
    // A "several products" line (or any resolved line) gets the product the user picked.
    void chooseProduct(int row, const QString &stokKodu);

    // Called after lines were written (the basket page reopens its listing).
    std::function<void()> afterWrite;
    // Picks one of the candidates of a line; replaceable in tests. Empty = cancelled.
    std::function<QString(const PadResult &)> pickCandidate;

private:
    void showResults();
    void onActivated(int row);
    void chooseFile();
    void linkChanged();
    QuickOrderResolver *resolver();
    void done(int result) override;

    std::function<StatementEngine *()> m_engine;
    const TProgramUser &m_user;
    const TProperties &m_props;
    std::unique_ptr<QuickOrderResolver> m_resolver;
    StatementEngine *m_resolverEngine = nullptr; // the link the resolver was made for
    QSet<int> m_confirmed;                       // rows whose questions were answered "Evet"
    bool m_waiting = false;
    QList<PadResult> m_results;
    QPlainTextEdit *m_pad = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_add = nullptr;
};

} // namespace varendo
