#pragma once
// The stock movements of one product for a chosen financial year: with the current customer (or
// one of its linked accounts) in TfrmStokHareket, all of them, coloured by direction, in
// TfrmTumStokHareket; both switch to the product's previous code and open TFrmStokHareketDetay for
// a line in a salesperson login.

#include "row_set.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

class TStokHareketBase : public QDialog {
    Q_OBJECT
public:
    void yenile();
    // "Önceki kodu ile sorgula": switches between the current and the previous code.
    void oncekiKodDegistir();
    bool gercekKod() const { return fGercekKod; }
    DataGrid *grid() const { return m_grid; }
    QComboBox *yilListesi() const { return m_yil; }
    // Double click: the detail of the focused line, in a salesperson login only.
    void detayAc();

protected:
    TStokHareketBase(StatementEngine &db, const TProperties &props, const TProgramUser &user, const QString &stokKodu,
                     const QString &stokAdi, bool perCustomer, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    virtual void hazirla() {}

    StatementEngine &m_db;
    const TProperties &m_props;
    const TProgramUser &m_user;
    QString fStokKodu;
    QString fStokAdi;
    bool fGercekKod = true;
    bool m_perCustomer;
    bool m_ready = false;
    QComboBox *m_yil;
    QComboBox *m_cari = nullptr;
    QLineEdit *m_kod;
    QLineEdit *m_onceki;
    QPushButton *m_oncekiButton;
    DataGrid *m_grid;
};

class TfrmStokHareket : public TStokHareketBase {
    Q_OBJECT
public:
    TfrmStokHareket(StatementEngine &db, const TProperties &props, const TProgramUser &user, const QString &stokKodu,
                    const QString &stokAdi, QWidget *parent = nullptr);

protected:
    void hazirla() override;
};

class TfrmTumStokHareket : public TStokHareketBase {
    Q_OBJECT
public:
    TfrmTumStokHareket(StatementEngine &db, const TProperties &props, const TProgramUser &user, const QString &stokKodu,
                       const QString &stokAdi, QWidget *parent = nullptr);
};

class TFrmStokHareketDetay : public QDialog {
    Q_OBJECT
public:
    TFrmStokHareketDetay(const RowSet &rows, int row, QWidget *parent = nullptr);
};

} // namespace varendo
