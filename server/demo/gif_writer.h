#pragma once
// A small GIF89a writer (Qt reads GIF but cannot write it): one or more frames, a 256-colour
// palette chosen from the frames, LZW-compressed image data, optional endless looping.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace varendo::server::demo {

struct GifFrame {
    QImage image;          // any format; converted to the writer's palette
    int delayCs = 10;      // display time in hundredths of a second (animations)
};

// Encodes the frames as one GIF. All frames must share the first frame's size. With more than
// one frame the file loops forever. Returns an empty array when there is no frame.
QByteArray writeGif(const QList<GifFrame> &frames);

// The LZW step alone (exposed for tests): codes for the given palette indices with the given
// minimum code size, packed into bytes, without the sub-block framing.
QByteArray gifLzwEncode(const QByteArray &indices, int minCodeSize);

} // namespace varendo::server::demo
