#pragma once
// Prices of basket lines, shared by the basket, satisfiable-total and order procedures: list price,
// the discount chain (customer-product chain, else the price term's chain for the brand, else the
// term's default), campaigns, the pocket discount and special prices. Amounts are computed as exact
// decimals with six places, rounded half to even: unit prices to 4 places, line amounts to 2.

#include "procedure_registry.h"

#include <QString>
#include <QVector>

namespace varendo::server {

// A fixed-point amount with six decimals.
struct Money {
    static constexpr qint64 One = 1000000;
    qint64 units = 0;

    static Money fromDouble(double v);
    static Money fromInt(qint64 v) { return {v * One}; }
    double toDouble() const { return double(units) / double(One); }
    Money rounded(int decimals) const;
    Money operator+(Money o) const { return {units + o.units}; }
    Money operator-(Money o) const { return {units - o.units}; }
    Money operator*(Money o) const;
    Money operator/(Money o) const;
    Money &operator+=(Money o) { units += o.units; return *this; }
    bool operator<(Money o) const { return units < o.units; }
    bool isZero() const { return units == 0; }
};

// Which lines: the customer's whole basket, or the writer's own lines.
struct BasketSelection {
    QString cariKodu;
    QString plasiyermi;
    QString plasiyerKodu;
    int terminalNo = 0;
    bool tumu = true;
    bool markedOnly = false;
};

struct PricedLine {
    qint64 inckeyno = 0;
    QString stokKodu;
    bool marked = false;
    Money quantity;
    Money listPrice;
    Money oran[7];
    Money pocket;
    Money specialPrice;
    Money kdvRate;
    Money unitNet;      // 4 places
    Money unitNetKdv;   // 4 places
    Money lineGross;    // list × quantity, 2 places
    Money lineAfterGeneral;
    Money lineNet;      // 2 places
    Money lineKdv;      // 2 places
    Money available;    // stock of the three stores (for the satisfiable totals)
    int campaignType = 0;
    QString note, kayitId, plasiyermi, plasiyerKodu;
    int terminalNo = 0;
    double cepIskRaw = 0, ozelFiyatRaw = 0;
};

struct BasketPriceTotals {
    Money brut, satirIsk, toplamIsk, kdv, net;
};

// The lines of a selection with their prices; `rows` (optional) receives the listing columns of
// ap_Sepet with the computed price columns filled in.
QVector<PricedLine> PriceBasket(ProcContext &ctx, const BasketSelection &sel, RowSet *rows = nullptr);
// Totals over the marked lines.
BasketPriceTotals MarkedTotals(const QVector<PricedLine> &lines);

} // namespace varendo::server
