#pragma once
// The lookup dialog: search fields on the left, the rows found on the right, returns the chosen key.

#include "base_form.h"
#include "lookup_search.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace varendo {

class DataGrid;
class StatementEngine;

class TBaseRehberForm : public TBaseDialog {
    Q_OBJECT
public:
    // Searches run on `engine` (the main connection).
    explicit TBaseRehberForm(StatementEngine *engine, QWidget *parent = nullptr);
    ~TBaseRehberForm() override;

    // State of the open dialog.
    QString TableName;        // text after "from"
    QString ReturnField;
    QString ReturnValue;      // empty until a row is chosen
    QString SortField;
    QString FocusControlName; // search field focused when the dialog opens
    QString fKisit;           // restriction appended to every search
    int fPos = 0;             // search fields created so far

    // Adds one search field (label and edit named after the field) and its grid column.
    void TextEditCreate(const QString &AFieldName, const QString &AFieldCaption, int AFieldWidth, bool amount = false);
    // Applies a kind: caption, source, fields, sort, focus, width.
    void applyDefinition(const LookupDefinition &definition);

    // "Bul": runs the search and moves to the grid. A failing search throws DbError (the application's
    // error handler reports it; the dialog stays open).
    void Bul();
    // "Tamam", Enter or double click in the grid: takes the current row's ReturnField and closes;
    // nothing happens while there is no row.
    void Sec();

    // The statement the last search ran (tests, diagnostics).
    const LookupStatement &lastStatement() const { return m_lastStatement; }
    QLineEdit *searchField(const QString &name) const;
    QStringList searchFieldNames() const;

    QWidget *pnlSol;
    QPushButton *btnBul;
    DataGrid *grdRehber;
    QWidget *pnlAlt;
    QPushButton *btnTamam;
    QPushButton *btnIptal;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    void fitHeight();

    StatementEngine *m_engine;
    QScrollArea *m_scroll;
    QVBoxLayout *m_fieldsLayout;
    QList<QLineEdit *> m_edits;
    LookupStatement m_lastStatement;
    bool m_searched = false;
    bool m_shownOnce = false;
};

class TRehber {
public:
    // Opens the lookup of `xRehber` on the main connection with the restriction fragments of
    // `sListKisit` (in list order), modally, and returns the chosen key (empty when nothing was chosen).
    // `bZorunlu` is accepted and not used.
    static QString RehberCreate(TRehberListType xRehber, bool bZorunlu = false,
                                const QStringList &sListKisit = QStringList(), QWidget *parent = nullptr);
    static bool RehberCreate(TRehberListType xRehber, bool bZorunlu, QString &sonuc,
                             const QStringList &sListKisit = QStringList(), QWidget *parent = nullptr);

    // Called with the dialog just before it is shown (tests drive it from here).
    using ShowHook = std::function<void(TBaseRehberForm *dialog)>;
    static void setShowHook(ShowHook hook);
};

} // namespace varendo
