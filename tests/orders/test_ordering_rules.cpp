// Ordering rules of the quantity dialog and the exact decimal arithmetic under them.
#include "decimal.h"
#include "ordering_rules.h"

#include <QTest>

using namespace varendo;

// Each *_data slot fills a table of named columns, and the slot of the same name without the
// suffix runs once per row, reading the columns back with QFETCH under the same names and types.
class TestOrderingRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundingHalfEven_data();
    void roundingHalfEven();
    void decimalParse_data();
    void decimalParse();
    void pocketPrice_data();
    void pocketPrice();
    void pocketDiscountForPrice_data();
    void pocketDiscountForPrice();
    void quantityChecks_data();
    void quantityChecks();
    void caseCompletion_data();
    void caseCompletion();
    void closeDecision_data();
    void closeDecision();
    void dialogPreset_data();
    void dialogPreset();
    void messageTexts();
};

// Rows hold a decimal text, how many decimals to keep and the printed result; exact halves go to
// the even neighbour, so 1.5 -> 2 but 2.5 -> 2.
void TestOrderingRules::roundingHalfEven_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // Parsed as text, 2.675 is exactly half a hundredth, and the odd 7 rounds up to 8; the double
    // nearest 2.675 lies just below it, so rounding that double directly would give 2.67.
    QTest::newRow("2.675 -> 2.68 (exact decimal, not the double 2.67499..)") << "2.675" << 2 << "2.68";
    QTest::newRow("2.665 -> 2.66 (even)") << "2.665" << 2 << "2.66";
    QTest::newRow("0.125 -> 0.12") << "0.125" << 2 << "0.12";
    QTest::newRow("0.135 -> 0.14") << "0.135" << 2 << "0.14";
    QTest::newRow("-0.125 -> -0.12") << "-0.125" << 2 << "-0.12";
    QTest::newRow("-2.675 -> -2.68") << "-2.675" << 2 << "-2.68";
    // 0.5 sits exactly between 0 and 1, and 0 is the even one.
    QTest::newRow("0.5 -> 0") << "0.5" << 0 << "0";
    QTest::newRow("1.5 -> 2") << "1.5" << 0 << "2";
    QTest::newRow("2.5 -> 2") << "2.5" << 0 << "2";
    QTest::newRow("above half") << "2.50001" << 0 << "3";
    // 0.00499999 is below half a hundredth, so the value rounds down even though it is close.
    QTest::newRow("1.00499999 -> 1.00") << "1.00499999" << 2 << "1.00";
    // With six decimals kept, 0.0000005 is half a millionth between 0 and 0.000001, so it goes to
    // the even 0; 0.0000015 goes to the even 0.000002.
    QTest::newRow("7th decimal on parse, half to even") << "0.0000005" << 6 << "0.000000";
    QTest::newRow("7th decimal on parse, odd") << "0.0000015" << 6 << "0.000002";
}

void TestOrderingRules::roundingHalfEven()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    // parse yields an empty result on bad text, so it is checked before being dereferenced.
    const auto d = Decimal::parse(value);
    QVERIFY(d);
    // The double path below runs only for texts shorter than 8 characters, which leaves out
    // 1.00499999 and both seven-decimal rows; for them the double does not carry the exact digits.
    QCOMPARE(d->rounded(decimals).toString(decimals), expected);
    // The same through the double the server sends.
    if (value.size() < 8)
        QCOMPARE(Decimal::fromDouble(value.toDouble()).rounded(decimals).toString(decimals), expected);
}

// ok false means parse returns no value; for accepted rows the value is printed with six decimals.
void TestOrderingRules::decimalParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("value");
    QTest::newRow("whole") << "15" << true << "15.000000";
    // Comma and dot are both read as the decimal point.
    QTest::newRow("comma point") << "12,5" << true << "12.500000";
    QTest::newRow("dot point") << "12.5" << true << "12.500000";
    QTest::newRow("negative") << "-3" << true << "-3.000000";
    QTest::newRow("spaces") << " 7 " << true << "7.000000";
    QTest::newRow("letters") << "12a" << false << "";
    QTest::newRow("two points") << "1.2.3" << false << "";
    QTest::newRow("empty") << "" << false << "";
    // Exponent form is accepted: 1.5e3 gives 1500.
    QTest::newRow("exponent") << "1.5e3" << true << "1500.000000";
    // Long texts (found by fuzzing): refused, never wrapped round into another (negative) number.
    QTest::newRow("largest value") << "4611686018427.387903" << true << "4611686018427.387903";
    // The largest accepted value, 4611686018427.387903, is 2^62 − 1 millionths; one millionth more
    // is refused.
    QTest::newRow("one unit too large") << "4611686018427.387904" << false << "";
    // The whole part already exceeds 4611686018427, so the seventh decimal does not matter.
    QTest::newRow("too large with 7 decimals") << "9999999999990.2100028" << false << "";
    QTest::newRow("too large in exponent form") << "99999e30" << false << "";
    QTest::newRow("30 digits and exponent") << "123456789012345678901234567890e30" << false << "";
    // Digits far below one millionth round away to zero instead of making the text fail.
    QTest::newRow("far below a unit") << "0.00000000000000000000000000000000000000000000000001" << true << "0.000000";
    QTest::newRow("many digits after the point") << "1.00000000000000000000000000000000000000000000000009" << true << "1.000000";
}

void TestOrderingRules::decimalParse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, value);
    const auto d = Decimal::parse(text);
    // The value is compared only for rows where parsing must succeed.
    QCOMPARE(bool(d), ok);
    if (ok)
        QCOMPARE(d->toString(6), value);
}

// The price is the net reduced by the discount percent, kept to two decimals with half-to-even
// rounding.
void TestOrderingRules::pocketPrice_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("price");
    QTest::newRow("no discount") << "123.45" << "0" << "123.45";
    QTest::newRow("10 percent") << "100" << "10" << "90.00";
    // 10.05 × 95 / 100 = 9.5475 -> 9.55; 0.25 × 50 / 100 = 0.125 -> 0.12 (half to even)
    QTest::newRow("9.5475 -> 9.55") << "10.05" << "5" << "9.55";
    QTest::newRow("0.125 -> 0.12") << "0.25" << "50" << "0.12";
    // 0.75 × 50 / 100 = 0.375; the hundredths digit 7 is odd, so the half goes up to 0.38.
    QTest::newRow("0.375 -> 0.38") << "0.75" << "50" << "0.38";
    // 19.99 × 87.5 / 100 = 17.49125, below half a hundredth, so 17.49.
    QTest::newRow("fractional discount") << "19.99" << "12.5" << "17.49";
    // A zero net gives 0.00 whatever the discount.
    QTest::newRow("net 0") << "0" << "10" << "0.00";
}

void TestOrderingRules::pocketPrice()
{
    QFETCH(QString, net);
    QFETCH(QString, discount);
    QFETCH(QString, price);
    // Every row holds valid numbers, so the parse results are dereferenced without a check.
    QCOMPARE(PocketPrice(*Decimal::parse(net), *Decimal::parse(discount)).toString(2), price);
}

// This is the inverse of pocketPrice: the discount percent that turns the net into the given
// price, rounded to two decimals.
void TestOrderingRules::pocketDiscountForPrice_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("discount"); // empty: unchanged (no value)
    QTest::newRow("90 of 100") << "100" << "90" << "10.00";
    // 100 − 2 × 100 / 3 = 33.333… -> 33.33.
    QTest::newRow("2/3") << "3" << "2" << "33.33";
    // 100 − 87.5 × 100 / 80 = −9.375 -> −9.38 (half to even on the 8)
    QTest::newRow("price above net") << "80" << "87.5" << "-9.38";
    // 100 − 1.00125 × 100 / 1 ... via 8 / 64 -> 100 − 12.5 = 87.5
    QTest::newRow("exact half") << "64" << "8" << "87.50";
    // With a net of 0 no percent can be derived, so the function returns no value and the dialog
    // keeps the discount it had.
    QTest::newRow("net 0 leaves the discount") << "0" << "10" << "";
}

void TestOrderingRules::pocketDiscountForPrice()
{
    QFETCH(QString, net);
    QFETCH(QString, price);
    QFETCH(QString, discount);
    const auto d = PocketDiscountForPrice(*Decimal::parse(net), *Decimal::parse(price));
    // A value is expected exactly when the row's discount column is not empty.
    QCOMPARE(bool(d), !discount.isEmpty());
    if (d)
        QCOMPARE(d->toString(2), discount);
}

// minimum is the step that quantities must be a multiple of; an empty message marks a refusal that
// shows nothing.
void TestOrderingRules::quantityChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    const QString notMultiple = OrderTexts::NotMultiple;
    // Zero, negative, non-numeric and empty texts are refused without a message.
    QTest::newRow("0 silent") << "0" << 1 << false << "";
    QTest::newRow("negative silent") << "-5" << 1 << false << "";
    QTest::newRow("not a number silent") << "on" << 1 << false << "";
    QTest::newRow("empty silent") << "" << 1 << false << "";
    // Whole numbers only: a point or comma is refused with the quantity message, never read as a
    // decimal point or a thousands mark.
    QTest::newRow("decimal comma") << "2,5" << 1 << false << notMultiple;
    QTest::newRow("thousands point") << "12.000" << 1 << false << notMultiple;
    QTest::newRow("thousands comma") << "12,000" << 1 << false << notMultiple;
    QTest::newRow("trailing point") << "12." << 1 << false << notMultiple;
    // The upper bound is inclusive: 1,000,000 passes and 1,000,001 gets TooLarge.
    QTest::newRow("above 1,000,000") << "1000001" << 1 << false << OrderTexts::TooLarge;
    QTest::newRow("exactly 1,000,000") << "1000000" << 1 << true << "";
    // 12 is not a multiple of 5, so it is refused with the NotMultiple text.
    QTest::newRow("min 5, 12 refused") << "12" << 5 << false << notMultiple;
    QTest::newRow("min 5, 15 accepted") << "15" << 5 << true << "";
    // A minimum of 0 or below is treated as 1, so any positive whole number passes.
    QTest::newRow("min 0 counts as 1") << "7" << 0 << true << "";
    QTest::newRow("negative min counts as 1") << "7" << -4 << true << "";
    QTest::newRow("min 1") << "1" << 1 << true << "";
}

void TestOrderingRules::quantityChecks()
{
    QFETCH(QString, text);
    QFETCH(int, minimum);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    const QuantityCheck c = CheckQuantity(text, minimum);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.message, message);
}

// koli is the case size; completion is offered when the part beyond whole cases is at least half a
// case, and the quantity is rounded up to the next full case.
void TestOrderingRules::caseCompletion_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("koli");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("completed");
    // 6 of a 12-case is exactly half, so it is offered and becomes 12.
    QTest::newRow("12/6: half a case, offered") << 6 << 12 << true << 12;
    // A remainder of 5 is below the half of 6, so nothing is offered.
    QTest::newRow("12/5: below half") << 5 << 12 << false << 0;
    // Whole cases leave no remainder, so there is nothing to complete.
    QTest::newRow("12/12: one case") << 12 << 12 << false << 0;
    QTest::newRow("12/24: two cases") << 24 << 12 << false << 0;
    // 18 = one case plus 6, so it is offered and rounded up to 24.
    QTest::newRow("12/18: offered, 24") << 18 << 12 << true << 24;
    QTest::newRow("12/30: offered, 36") << 30 << 12 << true << 36;
    // Case sizes of 1 and 0 never offer completion.
    QTest::newRow("case 1 never") << 3 << 1 << false << 0;
    QTest::newRow("case 0 never") << 3 << 0 << false << 0;
    // With a case of 2, one unit is already half a case, so it completes to 2.
    QTest::newRow("case 2, 1 unit") << 1 << 2 << true << 2;
}

void TestOrderingRules::caseCompletion()
{
    QFETCH(int, quantity);
    QFETCH(int, koli);
    QFETCH(bool, offered);
    QFETCH(int, completed);
    // The completed quantity is checked only where the offer is made.
    QCOMPARE(CaseCompletionOffered(Decimal::fromInt(quantity), koli), offered);
    if (offered)
        QCOMPARE(CompletedQuantity(Decimal::fromInt(quantity), koli).toWhole(), qint64(completed));
}

// Each row runs the dialog's closing check; focus is the field that the check sends the user back
// to, and written is what is stored for the given completion answer.
void TestOrderingRules::closeDecision_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("koli");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("limited");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("completionAnswer");
    QTest::addColumn<int>("written");
    // The decision's enum values are cast to ints so they can be table data and compared after the
    // int cast on the result.
    const int q = QuantityDecision::Quantity, d = QuantityDecision::PocketDiscount, n = QuantityDecision::None;
    QTest::newRow("plain") << "3" << 1 << 1 << "0" << 0 << false << true << "" << n << false << 3;
    QTest::newRow("0 refused silently") << "0" << 1 << 1 << "0" << 0 << false << false << "" << q << false << 0;
    // 12 is not a multiple of the minimum 5, so focus returns to the quantity.
    QTest::newRow("not multiple") << "12" << 5 << 1 << "0" << 0 << false << false << OrderTexts::NotMultiple << q
                                  << false << 0;
    // With the limit active, a discount of 12 above the limit of 10 is refused and focus goes to
    // the discount field.
    QTest::newRow("discount above limit") << "5" << 1 << 1 << "12" << 10 << true << false
                                          << OrderTexts::DiscountLimit(10) << d << false << 0;
    // The limit is inclusive, so a discount of exactly 10 passes.
    QTest::newRow("discount at limit") << "5" << 1 << 1 << "10" << 10 << true << true << "" << n << false << 5;
    // When limited is false, the per-product limit is not applied, so 40 passes.
    QTest::newRow("no per-product limit for this user") << "5" << 1 << 1 << "40" << 10 << false << true << "" << n
                                                        << false << 5;
    // 6 of a 12-case is offered completion; the answer decides whether 12 or 6 is written.
    QTest::newRow("completion yes") << "6" << 1 << 12 << "0" << 0 << false << true << "" << n << true << 12;
    QTest::newRow("completion no") << "6" << 1 << 12 << "0" << 0 << false << true << "" << n << false << 6;
    QTest::newRow("18 completed to 24") << "18" << 1 << 12 << "0" << 0 << false << true << "" << n << true << 24;
    // The quantity check comes before the discount limit.
    QTest::newRow("quantity first") << "0" << 1 << 1 << "90" << 10 << true << false << "" << q << false << 0;
}

void TestOrderingRules::closeDecision()
{
    QFETCH(QString, quantity);
    QFETCH(int, minimum);
    QFETCH(int, koli);
    QFETCH(QString, discount);
    QFETCH(int, limit);
    QFETCH(bool, limited);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, completionAnswer);
    QFETCH(int, written);
    CloseInput in;
    in.quantityText = quantity;
    in.minSiparis = minimum;
    in.koliAdedi = koli;
    // The unit is fixed so the completion question text can be compared word for word below.
    in.birim = QStringLiteral("ADET");
    in.pocketDiscount = *Decimal::parse(discount);
    in.iskontoKisit = limit;
    in.cepIskKisit = limited;
    const QuantityDecision c = EvaluateClose(in);
    QCOMPARE(c.accepted, accepted);
    QCOMPARE(c.message, message);
    QCOMPARE(int(c.focus), focus);
    if (accepted) {
        // quantityToWrite returns the completed quantity when the answer is yes and the entered
        // quantity otherwise.
        QCOMPARE(c.quantityToWrite(completionAnswer).toWhole(), qint64(written));
        if (c.offerCompletion)
            QCOMPARE(c.completionQuestion, QStringLiteral("Ürünün Kolisi 12 ADET Koliye tamamlamak istermisiniz.."));
    }
}

// Rows cover new and existing basket lines, where the dialog was opened from, the user's role and
// rights, and whether the minimum is preset into the quantity.
void TestOrderingRules::dialogPreset_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("salesperson");
    QTest::addColumn<bool>("cepIsk");
    QTest::addColumn<bool>("minGelsin");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("pocket");
    // A new line with no preset starts with an empty (zero) quantity.
    QTest::newRow("new, customer") << false << "liste" << false << false << false << 5 << OrderTexts::DialogCaption
                                   << qint64(0) << false << false;
    QTest::newRow("new, minimum preset") << false << "liste" << false << false << true << 5
                                         << OrderTexts::DialogCaption << qint64(5) << false << false;
    // A minimum of 0 is preset as 1, matching the rule that a minimum below 1 counts as 1.
    QTest::newRow("minimum 0 preset as 1") << false << "liste" << false << false << true << 0
                                           << OrderTexts::DialogCaption << qint64(1) << false << false;
    // Editing an existing line opened from the list shows a notice first; opened from the basket
    // it does not.
    QTest::newRow("existing from list: notice") << true << "liste" << false << false << true << 5
                                                << OrderTexts::UpdateTitle << qint64(20) << true << false;
    QTest::newRow("existing from basket: no notice") << true << "sepet" << false << false << false << 5
                                                     << OrderTexts::UpdateTitle << qint64(20) << false << false;
    // The pocket discount field appears only for a salesperson who also has the pocket discount
    // right.
    QTest::newRow("salesperson with pocket right") << false << "liste" << true << true << false << 1
                                                   << OrderTexts::DialogCaption << qint64(0) << false << true;
    QTest::newRow("salesperson without pocket right") << false << "liste" << true << false << false << 1
                                                      << OrderTexts::DialogCaption << qint64(0) << false << false;
}

void TestOrderingRules::dialogPreset()
{
    QFETCH(bool, existing);
    QFETCH(QString, origin);
    QFETCH(bool, salesperson);
    QFETCH(bool, cepIsk);
    QFETCH(bool, minGelsin);
    QFETCH(int, minimum);
    QFETCH(QString, title);
    QFETCH(qint64, quantity);
    QFETCH(bool, notice);
    QFETCH(bool, pocket);
    // An existing line carries quantity 20 and pocket discount 5, so its price is 80 × 95 / 100 =
    // 76.00; a new line shows the full 80.00.
    OrderProduct p;
    p.StokKodu = QStringLiteral("FR-100");
    p.GonderimYeri = origin;
    p.MinSiparis = minimum;
    p.NetFiat = 80;
    p.IskontoKisit = 15;
    p.Yeni = !existing;
    p.SiparisMiktar = existing ? 20 : 0;
    p.CepIsk = existing ? 5 : 0;
    p.KayitId = QStringLiteral("120.01.003");
    DialogFlags f;
    f.salesperson = salesperson;
    f.cepIsk = cepIsk;
    f.minSiparisGelsin = minGelsin;
    const DialogState s = PresetDialog(p, f);
    QCOMPARE(s.title, title);
    QCOMPARE(s.quantity, quantity);
    QCOMPARE(s.updateMode, existing);
    QCOMPARE(s.buttonCaption, existing ? OrderTexts::UpdateButton : OrderTexts::AddButton);
    QCOMPARE(!s.noticeBeforeOpen.isEmpty(), notice);
    if (notice)
        QCOMPARE(s.noticeBeforeOpen,
                 QStringLiteral("Bu ürün 120.01.003 kullanıcı tarafından 20 adet eklenmiş değiştirmek üzeresiniz.."));
    QCOMPARE(s.showPocketDiscount, pocket);
    // When the pocket field is shown, the label adds the product's discount limit of 15 in
    // parentheses.
    QCOMPARE(s.productLabel, pocket ? QStringLiteral("Stok Kodu  : (15)") : QStringLiteral("Stok Kodu  :"));
    // The note field follows the salesperson flag alone.
    QCOMPARE(s.showNote, salesperson);
    QCOMPARE(s.price.toString(2), existing ? QStringLiteral("76.00") : QStringLiteral("80.00"));
}

void TestOrderingRules::messageTexts()
{
    // A whole balance prints without decimals; 2.5 prints with a decimal comma as 2,5.
    QCOMPARE(OrderTexts::OpenOrderQuestion(4),
             QStringLiteral("Bu stok daha önce sipariş geçilmiş ve bakiyede 4 adet bulunmakta. Tekrar sipariş geçmek istiyormusunuz..."));
    QCOMPARE(OrderTexts::OpenOrderQuestion(2.5),
             QStringLiteral("Bu stok daha önce sipariş geçilmiş ve bakiyede 2,5 adet bulunmakta. Tekrar sipariş geçmek istiyormusunuz..."));
    QCOMPARE(OrderTexts::DiscountLimit(12), QStringLiteral("En Fazla Yapabileceğiniz iskonto 12 dır."));
}

// The test needs no GUI application, so a core application is enough.
QTEST_GUILESS_MAIN(TestOrderingRules)
#include "test_ordering_rules.moc"
