#pragma once
// Search-word corrections (tb_robot): each row pairs a right word (d_kelime) with the wrong forms
// users type for it (y_kelime, several forms separated by blanks, commas or semicolons). A word of
// the quick text that is one of the wrong forms is searched as the right word instead.
//
// The corrected text only ever becomes match words: the search binds every word as a value, so a
// correction can change which words are looked for, never what the statement does.

#include <QHash>
#include <QString>
#include <QStringList>

namespace varendo::server {

class ProcContext;

// Wrong form -> right word(s), both folded to the search's ASCII upper case.
using SearchCorrections = QHash<QString, QString>;

// Builds the map from (right word, wrong forms) pairs. A wrong form that is also listed as a right
// word is left alone, so two rows can never send a word round in a circle.
SearchCorrections correctionsFrom(const QList<QPair<QString, QString>> &rows);
// The quick text with each corrected word replaced by its right word(s).
QString correctedText(const QString &metin, const SearchCorrections &corrections);
// The table's corrections (read on every search: the list is small and staff change it at any time).
SearchCorrections loadCorrections(ProcContext &ctx);

} // namespace varendo::server
