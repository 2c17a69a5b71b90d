/*
 * Turns a pasted or loaded "pad" of product codes and quantities into basket lines. ParsePadFile
 * and ParsePad split the text into PadLine records with a parsed quantity or an error text;
 * QuickOrderResolver::resolve looks each code up by stock code, then by manufacturer code or OEM
 * number, and rates the quantity through EvaluatePadLine, with choose settling lines that matched
 * several products. WritePadLines sums the accepted lines per product and writes them to the
 * basket, and RemainingPadText gives back the lines that were not accepted. The resolver caches
 * lookups, products and the basket per instance, so one resolver serves one pad.
 */
#include "quick_order.h"

#include "ansi_text.h"
#include "basket_store.h"
#include "db_error.h"
#include "db_query.h"
#include "program_user.h"
#include "siparis_ekle.h"
#include "statement_engine.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringConverter>

#include <map>

namespace varendo {

namespace QuickOrderTexts {
QString CaseQuestionForAll(int lines)
{
    return QString::number(lines)
        + QStringLiteral(" satırın miktarı koli adedine tamamlanabilir. Bu satırlar koliye tamamlansın mı?");
}
QString AlreadyInBasket(double miktar)
{
    // With 12 significant digits in 'g' form a whole amount prints without decimals, e.g. 5.0 as
    // "5".
    return QStringLiteral("Sepette ") + QString::number(miktar, 'g', 12)
        + QStringLiteral(" adet var; miktarı bu satırınki olacak.");
}
} // namespace QuickOrderTexts

namespace {

// ASCII digits only; an empty string, a sign or a space makes it false.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isUnitWord(const QString &s)
{
    const QString l = s.toLower();
    // Compared lower-cased, so "Adet" and "AD." count too.
    return l == QLatin1String("adet") || l == QLatin1String("ad") || l == QLatin1String("ad.");
}

} // namespace

// Checks run in order: plain digits, Turkish thousands grouping, decimal form, negative whole
// number, anything else. "12" gives 12 and "1.200" gives 1200, while "1.5" or "2,5" give NotWhole,
// "-3" and "0" give NotAboveZero, and "abc" gives NotANumber. On success the error text is
// cleared.
std::optional<qint64> ParsePadQuantity(const QString &input, QString *error)
{
    const QString text = input.trimmed();
    auto fail = [&](const QString &e) -> std::optional<qint64> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (text.isEmpty())
        return fail(QuickOrderTexts::NoQuantity);
    QString digits;
    if (allDigits(text)) {
        digits = text;
    } else if (static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
               grouped.match(text).hasMatch()) {
        // Turkish thousands grouping: "1.200" is one thousand two hundred.
        digits = text;
        digits.remove(u'.');
    } else if (static const QRegularExpression decimal(QStringLiteral("^-?[0-9]*[.,][0-9]*$"));
               decimal.match(text).hasMatch() && text != QLatin1String(".") && text != QLatin1String(",")) {
        return fail(QuickOrderTexts::NotWhole);
    } else if (text.startsWith(u'-') && allDigits(text.mid(1))) {
        return fail(QuickOrderTexts::NotAboveZero);
    } else {
        return fail(QuickOrderTexts::NotANumber);
    }
    // Checked on the digit string before conversion, so toLongLong cannot overflow; leading zeros
    // count toward the 12.
    if (digits.size() > 12) {
        if (error)
            *error = OrderTexts::TooLarge;
        return std::nullopt;
    }
    const qint64 value = digits.toLongLong();
    if (value <= 0)
        return fail(QuickOrderTexts::NotAboveZero);
    if (error)
        error->clear();
    return value;
}

QList<PadLine> ParsePad(const QString &text)
{
    QList<PadLine> out;
    // Any line ending is accepted, and line numbers count every line, skipped ones included, so
    // lineNo points into the source text.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString raw = lines.at(i);
        QString line = raw.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QLatin1String("//")))
            continue;
        QStringList fields;
        // The first separator found wins in the order tab, semicolon, comma; without any of them
        // the line is split on whitespace.
        if (line.contains(u'\t')) {
            fields = line.split(u'\t');
        } else if (line.contains(u';')) {
            fields = line.split(u';');
        } else if (line.contains(u',')) {
            fields = line.split(u',');
            // "ABC,2,5": a decimal quantity written with a comma, not a third field.
            if (fields.size() == 3 && allDigits(fields.at(1).trimmed()) && allDigits(fields.at(2).trimmed()))
                fields = {fields.at(0), fields.at(1).trimmed() + u',' + fields.at(2).trimmed()};
        } else {
            // A trailing unit word is dropped only with three or more words, then the last word is
            // the quantity and the rest the code: "ABC DEF 5 adet" gives code "ABC DEF" and
            // quantity "5"; a single word leaves the quantity empty, which gives NoQuantity.
            QStringList words = line.split(spaces, Qt::SkipEmptyParts);
            if (words.size() > 2 && isUnitWord(words.last()))
                words.removeLast();
            if (words.size() >= 2) {
                const QString qty = words.takeLast();
                fields = {words.join(u' '), qty};
            } else {
                fields = words;
            }
        }
        for (QString &f : fields) {
            f = f.trimmed();
            // Surrounding double quotes are removed from each field after trimming.
            if (f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"'))
                f = f.mid(1, f.size() - 2).trimmed();
        }
        PadLine p;
        p.lineNo = i + 1;
        p.source = raw.trimmed();
        p.code = fields.value(0);
        // Fields beyond the second are ignored; a missing second field gives an empty quantity.
        QString qty = fields.value(1);
        // "5 adet" in a separated field.
        const QStringList qtyWords = qty.split(spaces, Qt::SkipEmptyParts);
        if (qtyWords.size() == 2 && isUnitWord(qtyWords.at(1)))
            qty = qtyWords.at(0);
        p.quantityText = qty;
        // A line with no code gets Unknown and its quantity is not parsed.
        if (p.code.isEmpty()) {
            p.quantityError = QuickOrderTexts::Unknown;
        } else if (const std::optional<qint64> q = ParsePadQuantity(qty, &p.quantityError)) {
            p.quantity = *q;
        }
        out << p;
    }
    return out;
}

QList<PadLine> ParsePadFile(const QByteArray &bytes)
{
    QString text;
    // The bytes are decoded as strict UTF-8, and any invalid sequence makes the whole text decode
    // with FromAnsi instead.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder(bytes);
    if (decoder.hasError())
        text = FromAnsi(bytes);
    QList<PadLine> lines = ParsePad(text);
    // Only the first line is checked: when its quantity is 0 and its lower-cased code starts with
    // one of the headings, such as "Stok Kodu;Miktar", it is dropped as a heading row.
    if (!lines.isEmpty() && lines.first().quantity == 0) {
        const QString head = lines.first().code.toLower();
        static const QStringList headings{QStringLiteral("kod"), QStringLiteral("stok"), QStringLiteral("code"),
                                          QStringLiteral("ürün"), QStringLiteral("parça"), QStringLiteral("oem")};
        for (const QString &h : headings)
            if (head.startsWith(h)) {
                lines.removeFirst();
                break;
            }
    }
    return lines;
}

void EvaluatePadLine(PadResult &r)
{
    // Outputs are reset first so re-evaluation after choose leaves no values from an earlier
    // product.
    r.completedQuantity = 0;
    r.quantity = 0;
    r.message.clear();
    const OrderProduct &p = r.product;
    // Checks run in order: zero list price, the line's parse error, then CheckQuantity against the
    // minimum; the first failure refuses the line.
    if (p.ListeFiat == 0) {
        r.outcome = PadOutcome::Refused;
        r.message = OrderTexts::ZeroPrice;
        return;
    }
    if (!r.line.quantityError.isEmpty()) {
        r.outcome = PadOutcome::Refused;
        r.message = r.line.quantityError;
        return;
    }
    const QuantityCheck q = CheckQuantity(QString::number(r.line.quantity), p.MinSiparis);
    if (!q.ok) {
        r.outcome = PadOutcome::Refused;
        r.message = q.message.isEmpty() ? QuickOrderTexts::NotAboveZero : q.message;
        // A quantity that is not a multiple gets the effective minimum appended, e.g. the message
        // followed by " (6)".
        if (q.message == OrderTexts::NotMultiple)
            r.message += QStringLiteral(" (") + QString::number(EffectiveMinimum(p.MinSiparis)) + u')';
        return;
    }
    // The typed quantity is kept even when a case completion is offered; completedQuantity carries
    // the offer.
    r.quantity = r.line.quantity;
    if (CaseCompletionOffered(q.quantity, p.KoliAdedi)) {
        const qint64 completed = CompletedQuantity(q.quantity, p.KoliAdedi).toWhole();
        // A completion that leaves the minimum's multiples or the largest quantity is not offered.
        if (completed % EffectiveMinimum(p.MinSiparis) == 0 && completed <= MaxOrderQuantity) {
            r.outcome = PadOutcome::Rounded;
            r.completedQuantity = completed;
            r.message = OrderTexts::CaseQuestion(p.KoliAdedi, p.Birim);
            return;
        }
    }
    r.outcome = PadOutcome::Added;
}

QuickOrderResolver::QuickOrderResolver(StatementEngine &engine, const TProgramUser &user)
    : m_engine(engine), m_user(user)
{
}

QList<PadCandidate> QuickOrderResolver::matches(const QString &code)
{
    // The cache key is upper-cased so case variants share one lookup, while the query binds the
    // code as typed; empty results are cached too, so an unknown code is queried once.
    const QString key = code.toUpper();
    auto it = m_matches.constFind(key);
    if (it != m_matches.constEnd())
        return *it;
    QList<PadCandidate> found;
    {
        DbQuery q(m_engine, QStringLiteral("SELECT STOK_KODU,STOK_ADI FROM TB_STOKSABIT WHERE STOK_KODU=:KOD AND AKTIF=1"));
        q.bind(QStringLiteral(":KOD"), code);
        q.exec();
        while (q.next())
            found << PadCandidate{q.text(u"STOK_KODU"), q.text(u"STOK_ADI"), QStringLiteral("Stok Kodu")};
    }
    // Manufacturer codes and OEM numbers are searched only when no active stock code matches
    // exactly.
    if (found.isEmpty()) {
        DbQuery q(m_engine,
                  QStringLiteral("SELECT STOK_KODU,STOK_ADI,'U' AS ESLESME FROM TB_STOKSABIT WHERE URETICI_KODU=:KOD AND AKTIF=1 "
                                 "UNION SELECT s.STOK_KODU,s.STOK_ADI,'O' AS ESLESME FROM TB_STOKOEM o "
                                 "INNER JOIN TB_STOKSABIT s ON s.STOK_KODU=o.STOK_KODU WHERE o.OEM_NO=:KOD AND s.AKTIF=1 "
                                 "ORDER BY 1"));
        q.bind(QStringLiteral(":KOD"), code);
        q.exec();
        QSet<QString> seen;
        while (q.next()) {
            const QString stok = q.text(u"STOK_KODU");
            // The union keeps a product matched both by manufacturer code and OEM number as two
            // rows, so the first row, in stock code order, decides its match kind and later ones
            // are skipped.
            if (seen.contains(stok.toUpper()))
                continue;
            seen.insert(stok.toUpper());
            found << PadCandidate{stok, q.text(u"STOK_ADI"),
                                  q.text(u"ESLESME") == QLatin1String("U") ? QStringLiteral("Üretici Kodu")
                                                                           : QStringLiteral("OEM No")};
        }
    }
    m_matches.insert(key, found);
    return found;
}

// A failed load is cached as an empty optional, so the product is not queried again; `product` is
// left untouched on failure.
bool QuickOrderResolver::loadProduct(const QString &stokKodu, OrderProduct &product)
{
    const QString key = stokKodu.toUpper();
    auto it = m_products.constFind(key);
    if (it == m_products.constEnd()) {
        OrderProduct p;
        p.StokKodu = stokKodu;
        p.GonderimYeri = QStringLiteral("liste");
        std::optional<OrderProduct> loaded;
        if (LoadOrderProduct(m_engine, m_user.CariKodu, p))
            loaded = p;
        it = m_products.insert(key, loaded);
    }
    if (!*it)
        return false;
    product = **it;
    return true;
}

void QuickOrderResolver::finish(PadResult &r)
{
    // Loaded once per resolver; codes are upper-cased so lookups ignore case, and a product not in
    // the basket gives 0.
    if (!m_basketLoaded) {
        // The customer's current lines, once per pad, to say which quantities replace existing ones.
        DbQuery q(m_engine, QStringLiteral("SELECT stok_kodu,miktar FROM tb_sepet WHERE cari_kodu=:cari_kodu"));
        q.bind(QStringLiteral(":cari_kodu"), m_user.CariKodu);
        q.exec();
        while (q.next())
            m_basket.insert(q.text(u"stok_kodu").toUpper(), q.real(u"miktar"));
        m_basketLoaded = true;
    }
    r.inBasket = m_basket.value(r.product.StokKodu.toUpper(), 0);
    EvaluatePadLine(r);
}

QList<PadResult> QuickOrderResolver::resolve(const QList<PadLine> &lines)
{
    QList<PadResult> out;
    out.reserve(lines.size());
    for (const PadLine &line : lines) {
        PadResult r;
        r.line = line;
        // An empty code skips the lookup and is refused as Unknown.
        r.candidates = line.code.isEmpty() ? QList<PadCandidate>() : matches(line.code);
        if (r.candidates.isEmpty()) {
            r.outcome = PadOutcome::Refused;
            r.message = QuickOrderTexts::Unknown;
        } else if (r.candidates.size() > 1) {
            r.outcome = PadOutcome::Several;
            r.message = QuickOrderTexts::Several;
        } else if (!loadProduct(r.candidates.first().stokKodu, r.product)) {
            r.outcome = PadOutcome::Refused;
            r.message = QuickOrderTexts::Unknown;
        } else {
            finish(r);
        }
        out << r;
    }
    return out;
}

// The candidate list narrows to the chosen one, compared without case; a code not among the
// candidates leaves the list as it was.
void QuickOrderResolver::choose(PadResult &r, const QString &stokKodu)
{
    if (!loadProduct(stokKodu, r.product)) {
        r.outcome = PadOutcome::Refused;
        r.message = QuickOrderTexts::Unknown;
        return;
    }
    for (const PadCandidate &c : std::as_const(r.candidates))
        if (c.stokKodu.compare(stokKodu, Qt::CaseInsensitive) == 0) {
            r.candidates = {c};
            break;
        }
    finish(r);
}

// Accepted lines are summed per upper-cased stock code, e.g. 6 and 12 give one line of 18;
// std::map writes them in code order, with the spelling of the last accepted line.
int WritePadLines(StatementEngine &engine, const TProgramUser &user, const QList<PadResult> &results, bool completeCases)
{
    // Lines of one product add up; the sum of multiples of the minimum is one as well.
    std::map<QString, std::pair<QString, qint64>> byProduct;
    for (const PadResult &r : results) {
        if (!r.accepted())
            continue;
        auto &slot = byProduct[r.product.StokKodu.toUpper()];
        slot.first = r.product.StokKodu;
        slot.second += r.quantityToWrite(completeCases);
    }
    QList<QPair<QString, Decimal>> lines;
    for (const auto &[key, v] : byProduct) {
        // The sum is held to the same largest quantity as one line.
        if (v.second > MaxOrderQuantity)
            throw DbError(OrderTexts::TooLarge + QStringLiteral(" (") + v.first + u')');
        lines << qMakePair(v.first, Decimal::fromInt(v.second));
    }
    // Returns 0 without touching the basket when no line was accepted; otherwise returns what
    // writeQuantities returns.
    if (lines.isEmpty())
        return 0;
    BasketStore store(engine);
    return store.writeQuantities(user.CariKodu, lines, BasketWriter::fromUser(user));
}

// The source text of every unaccepted line, in input order; blank, comment and heading lines never
// became results and are not included.
QString RemainingPadText(const QList<PadResult> &results)
{
    QStringList out;
    for (const PadResult &r : results)
        if (!r.accepted())
            out << r.line.source;
    return out.join(u'\n');
}

} // namespace varendo
