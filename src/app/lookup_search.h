#pragma once
// The lookup kinds and the search statement of the lookup dialog, without widgets.

#include "row_set.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace varendo {

class StatementEngine;

// Lookup kinds, in the order the program numbers them (rbCari = 0).
enum TRehberListType {
    rbCari,
    rbStok,
    rbPlsAcikSepet,
    rbTumAcikSepet,
    rbMusteriAcikSepet,
    rbBekleyenSip,
    rbMusteriSiparis,
    rbMuadil,
    rbTamamlayici,
    rbMusteri,
    rbMarka,
};
inline constexpr int RehberKindCount = rbMarka + 1;

// One search field: its name is the view's column, the search edit's objectName and the grid column.
struct LookupField {
    QString name;
    QString caption;
    int width = 0;
    bool amount = false; // shown with the amount mask, right aligned
};

struct LookupDefinition {
    TRehberListType kind = rbCari;
    QString caption;      // dialog caption
    QString tableName;    // text after "from", ends in a true condition so "and" lines can follow
    QString returnField;
    QList<LookupField> fields;
    QString sortField;    // empty: no ORDER BY
    QString focusField;   // search field focused when the dialog opens; empty: none
    int dialogWidth = 0;
};

const LookupDefinition &lookupDefinition(TRehberListType kind);

// Text as an SQL literal: single quotes around it, inner quotes doubled.
QString QuotedStr(const QString &text);

// The restriction fragments ("AND ..." conditions handed over by the server or built with QuotedStr),
// concatenated in list order without separators.
QString joinRestrictions(const QStringList &fragments);

// LIKE pattern for a typed text: "%" + ToLatinChars(text) + "%", where %, _, [ and the escape character
// of the text itself are escaped so that the search finds what was typed, literally.
inline constexpr QChar LikeEscapeChar = u'!';
QString lookupLikePattern(const QString &typed);

struct LookupStatement {
    QString text;
    QVariantHash params; // names without the colon
};

// One search: the select list, a condition line per filled field (the typed text is bound, never put into
// the statement), the restriction, the sort. `texts` holds the typed text per field, in field order
// (missing or blank entries are not searched).
LookupStatement buildLookupStatement(const QString &tableName, const QStringList &fieldNames,
                                     const QStringList &texts, const QString &restriction,
                                     const QString &sortField);
LookupStatement buildLookupStatement(const LookupDefinition &definition, const QStringList &texts,
                                     const QString &restriction);

// Runs the search on `engine` (throws DbError on failure).
RowSet runLookup(StatementEngine &engine, const LookupStatement &statement);

// The value of `returnField` in `row` as text; empty when the row does not exist.
QString lookupReturnValue(const RowSet &rows, int row, const QString &returnField);

} // namespace varendo
