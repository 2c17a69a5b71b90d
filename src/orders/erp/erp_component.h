#pragma once
// The ERP component: kernel, company, document (with its header and lines), query and print
// objects. Callers hold the objects in an ErpSession, which releases them, closes the company and
// frees the kernel in this order on every way out. A failing call throws ErpError with the
// component's message; that message never carries the ERP password.

#include "decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace varendo {
struct Report;
}

namespace varendo::erp {

class ErpError : public std::runtime_error {
public:
    explicit ErpError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Document kinds of the component: 7 customer order, 2 delivery note.
enum class DocumentKind { DeliveryNote = 2, CustomerOrder = 7 };

// The component's calculated line: what the price list and (optionally) the customer's conditions
// give for a product.
struct CalculatedLine {
    Decimal price;        // unit price from the price list
    int intValue = 0;     // currency type of the price (0 = TL)
    int paymentDays = 0;  // with conditions: the customer's payment term
    QDate dueDate;        // with conditions: document date + payment days
};

// A document line (IFatKalem).
class IFatKalem {
public:
    virtual ~IFatKalem() = default;
    virtual QString stokKodu() const = 0;
    virtual void setMiktar(Decimal miktar) = 0;
    virtual void setDepoKodu(int depo) = 0;
    virtual void setDovizTipi(int tip) = 0;      // the two fields that take the calculated integer
    virtual void setFiyat(Decimal fiyat) = 0;    // price-list price x the customer's multiplier
    virtual void setBrutFiyat(Decimal fiyat) = 0;
    virtual void setKdvOrani(Decimal oran) = 0;
    virtual void setIskonto(int index /*1..6*/, Decimal oran) = 0;
    virtual void setOdemeGunu(int gun) = 0;
    virtual void setVadeTarihi(const QDate &tarih) = 0;
    virtual void setAciklama(const QString &text) = 0;   // line note
    virtual void setProjeKodu(const QString &kod) = 0;
    // Delivery notes: the order line the line delivers and its net price.
    virtual void setSiparisNo(const QString &fisNo) = 0;
    virtual void setSiparisSira(int sira) = 0;
    virtual void setNetFiyat(Decimal fiyat) = 0;
};

// The document header.
class IFaturaUst {
public:
    virtual ~IFaturaUst() = default;
    virtual void setBelgeNo(const QString &no) = 0;
    virtual QString belgeNo() const = 0;
    virtual void setCariKod(const QString &kod) = 0;
    virtual void setTarih(int index /*0..5*/, const QDateTime &tarih) = 0;
    void setTarih(int index, const QDate &tarih) { setTarih(index, tarih.startOfDay()); }
    virtual void setKdvDahil(bool dahil) = 0;
    virtual void setPlasiyerKodu(const QString &kod) = 0;
    virtual void setAciklama(const QString &text) = 0;        // the program's order number
    virtual void setEkAciklama(int index /*1..16*/, const QString &text) = 0;
    virtual void setNakliyeTutari(Decimal tutar) = 0;
    virtual void setProjeKodu(const QString &kod) = 0;
    virtual void setKurulumBayragi(const QString &value) = 0; // the installation's own header flag
};

class IFatura {
public:
    virtual ~IFatura() = default;
    virtual void setOption(int value) = 0;
    // Next free 15-character number of the series (one character).
    virtual QString nextNumber(const QString &series) = 0;
    virtual IFaturaUst &header() = 0;
    virtual IFatKalem &newLine(const QString &erpStokKodu) = 0;
    virtual int lineCount() const = 0;
    virtual CalculatedLine calculatedLine(int index, bool withConditions) = 0;
    virtual void applyConditions() = 0;
    virtual void conditionsOff() = 0;
    // Delivery notes: program records settled with the document, in its transaction (the balance
    // action a delivered line answers, the pending copy of the program's order line).
    virtual void closeBalanceAction(int incKeyNo, const QString &kapatan) = 0;
    virtual void dropPendingCopy(int siparisNo, const QString &stokKodu) = 0;
    // Writes the whole document or nothing.
    virtual void save() = 0;
};

class IQuery {
public:
    virtual ~IQuery() = default;
    // Runs a statement and gives one field of its first row as text (empty without a row).
    virtual QString fieldText(const QString &sql, const QString &field) = 0;
    virtual void exec(const QString &sql) = 0;
};

class IPrint {
public:
    virtual ~IPrint() = default;
    virtual void print(DocumentKind kind, const QString &belgeNo, const QString &cariKod) = 0;
};

class ICompany {
public:
    virtual ~ICompany() = default;
    virtual void close() = 0;
};

// What opening a company takes (the two zeros of the component are its own business).
struct CompanyLogin {
    QString sirket;      // AktarimSirketi
    QString set = QStringLiteral("TEMELSET");
    QString kullanici;   // TicarisetUser
    QString sifre;       // TicarisetPassword: passed on, never shown or logged
    int subeKodu = 0;
};

class IKernel {
public:
    virtual ~IKernel() = default;
    virtual std::unique_ptr<ICompany> openCompany(const CompanyLogin &login) = 0;
    virtual std::unique_ptr<IFatura> newDocument(ICompany &company, DocumentKind kind) = 0;
    virtual std::unique_ptr<IQuery> newQuery(ICompany &company) = 0;
    virtual std::unique_ptr<IPrint> newPrint(ICompany &company) = 0;
    // Freeing may fail; the session reports it.
    virtual void free() = 0;
};

using KernelFactory = std::function<std::unique_ptr<IKernel>()>;

// One command's hold on the component. Destruction releases the objects, closes the company and
// frees the kernel, in that order, whatever way the command leaves.
class ErpSession {
public:
    // Creates the kernel; a failure throws ErpError "NetopenX ayarları bulunamıyor..." + text.
    explicit ErpSession(const KernelFactory &factory);
    ~ErpSession();
    ErpSession(const ErpSession &) = delete;
    ErpSession &operator=(const ErpSession &) = delete;

    IKernel &kernel() { return *m_kernel; }
    // Opens the company; a failure throws ErpError "Netsis Hata : " + text.
    ICompany &openCompany(const CompanyLogin &login);
    IFatura &newDocument(DocumentKind kind);
    IQuery &query();
    IPrint &printer();
    // Releases everything now (also done by the destructor). Returns the text of a failed kernel
    // free ("NetopenX Hata..." + text), empty when all went well.
    QString release();

    // Observer of the release order ("objects", "company", "kernel"); tests use it.
    std::function<void(const char *step)> onRelease;

private:
    std::unique_ptr<IKernel> m_kernel;
    std::unique_ptr<ICompany> m_company;
    std::unique_ptr<IFatura> m_document;
    std::unique_ptr<IQuery> m_query;
    std::unique_ptr<IPrint> m_print;
};

} // namespace varendo::erp
