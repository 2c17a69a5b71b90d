#pragma once
// The basket's small dialogs: moving marked lines to another customer (TfrmSepetCariDegistirme),
// the shipping dialog of the order (TfrmSiparisBilgi) and the key help window ("Tuş Bilgisi").

#include "order_submission.h"
#include "row_set.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace varendo {

class StatementEngine;
class TProgramUser;

class TfrmSepetCariDegistirme : public QDialog {
    Q_OBJECT
public:
    // `lookup` opens the customer lookup restricted to the salesperson's customers; returns a code or "".
    TfrmSepetCariDegistirme(StatementEngine &engine, const TProgramUser &user, bool tumSepet,
                            std::function<QString()> lookup, QWidget *parent = nullptr);

    QLineEdit *newCodeField() const { return m_yeniKod; }
    bool moved() const { return m_moved; }
    // Leaving the new code field: looks the customer up; false keeps the focus there.
    bool checkNewCode();

public Q_SLOTS:
    void change(); // "Değiştir"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StatementEngine &m_engine;
    const TProgramUser &m_user;
    bool m_tumSepet;
    std::function<QString()> m_lookup;
    QLineEdit *m_yeniKod = nullptr;
    QLineEdit *m_yeniIsim = nullptr;
    bool m_moved = false;
};

class TfrmSiparisBilgi : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisBilgi(const RowSet &types, bool bakiyeTakibi, const QString &companyBr, QWidget *parent = nullptr);

    ShippingChoice choice() const;
    QComboBox *typeCombo() const { return m_sevkTipi; }
    QRadioButton *trackingYes() const { return m_bvar; }
    QRadioButton *trackingNo() const { return m_byok; }

public Q_SLOTS:
    void accept() override; // "Tamam"

private:
    void showRow(int row);
    RowSet m_types;
    bool m_bakiyeTakibi;
    QComboBox *m_sevkTipi = nullptr;
    QLineEdit *m_sonSiparis = nullptr;
    QLineEdit *m_aciklama = nullptr;
    QGroupBox *m_bakiye = nullptr;
    QRadioButton *m_bvar = nullptr;
    QRadioButton *m_byok = nullptr;
};

// "Tuş Bilgisi": the shortcuts, the salesperson's column only for salespeople.
class TfrmTusBilgisi : public QDialog {
    Q_OBJECT
public:
    TfrmTusBilgisi(bool salesperson, QWidget *parent = nullptr);
};

} // namespace varendo
