/*
 * A dialog for editing tb_robot rows, each pairing a right word (d_kelime) with its wrong
 * spellings (y_kelime), keyed by inckeyno. The grid lists every row through RobotSql::Liste, while
 * qryKayit holds the single record being edited. On the first showing the list is loaded, the
 * record query is opened and a new record is started. Leaving the right-word box looks that word
 * up: a row it already has is loaded for editing, otherwise the word goes into a new record.
 * Choosing a grid row loads it by key. Saving folds both words with RobotKatla, then clears the
 * boxes, reloads the list and reopens the record query.
 */
#include "robot_dialog.h"

#include "catalogue_groups.h"
#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "messages.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Upper-cases each user edit with Turkish rules (i becomes İ) and puts the cursor back where it
// was. setText does not emit textEdited, so this does not run again on its own change.
void forceUpper(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = QLocale(QLocale::Turkish).toUpper(text);
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}

// Builds a grid column from Latin-1 name and field strings; the other GridColumn members keep
// their defaults.
GridColumn column(const char *name, const char *field, const QString &caption, int width)
{
    GridColumn c;
    c.name = QString::fromLatin1(name);
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    return c;
}

} // namespace

TfrmRobot::TfrmRobot(StatementEngine &db, QWidget *parent) : TBaseForm(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmRobot"));
    setWindowTitle(RobotTexts::Caption);
    // The record query writes to tb_robot and identifies rows by inckeyno.
    qryKayit->setEngine(&db);
    qryKayit->setTableName(QStringLiteral("tb_robot"));
    qryKayit->setKeyField(QStringLiteral("inckeyno"));

    auto *layout = new QVBoxLayout(contentArea());
    auto *form = new QFormLayout;
    edtDogruKelime = new QLineEdit(contentArea());
    edtDogruKelime->setObjectName(QStringLiteral("edtDogruKelime"));
    edtDogruKelime->setMaxLength(100);
    forceUpper(edtDogruKelime);
    edtYanlisKelimeler = new QLineEdit(contentArea());
    edtYanlisKelimeler->setObjectName(QStringLiteral("edtYanlisKelimeler"));
    edtYanlisKelimeler->setMaxLength(500);
    edtYanlisKelimeler->setToolTip(QStringLiteral("Yanlış yazılışları boşluk veya virgülle ayırınız."));
    forceUpper(edtYanlisKelimeler);
    form->addRow(QStringLiteral("Doğru Kelime"), edtDogruKelime);
    form->addRow(QStringLiteral("Yanlış Kelimeler"), edtYanlisKelimeler);
    layout->addLayout(form);
    auto *hint = new QLabel(QStringLiteral("Aramada yanlış kelimelerden biri yazıldığında doğru kelime aranır. "
                                           "Yanlış yazılışları boşluk veya virgülle ayırınız."),
                            contentArea());
    hint->setObjectName(QStringLiteral("lblRobotBilgi"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    grdRobot = new DataGrid(contentArea());
    grdRobot->setObjectName(QStringLiteral("grdRobot"));
    grdRobot->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRobot->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRobot->tableView()->horizontalHeader()->setStretchLastSection(true);
    grdRobot->addColumn(column("grdRobotSiraNo", "inckeyno", QStringLiteral("Sıra No"), 70));
    grdRobot->addColumn(column("grdRobotDogruKelime", "d_kelime", QStringLiteral("Doğru Kelime"), 200));
    grdRobot->addColumn(column("grdRobotYanlisKelimeler", "y_kelime", QStringLiteral("Yanlış Kelimeler"), 400));
    layout->addWidget(grdRobot, 1);

    connect(edtDogruKelime, &QLineEdit::editingFinished, this, &TfrmRobot::DogruKelimeDegisti);
    // The wrong words are copied into the record on every keystroke, but only while the query is
    // open. Kaydet's check of y_kelime depends on this copy.
    connect(edtYanlisKelimeler, &QLineEdit::textEdited, this, [this](const QString &) {
        if (qryKayit->isOpen())
            qryKayit->setValue(QStringLiteral("y_kelime"), edtYanlisKelimeler->text());
    });
    connect(grdRobot, &DataGrid::activated, this, &TfrmRobot::ListeSatiriSec);
}

TfrmRobot::~TfrmRobot()
{
    // The base dialog hides the window after this part is gone; the focused word box then reports
    // "editing finished", which must no longer reach this form.
    disconnect(edtDogruKelime, nullptr, this, nullptr);
    disconnect(edtYanlisKelimeler, nullptr, this, nullptr);
    disconnect(grdRobot, nullptr, this, nullptr);
}

void TfrmRobot::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // The list load and the new record happen only on the first showing; later showings only call
    // the base class.
    if (m_opened)
        return;
    m_opened = true;
    try {
        ListeYukle();
        kayitAc(RobotSql::Acilis, QStringLiteral(":d_kelime"), QString());
        qryKayit->append();
    } catch (const DbError &e) {
        ShowMessageForm(e.message(), MessageWarning);
    }
    edtDogruKelime->setFocus();
}

void TfrmRobot::ListeYukle()
{
    DbQuery q(m_db, RobotSql::Liste);
    grdRobot->setRowSet(q.exec());
}

// Used for every open: it replaces the statement, binds its single parameter and reopens, dropping
// whatever record was loaded before.
void TfrmRobot::kayitAc(const QString &sql, const QString &param, const QVariant &value)
{
    qryKayit->setSql(sql);
    qryKayit->bind(param, value);
    qryKayit->open();
}

void TfrmRobot::alanlariGoster()
{
    // A negative current row means there is no record, and the box is cleared.
    edtYanlisKelimeler->setText(qryKayit->currentRow() >= 0 ? qryKayit->value(QStringLiteral("y_kelime")).toString()
                                                             : QString());
}

void TfrmRobot::DogruKelimeDegisti()
{
    const QString kelime = edtDogruKelime->text();
    if (kelime.isEmpty())
        return;
    try {
        // The state is read before the lookup, which may reopen the query. For example, just after
        // opening, the state is Insert and "KALEM" is not found, so no record is appended and the
        // word goes into the pending record. If an existing row is being edited, an unknown word
        // starts a new record and clears the wrong words.
        const bool inserting = qryKayit->state() == TRecordQuery::Insert;
        // Looked up as typed: a word saved folded is not found under its Turkish spelling. A word
        // that has its row is edited there, also when a new record was started (the dialog starts
        // one when it opens): otherwise the same right word would be stored twice.
        DbQuery var(m_db, RobotSql::Kelime);
        var.bind(QStringLiteral(":d_kelime"), kelime);
        if (!var.exec().isEmpty()) {
            kayitAc(RobotSql::Kelime, QStringLiteral(":d_kelime"), kelime);
            alanlariGoster();
            return;
        }
        if (!inserting) {
            qryKayit->append();
            edtYanlisKelimeler->clear();
        }
        qryKayit->setValue(QStringLiteral("d_kelime"), kelime);
    } catch (const DbError &e) {
        ShowMessageForm(e.message(), MessageWarning);
    }
}

void TfrmRobot::ListeSatiriSec(int row)
{
    if (row < 0)
        return;
    try {
        // The key comes from the grid's row set at the activated row, so the record is reloaded
        // from the database rather than taken from the grid.
        kayitAc(RobotSql::Anahtar, QStringLiteral(":inckeyno"), grdRobot->rowSet().value(row, u"inckeyno"));
        edtDogruKelime->setText(qryKayit->value(QStringLiteral("d_kelime")).toString());
        alanlariGoster();
        edtYanlisKelimeler->setFocus();
    } catch (const DbError &e) {
        ShowMessageForm(e.message(), MessageWarning);
    }
}

void TfrmRobot::KayitEkle()
{
    // The base class starts the new record; both boxes are emptied so no old text is carried into
    // it.
    TBaseForm::KayitEkle();
    edtDogruKelime->clear();
    edtYanlisKelimeler->clear();
    edtDogruKelime->setFocus();
}

void TfrmRobot::Kaydet()
{
    // Both words are needed; otherwise nothing happens.
    if (edtDogruKelime->text().trimmed().isEmpty() || edtYanlisKelimeler->text().trimmed().isEmpty()
        || !qryKayit->isEditing() || qryKayit->value(QStringLiteral("y_kelime")).toString().isEmpty())
        return;
    try {
        // The trimmed, folded text is written again over the raw text copied on each keystroke, so
        // the stored words are always folded.
        qryKayit->setValue(QStringLiteral("y_kelime"), RobotKatla(edtYanlisKelimeler->text().trimmed()));
        qryKayit->setValue(QStringLiteral("d_kelime"), RobotKatla(edtDogruKelime->text().trimmed()));
        TBaseForm::Kaydet();
        kayitSonrasi();
    } catch (const DbError &e) {
        ShowMessageForm(e.message(), MessageWarning);
    }
}

void TfrmRobot::KayitSil()
{
    // Without an open query and a current row there is nothing to delete, and the question is not
    // asked.
    if (!qryKayit->isOpen() || qryKayit->currentRow() < 0)
        return;
    if (!AskQuestion(RobotTexts::DeleteQuestion))
        return;
    try {
        TBaseForm::KayitSil();
        kayitSonrasi();
    } catch (const DbError &e) {
        ShowMessageForm(e.message(), MessageWarning);
    }
}

void TfrmRobot::Vazgec()
{
    TBaseForm::Vazgec();
    // After the base cancel, both boxes are refilled from the record now current, or cleared when
    // there is none.
    edtDogruKelime->setText(qryKayit->currentRow() >= 0 ? qryKayit->value(QStringLiteral("d_kelime")).toString()
                                                        : QString());
    alanlariGoster();
    edtDogruKelime->setFocus();
}

void TfrmRobot::kayitSonrasi()
{
    edtDogruKelime->clear();
    edtYanlisKelimeler->clear();
    edtDogruKelime->setFocus();
    ListeYukle();
    // Reopens the record query with key 0 and appends nothing; DogruKelimeDegisti starts a new
    // record when the query is not already inserting.
    kayitAc(RobotSql::Anahtar, QStringLiteral(":inckeyno"), 0);
}

} // namespace varendo
