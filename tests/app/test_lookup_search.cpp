// The lookup search statement: what is sent for each kind, and that typed text finds what it says.

#include "lookup_search.h"
#include "lookup_test_engine.h"

#include <QTest>

using namespace varendo;

// This registration lets TRehberListType serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(varendo::TRehberListType)

class TestLookupSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statementPerKind_data();
    void statementPerKind();
    void everyKindIsComplete();
    void restrictionAndSort();
    void quoting_data();
    void quoting();
    void likePattern_data();
    void likePattern();
    void literalSearch_data();
    void literalSearch();
    void emptySearchListsAllWithinRestriction();
    void returnValue();
};

void TestLookupSearch::statementPerKind_data()
{
    QTest::addColumn<TRehberListType>("kind");
    QTest::addColumn<int>("field");   // index of the filled field
    QTest::addColumn<QString>("expected");

    // %1 becomes the field name. Both the column and the bound value pass through the same
    // function, and ESCAPE '!' makes ! the escape character of the pattern.
    const QString like = QStringLiteral(",'') LIKE dbo.af_EngChange(:ARA_%1,'') ESCAPE '!'");
    auto line = [&](const QString &field) -> QString {
        return QStringLiteral("\n and dbo.af_EngChange(") + field + like.arg(field);
    };
    // Each expected text is the table name, which ends in "where 1=1", then one line per filled
    // field, then "\n ORDER BY" and the sort field.
    QTest::newRow("rbCari") << rbCari << 1
        << "select cari_kod,cari_isim,tel1,il,ilce,BAKIYE_R,PLASIYER_KODU,Kosul_Kodu,GRUBU from VW_CARIBAKIYE where 1=1"
               + line("cari_isim") + "\n ORDER BY cari_kod";
    QTest::newRow("rbStok") << rbStok << 0
        << "select stok_kodu,stok_adi,grup_kodu,kod_1,kod_2 from vw_liste where 1=1" + line("stok_kodu")
               + "\n ORDER BY stok_kodu";
    QTest::newRow("rbPlsAcikSepet") << rbPlsAcikSepet << 1
        << "select cari_kodu,cari_isim,ilce,il,PLASIYER_KODU,KALEMADET,TUTAR from vw_pls_aciksepet where 1=1"
               + line("cari_isim") + "\n ORDER BY cari_kodu";
    QTest::newRow("rbTumAcikSepet") << rbTumAcikSepet << 3
        << "select cari_kodu,cari_isim,ilce,il,PLASIYER_KODU,KALEMADET,TUTAR from vw_pls_aciksepet where 1=1"
               + line("il") + "\n ORDER BY cari_kodu";
    QTest::newRow("rbMusteriAcikSepet") << rbMusteriAcikSepet << 6
        << "select cari_kodu,cari_isim,ilce,il,PLASIYER_KODU,GRUBU,KAYITTARIH,KALEMADET,TUTAR from "
           "vw_musteri_aciksepet where 1=1" + line("KAYITTARIH") + "\n ORDER BY cari_kodu";
    // A sort field may carry its own direction, as in TARIH DESC.
    QTest::newRow("rbBekleyenSip") << rbBekleyenSip << 3
        << "select sipno,cari_kod,cari_isim,Tarih from VW_SIPARIS_TESLIM where 1=1" + line("Tarih")
               + "\n ORDER BY TARIH DESC";
    QTest::newRow("rbMusteriSiparis") << rbMusteriSiparis << 0
        << "select FATIRS_NO,CARI_KOD,CARI_ISIM,TARIH from VW_MUSTERI_SIPARIS where 1=1" + line("FATIRS_NO")
               + "\n ORDER BY TARIH DESC";
    QTest::newRow("rbMuadil") << rbMuadil << 5
        << "select stok_kodu,stok_adi,grup_kodu,kod_1,kod_2,MUADIL_GRUP from vw_liste where 1=1"
               + line("MUADIL_GRUP") + "\n ORDER BY MUADIL_GRUP";
    QTest::newRow("rbTamamlayici") << rbTamamlayici << 1
        << "select TAMAMLAYICI_ID,ACIKLAMA from TB_TAMAMLAYICI_URUN WHERE 1=1" + line("ACIKLAMA")
               + "\n ORDER BY TAMAMLAYICI_ID";
    QTest::newRow("rbMusteri") << rbMusteri << 2
        << "select cari_kod,cari_isim,KOSUL_KODU from VW_CARI where 1=1" + line("KOSUL_KODU")
               + "\n ORDER BY cari_kod";
    // rbMarka has no sort field, so no ORDER BY line follows.
    QTest::newRow("rbMarka (no sort)") << rbMarka << 0
        << "select MARKA from VW_MARKA where 1=1" + line("MARKA");
}

void TestLookupSearch::statementPerKind()
{
    QFETCH(TRehberListType, kind);
    QFETCH(int, field);
    QFETCH(QString, expected);
    const LookupDefinition &def = lookupDefinition(kind);
    // The list has one empty entry per field, and an empty entry adds no condition; only the entry
    // at index field is filled.
    QStringList texts(def.fields.size());
    texts[field] = QStringLiteral("ab'c");
    const LookupStatement st = buildLookupStatement(def, texts, QString());
    QCOMPARE(st.text, expected);
    // Exactly one parameter is bound, because only filled fields produce one.
    QCOMPARE(st.params.size(), 1);
    QCOMPARE(st.params.value(QStringLiteral("ARA_") + def.fields.at(field).name).toString(), QStringLiteral("%ab'c%"));
    QVERIFY2(!st.text.contains(u"ab"), "typed text must be bound, not written into the statement");
}

void TestLookupSearch::everyKindIsComplete()
{
    // Every kind returns one of its own columns, focuses one of its own fields, and has a caption.
    for (int k = 0; k < RehberKindCount; ++k) {
        const LookupDefinition &def = lookupDefinition(TRehberListType(k));
        QCOMPARE(int(def.kind), k);
        QVERIFY(!def.caption.isEmpty());
        // Every table name ends in "1=1", so each condition can begin with " and".
        QVERIFY(def.tableName.endsWith(QStringLiteral("1=1")));
        QStringList names;
        for (const LookupField &f : def.fields) {
            QVERIFY(f.width > 0);
            names << f.name;
        }
        QVERIFY2(names.contains(def.returnField), qPrintable(def.caption));
        QVERIFY(def.focusField.isEmpty() || names.contains(def.focusField));
    }
    QCOMPARE(lookupDefinition(rbBekleyenSip).focusField, QStringLiteral("Tarih"));
    QCOMPARE(lookupDefinition(rbTumAcikSepet).fields.at(1).width, 300);
    QCOMPARE(lookupDefinition(rbPlsAcikSepet).fields.at(1).width, 400);
}

void TestLookupSearch::restrictionAndSort()
{
    // Two fragments, in list order, without separators, after the conditions and before the sort.
    const QStringList kisit{QStringLiteral("AND PLASIYER_KODU = '01'"),
                            QStringLiteral("AND AYNICARI <> '' AND AYNICARI =") + QuotedStr(QStringLiteral("A'1"))};
    const QString restriction = joinRestrictions(kisit);
    // The fragments are joined with nothing between them, so '01' runs straight into AND.
    QCOMPARE(restriction, QStringLiteral("AND PLASIYER_KODU = '01'AND AYNICARI <> '' AND AYNICARI ='A''1'"));
    const LookupDefinition &def = lookupDefinition(rbMusteri);
    // For rbMusteri the fields are cari_kod, cari_isim and KOSUL_KODU; the empty middle entry adds
    // no line.
    const LookupStatement st = buildLookupStatement(def, {QStringLiteral("x"), QString(), QStringLiteral("y")},
                                                    restriction);
    const QStringList lines = st.text.split(u'\n');
    // The five lines are the select, the cari_kod condition, the KOSUL_KODU condition, the
    // restriction on its own line, and the sort.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.at(1).contains(QStringLiteral(":ARA_cari_kod")));
    QVERIFY(lines.at(2).contains(QStringLiteral(":ARA_KOSUL_KODU")));
    QCOMPARE(lines.at(3), restriction);
    // The sort line keeps the leading space that follows its newline.
    QCOMPARE(lines.at(4), QStringLiteral(" ORDER BY cari_kod"));
}

void TestLookupSearch::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "ABC" << "'ABC'";
    QTest::newRow("empty") << "" << "''";
    QTest::newRow("one quote") << "O'NEIL" << "'O''NEIL'";
    // Each of the two quotes is doubled, making four, and the outer pair brings the total to six.
    QTest::newRow("quotes only") << "''" << "''''''";
    QTest::newRow("injection") << "x' OR '1'='1" << "'x'' OR ''1''=''1'";
    QTest::newRow("turkish") << "ŞİŞLİ" << "'ŞİŞLİ'";
}

void TestLookupSearch::quoting()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(QuotedStr(text), quoted);
}

void TestLookupSearch::likePattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("plain") << "fren" << "%fren%";
    // Turkish letters are replaced by other single characters in both cases before the text is
    // wrapped in %.
    QTest::newRow("turkish to latin") << "ŞİŞLİ ığ" << "%ÞÝÞLÝ ýð%";
    // % and _ get a ! in front so they match literally, and then the whole text is wrapped in %.
    QTest::newRow("wildcards literal") << "10%_a" << "%10!%!_a%";
    // [ and the escape character ! itself are also prefixed with !, while ] is left as it is.
    QTest::newRow("bracket and escape") << "[x]!" << "%![x]!!%";
    // The quote is not doubled, because the pattern is bound as a parameter.
    QTest::newRow("quote kept for binding") << "a'b" << "%a'b%";
}

void TestLookupSearch::likePattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QCOMPARE(lookupLikePattern(typed), pattern);
}

namespace {
// The names hold LIKE wildcards, a quote, brackets, the escape character, SQL-shaped text and
// Turkish letters. Inserting them with bound parameters stores each one exactly as written.
void fillCustomers(test::SqliteLookupEngine &db)
{
    db.run(QStringLiteral("create table VW_CARI (cari_kod text, cari_isim text, KOSUL_KODU text, PLASIYER_KODU text)"));
    const char *rows[][4] = {
        {"C1", "O'NEIL OTO", "K1", "01"},      {"C2", "YÜZDE 100% PARÇA", "K1", "01"},
        {"C3", "A_B MOTOR", "K2", "02"},       {"C4", "AXB MOTOR", "K2", "01"},
        {"C5", "x' OR '1'='1", "K3", "01"},    {"C6", "[AB] TİCARET", "K3", "02"},
        {"C7", "ŞİŞLİ OTOMOTİV", "K1", "01"},  {"C8", "ABC; DROP TABLE VW_CARI; --", "K1", "01"},
        {"C9", "SISLI YEDEK", "K2", "02"},     {"C10", "A!B LTD", "K2", "01"},
    };
    for (auto &r : rows)
        db.execute(QStringLiteral("insert into VW_CARI values (:a,:b,:c,:d)"),
                   {{"a", QString::fromUtf8(r[0])}, {"b", QString::fromUtf8(r[1])},
                    {"c", QString::fromUtf8(r[2])}, {"d", QString::fromUtf8(r[3])}});
}

// The codes are sorted as strings, so expected lists need no particular result order; "C10" sorts
// before "C2".
QStringList codes(const RowSet &rows)
{
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << lookupReturnValue(rows, i, QStringLiteral("cari_kod"));
    out.sort();
    return out;
}
} // namespace

void TestLookupSearch::literalSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("quote") << "O'NEIL" << QStringList{"C1"};
    QTest::newRow("percent") << "100%" << QStringList{"C2"};
    // The lone % is escaped, so it matches only names that contain a percent sign.
    QTest::newRow("lone percent") << "%" << QStringList{"C2"};
    // The underscore is literal, so AXB MOTOR (C4) is not matched.
    QTest::newRow("underscore") << "A_B" << QStringList{"C3"};
    QTest::newRow("injection text") << "' OR '1'='1" << QStringList{"C5"};
    QTest::newRow("bracket") << "[AB]" << QStringList{"C6"};
    QTest::newRow("sql fragment") << "; DROP TABLE" << QStringList{"C8"};
    QTest::newRow("escape char") << "A!B" << QStringList{"C10"};
    // Folding on both sides lets "şişli" match both ŞİŞLİ OTOMOTİV and SISLI YEDEK.
    QTest::newRow("turkish letters match folded") << "şişli" << QStringList{"C7", "C9"};
    QTest::newRow("nothing") << "ZZZ" << QStringList{};
}

void TestLookupSearch::literalSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    test::SqliteLookupEngine db;
    fillCustomers(db);
    const LookupDefinition &def = lookupDefinition(rbMusteri);
    // Index 1 of the rbMusteri fields is cari_isim.
    const LookupStatement st = buildLookupStatement(def, {QString(), typed, QString()}, QString());
    QCOMPARE(codes(runLookup(db, st)), found);
    // the table is still there after a search for an SQL fragment
    QCOMPARE(runLookup(db, buildLookupStatement(def, {}, QString())).rowCount(), 10);
}

void TestLookupSearch::emptySearchListsAllWithinRestriction()
{
    test::SqliteLookupEngine db;
    fillCustomers(db);
    const LookupDefinition &def = lookupDefinition(rbMusteri);
    const QString kisit = joinRestrictions({QStringLiteral(" AND PLASIYER_KODU = '01'"),
                                            QStringLiteral(" AND KOSUL_KODU <> 'K3'")});
    const RowSet rows = runLookup(db, buildLookupStatement(def, {}, kisit));
    QCOMPARE(codes(rows), (QStringList{"C1", "C10", "C2", "C4", "C7", "C8"}));
    // sorted by cari_kod as text
    QCOMPARE(lookupReturnValue(rows, 0, QStringLiteral("cari_kod")), QStringLiteral("C1"));
    // ORDER BY cari_kod compares text, so C10 comes before C2.
    QCOMPARE(lookupReturnValue(rows, 1, QStringLiteral("cari_kod")), QStringLiteral("C10"));
    // a filled field and the restriction together
    const RowSet motor = runLookup(db, buildLookupStatement(def, {QString(), QStringLiteral("motor")}, kisit));
    QCOMPARE(codes(motor), QStringList{"C4"});
}

void TestLookupSearch::returnValue()
{
    RowSet rows(QStringList{QStringLiteral("MUADIL_GRUP"), QStringLiteral("stok_kodu")});
    rows.addRow({42, QStringLiteral("A")});
    // The column name matches regardless of case, and the integer comes back as the text "42".
    QCOMPARE(lookupReturnValue(rows, 0, QStringLiteral("muadil_grup")), QStringLiteral("42"));
    // A row past the end gives an empty string, and so does an empty RowSet.
    QCOMPARE(lookupReturnValue(rows, 1, QStringLiteral("MUADIL_GRUP")), QString());
    QCOMPARE(lookupReturnValue(RowSet(), 0, QStringLiteral("x")), QString());
}

QTEST_GUILESS_MAIN(TestLookupSearch)
#include "test_lookup_search.moc"
