#pragma once
// The small dialogs of the approval list and the order detail: the lock dialog TfrmSiparisKilit, the
// transfer error TfrmHataAciklama, and the line edit TfrmSepetStokGuncel.

#include "decimal.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varendo {

class StatementEngine;

// "Sipariş Kilitle" / "Sipariş Kilit Aç".
class TfrmSiparisKilit : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisKilit(StatementEngine &engine, int siparisNo, const QString &kilitli, const QString &kilitSifre,
                     const QString &kilitAciklama, const QString &userCode, QWidget *parent = nullptr);
    QLineEdit *sifre() const { return m_sifre; }
    QLineEdit *sebep() const { return m_sebep; }
    void tamam(); // "Tamam"

private:
    StatementEngine &m_engine;
    int m_siparisNo;
    QString m_kilitli, m_kilitSifre, m_user;
    QLineEdit *m_sifre, *m_sebep;
};

// "Hata Açıklama Ekranı": the transfer error of a failed order, and "Tekrar Dene".
class TfrmHataAciklama : public QDialog {
    Q_OBJECT
public:
    TfrmHataAciklama(StatementEngine &engine, int siparisNo, const QString &hata, QWidget *parent = nullptr);
    void tekrarDene();

private:
    StatementEngine &m_engine;
    int m_siparisNo;
};

// "Stok Güncelleme": quantity and six discounts of one order line.
class TfrmSepetStokGuncel : public QDialog {
    Q_OBJECT
public:
    struct LineValues {
        qint64 inckeyno = 0;
        QString stokKodu, stokAdi;
        double brutFiyat = 0, stokBakiye = 0, miktar = 0;
        int koliAdedi = 1;
        std::array<double, 6> isk{};
    };
    TfrmSepetStokGuncel(StatementEngine &engine, const LineValues &line, bool iskontoKilitli, QWidget *parent = nullptr);
    QLineEdit *miktar() const { return m_miktar; }
    QLineEdit *iskonto(int i) const { return m_isk[size_t(i)]; }
    void guncelle(); // "Güncelle"

private:
    StatementEngine &m_engine;
    LineValues m_line;
    QLineEdit *m_miktar;
    std::array<QLineEdit *, 6> m_isk{};
};

} // namespace varendo
