#pragma once
// Base dialogs: the modal dialog that dims the screen behind it, and the data-entry form TBaseForm.

#include "grid_model.h"
#include "row_set.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace varendo {

class StatementEngine;

// What the dialogs of this folder take from the running program. The main window fills it when it is
// created; tests fill it with their own connection.
struct DialogContext {
    std::function<StatementEngine *()> mainConnection; // dbSirket
    std::function<QWidget *()> mainWindow;             // dialogs centre on it; nullptr: the active window
    QColor formColor{0xFB, 0xF8, 0xF0};                // the main window's colour (P_FormColor)
    GridStyles gridStyles;                             // the main window's grid colours (unset: the platform's)
    // Called when a modal dialog opens and closes (the main window dims the screen behind it when the
    // server setting EkrarKarartma is on).
    std::function<void(QWidget *dialog)> modalBegin;
    std::function<void(QWidget *dialog)> modalEnd;
};
DialogContext &dialogContext();

// A modal dialog of the program: calls the dimming hooks while it is shown modally, takes the main
// window's colour, and is centred on the main window.
class TBaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit TBaseDialog(QWidget *parent = nullptr);
    ~TBaseDialog() override;

    // The main window (or the active window) when `parent` is null: dialogs are created on it.
    static QWidget *defaultParent(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void centreOnMainWindow();

private:
    bool m_dimming = false;
};

// The record a data-entry form edits (`qryKayit`): the rows of one select, a current row, and the
// states closed / browsing / editing / inserting. Writes go to one table, by its key column; column
// names come from the select's result, values are always bound.
class TRecordQuery : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit TRecordQuery(QObject *parent = nullptr);

    void setEngine(StatementEngine *engine) { m_engine = engine; }
    StatementEngine *engine() const { return m_engine; }
    // The table written by post() and deleteRecord(), and its key column (assigned by the server on insert).
    void setTableName(const QString &table) { m_table = table; }
    void setKeyField(const QString &key) { m_key = key; }

    void setSql(const QString &sql);
    void bind(const QString &name, const QVariant &value);
    // Runs the select; the first row becomes current. Throws DbError.
    void open();
    void close();

    State state() const { return m_state; }
    bool isOpen() const { return m_state != Inactive; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }
    int recordCount() const { return m_rows.rowCount(); }
    bool isEmpty() const { return m_rows.rowCount() == 0; }
    int currentRow() const { return m_row; }
    const RowSet &rows() const { return m_rows; }

    QVariant value(const QString &field) const;
    // Sets a field of the current record; a browsed record goes into editing.
    void setValue(const QString &field, const QVariant &value);

    void edit();
    // Starts a new, empty record.
    void append();
    // Writes the edited or new record (update by key / insert) and goes back to browsing. Throws DbError.
    void post();
    // Drops the edit.
    void cancel();
    // Deletes the current record by key. Throws DbError.
    void deleteRecord();

Q_SIGNALS:
    void stateChanged(varendo::TRecordQuery::State state);
    void recordChanged();

private:
    void setState(State state);
    void requireOpen() const;

    StatementEngine *m_engine = nullptr;
    QString m_table;
    QString m_key;
    QString m_sql;
    QVariantHash m_params;
    RowSet m_rows;
    int m_row = -1;
    State m_state = Inactive;
    QVariantHash m_buffer; // edited values by lower-case field name
    QHash<QString, QString> m_bufferNames;
};

// The data-entry form: maximised, Enter moves to the next control, a grey button column "İşlemler" on the
// left with "Kayıt Ekle", "Kayıt Sil", "Kaydet", "Vazgeç" working on `qryKayit`. Subclasses put their
// controls into contentArea().
class TBaseForm : public TBaseDialog {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget *parent = nullptr);

    TRecordQuery *qryKayit;
    QWidget *pnlIslemler;
    QLabel *lblIslemler;
    QPushButton *btnKayitEkle;
    QPushButton *btnKayitSil;
    QPushButton *btnKaydet;
    QPushButton *btnVazgec;

    QWidget *contentArea() const { return m_content; }

protected:
    // The four commands; subclasses refine them (checks, folding) and call the base.
    virtual void KayitEkle();
    virtual void KayitSil();
    virtual void Kaydet();
    virtual void Vazgec();
    // Enables the buttons for the query's state.
    void UpdateButtons();

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_content;
};

} // namespace varendo
