#pragma once
// Internal to the demo-data generator: the statement helper and the builder state shared by the
// generator's source files.

#include "demo/demo_data.h"
#include "demo/demo_random.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace varendo::server::demo {

// One prepared statement, reused for every row: run(a, b, c) binds the values in order, steps
// and resets. Throws std::runtime_error with SQLite's message on failure.
// A text bound as NULL when empty (optional columns without a default).
struct NullableText {
    QString text;
};

class Stmt {
public:
    Stmt(sqlite3 *db, const char *sql);
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    template <typename... Args> qint64 run(const Args &...args)
    {
        int i = 0;
        (bindOne(++i, args), ...);
        return step();
    }
    qint64 runList(const QVariantList &values);

private:
    void bindOne(int i, int v);
    void bindOne(int i, qint64 v);
    void bindOne(int i, double v);
    void bindOne(int i, const QString &v);
    void bindOne(int i, const char *v);
    void bindOne(int i, const QByteArray &v); // blob; a null array binds NULL
    void bindOne(int i, std::nullptr_t);
    void bindOne(int i, const NullableText &v);
    qint64 step();

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QByteArray m_sql;
};

void execSql(sqlite3 *db, const char *sql);
// demo_lists.cpp: column flags, watched products, today's arrivals and searches.
void buildListsDemo(sqlite3 *db, const QDate &today);

inline QString ds(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
inline QString dts(const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// Upper-case ASCII form of a Turkish text (İ→I, ş→S, ...), as the search helper column keeps it.
QString foldTurkish(const QString &text);
// HashPassword of an ASCII/Turkish text: MD5 of the Windows-1254 bytes, 32 upper-case hex digits.
QString passwordHash(const QString &text);
// The program's 64-character text encoding (for encoded settings such as NETSISFIFRE).
QString encodeText(const QString &text);

struct Product {
    QString code, name, brand, main, sub, sub2, unit, makes;
    double listPrice = 0, purchasePrice = 0, kdv = 20;
    int minQty = 1, caseQty = 1, muadil = 0, shape = 0, subIndex = 0, brandIndex = 0;
    int priceChangeDaysAgo = -1;   // list price changed that many days ago (-1 = not lately)
    double oldPrice = 0;
    bool picture = false;
    std::vector<quint16> fits;     // make * 8 + model
};

struct Customer {
    QString code, name, il, ilce, salesperson, kosul, grubu, durum;
    int terminals = 1, vadeGun = 30;
};

struct Salesperson {
    QString login, code, name;
    int type = 1;
};

class Builder {
public:
    Builder(sqlite3 *db, const DemoOptions &options);
    void run();

private:
    // demo_data.cpp
    void progress(int percent, const QString &step);
    void buildSettings();
    void buildPeople();
    void buildMessaging();
    // demo_catalogue.cpp
    void buildCategories();
    void buildPictures();
    void buildProducts();
    void buildCatalogueExtras();
    // demo_trade.cpp
    void buildBaskets();
    void buildOrders();
    void buildPurchaseOrders();
    void buildAccounts();
    void buildFinanceExtras();
    void buildActivity();
    // demo_field.cpp
    void buildField();

    std::array<double, 7> discountChain(const QString &kosul, const QString &brand) const;
    double netPrice(const Product &p, const QString &kosul) const;
    static QString nextDocNo(QChar series, int &counter);
    int branchOf(const Customer &c) const;
    QString uuid();
    const Product &randomProduct();
    int randomQuantity(const Product &p);

    sqlite3 *m_db;
    DemoOptions m_opt;
    Random m_rng;
    QDate m_today;
    int m_productCount = 0;
    int m_customerCount = 0;

    std::vector<Product> m_products;
    std::vector<Customer> m_customers;
    std::vector<Salesperson> m_salespeople;
    QStringList m_brands;
    QStringList m_kosullar;
    QHash<QString, std::array<double, 7>> m_chains; // kosul + '|' + brand ('' = default)
    std::vector<int> m_jpgPictures;                 // RESIM_ID per shape*2 + variant
    std::vector<int> m_otherPictures;               // PNG / BMP / GIF ids
    int m_animatedGif = 0;
    QHash<int, std::vector<int>> m_bySubMake;  // sub * 16 + make -> product indices
    std::vector<std::vector<int>> m_bySub;
    std::vector<std::pair<int, double>> m_inTransit; // products on their way to the main depot, quantity
    QByteArray m_bannerJpeg[16];
    int m_orderFisCounter = 0, m_noteCounter = 0, m_invoiceCounter = 0, m_purchaseCounter = 0;
};

} // namespace varendo::server::demo
