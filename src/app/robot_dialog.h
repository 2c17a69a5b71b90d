#pragma once
// "Robot Kelime Kayıtları" (TfrmRobot): staff pair a right search word with the wrong forms users
// type for it. The search reads the table and looks for the right word instead of a wrong form.

#include "base_form.h"

class QLineEdit;

namespace varendo {

class DataGrid;

class TfrmRobot : public TBaseForm {
    Q_OBJECT
public:
    explicit TfrmRobot(StatementEngine &db, QWidget *parent = nullptr);
    ~TfrmRobot() override;

    QLineEdit *edtDogruKelime;
    QLineEdit *edtYanlisKelimeler;
    DataGrid *grdRobot;

    // Leaving "Doğru Kelime": the record of that word as typed, or a new one for it.
    void DogruKelimeDegisti();
    // A double click on the list: that row becomes the edited record.
    void ListeSatiriSec(int row);
    void ListeYukle();

protected:
    void KayitEkle() override;
    void KayitSil() override;
    void Kaydet() override;
    void Vazgec() override;
    void showEvent(QShowEvent *event) override;

private:
    void kayitAc(const QString &sql, const QString &param, const QVariant &value);
    void kayitSonrasi();
    void alanlariGoster();

    StatementEngine &m_db;
    bool m_opened = false;
};

} // namespace varendo
