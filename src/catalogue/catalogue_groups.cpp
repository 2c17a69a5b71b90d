/*
 * Database helpers for product grouping and ordering. Two query functions bind their parameters
 * into MuadilSql statements and return the rows. MuadilGrupla and MuadildenCikar each update a
 * list of product codes inside one Transaction, which rolls back unless commit is reached. The
 * remaining functions check an order quantity, write it to the user's basket, build a quoted code
 * list and fold some letters to ASCII.
 */
#include "catalogue_groups.h"

#include "basket_store.h"
#include "db_query.h"
#include "ordering_rules.h"
#include "program_user.h"
#include "statement_engine.h"

namespace varendo {

namespace {

// Commits on success, rolls back on every other way out.
class Transaction {
public:
    explicit Transaction(StatementEngine &e) : m_e(e) { m_e.beginTransaction(); }
    // Rollback errors are swallowed because a destructor that throws during stack unwinding would
    // end the program.
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_e.rollback();
            } catch (...) {
            }
        }
    }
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

RowSet MuadilStok(StatementEngine &db, const QString &cariKodu, const QString &muadilId, bool plasiyer)
{
    DbQuery q(db, MuadilSql::Liste);
    q.bind(QStringLiteral(":CARIKOD"), cariKodu);
    q.bind(QStringLiteral(":MUADILID"), muadilId);
    q.bind(QStringLiteral(":ISPLASIYER"), plasiyer);
    return q.exec();
}

RowSet HizliStok(StatementEngine &db, const QString &metin, const QString &marka, const QString &muadilId)
{
    DbQuery q(db, MuadilSql::HizliStok);
    q.bind(QStringLiteral(":METIN"), metin);
    q.bind(QStringLiteral(":MARKA"), marka);
    q.bind(QStringLiteral(":MUADILID"), muadilId);
    return q.exec();
}

MuadilSiparisKarari MuadilSiparisDegerlendir(qint64 miktar, int minSiparis)
{
    MuadilSiparisKarari k;
    // The multiple rule first (0 passes it), then the quantity of at least 1.
    if (miktar % EffectiveMinimum(minSiparis) != 0) {
        k.message = OrderTexts::NotMultiple;
        return k;
    }
    if (miktar < 1)
        return k;
    if (miktar > MaxOrderQuantity) {
        k.message = OrderTexts::TooLarge;
        return k;
    }
    k.ok = true;
    return k;
}

qint64 MuadilSiparisYaz(StatementEngine &db, const TProgramUser &user, const QString &stokKodu, qint64 miktar)
{
    BasketStore store(db);
    // The quantity goes to the basket of the user's own CariKodu, with the writer taken from the
    // same user.
    return store.writeQuantity(user.CariKodu, stokKodu, Decimal::fromInt(miktar), BasketWriter::fromUser(user));
}

qint64 MuadilGrupla(StatementEngine &db, const QStringList &stokKodlari)
{
    Transaction tx(db);
    // Read inside the transaction that writes: a second workstation grouping at the same moment
    // waits for this one (or fails) instead of receiving the same number.
    DbQuery next(db, MuadilSql::NextGroup);
    const RowSet &r = next.exec();
    qint64 grup = r.rowCount() > 0 ? r.value(0, 0).toLongLong() : 0;
    if (grup < 1)
        grup = 1; // no product has a group yet (or none at all): 0 would mean "no group"
    DbQuery put(db, MuadilSql::PutInto);
    // One statement is rebound for each code. If any exec throws, the Transaction destructor rolls
    // back, so no code keeps the new group.
    for (const QString &kod : stokKodlari) {
        put.bind(QStringLiteral(":MUID"), grup);
        put.bind(QStringLiteral(":KOD"), kod);
        put.exec();
    }
    tx.commit();
    return grup;
}

void MuadildenCikar(StatementEngine &db, const QStringList &stokKodlari)
{
    Transaction tx(db);
    DbQuery out(db, MuadilSql::TakeOut);
    // As in MuadilGrupla, a throwing exec leaves the transaction uncommitted, and the destructor
    // undoes the codes already taken out.
    for (const QString &kod : stokKodlari) {
        out.bind(QStringLiteral(":KOD"), kod);
        out.exec();
    }
    tx.commit();
}

QString TamamlayiciListesi(const QStringList &stokKodlari)
{
    QStringList quoted;
    quoted.reserve(stokKodlari.size());
    for (const QString &kod : stokKodlari)
        quoted << SqlQuoted(kod);
    // Each code goes through SqlQuoted and the codes are joined with commas inside " (" and ")";
    // an empty list gives " ()".
    return QStringLiteral(" (") + quoted.join(u',') + u')';
}

QString RobotKatla(const QString &text)
{
    QString s = text;
    // Only these upper-case letters and dotless ı are mapped, each to an upper-case ASCII letter:
    // "ÇİĞ" becomes "CIG". Every other character stays as it is.
    static const struct { char16_t from, to; } pairs[] = {
        {u'İ', u'I'}, {u'Ğ', u'G'}, {u'Ş', u'S'}, {u'ı', u'I'}, {u'Ç', u'C'}, {u'Ö', u'O'}, {u'Ü', u'U'}};
    for (const auto &p : pairs)
        s.replace(QChar(p.from), QChar(p.to));
    return s;
}

} // namespace varendo
