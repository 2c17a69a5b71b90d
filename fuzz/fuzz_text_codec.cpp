// The program's text encoding: decoding any text never fails, and what was decoded encodes and
// decodes back to itself.
#include "fuzz_common.h"
#include "text_codec.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace varendo;
    const QString input = fuzz::text(data, size);
    const QString decoded = DecodeText(input);
    fuzz::require(DecodeText(EncodeText(decoded)) == decoded, "decode(encode(x)) == x", decoded);
    // Encoding any text (also outside the code page) gives alphabet characters only.
    const QString encoded = EncodeText(input);
    for (QChar c : encoded)
        fuzz::require(c.unicode() < 0x80 && std::strchr(kTextCodecAlphabet, char(c.unicode())) != nullptr,
                      "encoded text uses the alphabet only", encoded);
    return 0;
}
