// Demo data of the salesperson tools: premium rates, a year of card payments and visits for every
// salesperson's customers, today's orders and payments (the reports open on today), requests, and
// the quick customer panel switched on. Uses its own random stream, so the rest of the demo data
// does not change with it.
#include "demo/demo_builder.h"

#include <sqlite3.h>

#include <QStringList>

#include <stdexcept>

namespace varendo::server::demo {

namespace {

QStringList columnsOf(sqlite3 *db, const char *table)
{
    QStringList cols;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("PRAGMA table_info(") + table + ")";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return cols;
}

// Runs `sql` and returns the first column of every row as text, in the order the query gives.
// Throws std::runtime_error with SQLite's message when the statement cannot be prepared.
QStringList textColumn(sqlite3 *db, const QByteArray &sql)
{
    QStringList out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

} // namespace

// The steps run in a fixed order: premium rates, the quick customer panel flag, a year of card
// payments and visits, today's repeated orders, then customer requests. The payments, visits and
// requests all draw from one random stream, so reordering those steps changes every value drawn
// after the change.
void Builder::buildField()
{
    // The seed is mixed with a fixed constant, so this stream differs from the main generator's
    // but is still fixed by the seed. Each rng call consumes the next value, so adding a draw
    // anywhere shifts everything written after it.
    Random rng(quint64(m_opt.seed) ^ 0xF1E1DULL);

    // Only salespeople with KULLANICI_TIPI = 1 and a positive PRIM_ORANI get a row. The sales and
    // return rates both copy PRIM_ORANI, and the collection rate is always 1.0. OR REPLACE
    // overwrites a row that clashes with a unique constraint instead of failing.
    execSql(m_db, "INSERT OR REPLACE INTO TB_PLSPRIMORAN(PLASIYER_KODU,SATIS_ORAN,TAHSILAT_ORAN,IADE_ORAN) "
                  "SELECT plasiyer_kodu, PRIM_ORANI, 1.0, PRIM_ORANI FROM tb_plasiyer "
                  "WHERE KULLANICI_TIPI = 1 AND PRIM_ORANI > 0");
    execSql(m_db, "UPDATE tb_ayarlar SET SEPET_HIZLICARI = 1");

    // Customers per salesperson; DEMO01 keeps its own hand-made history (its orders and receipts are
    // what the order and finance pages show), the others get today's field day.
    QHash<QString, std::vector<int>> bySalesperson;
    // The map holds indexes into m_customers, not copies, so every later lookup goes back through
    // m_customers.
    for (size_t i = 0; i < m_customers.size(); ++i)
        bySalesperson[m_customers[i].salesperson].push_back(int(i));

    const char *banks[] = {"MARMARA TİCARET BANKASI", "EGE YATIRIM BANKASI", "KUZEY BANKASI", "BOĞAZİÇİ BANKASI"};
    Stmt pos(m_db,
             "INSERT INTO TB_SANALPOS(CARI_KOD,ODEMENO,ISLEMTARIHI,BANKAADI,TAKSITSAYISI,KARTUZERINDEKIISIM,CepTelefonu,"
             "ONAYKODU,ISLEMNO,TUTAR,KOMISYONLUTUTAR,KARTNO,IPADRES,IS3D,BASARILI,BILDIRILDI) "
             "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt ziyaret(m_db, "INSERT INTO TB_ZIYARET(cari_kod,tarih,giristarih,cikistarih,notlar,plasiyer_kodu) VALUES(?,?,?,?,?,?)");
    const char *visitNotes[] = {"Sipariş alındı.", "Yeni ürünler tanıtıldı.", "Tahsilat konuşuldu.", "Raf düzeni kontrol edildi.",
                                "İade ürünleri teslim alındı.", ""};
    // Pre-incremented before each insert, so the first card payment gets ODEMENO 900001 and
    // ISLEMNO "F900001".
    int posNo = 900000;
    // The amount is a drawn multiple of 25 (a draw of 40 gives 1000.00). The installment count is
    // 1 with 60% chance, else 2 to 6. KOMISYONLUTUTAR adds 1.5% per installment after the first,
    // so 3 installments on 1000 give 1030. The card name is cut to 30 characters, 3-D is set with
    // 90% chance, and BASARILI and BILDIRILDI are always 1.
    auto payment = [&](const Customer &c, const QDateTime &when) {
        const double amount = round2(double(rng.range(20, 400)) * 25.0);
        const int taksit = rng.chance(0.6) ? 1 : rng.range(2, 6);
        pos.run(c.code, ++posNo, dts(when), QString::fromUtf8(banks[rng.below(4)]), taksit, c.name.left(30),
                QStringLiteral("05%1%2").arg(rng.range(30, 59)).arg(rng.range(1000000, 9999999)),
                QStringLiteral("%1").arg(rng.range(100000, 999999)), QStringLiteral("F%1").arg(posNo),
                amount, round2(amount * (1 + 0.015 * (taksit - 1))), QStringLiteral("4543 **** **** %1").arg(rng.range(1000, 9999)),
                QStringLiteral("198.51.100.%1").arg(rng.range(1, 254)), rng.chance(0.9) ? 1 : 0, 1, 1);
    };

    for (const Salesperson &s : m_salespeople) {
        // QHash::value returns a copy, empty for a salesperson with no customers. Binding it to a
        // const reference keeps that copy alive through the loop.
        const std::vector<int> &all = bySalesperson.value(s.code);
        std::vector<int> mine;
        for (int i : all)
            if (m_customers[size_t(i)].code != QLatin1String("DEMO01"))
                mine.push_back(i);
        // A salesperson with no customers, or only DEMO01, gets no payments, no today's payment
        // and no visits.
        if (mine.empty())
            continue;
        // A year of card payments, about two a week.
        for (int d = 365; d >= 1; --d) {
            // About 30% of 365 days, roughly 110 payments a year. Each goes to a customer drawn
            // uniformly from `mine` at a drawn hour and minute.
            if (!rng.chance(0.3))
                continue;
            const Customer &c = m_customers[size_t(mine[size_t(rng.below(int(mine.size())))])];
            payment(c, QDateTime(m_today.addDays(-d), QTime(rng.range(9, 18), rng.below(60))));
        }
        // Today's first payment.
        payment(m_customers[size_t(mine.front())], QDateTime(m_today, QTime(9, 30)));
        // Visits of the year before the last month (the last month has its own, with collections).
        for (int d = 365; d > 31; --d) {
            const QDate day = m_today.addDays(-d);
            // Saturdays and Sundays (dayOfWeek 6 and 7) are skipped, and 45% of the remaining
            // weekdays get a visit. Days 32 to 365 hold about 238 weekdays, so about 107 visits.
            if (day.dayOfWeek() >= 6 || !rng.chance(0.45))
                continue;
            const Customer &c = m_customers[size_t(mine[size_t(rng.below(int(mine.size())))])];
            // Entry falls between 9 and 15 o'clock. The exit is 20 to 80 minutes later (a draw of
            // 30 adds 1800 seconds).
            const QDateTime in(day, QTime(rng.range(9, 15), rng.below(60)));
            // One of the six notes is empty, so some visits are written without a note.
            ziyaret.run(c.code, ds(day), dts(in), dts(in.addSecs(rng.range(20, 80) * 60)),
                        QString::fromUtf8(visitNotes[rng.below(6)]), s.code);
        }
    }

    // Today's orders: each salesperson's first customers (not DEMO01) repeat an earlier order.
    const QStringList orderCols = columnsOf(m_db, "tb_siparis");
    // Both column lists come from the live schema, so the copies below follow whatever columns the
    // tables have.
    const QStringList lineCols = columnsOf(m_db, "tb_siparisdetay");
    // The header's siparis_no and the line's inckeyno are left out of the copies, so each copied
    // row gets a new key instead of clashing with the row it copies.
    QStringList headCopy, lineCopy;
    for (const QString &c : orderCols) {
        if (c.compare(QLatin1String("siparis_no"), Qt::CaseInsensitive) == 0)
            continue;
        headCopy << c;
    }
    for (const QString &c : lineCols) {
        if (c.compare(QLatin1String("inckeyno"), Qt::CaseInsensitive) == 0)
            continue;
        lineCopy << c;
    }
    // Builds a SELECT list in which each column whose lower-case name is a key of `replace`
    // becomes that expression, and every other column is selected as itself. For example,
    // TARIH,CARI_KODU with tarih mapped to ?1 gives "?1,CARI_KODU".
    auto selectList = [](const QStringList &cols, const QHash<QString, QString> &replace) {
        QStringList out;
        for (const QString &c : cols)
            out << replace.value(c.toLower(), c);
        return out.join(u',');
    };
    // 10:15 today is both the order date and the record time of each copied header and its lines.
    const QString now = dts(QDateTime(m_today, QTime(10, 15)));
    // Copies order ?2 as a new order of ?1, the date and record time. The approval, integration,
    // lock and accounting-approval flags are reset to 'H', and the approval date, integration
    // number and reply are cleared, so the copy shows as a fresh unapproved order.
    const QByteArray headSql =
        (QStringLiteral("INSERT INTO tb_siparis(") + headCopy.join(u',') + QStringLiteral(") SELECT ")
         + selectList(headCopy, {{QStringLiteral("tarih"), QStringLiteral("?1")},
                                 {QStringLiteral("kayit_tarih"), QStringLiteral("?1")},
                                 {QStringLiteral("onaylanmis"), QStringLiteral("'H'")},
                                 {QStringLiteral("onay_tarih"), QStringLiteral("NULL")},
                                 {QStringLiteral("entegre"), QStringLiteral("'H'")},
                                 {QStringLiteral("entegre_no"), QStringLiteral("''")},
                                 {QStringLiteral("siparis_yanit"), QStringLiteral("''")},
                                 {QStringLiteral("kilitli"), QStringLiteral("'H'")},
                                 {QStringLiteral("muhasebe_onay"), QStringLiteral("'H'")}})
         + QStringLiteral(" FROM tb_siparis WHERE siparis_no = ?2"))
            .toUtf8();
    // Copies every line of order ?3 under the new order number ?1, with ?2 as the record time.
    const QByteArray lineSql =
        (QStringLiteral("INSERT INTO tb_siparisdetay(") + lineCopy.join(u',') + QStringLiteral(") SELECT ")
         + selectList(lineCopy, {{QStringLiteral("siparis_no"), QStringLiteral("?1")},
                                 {QStringLiteral("kayit_tarih"), QStringLiteral("?2")}})
         + QStringLiteral(" FROM tb_siparisdetay WHERE siparis_no = ?3"))
            .toUtf8();
    // Both statements are prepared once and reused for every copied order.
    Stmt head(m_db, headSql.constData());
    Stmt lines(m_db, lineSql.constData());
    // Each salesperson gets at most two repeat orders. DEMO01 and customers whose durum is "C" are
    // skipped.
    for (const Salesperson &s : m_salespeople) {
        int made = 0;
        for (int i : bySalesperson.value(s.code)) {
            const Customer &c = m_customers[size_t(i)];
            // Once two orders are made the loop keeps going but skips every remaining customer.
            if (c.code == QLatin1String("DEMO01") || c.durum == QLatin1String("C") || made >= 2)
                continue;
            // Single quotes in the code are doubled so it stays inside the SQL string literal. The
            // lowest-numbered order with onaylanmis = 'E' is the one copied.
            const QStringList earlier = textColumn(
                m_db, QByteArray("SELECT siparis_no FROM tb_siparis WHERE onaylanmis = 'E' AND cari_kodu = '")
                          + c.code.toUtf8().replace('\'', "''") + "' ORDER BY siparis_no LIMIT 1");
            // A customer with no approved order gets no copy, and the next customer is tried.
            if (earlier.isEmpty())
                continue;
            // The header must be inserted first: Stmt::run's return value is used as the new order
            // number that the line copy binds as ?1.
            const qint64 no = head.run(now, earlier.front().toLongLong());
            lines.run(no, now, earlier.front().toLongLong());
            ++made;
        }
    }

    // Requests from customers to the distributor.
    Stmt istek(m_db, "INSERT INTO TB_ISTEKSIKAYET(CARI_KOD,KAYITID,MESSAGE,KAYIT_ZAMANI) VALUES(?,?,?,?)");
    // The fourth text contains markup, and its KAYITID is the customer's salesperson code rather
    // than the customer code.
    const char *texts[] = {"Fren balatalarında koli içi adet bilgisi eklenebilir mi?",
                           "Kampanya ürünlerinin sevkiyatı hızlandırılabilir mi?",
                           "Katalogda araç yılına göre filtre olsun lütfen.",
                           "<b>Kalın</b> yazı değil, düz metin olarak görünmeli."};
    // Writes four requests, or fewer when there are fewer customers. Customers are drawn with
    // replacement, so one customer can get several. Each is dated 1 to 40 days before today at
    // 11:20.
    for (int k = 0; k < 4 && size_t(k) < m_customers.size(); ++k) {
        const Customer &c = m_customers[size_t(rng.below(int(m_customers.size())))];
        istek.run(c.code, k == 3 ? c.salesperson : c.code, QString::fromUtf8(texts[k]),
                  dts(QDateTime(m_today.addDays(-rng.range(1, 40)), QTime(11, 20))));
    }
}

} // namespace varendo::server::demo
