#pragma once
// "Kargom Nerede": the parcel-tracking window of the cargo service, opened from the invoice detail.

#include <QDialog>
#include <QString>

namespace varendo {

// The tracking address of a shipment: the service's address (installation.ini [Kargo] TakipAdresi,
// by default the demo service) with "iactive/mngkargo_gonderitakip.asp?txtSiparisNo=" + the number
// + "&musterino=" + the distributor's sender number ([Kargo] MusteriNo). The number is
// percent-encoded.
QString KargoTakipAdresi(const QString &kargoNo);
QString KargoTakipAdresi(const QString &serviceAddress, const QString &kargoNo, const QString &musteriNo);
// The number the invoice detail passes: the last six characters of the document number (all of a
// shorter one).
QString KargoNoOfBelge(const QString &belgeNo);

class TfrmKargoNerede : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKargoNerede(const QString &kargoNo, QWidget *parent = nullptr);
    QString fKargoNo;
    QWidget *browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_browser;
    bool m_loaded = false;
};

} // namespace varendo
