#pragma once
// One salesperson visit of a customer on a day and the collections noted for that customer and day.
// A new visit is stored together with its first collection (one transaction), or on closing when
// the user asks for it; an edited visit is stored on closing.

#include "decimal.h"
#include "finance_rules.h"
#include "row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace varendo {

class StatementEngine;

struct Ziyaret {
    qint64 key = 0; // INCKEYNO; 0 while not stored
    QString cariKod;
    QDate tarih;
    QDateTime giris;
    QDateTime cikis;
    QString notlar;
};

class TahsilatDeposu {
public:
    TahsilatDeposu(StatementEngine &db, const QString &cariKod, const QDate &gun, const QString &kaydeden);

    // Opens the visit of the day (or starts a new one at now) and the collections list.
    void ac();
    bool ziyaretYeni() const { return m_ziyaret.key == 0; }
    const Ziyaret &ziyaret() const { return m_ziyaret; }
    void setCikis(const QDateTime &cikis);
    void setNotlar(const QString &notlar);
    bool ziyaretDegisti() const { return m_degisti; }

    const RowSet &liste() const { return m_liste; }
    TahsilatOzeti ozet() const;
    void listeyiYenile();

    // Stores a collection dated today (and the visit with it when it is new), all or nothing.
    void tahsilatEkle(const QString &sekil, const QDate &vade, Decimal miktar, const QString &notText);
    void tahsilatSil(qint64 key);

    // Closing: a new visit with collections is stored silently, without collections only when `sor`
    // says yes; an edited visit is stored. Returns whether the visit is stored afterwards.
    bool kapat(const std::function<bool()> &sor);

private:
    void ziyaretYaz();

    StatementEngine &m_db;
    QString m_cariKod;
    QDate m_gun;
    QString m_kaydeden;
    Ziyaret m_ziyaret;
    bool m_degisti = false;
    RowSet m_liste;
};

} // namespace varendo
