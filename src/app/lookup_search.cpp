/*
 * Holds the fixed table of lookup definitions, builds a parameterised search statement from the
 * texts typed into a lookup's fields, runs it and reads back the chosen row. makeDefinitions
 * builds one definition per lookup kind once, and lookupDefinition hands out references into that
 * static array. buildLookupStatement adds one LIKE line per filled field, whose pattern comes from
 * lookupLikePattern and is bound as a named parameter. It then appends the caller's restriction
 * and the sort. runLookup binds those parameters into a DbQuery and executes it, and
 * lookupReturnValue picks the return field of the chosen row.
 */
#include "lookup_search.h"

#include "ansi_text.h"
#include "db_query.h"
#include "statement_engine.h"

#include <array>

namespace varendo {

namespace {

// Converts the UTF-16 literals of one table entry into a LookupDefinition. An empty literal (u"")
// gives an empty QString, which means no ORDER BY for sortField and no focused search field for
// focusField.
LookupDefinition makeDefinition(TRehberListType kind, const char16_t *caption, const char16_t *table,
                                const char16_t *returnField, QList<LookupField> fields,
                                const char16_t *sort, const char16_t *focus, int width)
{
    LookupDefinition d;
    d.kind = kind;
    d.caption = QString::fromUtf16(caption);
    d.tableName = QString::fromUtf16(table);
    d.returnField = QString::fromUtf16(returnField);
    d.fields = std::move(fields);
    d.sortField = QString::fromUtf16(sort);
    d.focusField = QString::fromUtf16(focus);
    d.dialogWidth = width;
    return d;
}

// A plain text column. money below differs only in setting the amount flag, which right-aligns the
// column and shows it with the amount mask.
LookupField f(const char16_t *name, const char16_t *caption, int width)
{
    return {QString::fromUtf16(name), QString::fromUtf16(caption), width, false};
}

LookupField money(const char16_t *name, const char16_t *caption, int width)
{
    return {QString::fromUtf16(name), QString::fromUtf16(caption), width, true};
}

// The seven columns shared by the two salesperson open-basket lookups, which differ only in
// widths. The widths are given in field order, so w7 belongs to the money column TUTAR.
QList<LookupField> openBasketFields(int w1, int w2, int w3, int w4, int w5, int w6, int w7)
{
    return {f(u"cari_kodu", u"Cari Kod", w1),      f(u"cari_isim", u"Cari İsim", w2),
            f(u"ilce", u"ilçe", w3),               f(u"il", u"İl", w4),
            f(u"PLASIYER_KODU", u"Pls Kodu", w5),  f(u"KALEMADET", u"Adedi", w6),
            money(u"TUTAR", u"Tutarı", w7)};
}

// The entries must stay in the enum's order, because lookupDefinition indexes this array by the
// kind's integer value and never compares it with the kind field. An entry out of place would
// silently serve another kind's definition. Every tableName ends in a "where 1=1" condition so
// that buildLookupStatement can append " and ..." lines without checking whether a WHERE already
// exists. Too many initialisers fail to compile against RehberKindCount.
std::array<LookupDefinition, RehberKindCount> makeDefinitions()
{
    return {{
        makeDefinition(rbCari, u"Cari Rehber", u"VW_CARIBAKIYE where 1=1", u"cari_kod",
                       {f(u"cari_kod", u"Cari Kodu", 120), f(u"cari_isim", u"Cari İsim", 200),
                        f(u"tel1", u"Telefon", 80), f(u"il", u"İl", 80), f(u"ilce", u"İlçe", 80),
                        money(u"BAKIYE_R", u"Bakiye", 100), f(u"PLASIYER_KODU", u"Pls Kodu", 60),
                        f(u"Kosul_Kodu", u"Koşul Kodu", 60), f(u"GRUBU", u"Grup Kodu", 60)},
                       u"cari_kod", u"cari_isim", 1080),
        makeDefinition(rbStok, u"Stok Rehber", u"vw_liste where 1=1", u"stok_kodu",
                       {f(u"stok_kodu", u"Stok Kodu", 80), f(u"stok_adi", u"Stok Adı", 200),
                        f(u"grup_kodu", u"Grup Kodu", 80), f(u"kod_1", u"Kod 1", 80), f(u"kod_2", u"Kod 2", 80)},
                       u"stok_kodu", u"", 800),
        makeDefinition(rbPlsAcikSepet, u"Plasiyer Açık Sepet Rehberi", u"vw_pls_aciksepet where 1=1",
                       u"cari_kodu", openBasketFields(100, 400, 100, 100, 40, 40, 60), u"cari_kodu", u"", 1100),
        makeDefinition(rbTumAcikSepet, u"Tüm Plasiyer Açık Sepet Rehberi", u"vw_pls_aciksepet where 1=1",
                       u"cari_kodu", openBasketFields(80, 300, 100, 100, 40, 40, 60), u"cari_kodu", u"", 950),
        makeDefinition(rbMusteriAcikSepet, u"Tüm Açık Sepet Rehberi", u"vw_musteri_aciksepet where 1=1",
                       u"cari_kodu",
                       {f(u"cari_kodu", u"Cari Kod", 80), f(u"cari_isim", u"Cari İsim", 300),
                        f(u"ilce", u"ilçe", 100), f(u"il", u"İl", 100), f(u"PLASIYER_KODU", u"Pls Kodu", 60),
                        f(u"GRUBU", u"Grup Kodu", 60), f(u"KAYITTARIH", u"Son Ekleme", 80),
                        f(u"KALEMADET", u"Adedi", 40), money(u"TUTAR", u"Tutarı", 70)},
                       u"cari_kodu", u"", 1120),
        makeDefinition(rbBekleyenSip, u"Bekleyen Sipariş Rehberi", u"VW_SIPARIS_TESLIM where 1=1", u"sipno",
                       {f(u"sipno", u"Sipariş No", 120), f(u"cari_kod", u"Cari Kodu", 100),
                        f(u"cari_isim", u"Cari İsim", 220), f(u"Tarih", u"Tarih", 100)},
                       u"TARIH DESC", u"Tarih", 700),
        makeDefinition(rbMusteriSiparis, u"Müşteri Sipariş Rehberi", u"VW_MUSTERI_SIPARIS where 1=1",
                       u"FATIRS_NO",
                       {f(u"FATIRS_NO", u"Sipariş No", 120), f(u"CARI_KOD", u"Cari Kodu", 100),
                        f(u"CARI_ISIM", u"Cari İsim", 220), f(u"TARIH", u"Tarih", 100)},
                       u"TARIH DESC", u"TARIH", 700),
        makeDefinition(rbMuadil, u"Muadil Rehberi", u"vw_liste where 1=1", u"MUADIL_GRUP",
                       {f(u"stok_kodu", u"Stok Kodu", 80), f(u"stok_adi", u"Stok Adı", 200),
                        f(u"grup_kodu", u"Grup Kodu", 80), f(u"kod_1", u"Kod 1", 80), f(u"kod_2", u"Kod 2", 80),
                        f(u"MUADIL_GRUP", u"Muadil Grup", 80)},
                       u"MUADIL_GRUP", u"stok_adi", 800),
        makeDefinition(rbTamamlayici, u"Tamamlayıcı Rehberi", u"TB_TAMAMLAYICI_URUN WHERE 1=1", u"TAMAMLAYICI_ID",
                       {f(u"TAMAMLAYICI_ID", u"Tamamlayıcı ID", 100), f(u"ACIKLAMA", u"Tamamlayıcı Grubu", 300)},
                       u"TAMAMLAYICI_ID", u"ACIKLAMA", 500),
        makeDefinition(rbMusteri, u"Cari Rehber", u"VW_CARI where 1=1", u"cari_kod",
                       {f(u"cari_kod", u"Cari Kodu", 80), f(u"cari_isim", u"Cari İsim", 200),
                        f(u"KOSUL_KODU", u"Koşul Kodu", 80)},
                       u"cari_kod", u"cari_isim", 580),
        makeDefinition(rbMarka, u"Marka Rehberi", u"VW_MARKA where 1=1", u"MARKA", {f(u"MARKA", u"MARKA", 300)},
                       u"", u"MARKA", 700),
    }};
}

} // namespace

// The array is built on the first call only, and the returned reference stays valid until the
// program ends. Q_ASSERT checks the index only in debug builds.
const LookupDefinition &lookupDefinition(TRehberListType kind)
{
    static const std::array<LookupDefinition, RehberKindCount> definitions = makeDefinitions();
    const int i = int(kind);
    Q_ASSERT(i >= 0 && i < RehberKindCount);
    return definitions[size_t(i)];
}

// Doubles every inner single quote and wraps the result in quotes. Example: O'Neil gives
// 'O''Neil', and an empty text gives ''. The reserve is only a size hint, so each doubled quote
// grows the string past it.
QString QuotedStr(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (QChar c : text) {
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}

// No separator is added, so each fragment must carry its own leading space and AND, as " AND
// AYNICARI='x'" does. An empty list gives an empty string.
QString joinRestrictions(const QStringList &fragments)
{
    return fragments.join(QString());
}

// Escapes are applied to the converted text, not the typed one. Example with the escape '!': a
// converted text 50%_a gives %50!%!_a%. A '!' in the text becomes !!, so it also matches only
// itself.
QString lookupLikePattern(const QString &typed)
{
    const QString latin = ToLatinChars(typed);
    QString out;
    // The extra room covers the two surrounding '%' and a few escapes; more escapes simply grow
    // the string.
    out.reserve(latin.size() + 8);
    out += u'%';
    for (QChar c : latin) {
        // '[' opens a character class on SQL Server; escape it as well as the wildcards.
        if (c == u'%' || c == u'_' || c == u'[' || c == LikeEscapeChar)
            out += LikeEscapeChar;
        out += c;
    }
    out += u'%';
    return out;
}

// Example: fields {cari_kod, cari_isim}, texts {"", "ab"} and sort cari_kod give "select
// cari_kod,cari_isim from VW_CARIBAKIYE where 1=1", then one " and dbo.af_EngChange(cari_isim,'')
// LIKE dbo.af_EngChange(:ARA_cari_isim,'') ESCAPE '!'" line, then " ORDER BY cari_kod".
// ARA_cari_isim is bound to the pattern for ab. Lines are joined with newlines.
LookupStatement buildLookupStatement(const QString &tableName, const QStringList &fieldNames,
                                     const QStringList &texts, const QString &restriction,
                                     const QString &sortField)
{
    LookupStatement st;
    QStringList lines;
    lines << QStringLiteral("select ") + fieldNames.join(u',') + QStringLiteral(" from ") + tableName;
    for (int i = 0; i < fieldNames.size(); ++i) {
        // texts may be shorter than the field list; a missing entry counts as empty. Only an empty
        // text is skipped, so a text of spaces still produces a condition.
        const QString typed = i < texts.size() ? texts.at(i) : QString();
        if (typed.isEmpty())
            continue;
        const QString &field = fieldNames.at(i);
        // The parameter name is the field name behind ARA_, so two fields of the same name would
        // share one key in params. The later text would then replace the earlier one.
        const QString param = QStringLiteral("ARA_") + field;
        // Both sides go through the same database function, and the escape character is written
        // into the statement as a quoted literal through QuotedStr. The typed text itself only
        // ever travels as the bound parameter.
        lines << QStringLiteral(" and dbo.af_EngChange(") + field + QStringLiteral(",'') LIKE dbo.af_EngChange(:")
                     + param + QStringLiteral(",'') ESCAPE ") + QuotedStr(QString(LikeEscapeChar));
        st.params.insert(param, lookupLikePattern(typed));
    }
    // The restriction is inserted verbatim after the search lines and before ORDER BY, so it has
    // to begin with its own " AND".
    if (!restriction.isEmpty())
        lines << restriction;
    if (!sortField.isEmpty())
        lines << QStringLiteral(" ORDER BY ") + sortField;
    st.text = lines.join(u'\n');
    return st;
}

// texts are matched to definition.fields by position, so they must follow the definition's field
// order.
LookupStatement buildLookupStatement(const LookupDefinition &definition, const QStringList &texts,
                                     const QString &restriction)
{
    QStringList names;
    names.reserve(definition.fields.size());
    for (const LookupField &field : definition.fields)
        names << field.name;
    return buildLookupStatement(definition.tableName, names, texts, restriction, definition.sortField);
}

// Binds one parameter per filled search field before exec, using the keys exactly as
// buildLookupStatement stored them (without the colon).
RowSet runLookup(StatementEngine &engine, const LookupStatement &statement)
{
    DbQuery query(engine, statement.text);
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
        query.bind(it.key(), it.value());
    return query.exec();
}

// Rows out of range, including -1 for "nothing selected", give an empty string instead of reaching
// into the row set.
QString lookupReturnValue(const RowSet &rows, int row, const QString &returnField)
{
    if (row < 0 || row >= rows.rowCount())
        return QString();
    return asText(rows.value(row, returnField));
}

} // namespace varendo
