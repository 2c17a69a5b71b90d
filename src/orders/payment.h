#pragma once
// The online payment pages without widgets: payment requests, page addresses, the second payment
// system, the receipts list.

#include "row_set.h"

#include <QString>

#include <optional>

namespace varendo {

class StatementEngine;
class TProgramUser;

namespace PaymentTexts {
inline const QString Waiting = QStringLiteral("Ödeme işlemine  tarayıcıdan devam edilecektir, Lütfen bekleyiniz..");
}

// The values of one ap_OdemeIstekKaydet call.
struct PaymentRequest {
    QString cariKodu;
    QString plasiyermi;
    QString plasiyerKodu;
    int terminalNo = 0;
    bool tumu = false;
    QString siparisNot;
    QString sevkTipi;
    QString sevkFirma;
    QString gonderenId;
    double nakliye = 0;
    QString subeKodu;
    QString depoKodu;
    double tutar = 0;

    // A direct payment from the "Sanal Pos İşlem" page.
    static PaymentRequest direct(const TProgramUser &user);
};

// Records the request and returns its number (@ODEMENO). A NULL number fails (DbError).
int RecordPaymentRequest(StatementEngine &engine, const PaymentRequest &request);

// SanalPosUrl + "Home/IndexNewLite?SiparisOnNo=" + number (plain concatenation).
QString PaymentPageAddress(const QString &sanalPosUrl, int odemeNo);
// SanalPOsUrl2 + "sanalpos3?Tutar=0&SabitTutar=false&KullId=" + id + "&CariKod=" + customer + "&SiparisNo=0";
// the values are percent-encoded as query values.
QString SecondSystemAddress(const QString &sanalPosUrl2, const TProgramUser &user);

// The active second payment system's base address (DigerSanalPos); nullopt when none.
std::optional<QString> LoadSecondPaymentSystem(StatementEngine &engine);

// "EXEC ap_BankaMakbuz :KOD".
RowSet LoadReceipts(StatementEngine &engine, const QString &cariKodu);

// The demo payment site: a local page that shows the request number it was opened with. Written
// into `folder` (…/Home/IndexNewLite) on first use; returns the base address to use as SanalPosUrl.
QString InstallDemoPaymentSite(const QString &folder);
// A local page address ("file:") of a page stored without an extension is opened through its ".html"
// twin, so that browsers read it as a web page; other addresses are returned unchanged.
QString BrowsableAddress(const QString &address);
// A base address of the form "demo:", or one under the reserved ".example" domain (the demo
// installation's settings), resolved to the local demo site under the user's data folder; any other
// address is returned unchanged.
QString ResolvePaymentBase(const QString &sanalPosUrl);

} // namespace varendo
