// The quantity dialog's check on any typed text and any minimum / case size: an accepted quantity is
// whole, above 0, at most the largest order quantity and a multiple of the minimum.
#include "fuzz_common.h"
#include "ordering_rules.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace varendo;
    if (size < 8)
        return 0;
    int32_t minimum = 0, koli = 0;
    std::memcpy(&minimum, data, 4);
    std::memcpy(&koli, data + 4, 4);
    const QString typed = fuzz::text(data + 8, size - 8);
    const QuantityCheck q = CheckQuantity(typed, minimum);
    if (q.ok) {
        fuzz::require(q.quantity.isWhole() && q.quantity > Decimal() && q.quantity <= Decimal::fromInt(MaxOrderQuantity),
                      "an accepted quantity is whole and in range", typed);
        fuzz::require(q.quantity.toWhole() % EffectiveMinimum(minimum) == 0, "a multiple of the minimum", typed);
    }
    CloseInput in;
    in.quantityText = typed;
    in.minSiparis = minimum;
    in.koliAdedi = koli;
    in.birim = QStringLiteral("ADET");
    in.pocketDiscount = Decimal::fromInt(minimum % 200);
    in.iskontoKisit = koli % 200;
    in.cepIskKisit = (minimum & 1) != 0;
    const QuantityDecision d = EvaluateClose(in);
    if (d.accepted && koli >= 2)
        (void)CompletedQuantity(d.quantity, koli);
    return 0;
}
