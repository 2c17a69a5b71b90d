#pragma once
// Pictures of the demo data, drawn without fonts (so they are identical on every machine and
// need no GUI application): product photos, banners, message pictures.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace varendo::server::demo {

// Kinds of parts a picture can show; one per main category family.
enum class PartShape { Disc, Pad, Filter, Shock, Plug, Bulb, Gear, Belt, Pump, Radiator, Bottle, Mirror };

// A product photo: the part on a soft background; variant changes colours and details.
QImage drawPart(PartShape shape, int variant, int width, int height);

// A banner with a headline in block letters (A-Z, 0-9, % + - . ! and blank; Turkish letters are
// drawn as their plain forms). vertical = side banner (text broken over lines).
QImage drawBanner(const QString &headline, int variant, int width, int height);

// Frames of a small animation (a turning brake disc).
QList<QImage> drawSpinningDisc(int frames, int size);

QByteArray encodeImage(const QImage &image, const char *format, int quality = -1);

} // namespace varendo::server::demo
