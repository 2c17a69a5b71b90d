/*
 * Extends the order tests' database with one account's ledger, an invoice with its lines and
 * extras, cheques, a delivery note, stock movements and per-year stock tables. Every date is
 * computed from today through day() and lastYear(), so the due and late day counts stay the same
 * whenever the tests run. FinanceSql returns the statements as a list for Database::create, which
 * the finance test calls once before any test slot. The leading UPDATE only changes an existing C1
 * row, so it relies on the order fixture having inserted that customer.
 */
#pragma once
// The account fixture on top of the order tests' small database: customer C1 ("Ali'nin Oto") with an
// overdue invoice, an invoice not yet due, a payment, last year's movements, a cheque due today, an
// e-document and a delivery note; customer C2 without any movement.

#include "../orders/orders_fixture.h"

#include <QDate>

namespace finance_fixture {

using orders_fixture::Database;

// Returns today moved by offset days as an ISO yyyy-MM-dd string; negative values lie in the past,
// so day(-70) is seventy days ago and day(0) is today.
inline QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }
// Returns a fixed month and day in the previous calendar year, so F0 and TAH1 always fall before
// the current year whatever today is.
inline QString lastYear(int month, int d) { return QDate(QDate::currentDate().year() - 1, month, d).toString(Qt::ISODate); }

// Open debt of C1: F2 2000 (due in 10 days) and 680 of F1 (due 70 days ago) — 680 is overdue.
inline QStringList FinanceSql()
{
    // The current year and the year before are appended to the company prefix to form the per-year
    // stock table names, for example prefix plus 2025 and 2024 when run in 2025.
    const QString y = QString::number(QDate::currentDate().year());
    const QString y1 = QString::number(QDate::currentDate().year() - 1);
    // C1's ledger totals 4180 debit (1000 + 1180 + 2000) and 1500 credit (1000 + 500), leaving a
    // balance of 2680; last year's F0 is fully closed by TAH1. F1's header works out as gross 1100
    // minus discount 100 giving 1000, plus tax 180 giving 1180, payable 30 days after day(-100),
    // which is day(-70). The cheque due on day(0) is the only one due today.
    return {
        QStringLiteral("UPDATE tb_carisabit SET cari_isim = 'Ali''nin Oto', adres1 = 'Sanayi Sitesi 4. Blok', il = 'İSTANBUL', "
                       "ilce = 'İKİTELLİ', tel1 = '0212 555 00 00', bolge_kodu = 'MRM' WHERE cari_kod = 'C1'"),
        QStringLiteral("INSERT INTO TB_BOLGE (BOLGE_KODU, KOD_ACIKLAMA) VALUES ('MRM', 'Marmara')"),
        QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, HAREKET_TURU) "
                       "VALUES ('C1', '%1', '%1', 'F0', 'SATIŞ FATURASI', 1000, 0, 'B')").arg(lastYear(6, 30)),
        QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, HAREKET_TURU) "
                       "VALUES ('C1', '%1', '%1', 'TAH1', 'NAKİT TAHSİLAT', 0, 1000, 'D')").arg(lastYear(7, 30)),
        QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, HAREKET_TURU) "
                       "VALUES ('C1', '%1', '%2', 'F1', 'SATIŞ FATURASI', 1180, 0, 'B')").arg(day(-100), day(-70)),
        QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, HAREKET_TURU) "
                       "VALUES ('C1', '%1', '%1', 'TAH2', 'NAKİT TAHSİLAT', 0, 500, 'D')").arg(day(-50)),
        QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, HAREKET_TURU) "
                       "VALUES ('C1', '%1', '%2', 'F2', 'SATIŞ FATURASI', 2000, 0, 'B')").arg(day(-20), day(10)),
        QStringLiteral("INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID, TARIH) VALUES ('F1', 'C1', 'EFATURA', "
                       "'0f8fad5b-d9cb-469f-a165-70867728950e', '%1')").arg(day(-100)),
        QStringLiteral("INSERT INTO TB_CEKSENET (CARI_KOD, EVRAK_TIPI, EVRAKNO, VADETARIH, ASIL_BORCLU, TUTAR, GIRIS_TARIH) "
                       "VALUES ('C1', 'Çek', '1000001', '%1', 'Ali''nin Oto', 750, '%2')").arg(day(0), day(-20)),
        QStringLiteral("INSERT INTO TB_CEKSENET (CARI_KOD, EVRAK_TIPI, EVRAKNO, VADETARIH, ASIL_BORCLU, TUTAR, GIRIS_TARIH) "
                       "VALUES ('C1', 'Senet', '1000002', '%1', 'Ali''nin Oto', 250, '%2')").arg(day(30), day(-5)),
        QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KOSULKODU, FATKALEM_ADEDI, "
                       "BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, ODEMEGUNU, ODEMETARIHI) VALUES (0, '1', 'F1', 'C1', '%1', 2, "
                       "'K1', 2, 1100, 100, 180, 1180, 30, '%2')").arg(day(-100), day(-70)),
        QStringLiteral("INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2) VALUES (0, '1', 'F1', 'C1', "
                       "'3 KOLİ', 'ANLAŞMALI KARGO')"),
        QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, STHAR_BF, "
                       "STHAR_SATISK, STHAR_SATISK2, STHAR_FTIRSIP, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU) VALUES "
                       "('P1', 'F1', 1, 10, 'C', '%1', 80, 100, 0.0002, 0, '1', 'F', 'C1', 0)").arg(day(-100)),
        QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, STHAR_BF, "
                       "STHAR_SATISK, STHAR_SATISK2, STHAR_FTIRSIP, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU) VALUES "
                       "('P2', 'F1', 2, 5, 'C', '%1', 40, 40, 0, 5, '1', 'F', 'C1', 0)").arg(day(-100)),
        // a delivery note with the same number must not leak into the invoice
        QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, FATKALEM_ADEDI, GENELTOPLAM) "
                       "VALUES (0, '3', 'I1', 'C1', '%1', 1, 120)").arg(day(-10)),
        QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, STHAR_BF, "
                       "STHAR_FTIRSIP, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU) VALUES "
                       "('P3', 'I1', 1, 4, 'C', '%1', 25, 30, '3', 'I', 'C1', 0)").arg(day(-10)),
        QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, STHAR_BF, "
                       "STHAR_FTIRSIP, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU) VALUES "
                       "('P1', 'A1', 1, 50, 'G', '%1', 60, 60, '4', 'I', 'SUP', 0)").arg(lastYear(3, 3)),
        QStringLiteral("INSERT INTO TB_STOKTABLO (SIRKET, YIL) VALUES ('TORVAL%1', %1)").arg(y),
        QStringLiteral("INSERT INTO TB_STOKTABLO (SIRKET, YIL) VALUES ('TORVAL%1', %1)").arg(y1),
        QStringLiteral("INSERT INTO TB_BANKA (banka_adi, subesi, hesap_no, iban_no) VALUES ('KUZEY BANKASI', 'MERKEZ', '1', 'TR00')"),
    };
}

} // namespace finance_fixture
