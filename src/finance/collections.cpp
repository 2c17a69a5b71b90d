/*
 * Keeps one TB_ZIYARET visit row and the TB_TAHSILATLISTESI rows of one customer and day behind a
 * dialog. Call ac first: it loads the day's visit into m_ziyaret or starts an unsaved one, and
 * fills m_liste. The setters mark m_degisti only on a real change. ziyaretYaz inserts the visit
 * while its key is 0 and updates it afterwards. tahsilatEkle can write a new visit in the same
 * transaction as the collection, and kapat decides on closing whether the visit is written.
 */
#include "collections.h"

#include "db_query.h"
#include "statement_engine.h"

namespace varendo {

TahsilatDeposu::TahsilatDeposu(StatementEngine &db, const QString &cariKod, const QDate &gun, const QString &kaydeden)
    : m_db(db), m_cariKod(cariKod), m_gun(gun), m_kaydeden(kaydeden)
{
}

void TahsilatDeposu::ac()
{
    DbQuery q(m_db, QStringLiteral("SELECT * FROM TB_ZIYARET where cari_kod=:cari_kod and tarih=:tarih"));
    q.bind(QStringLiteral(":cari_kod"), m_cariKod);
    q.bind(QStringLiteral(":tarih"), m_gun);
    q.exec();
    // Resets the visit and the change flag, so a repeated ac starts clean and does not carry over
    // the previous key or edits.
    m_ziyaret = Ziyaret();
    m_degisti = false;
    if (q.next()) {
        m_ziyaret.key = q.value(u"INCKEYNO").toLongLong();
        m_ziyaret.cariKod = q.text(u"cari_kod");
        // The driver may return tarih as a date or as text. Text is read from its first ten
        // characters as an ISO date.
        m_ziyaret.tarih = q.value(u"tarih").toDate().isValid() ? q.value(u"tarih").toDate()
                                                               : QDate::fromString(q.text(u"tarih").left(10), Qt::ISODate);
        m_ziyaret.giris = q.value(u"giristarih").toDateTime();
        m_ziyaret.cikis = q.value(u"cikistarih").toDateTime();
        m_ziyaret.notlar = q.text(u"notlar");
    } else {
        // When the day has no visit, a new one is dated today, with entry and exit both set to
        // now. m_degisti stays false because nothing was edited yet.
        const QDateTime now = QDateTime::currentDateTime();
        m_ziyaret.cariKod = m_cariKod;
        m_ziyaret.tarih = QDate::currentDate();
        m_ziyaret.giris = now;
        m_ziyaret.cikis = now;
    }
    listeyiYenile();
}

void TahsilatDeposu::setCikis(const QDateTime &cikis)
{
    // Only a real change marks the visit as edited, so kapat does not issue an UPDATE when the
    // exit time was left as loaded.
    if (cikis != m_ziyaret.cikis) {
        m_ziyaret.cikis = cikis;
        m_degisti = true;
    }
}

void TahsilatDeposu::setNotlar(const QString &notlar)
{
    if (notlar != m_ziyaret.notlar) {
        m_ziyaret.notlar = notlar;
        m_degisti = true;
    }
}

void TahsilatDeposu::listeyiYenile()
{
    DbQuery q(m_db, QStringLiteral("SELECT * FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD=:CARIKOD AND TL_TARIH=:TARIH"));
    q.bind(QStringLiteral(":CARIKOD"), m_cariKod);
    q.bind(QStringLiteral(":TARIH"), m_gun);
    // Replaces m_liste with the query's rows. ozet, kapat and the dialog's grid all read this
    // copy.
    m_liste = q.exec();
}

TahsilatOzeti TahsilatDeposu::ozet() const
{
    QList<TahsilatKalemi> k;
    for (int i = 0; i < m_liste.rowCount(); ++i) {
        const QVariant v = m_liste.value(i, u"TL_VADE");
        QDate vade = v.toDate();
        if (!vade.isValid())
            vade = QDate::fromString(v.toString().left(10), Qt::ISODate);
        k.append({vade, Decimal::fromDouble(asReal(m_liste.value(i, u"TL_MIKTAR")))});
    }
    return TahsilatOzetiHesapla(k, QDate::currentDate());
}

void TahsilatDeposu::ziyaretYaz()
{
    // Key 0 means the row is not stored yet. The insert cannot return the new key, so the key is
    // read back by customer and date. If no row comes back, the key stays 0 and the next write
    // inserts again.
    if (m_ziyaret.key == 0) {
        DbQuery ins(m_db, QStringLiteral("INSERT INTO TB_ZIYARET(cari_kod,tarih,giristarih,cikistarih,notlar,plasiyer_kodu) "
                                         "VALUES(:cari_kod,:tarih,:giristarih,:cikistarih,:notlar,:plasiyer_kodu)"));
        ins.bind(QStringLiteral(":cari_kod"), m_ziyaret.cariKod);
        ins.bind(QStringLiteral(":tarih"), m_ziyaret.tarih);
        ins.bind(QStringLiteral(":giristarih"), m_ziyaret.giris);
        ins.bind(QStringLiteral(":cikistarih"), m_ziyaret.cikis);
        ins.bind(QStringLiteral(":notlar"), m_ziyaret.notlar);
        ins.bind(QStringLiteral(":plasiyer_kodu"), m_kaydeden);
        ins.exec();
        DbQuery id(m_db, QStringLiteral("SELECT INCKEYNO FROM TB_ZIYARET where cari_kod=:cari_kod and tarih=:tarih"));
        id.bind(QStringLiteral(":cari_kod"), m_ziyaret.cariKod);
        id.bind(QStringLiteral(":tarih"), m_ziyaret.tarih);
        id.exec();
        if (id.next())
            m_ziyaret.key = id.value(u"INCKEYNO").toLongLong();
    } else {
        // Once a visit is stored, only its exit time and notes are written. The entry time and
        // date stay as first inserted.
        DbQuery up(m_db, QStringLiteral("UPDATE TB_ZIYARET SET cikistarih=:cikistarih, notlar=:notlar WHERE INCKEYNO=:key"));
        up.bind(QStringLiteral(":cikistarih"), m_ziyaret.cikis);
        up.bind(QStringLiteral(":notlar"), m_ziyaret.notlar);
        up.bind(QStringLiteral(":key"), m_ziyaret.key);
        up.exec();
    }
    m_degisti = false;
}

void TahsilatDeposu::tahsilatEkle(const QString &sekil, const QDate &vade, Decimal miktar, const QString &notText)
{
    // Snapshots the visit and the flag. ziyaretYaz may set the key and clear m_degisti before a
    // later insert fails, and the rollback removes that row, so memory must be restored to match.
    const Ziyaret before = m_ziyaret;
    const bool wasChanged = m_degisti;
    m_db.beginTransaction();
    try {
        // Writes the visit with the first collection only when it is still unsaved and dated
        // today.
        if (m_ziyaret.key == 0 && m_ziyaret.tarih == QDate::currentDate())
            ziyaretYaz();
        DbQuery ins(m_db, QStringLiteral("INSERT INTO TB_TAHSILATLISTESI(TL_CARIKOD,TL_TARIH,TL_TAHSILATSEKLI,TL_VADE,TL_MIKTAR,TL_NOT,TL_KAYDEDEN)\n"
                                         "\n"
                                         "VALUES(:CARIKOD,:TARIH,:TAHSILATSEKLI,:VADE,:MIKTAR,:NOT,:KAYDEDEN)"));
        ins.bind(QStringLiteral(":CARIKOD"), m_cariKod);
        // TARIH is always today at midnight, whatever day the store was opened for. VADE is
        // likewise stored at midnight.
        ins.bind(QStringLiteral(":TARIH"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        ins.bind(QStringLiteral(":TAHSILATSEKLI"), sekil);
        ins.bind(QStringLiteral(":VADE"), QDateTime(vade, QTime(0, 0)));
        ins.bind(QStringLiteral(":MIKTAR"), miktar.toDouble());
        ins.bind(QStringLiteral(":NOT"), notText);
        ins.bind(QStringLiteral(":KAYDEDEN"), m_kaydeden);
        ins.exec();
        m_db.commit();
    } catch (...) {
        m_db.rollback();
        m_ziyaret = before;
        m_degisti = wasChanged;
        // The exception is rethrown after the state is restored, so the caller sees the failure
        // and the list is not refreshed.
        throw;
    }
    listeyiYenile();
}

void TahsilatDeposu::tahsilatSil(qint64 key)
{
    DbQuery del(m_db, QStringLiteral("delete from tb_tahsilatlistesi where tl_inckeyno=:inckeyno"));
    del.bind(QStringLiteral(":inckeyno"), key);
    // Leaves m_liste unchanged; the caller refreshes it with listeyiYenile.
    del.exec();
}

bool TahsilatDeposu::kapat(const std::function<bool()> &sor)
{
    if (m_ziyaret.key == 0) {
        // sor is asked only when there are no collections; with any listed row the visit is stored
        // without asking. The result is false when the user declines or when the key could not be
        // read back.
        if (!m_liste.isEmpty() || (sor && sor()))
            ziyaretYaz();
        return m_ziyaret.key != 0;
    }
    // For a stored visit, the write happens only after an actual edit, and the result is true
    // either way.
    if (m_degisti)
        ziyaretYaz();
    return true;
}

} // namespace varendo
