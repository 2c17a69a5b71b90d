#pragma once
// The statement behind ap_Liste / ap_ListeNew / ap_StokBilgiGetir, exposed so that tests and the
// benchmark can run the very same SQLite statement without the procedure layer.

#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace varendo::server {

// A search returns at most this many products: the first matches in the table's order, shown by code.
inline constexpr int SearchRowLimit = 1000;

// The fourteen parameters of the search procedures.
struct SearchCriteria {
    QString metin, marka, cariKod, anaGrup, altGrup1, altGrup2, aracMarka, aracModel, muadil, tamamlayici,
        stokDurum;
    bool kmp = false, yeni = false, isPlasiyer = false;
    bool withPicture = false; // ap_ListeNew: STOK_IMG carries the first picture
};

struct SearchStatement {
    QString sql; // SQLite dialect, ":NAME" parameters
    QVariantHash params;
};

// `useIndex`: the quick text is looked up in the trigram index TB_STOKARAMA (words of three and more
// characters); without it the folded search column is scanned.
SearchStatement buildSearchStatement(const SearchCriteria &criteria, bool useIndex);
SearchStatement buildProductStatement(const QString &stokKodu, const QString &cariKod);

// The quick text as match words: Turkish-folded upper case, split at blanks, longest first.
QStringList searchWords(const QString &text);
// The index query for the words (each a quoted phrase); empty when no word has three characters.
QString ftsQuery(const QStringList &words);
// The TAMAMLAYICI list " ('A1','B2')" as values (quoted values, '' = one quote; unquoted: comma list).
QStringList parseCodeList(const QString &text);

} // namespace varendo::server
