#pragma once
// The quick order pad ("Hızlı Sipariş") without widgets: reading many lines of "code quantity" at
// once (typed, pasted or from a .csv file), resolving each code to a product (exact product code,
// then the manufacturer and OEM numbers), judging each line by the quantity dialog's ordering rules
// and writing every accepted line into the basket in one transaction.

#include "ordering_rules.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace varendo {

class StatementEngine;
class TProgramUser;

namespace QuickOrderTexts {
inline const QString Title = QStringLiteral("Hızlı Sipariş");
inline const QString Unknown = QStringLiteral("Bu kodla bir ürün bulunamadı.");
inline const QString Several = QStringLiteral("Kod birden fazla ürüne uyuyor: çift tıklayıp birini seçiniz.");
inline const QString NoQuantity = QStringLiteral("Miktar yazılmamış.");
inline const QString NotWhole = QStringLiteral("Miktar tam sayı olmalı (ondalık işaret kabul edilmez).");
inline const QString NotANumber = QStringLiteral("Miktar okunamadı.");
inline const QString NotAboveZero = QStringLiteral("Miktar sıfırdan büyük olmalı.");
inline const QString Declined = QStringLiteral("Eklenmedi: soruya \"Hayır\" denildi.");
inline const QString LinkLostKept = QStringLiteral(
    "Merkez ile bağlantı koptu: satırlar sepete eklenmedi, sepet değişmedi. Satırlar bu pencerede duruyor; "
    "bağlantı yeniden kurulunca (durum çubuğunda yeşil işaret) \"Sepete Ekle\" ile gönderiniz.");
inline const QString KeptForNextTime = QStringLiteral(
    "Gönderilemeyen satırlar saklandı: \"Hızlı Sipariş\" yeniden açıldığında geri gelir.");
inline QString LinkDownWaiting(int lines)
{
    return QStringLiteral("Bağlantı yok: %1 satır gönderilmeyi bekliyor.").arg(lines);
}
inline QString LinkBack(int lines)
{
    return QStringLiteral("Bağlantı yeniden kuruldu: bekleyen %1 satırı \"Sepete Ekle\" ile gönderebilirsiniz.").arg(lines);
}
QString CaseQuestionForAll(int lines);
QString AlreadyInBasket(double miktar);
} // namespace QuickOrderTexts

// One line of the pad as read: its number in the text (1-based), the code and the quantity text as
// the user wrote them, and the quantity read from it (0 with `quantityError` set when unreadable).
struct PadLine {
    int lineNo = 0;
    QString source;        // the line as written, put back on the pad when the line is refused
    QString code;
    QString quantityText;
    qint64 quantity = 0;
    QString quantityError; // empty when the quantity was read
};

// Reads the pad's text. Each non-blank line that is not a comment ("#" or "//" first) gives one
// PadLine. Fields are split by tab, else semicolon, else comma, else runs of spaces (the quantity
// is then the last field, so codes written with spaces stay whole; a trailing "adet" is dropped).
// Quantities: plain digits ("12") or digits grouped by dots in threes ("1.200" = 1200); a decimal
// mark ("2,5", "2.5") is refused, as orders are whole units.
QList<PadLine> ParsePad(const QString &text);
// A .csv file: UTF-8 (with or without byte-order mark), else Windows-1254. A first line whose
// quantity is not a number and whose code reads like a heading ("kod", "stok", "code") is skipped.
QList<PadLine> ParsePadFile(const QByteArray &bytes);
// Reads a quantity text as above; nullopt with the reason in `error`.
std::optional<qint64> ParsePadQuantity(const QString &text, QString *error);

// What becomes of a line.
enum class PadOutcome {
    Added,    // accepted as written
    Rounded,  // accepted; the quantity can be completed to full cases (asked once for all lines)
    Refused,  // not written; `message` says why (the ordering rule's text)
    Several,  // the code matches more than one product; the user picks one
};

struct PadCandidate {
    QString stokKodu;
    QString stokAdi;
    QString matchedBy; // "Stok Kodu", "Üretici Kodu", "Orijinal Kod", "OEM No"
};

struct PadResult {
    PadLine line;
    PadOutcome outcome = PadOutcome::Refused;
    QString message;
    QList<PadCandidate> candidates; // the matches (one when resolved)
    OrderProduct product;           // filled when resolved to one product
    qint64 quantity = 0;            // the quantity to write as entered
    qint64 completedQuantity = 0;   // full cases (Rounded only)
    double inBasket = 0;            // the product's current basket quantity (0 = not in the basket)
    bool accepted() const { return outcome == PadOutcome::Added || outcome == PadOutcome::Rounded; }
    qint64 quantityToWrite(bool completeCases) const
    {
        return outcome == PadOutcome::Rounded && completeCases ? completedQuantity : quantity;
    }
};

// Judges a resolved line by the quantity dialog's rules: zero list price, the quantity checks
// (whole, above 0, at most 1,000,000, a multiple of the minimum) and the completion to full cases.
void EvaluatePadLine(PadResult &result);

// Resolves the codes on one connection; products and code matches are looked up once per pad.
class QuickOrderResolver {
public:
    QuickOrderResolver(StatementEngine &engine, const TProgramUser &user);

    QList<PadResult> resolve(const QList<PadLine> &lines);
    // The user picked one of the candidates of a "Several" line (or changed the product of any line).
    void choose(PadResult &result, const QString &stokKodu);

    // The matches of one code: the exact product code alone when it exists, else every product
    // whose manufacturer code, original code or OEM number is the code.
    QList<PadCandidate> matches(const QString &code);

private:
    bool loadProduct(const QString &stokKodu, OrderProduct &product);
    void finish(PadResult &result);

    StatementEngine &m_engine;
    const TProgramUser &m_user;
    QHash<QString, QList<PadCandidate>> m_matches;
    QHash<QString, std::optional<OrderProduct>> m_products;
    QHash<QString, double> m_basket;
    bool m_basketLoaded = false;
};

// Writes every accepted line through the basket writer in one transaction: either all of them are
// in the basket afterwards or none (a failure throws DbError and leaves the basket as it was).
// Lines of the same product are added up into one basket line. Returns the number of basket lines
// written.
int WritePadLines(StatementEngine &engine, const TProgramUser &user, const QList<PadResult> &results,
                  bool completeCases);

// The pad's text after a write: the refused and undecided lines as they were written.
QString RemainingPadText(const QList<PadResult> &results);

} // namespace varendo
