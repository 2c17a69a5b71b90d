// The amount in words on any double (from raw bytes and from text) and any mode.
#include "amount_words.h"
#include "fuzz_common.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace varendo;
    if (size < 1)
        return 0;
    const int mode = int(data[0] % 5) - 1; // -1 .. 3: the valid modes and two invalid ones
    double amount = 0;
    if (size >= 9) {
        std::memcpy(&amount, data + 1, sizeof amount);
        (void)AmountToWords(amount, mode);
    }
    bool ok = false;
    amount = fuzz::text(data + 1, size - 1).toDouble(&ok);
    if (ok) {
        const QString words = AmountToWords(amount, mode);
        fuzz::require(words.size() < 1000, "the words stay short", words);
    }
    return 0;
}
