/*
 * Encodes images as a GIF89a byte stream. writeGif writes the header and a fixed 256-entry global
 * palette. It maps each pixel of each frame to a palette index through nearestIndex and a colour
 * cache shared by all frames, then hands the index bytes to gifLzwEncode. The encoder emits
 * variable-width LZW codes through BitPacker, and writeGif splits the packed bytes into
 * length-prefixed sub-blocks. Output with several frames gets a looping extension and per-frame
 * delays; a single frame gets a delay of zero.
 */
#include "demo/gif_writer.h"

#include <QHash>

#include <array>

namespace varendo::server::demo {

namespace {

// The 6x6x6 colour cube plus a ramp of 40 greys: every frame is mapped onto this fixed palette,
// so the result never depends on a quantiser and animations share one global table.
std::array<QRgb, 256> gifPalette()
{
    std::array<QRgb, 256> pal{};
    // i runs across both loops: the cube fills entries 0..215, and the grey ramp continues from
    // 216 to 255.
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                pal[i++] = qRgb(r * 51, g * 51, b * 51);
    for (int k = 0; i < 256; ++i, ++k) {
        // k goes from 0 to 39, so the greys run from 6 (k=0) to 6+249=255 (k=39). For example,
        // k=19 gives 6+4731/39=127.
        const int v = 6 + k * 249 / 39;
        pal[i] = qRgb(v, v, v);
    }
    return pal;
}

// Only two candidates are compared, the nearest cube entry and the nearest grey, not all 256
// entries. For example, (128,128,128) rounds to cube level 3 (index 129, value 153, distance
// 1875), while grey step 19 (index 235, value 127, distance 3) wins.
int nearestIndex(QRgb c, const std::array<QRgb, 256> &pal)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    // grey ramp for near-grey pixels, cube otherwise
    const int cube = (r * 5 + 127) / 255 * 36 + (g * 5 + 127) / 255 * 6 + (b * 5 + 127) / 255;
    int best = cube;
    auto dist = [&](int idx) {
        const QRgb p = pal[idx];
        const int dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
        return dr * dr + dg * dg + db * db;
    };
    int bestDist = dist(cube);
    const int grey = (r + g + b) / 3;
    // Inverts the ramp formula with rounding and clamps to 0..39, so greys below 6 map to step 0.
    const int gi = 216 + qBound(0, ((grey - 6) * 39 + 124) / 249, 39);
    if (dist(gi) < bestDist)
        best = gi;
    return best;
}

// Packs codes least significant bit first, as the GIF format requires. Before each put fewer than
// 8 bits are pending, so a code of up to 12 bits always fits in the 32-bit accumulator.
class BitPacker {
public:
    void put(int code, int bits)
    {
        m_acc |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_out.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        // The last partial byte is written with its unused high bits set to zero.
        if (m_count > 0)
            m_out.append(char(m_acc & 0xFF));
        m_acc = 0;
        m_count = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    quint32 m_acc = 0;
    int m_count = 0;
};

// Writes a 16-bit value in little-endian order, the byte order of every GIF size and delay field.
void putWord(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

} // namespace

QByteArray gifLzwEncode(const QByteArray &indices, int minCodeSize)
{
    // With minCodeSize 8, the clear code is 256, the end code 257, the first table entry 258, and
    // codes start 9 bits wide.
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitPacker bits;
    // The prefix is below 4096 and the byte fits in 8 bits, so each pair gives a distinct key.
    QHash<quint32, int> table; // (prefix code << 8 | byte) -> code
    int codeSize = minCodeSize + 1;
    int nextCode = endCode + 1;
    bits.put(clearCode, codeSize);
    // Empty input still yields a valid stream made of just a clear code and an end code.
    if (indices.isEmpty()) {
        bits.put(endCode, codeSize);
        return bits.finish();
    }
    int prefix = quint8(indices[0]);
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const int k = quint8(indices[i]);
        const quint32 key = (quint32(prefix) << 8) | quint32(k);
        const auto it = table.constFind(key);
        // Keeps extending the current string while it is already in the table, and emits nothing
        // yet.
        if (it != table.constEnd()) {
            prefix = *it;
            continue;
        }
        bits.put(prefix, codeSize);
        if (nextCode < 4096) {
            table.insert(key, nextCode);
            // the decoder widens its codes one code later than the encoder adds the entry
            if (nextCode == (1 << codeSize) && codeSize < 12)
                ++codeSize;
            ++nextCode;
        } else {
            // Once the table holds 4096 codes it is cleared, and both the encoder and the decoder
            // restart at the initial width.
            bits.put(clearCode, codeSize);
            table.clear();
            codeSize = minCodeSize + 1;
            nextCode = endCode + 1;
        }
        prefix = k;
    }
    // Flushes the string still pending at the end of the input, then the end code.
    bits.put(prefix, codeSize);
    bits.put(endCode, codeSize);
    return bits.finish();
}

QByteArray writeGif(const QList<GifFrame> &frames)
{
    if (frames.isEmpty())
        return {};
    const auto pal = gifPalette();
    const int w = frames.first().image.width();
    const int h = frames.first().image.height();

    QByteArray out("GIF89a");
    putWord(out, w);
    putWord(out, h);
    // The screen size is taken from the first frame. Later frames are read through clamped
    // coordinates: smaller ones repeat their last row and column, larger ones are cropped.
    out.append(char(0xF7)); // global colour table, 8 bits per primary, 256 entries
    out.append(char(0));    // background colour index
    out.append(char(0));    // pixel aspect ratio
    for (QRgb c : pal) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // The looping application extension is written only for animations. The zero count that
    // follows means endless repetition.
    if (frames.size() > 1) {
        out.append("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01", 16);
        putWord(out, 0); // loop forever
        out.append(char(0));
    }
    // Maps each colour seen to its palette index across all frames, so a colour is looked up with
    // nearestIndex only once per call.
    QHash<QRgb, int> cache;
    for (const GifFrame &frame : frames) {
        const QImage img = frame.image.convertToFormat(QImage::Format_RGB32);
        // graphic control extension: delay, no transparency, dispose "leave in place"
        out.append("\x21\xF9\x04\x04", 4);
        // A single image gets no delay; each animation frame uses its own delayCs.
        putWord(out, frames.size() > 1 ? frame.delayCs : 0);
        out.append(char(0));
        out.append(char(0));
        // image descriptor
        out.append(char(0x2C));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, w);
        putWord(out, h);
        out.append(char(0));
        QByteArray indices;
        indices.reserve(qsizetype(w) * h);
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(qMin(y, img.height() - 1)));
            for (int x = 0; x < w; ++x) {
                // Forces the alpha byte, so cache keys differ only by colour.
                const QRgb c = line[qMin(x, img.width() - 1)] | 0xFF000000u;
                auto it = cache.constFind(c);
                int idx;
                if (it == cache.constEnd()) {
                    idx = nearestIndex(c, pal);
                    cache.insert(c, idx);
                } else {
                    idx = *it;
                }
                indices.append(char(idx));
            }
        }
        out.append(char(8)); // LZW minimum code size
        const QByteArray data = gifLzwEncode(indices, 8);
        // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length. For
        // example, 600 bytes become blocks of 255, 255 and 90.
        for (qsizetype pos = 0; pos < data.size(); pos += 255) {
            const qsizetype n = qMin<qsizetype>(255, data.size() - pos);
            out.append(char(n));
            out.append(data.constData() + pos, n);
        }
        out.append(char(0)); // block terminator
    }
    out.append(char(0x3B)); // trailer
    return out;
}

} // namespace varendo::server::demo
