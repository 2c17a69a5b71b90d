/*
 * A frameless, always-on-top modal pop-up that shows one server message, either as a titled text
 * or as a picture sized to itself. The constructor builds three hidden labels. The caller fills
 * the public fields, and calls setPicture for picture messages, before showing the dialog.
 * showEvent then runs layoutForKind, which picks a layout from fTip, fixes the window size and
 * centres it on the primary screen. A mouse press on the window or on any label accepts the
 * dialog, and paintEvent draws the panel behind the labels.
 */
#include "bildirim_dialog.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace varendo {

// The flags remove the frame and keep the window above others; m_baslik is only stored here,
// because the title label gets its text at layout time.
TfrmBildirim::TfrmBildirim(const QString &caption, const QString &mesajBaslik, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog), m_baslik(mesajBaslik)
{
    setObjectName(QStringLiteral("frmBildirim"));
    setWindowTitle(caption);
    setModal(true);
    resize(DefaultWidth, DefaultHeight);
    setCursor(Qt::PointingHandCursor);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblBaslik"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("background:#c8102e; color:white; font-weight:bold; font-size:15px; padding:4px;"));
    m_title->setTextFormat(Qt::PlainText);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblMesaj"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText); // a server text is never taken as markup
    m_text->setStyleSheet(QStringLiteral("color:#1d1d1d; font-size:14px;"));
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("imgResim"));
    m_image->setAlignment(Qt::AlignCenter);
    // Every label sends its events through eventFilter, so a click on a label closes the dialog
    // just like a click on the bare window; all three start hidden until layoutForKind shows the
    // ones the kind needs.
    for (QWidget *w : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_image)}) {
        w->installEventFilter(this);
        w->hide();
    }
}

bool TfrmBildirim::setPicture(const QByteArray &png)
{
    // The picture is cleared first, so a failed call leaves no earlier picture behind and
    // m_pictureBad reflects this call alone.
    m_picture = QImage();
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked of the reader before decoding, so data whose size cannot be read, or that
    // is over 8000 pixels on either side, is never decoded and leaves m_picture null.
    const QSize size = reader.size();
    if (!png.isEmpty() && size.isValid() && size.width() <= 8000 && size.height() <= 8000)
        reader.read(&m_picture);
    // A null image (empty bytes, undecodable or oversized data) marks the picture bad, and
    // layoutForKind then uses the text fallback for an "R" message.
    m_pictureBad = m_picture.isNull();
    return !m_pictureBad;
}

void TfrmBildirim::layoutForKind()
{
    m_title->hide();
    m_text->hide();
    m_image->hide();
    // Without a primary screen a 1280x800 area is assumed, so the sizing and centring below still
    // have numbers to work with.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    // Only "M" and "R" get any content; any other kind shows an empty window at the default size.
    if (fTip == QLatin1String("M")) {
        setFixedSize(DefaultWidth, DefaultHeight);
        m_title->setText(m_baslik);
        m_title->setGeometry(0, 12, DefaultWidth, 30);
        m_text->setText(fMesaj);
        // The text box is 369 wide and centred: (400 - 369) / 2 = 15 pixels of margin on each
        // side.
        m_text->setGeometry((DefaultWidth - 369) / 2, 52, 369, 185);
        m_title->show();
        m_text->show();
    } else if (fTip == QLatin1String("R")) {
        if (m_pictureBad) {
            // No picture to measure: the standard picture size, with the message's text in it.
            setFixedSize(PictureFallbackWidth, PictureFallbackHeight);
            m_title->setText(m_baslik);
            // width() and height() are read after setFixedSize, so the labels follow the 408x371
            // fallback size.
            m_title->setGeometry(0, 12, width(), 30);
            m_text->setText(fMesaj);
            m_text->setGeometry(20, 52, width() - 40, height() - 72);
            m_title->show();
            m_text->show();
        } else {
            // The picture's own size, within the screen.
            QSize size = m_picture.size();
            // For example, a 1920x1080 available area gives room for 1728x972, and a 2000x1000
            // picture is scaled down to 1728x864; a picture that already fits keeps its own size.
            const QSize room = screen.size() * 9 / 10;
            if (size.width() > room.width() || size.height() > room.height())
                size.scale(room, Qt::KeepAspectRatio);
            // A tiny picture still gets a window of at least 40x40 to click on, and the picture is
            // scaled into it without stretching.
            size = size.expandedTo(QSize(40, 40));
            setFixedSize(size);
            m_image->setPixmap(QPixmap::fromImage(m_picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            m_image->setGeometry(rect());
            m_image->show();
        }
    } else {
        setFixedSize(DefaultWidth, DefaultHeight);
    }
    // Centring comes after the fixed size is set, so rect() already has its final size.
    move(screen.center() - rect().center());
}

void TfrmBildirim::showEvent(QShowEvent *event)
{
    // Layout runs on every showing, before the base handler, so fields set after construction take
    // effect.
    layoutForKind();
    QDialog::showEvent(event);
}

void TfrmBildirim::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    accept();
}

bool TfrmBildirim::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on the labels are consumed after closing the dialog; other events get the default
    // handling.
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBildirim::paintEvent(QPaintEvent *)
{
    // The window's own background for text messages: a light panel with a red edge.
    QPainter p(this);
    // The vertical gradient runs from top to bottom; for picture messages the image label covers
    // the whole rect, so this panel is hidden behind it.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xfb, 0xfb, 0xf6));
    g.setColorAt(1, QColor(0xe6, 0xe4, 0xda));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 3));
    // With a 3-pixel pen, the rect is pulled in so the whole stroke stays inside the widget.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace varendo
