/*
 * Reads and writes the basket table for one StatementEngine, using the statements in BasketSql and
 * the stored procedure ap_Sepet. Every line write goes through the same path: writeLocked or
 * writeQuantities opens a Transaction, writeInTransaction looks the (customer, product) line up,
 * then updates it or inserts it, and the whole write is retried once on DbError. BasketWriter
 * stamps who wrote a line, and BasketScope chooses whether marking, deleting and listing apply to
 * the user's own lines or to the whole customer basket. writeBalance pairs a balance action with a
 * new basket line in a single transaction.
 */
#include "basket_store.h"

#include "db_error.h"
#include "db_query.h"
#include "program_user.h"
#include "statement_engine.h"

#include <QDate>
#include <QLocale>

namespace varendo {

// kayitId is the salesperson code for a salesperson and the customer code for anyone else;
// plasiyermi is the "E"/"H" flag the SQL expects.
BasketWriter BasketWriter::fromUser(const TProgramUser &user)
{
    BasketWriter w;
    w.plasiyermi = user.isSalesperson() ? QStringLiteral("E") : QStringLiteral("H");
    w.plasiyerKodu = user.PlasiyerKodu;
    w.terminalNo = user.TerninalNo;
    w.kayitId = user.isSalesperson() ? user.PlasiyerKodu : user.CariKodu;
    return w;
}

// tumu true means the whole customer basket, and false limits statements to this user's
// salesperson flag, code and terminal.
BasketScope BasketScope::fromUser(const TProgramUser &user, bool tumu)
{
    BasketScope s;
    s.cariKodu = user.CariKodu;
    s.plasiyermi = user.isSalesperson() ? QStringLiteral("E") : QStringLiteral("H");
    s.plasiyerKodu = user.PlasiyerKodu;
    s.terminalNo = user.TerninalNo;
    s.tumu = tumu;
    return s;
}

// Only the first matching row is read. When there is none, found stays false and the other fields
// keep their defaults, which writeInTransaction then binds for a new line.
BasketLine BasketStore::lookup(const QString &cariKodu, const QString &stokKodu)
{
    DbQuery q(m_engine, BasketSql::Lookup);
    q.bind(QStringLiteral(":stok_kodu"), stokKodu).bind(QStringLiteral(":cari_kodu"), cariKodu);
    q.exec();
    BasketLine line;
    if (!q.first())
        return line;
    line.found = true;
    line.inckeyno = q.value(u"inckeyno").toLongLong();
    line.miktar = q.real(u"miktar");
    line.cepIsk = q.real(u"cep_isk");
    line.kayitId = q.text(u"kayit_id");
    line.spNot = q.text(u"sp_not");
    line.ozelFiyat = q.real(u"OZELFIYAT");
    return line;
}

namespace {
// Commits on success, rolls back on every other way out.
class Transaction {
public:
    // The transaction begins as soon as the guard is built, so each retry attempt in writeLocked
    // gets a fresh one.
    explicit Transaction(StatementEngine &e) : m_e(e) { m_e.beginTransaction(); }
    // A rollback error is swallowed because this destructor runs while a DbError is unwinding;
    // letting a second exception out would terminate the program.
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_e.rollback();
            } catch (...) {
            }
        }
    }
    // m_done is set only after commit returns, so a failing commit still leads to a rollback
    // attempt.
    void commit()
    {
        m_e.commit();
        m_done = true;
    }

private:
    StatementEngine &m_e;
    bool m_done = false;
};
} // namespace

// The caller must already hold a Transaction. A nullopt cepIsk, note or ozelFiyat keeps the value
// stored on an existing line, or the empty line's default on an insert. Given values are rounded
// to two places.
qint64 BasketStore::writeInTransaction(const QString &cariKodu, const QString &stokKodu, Decimal miktar,
                                       const std::optional<Decimal> &cepIsk, const std::optional<QString> &note,
                                       const std::optional<Decimal> &ozelFiyat, const BasketWriter &writer)
{
    const BasketLine line = lookup(cariKodu, stokKodu);
    // The chosen statement decides the key binds below: an update targets the row by inckeyno,
    // while an insert supplies the customer and product codes.
    DbQuery q(m_engine, line.found ? BasketSql::Update : BasketSql::Insert);
    q.bind(QStringLiteral(":miktar"), miktar.toDouble());
    q.bind(QStringLiteral(":cep_isk"), cepIsk ? cepIsk->rounded(2).toDouble() : line.cepIsk);
    q.bind(QStringLiteral(":plasiyermi"), writer.plasiyermi);
    q.bind(QStringLiteral(":plasiyer_kodu"), writer.plasiyerKodu);
    q.bind(QStringLiteral(":terminal_no"), writer.terminalNo);
    q.bind(QStringLiteral(":kayit_id"), writer.kayitId);
    q.bind(QStringLiteral(":sp_not"), note ? *note : line.spNot);
    q.bind(QStringLiteral(":OZELFIYAT"), ozelFiyat ? ozelFiyat->rounded(2).toDouble() : line.ozelFiyat);
    if (line.found) {
        q.bind(QStringLiteral(":inckeyno"), line.inckeyno);
    } else {
        q.bind(QStringLiteral(":cari_kodu"), cariKodu);
        q.bind(QStringLiteral(":stok_kodu"), stokKodu);
    }
    q.exec();
    if (line.found)
        return line.inckeyno;
    // After an insert the new row's key is not known, so the line is looked up again inside the
    // same transaction to return it.
    return lookup(cariKodu, stokKodu).inckeyno;
}

qint64 BasketStore::writeLocked(const QString &cariKodu, const QString &stokKodu, Decimal miktar,
                                const std::optional<Decimal> &cepIsk, const std::optional<QString> &note,
                                const std::optional<Decimal> &ozelFiyat, const BasketWriter &writer)
{
    // Twice at most: a server with a uniqueness rule on (customer, product) refuses the second of two
    // simultaneous inserts; the line found then is updated instead.
    for (int attempt = 0;; ++attempt) {
        // A DbError on attempt 0 leaves the try block, the Transaction destructor rolls back, and
        // the loop runs once more, when lookup finds the other workstation's line and updates it.
        // Other exception types are not caught and propagate on the first try.
        try {
            Transaction tx(m_engine);
            const qint64 key = writeInTransaction(cariKodu, stokKodu, miktar, cepIsk, note, ozelFiyat, writer);
            tx.commit();
            return key;
        } catch (const DbError &) {
            // On the second failure the DbError reaches the caller.
            if (attempt >= 1)
                throw;
        }
    }
}

// The lines are written all-or-nothing. The returned count is the size of the list given, since
// any failure throws instead of returning.
int BasketStore::writeQuantities(const QString &cariKodu, const QList<QPair<QString, Decimal>> &lines,
                                 const BasketWriter &writer)
{
    // The same retry as a single line: the whole set is written again when a simultaneous insert of
    // another workstation made the first attempt fail.
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction tx(m_engine);
            for (const auto &l : lines)
                writeInTransaction(cariKodu, l.first, l.second, std::nullopt, std::nullopt, std::nullopt, writer);
            tx.commit();
            return int(lines.size());
        } catch (const DbError &) {
            if (attempt >= 1)
                throw;
        }
    }
}

qint64 BasketStore::writeLine(const QString &cariKodu, const QString &stokKodu, Decimal miktar, Decimal cepIsk,
                              const QString &note, Decimal ozelFiyat, const BasketWriter &writer)
{
    // The note is cut to its first 35 characters. All three optional values are present here, so
    // they overwrite whatever the line held.
    return writeLocked(cariKodu, stokKodu, miktar, cepIsk, note.left(35), ozelFiyat, writer);
}

qint64 BasketStore::writeQuantity(const QString &cariKodu, const QString &stokKodu, Decimal miktar,
                                  const BasketWriter &writer)
{
    // A new line gets pocket discount 0, an empty note and no special price (the columns' defaults
    // through the bound values of an empty line).
    return writeLocked(cariKodu, stokKodu, miktar, std::nullopt, std::nullopt, std::nullopt, writer);
}

void BasketStore::markAll(const BasketScope &scope, bool onay)
{
    // The user clause is appended only when the scope is not the whole basket, and its three
    // parameters are bound only in that case.
    QString sql = BasketSql::MarkAll;
    if (!scope.tumu)
        sql += u' ' + BasketSql::MarkAllUser;
    DbQuery q(m_engine, sql);
    q.bind(QStringLiteral(":onay"), onay ? 1 : 0).bind(QStringLiteral(":cari_kodu"), scope.cariKodu);
    if (!scope.tumu) {
        q.bind(QStringLiteral(":plasiyermi"), scope.plasiyermi);
        q.bind(QStringLiteral(":plasiyer_kodu"), scope.plasiyerKodu);
        q.bind(QStringLiteral(":terminal_no"), scope.terminalNo);
    }
    q.exec();
}

void BasketStore::markLine(qint64 inckeyno, bool onay)
{
    DbQuery q(m_engine, BasketSql::MarkLine);
    // onay is stored as 1 or 0.
    q.bind(QStringLiteral(":onay"), onay ? 1 : 0).bind(QStringLiteral(":inckeyno"), inckeyno);
    q.exec();
}

void BasketStore::deleteLine(qint64 inckeyno)
{
    DbQuery q(m_engine, BasketSql::DeleteLine);
    q.bind(QStringLiteral(":KEY"), inckeyno);
    q.exec();
}

namespace {
// Shared by deleteBasket and satisfiable, whose statements take the same five named parameters;
// TUMU is bound as a bool.
void bindScope(DbQuery &q, const BasketScope &s)
{
    q.bind(QStringLiteral(":CARIKOD"), s.cariKodu);
    q.bind(QStringLiteral(":PLASIYERMI"), s.plasiyermi);
    q.bind(QStringLiteral(":PLASIYERKODU"), s.plasiyerKodu);
    q.bind(QStringLiteral(":TERMINALNO"), s.terminalNo);
    q.bind(QStringLiteral(":TUMU"), s.tumu);
}
} // namespace

void BasketStore::deleteBasket(const BasketScope &scope)
{
    DbQuery q(m_engine, BasketSql::DeleteBasket);
    bindScope(q, scope);
    q.exec();
}

void BasketStore::moveMarked(const QString &eskiCariKod, const QString &yeniCariKod, const QString &kullaniciKodu,
                             bool tumSepet)
{
    // The transfer itself happens in the statement; kullaniciKodu is bound as PLASIYERKODU, and
    // tumSepet is passed through as TumSepet.
    DbQuery q(m_engine, BasketSql::MoveMarked);
    q.bind(QStringLiteral(":EskiCariKod"), eskiCariKod);
    q.bind(QStringLiteral(":YeniCariKod"), yeniCariKod);
    q.bind(QStringLiteral(":PLASIYERKODU"), kullaniciKodu);
    q.bind(QStringLiteral(":TumSepet"), tumSepet);
    q.exec();
}

std::optional<QString> BasketStore::customerName(const QString &cariKodu, const QString &cariPlasiyerKodu)
{
    // The salesperson restriction is added, and its parameter bound, only for a non-empty
    // cariPlasiyerKodu. Otherwise any customer with the code matches.
    QString sql = BasketSql::CustomerLookup;
    if (!cariPlasiyerKodu.isEmpty())
        sql += u' ' + BasketSql::CustomerLookupSalesperson;
    DbQuery q(m_engine, sql);
    q.bind(QStringLiteral(":CARIKOD"), cariKodu);
    if (!cariPlasiyerKodu.isEmpty())
        q.bind(QStringLiteral(":PLASIYERKODU"), cariPlasiyerKodu);
    q.exec();
    // nullopt means no customer row was found, which is distinct from a customer whose name is
    // empty.
    if (!q.first())
        return std::nullopt;
    return q.text(u"CARI_ISIM");
}

double BasketStore::openOrderQuantity(const QString &stokKodu, const QString &cariKodu)
{
    DbQuery q(m_engine, BasketSql::OpenOrderQuantity);
    q.bind(QStringLiteral(":STOKKODU"), stokKodu).bind(QStringLiteral(":CARIKODU"), cariKodu);
    const RowSet &rows = q.exec();
    // The first column of the first row is the quantity; no rows or no columns yields 0.
    if (rows.isEmpty() || rows.columnCount() == 0)
        return 0;
    return asReal(rows.value(0, 0));
}

BasketStore::Listing BasketStore::open(const BasketScope &scope)
{
    StoredProcCommand cmd(m_engine, QStringLiteral("ap_Sepet"));
    cmd.addParameter(QStringLiteral("@CARIKOD"), QMetaType::QString, ParamDirection::Input, scope.cariKodu);
    cmd.addParameter(QStringLiteral("@PLASIYERMI"), QMetaType::QString, ParamDirection::Input, scope.plasiyermi);
    cmd.addParameter(QStringLiteral("@PLASIYERKODU"), QMetaType::QString, ParamDirection::Input, scope.plasiyerKodu);
    // TERMINALNO is passed as Int, while plasiyermi travels as the "E"/"H" string.
    cmd.addParameter(QStringLiteral("@TERMINALNO"), QMetaType::Int, ParamDirection::Input, scope.terminalNo);
    cmd.addParameter(QStringLiteral("@TUMU"), QMetaType::Bool, ParamDirection::Input, scope.tumu);
    cmd.addParameter(QStringLiteral("@BRUTTUTAR"), QMetaType::Double, ParamDirection::Output, 0.0);
    cmd.addParameter(QStringLiteral("@SATIRISK"), QMetaType::Double, ParamDirection::Output, 0.0);
    cmd.addParameter(QStringLiteral("@TOPLAMISK"), QMetaType::Double, ParamDirection::Output, 0.0);
    cmd.addParameter(QStringLiteral("@KDV"), QMetaType::Double, ParamDirection::Output, 0.0);
    Listing l;
    l.rows = cmd.exec();
    // Output totals are read only when the procedure returned rows, so an empty basket keeps the
    // default BasketTotals.
    if (!l.rows.isEmpty()) {
        l.totals.brut = Decimal::fromDouble(asReal(cmd.output(QStringLiteral("@BRUTTUTAR"))));
        l.totals.satirIsk = Decimal::fromDouble(asReal(cmd.output(QStringLiteral("@SATIRISK"))));
        l.totals.toplamIsk = Decimal::fromDouble(asReal(cmd.output(QStringLiteral("@TOPLAMISK"))));
        l.totals.kdv = Decimal::fromDouble(asReal(cmd.output(QStringLiteral("@KDV"))));
    }
    return l;
}

std::optional<SatisfiableTotals> BasketStore::satisfiable(const BasketScope &scope)
{
    DbQuery q(m_engine, BasketSql::Satisfiable);
    bindScope(q, scope);
    q.exec();
    // nullopt when the statement returns no row; the caller then has no satisfiable totals to
    // show.
    if (!q.first())
        return std::nullopt;
    SatisfiableTotals t;
    t.toplam = Decimal::fromDouble(q.real(u"TOPLAMTUTAR"));
    t.kdv = Decimal::fromDouble(q.real(u"KDVTUTAR"));
    return t;
}

BasketStore::BalanceResult BasketStore::writeBalance(const QString &cariKodu, const QString &stokKodu,
                                                     const QString &fisNo, double kalanMiktar,
                                                     const BasketWriter &writer)
{
    // The balance action and the basket line go together or not at all.
    Transaction tx(m_engine);
    // The action is recorded as "IPTAL" with today's date in ISO form, for example 2024-03-05
    // style yyyy-MM-dd, and the writer's kayit id and terminal.
    DbQuery a(m_engine, BasketSql::BalanceAction);
    a.bind(QStringLiteral(":cari_kod"), cariKodu);
    a.bind(QStringLiteral(":islem_tarih"), QDate::currentDate().toString(Qt::ISODate));
    a.bind(QStringLiteral(":stok_kodu"), stokKodu);
    a.bind(QStringLiteral(":siparis_no"), fisNo);
    a.bind(QStringLiteral(":kalan_miktar"), kalanMiktar);
    a.bind(QStringLiteral(":islem"), QStringLiteral("IPTAL"));
    a.bind(QStringLiteral(":ACIKLAMA"), QStringLiteral("Sepete eklendi."));
    a.bind(QStringLiteral(":durum"), QStringLiteral("A"));
    a.bind(QStringLiteral(":KAYITID"), writer.kayitId);
    a.bind(QStringLiteral(":TERMINALNO"), writer.terminalNo);
    a.exec();
    // The line is inserted without a lookup and without the retry of writeLocked, so an existing
    // line for the same product makes the insert fail. The Transaction then rolls back the action
    // as well, and the DbError reaches the caller.
    DbQuery q(m_engine, BasketSql::Insert);
    q.bind(QStringLiteral(":cari_kodu"), cariKodu);
    q.bind(QStringLiteral(":stok_kodu"), stokKodu);
    q.bind(QStringLiteral(":miktar"), kalanMiktar);
    q.bind(QStringLiteral(":plasiyermi"), writer.plasiyermi);
    q.bind(QStringLiteral(":plasiyer_kodu"), writer.plasiyerKodu);
    q.bind(QStringLiteral(":terminal_no"), writer.terminalNo);
    q.bind(QStringLiteral(":cep_isk"), 0.0);
    q.bind(QStringLiteral(":kayit_id"), writer.kayitId);
    q.bind(QStringLiteral(":sp_not"), QStringLiteral("Sipariş Bakiyeden"));
    q.bind(QStringLiteral(":OZELFIYAT"), 0.0);
    q.exec();
    tx.commit();
    // written=true and kind 0 are set only on this success path, because failures leave by
    // exception.
    BalanceResult r;
    r.written = true;
    r.kind = 0;
    // The quantity uses the shortest exact form, so 3.0 prints as "3" and 2.5 as "2.5".
    r.message = QStringLiteral("Sipariş Bakiyesi ") + stokKodu + QStringLiteral(" Kodlu stok ")
        + QString::number(kalanMiktar, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" adet olarak eklendi");
    return r;
}

} // namespace varendo
