#pragma once
// "Hızlı Sipariş": the pad where many lines of "code quantity" are typed, pasted or loaded from a
// .csv file, checked against the catalogue and the ordering rules, and added to the basket at once.

#include "quick_order.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;

class TfrmHizliSiparis : public QDialog {
    Q_OBJECT
public:
    TfrmHizliSiparis(StatementEngine &engine, const TProgramUser &user, QWidget *parent = nullptr);
    ~TfrmHizliSiparis() override;

    QPlainTextEdit *pad() const { return m_pad; }
    DataGrid *grid() const { return m_grid; }
    const QList<PadResult> &results() const { return m_results; }

    // "Kontrol Et": reads the pad and resolves every line.
    void check();
    // Loads a .csv file onto the pad and checks it.
    bool loadFile(const QString &path);
    // "Sepete Ekle": writes the accepted lines in one transaction; the refused ones stay on the pad.
    // Returns the number of basket lines written (0 when nothing was written).
    int addToBasket();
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

    StatementEngine &m_engine;
    const TProgramUser &m_user;
    std::unique_ptr<QuickOrderResolver> m_resolver;
    QList<PadResult> m_results;
    QPlainTextEdit *m_pad = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_add = nullptr;
};

} // namespace varendo
