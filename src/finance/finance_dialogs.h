#pragma once
// The account's dialogs: the average due date calculator (TFrmVade), the invoice detail
// (TFrmFaturaDetay), the visit and collections form (TfrmTahsilat) and the account password
// (TfrmNetsisSifre).

#include "account_reports.h"
#include "collections.h"
#include "finance_rules.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

// Reads an amount typed by the user: "1234,56", "1.234,56" or "1234.56". Nothing for anything else.
std::optional<Decimal> ParseAmountText(const QString &text);

class TFrmVade : public QDialog {
    Q_OBJECT
public:
    explicit TFrmVade(QWidget *parent = nullptr);

    // Leaving the amount box: enters the payment when its amount is above 0 (a bad text is refused
    // with a message), then resets the entry row.
    void tutarGirildi();
    void satirSil();
    void bazTarihDegistir();
    void bazTarihBirakildi();
    void temizle();

    const VadeHesabi &hesap() const { return m_hesap; }
    DataGrid *grid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tabloyuGoster();

    VadeHesabi m_hesap;
    QDateEdit *m_baz;
    QDateEdit *m_vade;
    QLineEdit *m_tutar;
    QLineEdit *m_ortGun;
    QLineEdit *m_ortVade;
    QLineEdit *m_toplam;
    DataGrid *m_grid;
    bool m_bazAcik = false;
    bool m_busy = false;
};

class TFrmFaturaDetay : public QDialog {
    Q_OBJECT
public:
    TFrmFaturaDetay(StatementEngine &db, const TProperties &props, QWidget *parent = nullptr);

    QString FaturaNo;
    QString CariKodu;
    QDateTime fTarih;
    void setCariIsim(const QString &name);

    // Loads the header, the lines and the extra fields (called when shown).
    void yukle();
    const FaturaVerisi &veri() const { return m_veri; }
    Report basimRaporu() const { return FaturaRaporu(m_veri); }
    void basimYap();
    void eBelgeGetir();
    DataGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    StatementEngine &m_db;
    const TProperties &m_props;
    FaturaVerisi m_veri;
    bool m_loaded = false;
    QLineEdit *m_cariIsim;
    DataGrid *m_grid;
    QPushButton *m_eBelge;
    QPushButton *m_kargo;
    QCheckBox *m_kdvDahil;
};

// Opens the invoice detail the same way everywhere: inputs set, modal, freed afterwards.
// Opens one document at the e-document viewer (its host is a server setting); says so, and opens
// nothing, when the host is not set or is not an http(s) address.
void EBelgeGoster(StatementEngine &db, const QString &musteriId, const QString &uuid, const QString &tip, QWidget *parent);

void FaturaDetayGoster(StatementEngine &db, const TProperties &props, const QString &faturaNo, const QString &cariKodu,
                       const QDateTime &tarih, const QString &cariIsim, QWidget *parent);

class TfrmTahsilat : public QDialog {
    Q_OBJECT
public:
    TfrmTahsilat(StatementEngine &db, const TProgramUser &user, const QString &cariKod, const QString &cariIsim,
                 const QDate &gun, QWidget *parent = nullptr);

    // "Yaşlandirma": the aging report of the customer code shown.
    void setYaslandirma(std::function<void(const QString &cariKod)> f) { m_yaslandirma = std::move(f); }
    void tahsilatKaydet();
    void kayitSil();
    void sekilSecildi();
    TahsilatDeposu &depo() { return m_depo; }
    DataGrid *grid() const { return m_grid; }

    void done(int result) override;

private:
    void listeyiGoster();
    void girisiSifirla();

    TahsilatDeposu m_depo;
    std::function<void(const QString &)> m_yaslandirma;
    QLineEdit *m_cariKod;
    QDateTimeEdit *m_giris;
    QDateTimeEdit *m_cikis;
    QPlainTextEdit *m_notlar;
    QComboBox *m_sekil;
    QDateEdit *m_vade;
    QLineEdit *m_miktar;
    QLineEdit *m_not;
    DataGrid *m_grid;
    QLabel *m_ortVade;
    QLabel *m_toplam;
    QLabel *m_adet;
    bool m_closed = false;
};

class TfrmNetsisSifre : public QDialog {
    Q_OBJECT
public:
    TfrmNetsisSifre(StatementEngine &db, const TProgramUser &user, QWidget *parent = nullptr);
    void tamam();

private:
    StatementEngine &m_db;
    const TProgramUser &m_user;
    QLineEdit *m_kullanici;
    QLineEdit *m_sifre;
};

} // namespace varendo
