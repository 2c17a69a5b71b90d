#pragma once
// The message window: a text message (title on red, the text centred below it) or a picture
// message (the picture alone, the window its size). Borderless, on top, centred; a click anywhere
// closes it.

#include <QDialog>
#include <QImage>

class QLabel;

namespace varendo {

class TfrmBildirim : public QDialog {
    Q_OBJECT
public:
    TfrmBildirim(const QString &caption, const QString &mesajBaslik, QWidget *parent = nullptr);

    QString fTip;      // "M" text, "R" picture
    QString fMesaj;    // the text
    QString fYeri;     // "A" at login, "P" periodic
    QString fIslem;    // "INSERT" or "UPDATE"
    int finckeyno = 0;

    // The picture of a picture message (PNG bytes). False when it cannot be decoded; the window
    // then shows the message text at the standard picture size instead.
    bool setPicture(const QByteArray &png);
    QImage picture() const { return m_picture; }

    // Lays the window out for its kind (done when it is shown).
    void layoutForKind();

    static constexpr int DefaultWidth = 400, DefaultHeight = 250;
    static constexpr int PictureFallbackWidth = 408, PictureFallbackHeight = 371;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_baslik;
    QImage m_picture;
    bool m_pictureBad = false;
    QLabel *m_title;
    QLabel *m_text;
    QLabel *m_image;
};

} // namespace varendo
