#pragma once
// The statements behind the stock-list procedures (ap_BUGUNGIREN, ap_CokSatan, ... OEMLISTE,
// ap_TakipListesi): the SQLite text and its bound values for a call's parameter values. The
// procedures run exactly these; the benchmark runs them bare beside the client's call.

#include <QString>
#include <QVariantHash>

namespace varendo::server {

struct StockListQuery {
    QString sql;
    QVariantHash params; // names without ":"
};

// `values` by parameter name (any case). Throws DbError for an unknown procedure or a refused
// range.
StockListQuery StockListStatement(const QString &procedure, const QVariantHash &values);

} // namespace varendo::server
