/*
 * Shows the stored pictures of one product in a tool dialog, one tab page per picture, and can
 * step through the caller's rows to show another product's pictures. TfrmResim builds its pages on
 * first show through ResimleriYukle, which queries StokResimleri with the code box's text and
 * hands each picture's extension and bytes to decode. decode fills a ResimKontrolu with either a
 * still pixmap or a QMovie. Geri and İleri call step, which moves the TResimKaynagi, copies its
 * code and name into the read-only boxes and rebuilds the pages. ResimKontrolu rescales on every
 * resize and toggles fit-to-page on a left click.
 */
#include "picture_viewer.h"

#include "catalogue_queries.h"
#include "data_grid.h"
#include "db_query.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varendo {

// ---- GridResimKaynagi

void GridResimKaynagi::move(int delta)
{
    // Without a grid, and without a current row below, the move does nothing.
    if (!m_grid)
        return;
    RowSetModel *model = m_grid->model();
    const int current = m_grid->currentRow();
    if (current < 0)
        return;
    // The current row is a source row. It is mapped to its view position, shifted by delta, then
    // mapped back, so stepping follows the order the user sees. For example, source row 7 shown at
    // view row 2 with delta +1 moves to whichever source row sits at view row 3.
    const int view = model->viewRow(current) + delta;
    if (view < 0 || view >= model->rowCount())
        return; // stays put at either end
    m_grid->setCurrentRow(model->sourceRow(view));
}

void GridResimKaynagi::oncekine() { move(-1); }
void GridResimKaynagi::sonrakine() { move(1); }
// A null grid yields empty code and name, which step would then copy into the boxes.
QString GridResimKaynagi::stokKodu() const { return m_grid ? asText(m_grid->currentValue(QStringLiteral("stok_kodu"))) : QString(); }
QString GridResimKaynagi::stokAdi() const { return m_grid ? asText(m_grid->currentValue(QStringLiteral("stok_adi"))) : QString(); }

// ---- ResimKontrolu

ResimKontrolu::ResimKontrolu(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The 1x1 minimum and Ignored size policy keep the pixmap's size from driving the layout, so
    // the label can shrink with its page and refresh scales the picture to the label.
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ResimKontrolu::setPicture(const QPixmap &pm)
{
    m_pixmap = pm;
    refresh();
}

void ResimKontrolu::setAnimation(QMovie *movie)
{
    m_movie = movie;
    // Parenting the movie to the label makes the label delete it, along with its buffer, when the
    // page is destroyed.
    movie->setParent(this);
    setMovie(movie);
    movie->start();
    // The first frame is kept in m_pixmap so picture() is not null for an animation.
    m_pixmap = movie->currentPixmap();
    refresh();
}

void ResimKontrolu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_stretch = !m_stretch;
        refresh();
    }
    QLabel::mousePressEvent(event);
}

void ResimKontrolu::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ResimKontrolu::refresh()
{
    if (m_movie) {
        const QSize natural = m_movie->currentPixmap().size();
        // For an animation the movie does the scaling. When stretched, a 200x100 frame in a
        // 500x400 label becomes 500x250, keeping the aspect ratio. An empty QSize restores natural
        // size, as it does when the frame size is empty.
        m_movie->setScaledSize(m_stretch && !natural.isEmpty() ? natural.scaled(size(), Qt::KeepAspectRatio) : QSize());
        return;
    }
    if (m_pixmap.isNull()) {
        clear();
        return;
    }
    // Each stretch scales from the stored original, so repeated resizes do not degrade the
    // picture.
    if (m_stretch)
        QLabel::setPixmap(m_pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        QLabel::setPixmap(m_pixmap);
}

// ---- TfrmResim

TfrmResim::TfrmResim(StatementEngine &db, const QString &stokKodu, const QString &stokAdi, TResimKaynagi *kaynak,
                     QWidget *parent)
    : QDialog(parent, Qt::Tool), m_db(db), m_kaynak(kaynak)
{
    setObjectName(QStringLiteral("frmResim"));
    setWindowTitle(QStringLiteral("Stok Resim"));
    resize(640, 560);

    auto *top = new QHBoxLayout;
    m_kod = new QLineEdit(stokKodu, this);
    m_kod->setObjectName(QStringLiteral("edtStokKodu"));
    m_kod->setReadOnly(true);
    m_kod->setMaximumWidth(180);
    m_adi = new QLineEdit(stokAdi, this);
    m_adi->setObjectName(QStringLiteral("edtStokAdi"));
    m_adi->setReadOnly(true);
    top->addWidget(m_kod);
    top->addWidget(m_adi, 1);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcResim"));

    m_geri = new QPushButton(QStringLiteral("Geri"), this);
    m_geri->setObjectName(QStringLiteral("btnGeri"));
    m_ileri = new QPushButton(QStringLiteral("İleri"), this);
    m_ileri->setObjectName(QStringLiteral("btnIleri"));
    auto *tamam = new QPushButton(QStringLiteral("Tamam"), this);
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setDefault(true);
    // Without the caller's rows there is nothing to step through.
    m_geri->setVisible(kaynak != nullptr);
    m_ileri->setVisible(kaynak != nullptr);
    connect(m_geri, &QPushButton::clicked, this, &TfrmResim::Geri);
    connect(m_ileri, &QPushButton::clicked, this, &TfrmResim::Ileri);
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_geri);
    buttons->addWidget(m_ileri);
    buttons->addStretch();
    buttons->addWidget(tamam);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
}

int TfrmResim::pageCount() const { return m_pages->count(); }

bool TfrmResim::decode(const QString &uzanti, const QByteArray &bytes, ResimKontrolu *target)
{
    // The extension is trimmed and upper-cased, so " jpg" matches. JPG maps to Qt's "JPEG" format
    // name. Any other kind returns false and leaves the target untouched.
    const QString kind = uzanti.trimmed().toUpper();
    const char *format = nullptr;
    if (kind == u"BMP")
        format = "BMP";
    else if (kind == u"JPG")
        format = "JPEG";
    else if (kind == u"PNG")
        format = "PNG";
    else if (kind == u"GIF")
        format = "GIF";
    else
        return false;

    if (kind == u"GIF") {
        // The movie reads from a buffer holding the bytes. Parenting the buffer to the movie means
        // deleting the movie below also deletes the buffer.
        auto *buffer = new QBuffer;
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        auto *movie = new QMovie(buffer, "gif");
        buffer->setParent(movie);
        // Jumping to frame 0 proves the data decodes before the control takes ownership.
        if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) {
            delete movie;
            throw ResimHatasi(QStringLiteral("GIF resmi okunamadı."));
        }
        target->setAnimation(movie);
        return true;
    }
    QImage image;
    if (!image.loadFromData(bytes, format) || image.isNull()) {
        throw ResimHatasi(kind == u"JPG" ? QStringLiteral("JPEG error: resim okunamadı.")
                                         : QStringLiteral("%1 resmi okunamadı.").arg(kind));
    }
    target->setPicture(QPixmap::fromImage(image));
    return true;
}

void TfrmResim::ResimleriYukle()
{
    // removeTab does not delete the page, so each page widget is deleted here, taking its
    // ResimKontrolu and any movie with it.
    while (m_pages->count() > 0) {
        QWidget *w = m_pages->widget(0);
        m_pages->removeTab(0);
        delete w;
    }
    // The code box is the key, so after step this loads the new product's pictures.
    const QList<StokResmi> resimler = StokResimleri(m_db, m_kod->text());
    int n = 0;
    for (const StokResmi &r : resimler) {
        ++n;
        auto *pageWidget = new QWidget;
        pageWidget->setObjectName(QStringLiteral("Page%1").arg(n));
        auto *image = new ResimKontrolu(pageWidget);
        image->setObjectName(QStringLiteral("Image%1").arg(n));
        auto *l = new QVBoxLayout(pageWidget);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(image);
        m_pages->addTab(pageWidget, QStringLiteral("Resim %1").arg(n));
        // Selecting the first page as soon as it exists keeps it in front even if a later picture
        // throws.
        if (n == 1)
            m_pages->setCurrentIndex(0);
        decode(r.uzanti, r.bilgi, image); // throws for a broken picture; the pages before it stay
    }
    if (m_pages->count() > 0)
        m_pages->setCurrentIndex(0);
}

void TfrmResim::step(bool forward)
{
    // Without a source there is nothing to step through; the buttons are hidden in that case
    // anyway.
    if (!m_kaynak)
        return;
    if (forward)
        m_kaynak->sonrakine();
    else
        m_kaynak->oncekine();
    m_kod->setText(m_kaynak->stokKodu());
    m_adi->setText(m_kaynak->stokAdi());
    ResimleriYukle();
}

void TfrmResim::Geri() { step(false); }
void TfrmResim::Ileri() { step(true); }

void TfrmResim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Pages load only on the first show; later shows keep the pages already built.
    if (!m_loaded) {
        m_loaded = true;
        ResimleriYukle();
    }
}

// Dragging the frame moves the window.
void TfrmResim::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset between the cursor and the frame's top-left corner is kept, so the window
        // follows the cursor without jumping to it.
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void TfrmResim::mouseMoveEvent(QMouseEvent *event)
{
    // The window moves only while the left button is held.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

} // namespace varendo
