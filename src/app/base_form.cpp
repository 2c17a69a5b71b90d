/*
 * Holds the common dialog base and the record machinery behind the data-entry forms. dialogContext
 * keeps process-wide hooks (main window, main connection, modal begin/end, form colour);
 * TBaseDialog uses them to pick a parent, centre itself and report when it is shown modal.
 * TRecordQuery keeps a fetched RowSet, a current row and an edit buffer keyed by lower-case field
 * name, and writes the buffer back as a generated insert or update. TBaseForm puts a TRecordQuery
 * behind four side-panel buttons whose enabled state follows the query's state.
 */
#include "base_form.h"

#include "db_error.h"
#include "db_query.h"
#include "statement_engine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace varendo {

DialogContext &dialogContext()
{
    // A function-local static gives one context for the whole process, created on first call, so
    // hooks set once are seen by every dialog.
    static DialogContext context;
    return context;
}

// ---------------------------------------------------------------------------------------------------
// TBaseDialog

TBaseDialog::TBaseDialog(QWidget *parent)
    : QDialog(defaultParent(parent))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, dialogContext().formColor);
    setPalette(pal);
}

TBaseDialog::~TBaseDialog()
{
    // If the dialog is destroyed while m_dimming is still set, modalEnd is called here so that
    // each modalBegin still gets its matching modalEnd.
    if (m_dimming && dialogContext().modalEnd)
        dialogContext().modalEnd(this);
}

// Parent order: the given parent, then the main-window hook's result if the hook is set and
// returns non-null, then the active window, which may itself be null.
QWidget *TBaseDialog::defaultParent(QWidget *parent)
{
    if (parent)
        return parent;
    if (dialogContext().mainWindow) {
        if (QWidget *w = dialogContext().mainWindow())
            return w;
    }
    return QApplication::activeWindow();
}

void TBaseDialog::showEvent(QShowEvent *event)
{
    // m_dimming makes modalBegin run once per showing; a second showEvent without a hide in
    // between does not call it again.
    if (isModal() && !m_dimming) {
        m_dimming = true;
        if (dialogContext().modalBegin)
            dialogContext().modalBegin(this);
    }
    centreOnMainWindow();
    QDialog::showEvent(event);
}

void TBaseDialog::hideEvent(QHideEvent *event)
{
    if (m_dimming) {
        m_dimming = false;
        if (dialogContext().modalEnd)
            dialogContext().modalEnd(this);
    }
    QDialog::hideEvent(event);
}

void TBaseDialog::centreOnMainWindow()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QRect area;
    // When the hook is set but returns null, the parent is not tried and the primary screen's
    // available area is used.
    if (QWidget *main = dialogContext().mainWindow ? dialogContext().mainWindow() : parentWidget())
        area = main->window()->frameGeometry();
    else if (QScreen *screen = QApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        QRect r = frameGeometry();
        // For example, a 400x300 dialog over an area centred at (960,540) moves its top-left to
        // about (760,390).
        r.moveCenter(area.center());
        move(r.topLeft());
    }
}

// ---------------------------------------------------------------------------------------------------
// TRecordQuery

namespace {
bool isIdentifier(const QString &name)
{
    // Only ASCII letters, digits and underscore, not starting with a digit, are accepted, because
    // these names are pasted into SQL text. An empty name fails as well.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString checkedIdentifier(const QString &name)
{
    if (!isIdentifier(name))
        throw DbError(QStringLiteral("Geçersiz alan adı: %1").arg(name));
    return name;
}
} // namespace

TRecordQuery::TRecordQuery(QObject *parent)
    : QObject(parent)
{
}

void TRecordQuery::setSql(const QString &sql)
{
    // Parameters bound for the previous text are dropped, so bind must come after setSql.
    m_sql = sql;
    m_params.clear();
}

void TRecordQuery::bind(const QString &name, const QVariant &value)
{
    // A leading ':' is stripped, so bind(":ID", v) and bind("ID", v) set the same parameter.
    m_params.insert(name.startsWith(u':') ? name.mid(1) : name, value);
}

void TRecordQuery::requireOpen() const
{
    if (m_state == Inactive || !m_engine)
        throw DbError(QStringLiteral("Kayıt kümesi kapalı."));
}

void TRecordQuery::setState(State state)
{
    const bool changed = state != m_state;
    m_state = state;
    if (changed)
        Q_EMIT stateChanged(state);
}

void TRecordQuery::open()
{
    if (!m_engine)
        throw DbError(QStringLiteral("Veritabanı bağlantısı yok."));
    DbQuery q(*m_engine, m_sql);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        q.bind(it.key(), it.value());
    m_rows = q.exec();
    // -1 marks that there is no current row in an empty result.
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_buffer.clear();
    m_bufferNames.clear();
    // A reopen while browsing still tells the form that the record changed.
    if (m_state == Browse)
        Q_EMIT stateChanged(Browse);
    // Coming from Inactive, Edit or Insert, this emits the change; coming from Browse, the
    // explicit emit above already did.
    setState(Browse);
    Q_EMIT recordChanged();
}

void TRecordQuery::close()
{
    m_rows = RowSet();
    m_row = -1;
    m_buffer.clear();
    m_bufferNames.clear();
    setState(Inactive);
    Q_EMIT recordChanged();
}

QVariant TRecordQuery::value(const QString &field) const
{
    const QString lower = field.toLower();
    // The buffer wins only while editing. In Insert, a field not yet set reads as null rather than
    // as the current row's value.
    if (isEditing() && m_buffer.contains(lower))
        return m_buffer.value(lower);
    if (m_state == Insert)
        return QVariant();
    if (m_row >= 0 && m_row < m_rows.rowCount() && m_rows.hasColumn(field))
        return m_rows.value(m_row, field);
    return QVariant();
}

void TRecordQuery::setValue(const QString &field, const QVariant &value)
{
    requireOpen();
    // Setting a value while browsing starts an edit, which on an empty result becomes an append.
    if (m_state == Browse)
        edit();
    const QString lower = field.toLower();
    m_buffer.insert(lower, value);
    // Spell the column as the server's result does when it has it.
    const int col = m_rows.columnIndex(field);
    // For example, setValue("NAME", v) on a result with column "Name" stores key "name" with
    // spelling "Name" for the statement.
    m_bufferNames.insert(lower, col >= 0 ? m_rows.columns().at(col) : field);
    Q_EMIT recordChanged();
}

void TRecordQuery::edit()
{
    requireOpen();
    if (isEditing())
        return;
    if (m_row < 0) { // nothing to edit: a new record, as an empty list offers
        append();
        return;
    }
    m_buffer.clear();
    m_bufferNames.clear();
    setState(Edit);
}

void TRecordQuery::append()
{
    requireOpen();
    m_buffer.clear();
    m_bufferNames.clear();
    setState(Insert);
    Q_EMIT recordChanged();
}

void TRecordQuery::post()
{
    requireOpen();
    if (!isEditing())
        return;
    // The names are checked before any SQL is built; a bad name throws and leaves the buffer and
    // state as they were.
    const QString table = checkedIdentifier(m_table);
    const QString key = m_key.isEmpty() ? QString() : checkedIdentifier(m_key);
    QStringList columns;
    QVariantHash params;
    QList<QPair<QString, QVariant>> values;
    int n = 0;
    for (auto it = m_bufferNames.cbegin(); it != m_bufferNames.cend(); ++it) {
        if (!key.isEmpty() && it.key() == key.toLower())
            continue; // the key belongs to the server
        values.append({checkedIdentifier(it.value()), m_buffer.value(it.key())});
    }
    // Sorting by name makes the statement and its P0, P1 numbering independent of hash order:
    // buffered Name and Age give "insert into T (Age,Name) values (:P0,:P1)".
    std::sort(values.begin(), values.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QString sql;
    if (m_state == Insert) {
        QStringList names, marks;
        for (const auto &v : values) {
            const QString p = QStringLiteral("P%1").arg(n++);
            names << v.first;
            marks << u':' + p;
            params.insert(p, v.second);
        }
        if (names.isEmpty())
            throw DbError(QStringLiteral("Kaydedilecek alan yok."));
        sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(u',')
              + QStringLiteral(") values (") + marks.join(u',') + u')';
    } else {
        if (key.isEmpty())
            throw DbError(QStringLiteral("Kayıt anahtarı tanımlı değil."));
        // When only the key was buffered, or nothing, the edit ends without a statement.
        if (values.isEmpty()) {
            cancel();
            return;
        }
        QStringList sets;
        for (const auto &v : values) {
            const QString p = QStringLiteral("P%1").arg(n++);
            sets << v.first + QStringLiteral("=:") + p;
            params.insert(p, v.second);
        }
        // The key value comes from the fetched row, not from the buffer, because the key column is
        // never written.
        params.insert(QStringLiteral("KEYVALUE"), m_rows.value(m_row, key));
        sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(u',') + QStringLiteral(" where ")
              + key + QStringLiteral("=:KEYVALUE");
    }
    // If execute throws, the state and buffer are kept, so the user can correct the values and
    // post again.
    m_engine->execute(sql, params);

    // Keep the written values in the rows the form shows.
    if (m_state == Insert) {
        // When the row set has no columns, the written names become its columns so that the new
        // row can hold them.
        if (m_rows.columnCount() == 0) {
            QStringList cols;
            for (const auto &v : values)
                cols << v.first;
            m_rows = RowSet(cols);
        }
        // The new row starts all null; columns the server fills, such as the key, stay null until
        // the next open.
        QVector<QVariant> row(m_rows.columnCount());
        m_rows.addRow(row);
        m_row = m_rows.rowCount() - 1;
    }
    for (const auto &v : values) {
        // Written columns that the result lacks are not stored in it.
        const int col = m_rows.columnIndex(v.first);
        if (col >= 0)
            m_rows.row(m_row)[col] = v.second;
    }
    m_buffer.clear();
    m_bufferNames.clear();
    setState(Browse);
    Q_EMIT recordChanged();
}

void TRecordQuery::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_bufferNames.clear();
    setState(Browse);
    Q_EMIT recordChanged();
}

void TRecordQuery::deleteRecord()
{
    requireOpen();
    if (isEditing())
        cancel();
    if (m_row < 0 || m_row >= m_rows.rowCount())
        return;
    const QString table = checkedIdentifier(m_table);
    const QString key = checkedIdentifier(m_key);
    m_engine->execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + key
                          + QStringLiteral("=:KEYVALUE"),
                      {{QStringLiteral("KEYVALUE"), m_rows.value(m_row, key)}});
    // The rows are rebuilt without the deleted one. The index then points at the following row, or
    // at the new last row, or at -1 once the set is empty.
    RowSet rest(m_rows.columns());
    for (int i = 0; i < m_rows.rowCount(); ++i)
        if (i != m_row)
            rest.addRow(m_rows.row(i));
    m_rows = rest;
    if (m_row >= m_rows.rowCount())
        m_row = m_rows.rowCount() - 1;
    // The state is unchanged, but this signal makes the form refresh its buttons.
    Q_EMIT stateChanged(m_state);
    Q_EMIT recordChanged();
}

// ---------------------------------------------------------------------------------------------------
// TBaseForm

TBaseForm::TBaseForm(QWidget *parent)
    : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("BaseForm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    qryKayit = new TRecordQuery(this);
    qryKayit->setObjectName(QStringLiteral("qryKayit"));
    // Without a mainConnection hook the query has no engine, and open throws until one is set.
    if (dialogContext().mainConnection)
        qryKayit->setEngine(dialogContext().mainConnection());

    pnlIslemler = new QWidget(this);
    pnlIslemler->setObjectName(QStringLiteral("pnlIslemler"));
    pnlIslemler->setFixedWidth(150);
    pnlIslemler->setAutoFillBackground(true);
    QPalette grey = pnlIslemler->palette();
    grey.setColor(QPalette::Window, QColor(0x73, 0x73, 0x73));
    pnlIslemler->setPalette(grey);

    lblIslemler = new QLabel(QStringLiteral("İşlemler"), pnlIslemler);
    lblIslemler->setObjectName(QStringLiteral("lblIslemler"));
    lblIslemler->setAlignment(Qt::AlignCenter);
    lblIslemler->setMinimumHeight(28);
    lblIslemler->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, pnlIslemler);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(32);
        // With autoDefault off, these buttons never become the default button that Enter would
        // press.
        b->setAutoDefault(false);
        return b;
    };
    btnKayitEkle = makeButton("btnKayitEkle", QStringLiteral("Kayıt Ekle"));
    btnKayitSil = makeButton("btnKayitSil", QStringLiteral("Kayıt Sil"));
    btnKaydet = makeButton("btnKaydet", QStringLiteral("Kaydet"));
    btnVazgec = makeButton("btnVazgec", QStringLiteral("Vazgeç"));

    auto *side = new QVBoxLayout(pnlIslemler);
    side->setContentsMargins(6, 6, 6, 6);
    side->setSpacing(6);
    side->addWidget(lblIslemler);
    for (QPushButton *b : {btnKayitEkle, btnKayitSil, btnKaydet, btnVazgec})
        side->addWidget(b);
    side->addStretch(1);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("pnlIcerik"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlIslemler);
    layout->addWidget(m_content, 1);

    connect(btnKayitEkle, &QPushButton::clicked, this, [this] { KayitEkle(); });
    connect(btnKayitSil, &QPushButton::clicked, this, [this] { KayitSil(); });
    connect(btnKaydet, &QPushButton::clicked, this, [this] { Kaydet(); });
    connect(btnVazgec, &QPushButton::clicked, this, [this] { Vazgec(); });
    connect(qryKayit, &TRecordQuery::stateChanged, this, [this] { UpdateButtons(); });
    // Run once so the buttons match the query's initial state before any signal arrives.
    UpdateButtons();
}

void TBaseForm::KayitEkle()
{
    qryKayit->append();
}

void TBaseForm::KayitSil()
{
    if (qryKayit->isOpen() && qryKayit->currentRow() >= 0)
        qryKayit->deleteRecord();
}

void TBaseForm::Kaydet()
{
    qryKayit->post();
}

void TBaseForm::Vazgec()
{
    qryKayit->cancel();
}

void TBaseForm::UpdateButtons()
{
    const bool open = qryKayit->isOpen();
    // Browsing enables add and delete; Edit or Insert enables save and cancel; a closed query
    // disables all four.
    const bool editing = qryKayit->isEditing();
    btnKayitEkle->setEnabled(open && !editing);
    btnKayitSil->setEnabled(open && !editing);
    btnKaydet->setEnabled(open && editing);
    btnVazgec->setEnabled(open && editing);
}

void TBaseForm::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on, as the data-entry forms always did; buttons and multi-line texts keep their Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && !qobject_cast<QAbstractButton *>(focus) && !qobject_cast<QPlainTextEdit *>(focus)
            && !qobject_cast<QTextEdit *>(focus)) {
            focusNextChild();
            event->accept();
            return;
        }
    }
    TBaseDialog::keyPressEvent(event);
}

void TBaseForm::showEvent(QShowEvent *event)
{
    TBaseDialog::showEvent(event);
    // Maximizing comes after the base showEvent, so the centring there is done on the normal size
    // first.
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
}

} // namespace varendo
