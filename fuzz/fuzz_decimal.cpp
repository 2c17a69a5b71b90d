// The decimal parser on any text, and the arithmetic on what it accepts: no overflow, no crash, and
// the text of a value reads back as the same value.
#include "decimal.h"
#include "fuzz_common.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace varendo;
    const QString input = fuzz::text(data, size);
    const qsizetype bar = input.indexOf(u'|');
    const std::optional<Decimal> a = Decimal::parse(bar < 0 ? QStringView(input) : QStringView(input).left(bar));
    if (!a)
        return 0;
    fuzz::require(Decimal::parse(a->toString(6)) == a, "parse(toString(6)) == value", a->toString(6));
    (void)a->rounded(2).toString(2);
    (void)a->ceil();
    (void)Decimal::fromDouble(a->toDouble());
    if (bar >= 0) {
        const std::optional<Decimal> b = Decimal::parse(QStringView(input).mid(bar + 1));
        if (b) {
            (void)(*a + *b);
            (void)(*a - *b);
            (void)(*a * *b);
            try {
                (void)(*a / *b);
            } catch (const std::domain_error &) {
                fuzz::require(b->isZero(), "only a zero divisor is refused");
            }
        }
    }
    return 0;
}
