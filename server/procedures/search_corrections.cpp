/*
 * Builds and applies the search-word correction map: loadCorrections reads every tb_robot row,
 * correctionsFrom folds both sides into a wrong-to-right map, and correctedText swaps matching
 * words of the quick text. The map is rebuilt on each load and not kept anywhere between calls.
 */
#include "procedures/search_corrections.h"
#include "procedure_registry.h"
#include "server_functions.h"

#include <QRegularExpression>
#include <QSet>

namespace varendo::server {

namespace {

QStringList formsOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    return turkishFold(text).split(separators, Qt::SkipEmptyParts);
}

} // namespace

SearchCorrections correctionsFrom(const QList<QPair<QString, QString>> &rows)
{
    QSet<QString> rightWords;
    for (const auto &r : rows)
        rightWords.insert(turkishFold(r.first).simplified());
    SearchCorrections map;
    for (const auto &r : rows) {
        const QString right = turkishFold(r.first).simplified();
        if (right.isEmpty())
            continue;
        for (const QString &wrong : formsOf(r.second)) {
            // A wrong form listed under two right words keeps the first row's right word, so the
            // result follows the order in which the rows arrive.
            if (wrong == right || rightWords.contains(wrong) || map.contains(wrong))
                continue;
            map.insert(wrong, right);
        }
    }
    return map;
}

QString correctedText(const QString &metin, const SearchCorrections &corrections)
{
    if (corrections.isEmpty())
        return metin;
    // Only blanks split the text here, after folding. For example, with BALATTA mapped to BALATA,
    // "fren balatta" becomes "FREN BALATA".
    QStringList words = turkishFold(metin).split(u' ', Qt::SkipEmptyParts);
    bool changed = false;
    for (QString &w : words) {
        const auto it = corrections.constFind(w);
        if (it != corrections.constEnd()) {
            w = *it;
            changed = true;
        }
    }
    // When no word matched, the caller gets its own text back unfolded, not the upper-cased split
    // form.
    return changed ? words.join(u' ') : metin;
}

SearchCorrections loadCorrections(ProcContext &ctx)
{
    const RowSet rows = ctx.query(QStringLiteral("SELECT d_kelime, y_kelime FROM tb_robot"));
    QList<QPair<QString, QString>> pairs;
    pairs.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        pairs.append({rows.value(r, 0).toString(), rows.value(r, 1).toString()});
    return correctionsFrom(pairs);
}

} // namespace varendo::server
