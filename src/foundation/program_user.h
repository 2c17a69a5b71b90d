#pragma once

#include <QString>
#include <QStringList>

namespace varendo {

class StatementEngine;

// The logged-in user and the current customer. The login fills the user part; MusteriYukle the
// customer part.
class TProgramUser {
public:
    int KullaniciTipi = 0;
    QString KullaniciKodu;
    QString CariKodu;
    QString PlasiyerKodu;
    QString Plasiyermi; // "E" salesperson, "H" customer
    QString CariPlasiyerKodu;
    QString Durumu;     // "B" locked for invoicing, "C" locked for everything
    int TerninalNo = 0;
    QString KosulKodu;
    bool CepIsk = false;
    bool CepIskKisit = false;
    bool SiparisGecebilme = false;
    bool Aramayapsin = false;
    bool KargoLimitAktif = false;
    bool SiparisMessage = false;
    bool PosMessage = false;
    QStringList CariStokKisit;
    QStringList PlasiyerCariKisit; // SQL fragments beginning with AND, from the login (PLSKISIT)
    QString TicarisetUser;
    QString TicarisetPassword;
    QString Cariisim;
    QString CariAdres;
    QString CariIl;
    QString CariIlce;
    QString CariTel;
    QString AyniCari;
    double FYedek = 0;
    QString SYedek;
    bool bYedek = false;
    bool IsOzelFiyat = false;
    QString IadeYetki;

    bool isSalesperson() const { return Plasiyermi == QLatin1String("E"); }

    // Makes `kod` the current customer: reads VW_CARI and copies the customer's fields (empty / false
    // when the view has no such row; CariKodu is set either way). `terminalNo` is accepted and not used.
    // Showing the customer and refreshing the work area is the main window's part. Throws DbError.
    void MusteriYukle(StatementEngine &db, const QString &kod, int terminalNo);
};

} // namespace varendo
