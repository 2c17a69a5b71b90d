#pragma once
// The catalogue's small dialogs: orders of a product, the customer's order balances, baskets holding
// a product, the customer's address card (each read-only with "Tamam"), and the supplier picker.

#include "row_set.h"

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;

// A read-only list with a "Tamam" button.
class TListeDialog : public QDialog {
    Q_OBJECT
public:
    struct Kolon {
        const char *caption;
        const char *field;
        const char *format = nullptr;
    };
    TListeDialog(const QString &objectName, const QString &title, const QList<Kolon> &kolonlar,
                 QWidget *parent = nullptr);
    void setRows(RowSet rows);
    DataGrid *grid() const { return m_grid; }

private:
    DataGrid *m_grid;
};

// "Müşteri Sipariş Bakiyeleri": open customer orders of one product (branch 0).
class TfrmMusteriSiparis : public TListeDialog {
    Q_OBJECT
public:
    TfrmMusteriSiparis(StatementEngine &db, const QString &stokKodu, QWidget *parent = nullptr);
};

// "Müşteri bazında sipariş bakiyeleri": the current customer's open order balances.
class TfrmMusteriSiparisCari : public TListeDialog {
    Q_OBJECT
public:
    TfrmMusteriSiparisCari(StatementEngine &db, const QString &cariKodu, QWidget *parent = nullptr);
};

// "Stok SepetListesi": baskets holding one product.
class TfrmUrunSepetListesi : public TListeDialog {
    Q_OBJECT
public:
    TfrmUrunSepetListesi(StatementEngine &db, const QString &stokKodu, QWidget *parent = nullptr);
};

// "Müşteri Bilgileri": the current customer's card from the logged-in user object.
class TfrmMusteriBilgi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMusteriBilgi(const TProgramUser &user, QWidget *parent = nullptr);
};

// "Tedarikçi Listesi": the supplier names as cards; a released key moves to the first name starting
// with it, a click chooses.
class TfrmTedarikci : public QDialog {
    Q_OBJECT
public:
    TfrmTedarikci(const QStringList &names, QWidget *parent = nullptr);
    QString secilen() const { return m_secilen; }
    QListWidget *list() const { return m_list; }
    // Partial-key locate: the first name starting with `text` (case-insensitive, Turkish letters too).
    bool locate(const QString &text);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *m_list;
    QString m_secilen;
};

} // namespace varendo
