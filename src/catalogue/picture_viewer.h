#pragma once
// TfrmResim ("Stok Resim"): the pictures of one product from TBLEVRAK, one page each, with "Geri" /
// "İleri" stepping through the caller's rows when the caller passes them.

#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QString>

#include <functional>
#include <stdexcept>

class QLineEdit;
class QMovie;
class QPushButton;
class QTabWidget;

namespace varendo {

class DataGrid;
class StatementEngine;

// The rows the viewer steps through (the caller's dataset): moving it moves the caller's grid too.
class TResimKaynagi {
public:
    virtual ~TResimKaynagi() = default;
    // Moves to the previous / next row; stays put at either end.
    virtual void oncekine() = 0;
    virtual void sonrakine() = 0;
    virtual QString stokKodu() const = 0;
    virtual QString stokAdi() const = 0;
};

// Steps through a grid in the order the user sees it; reads stok_kodu / stok_adi of the current row.
class GridResimKaynagi : public TResimKaynagi {
public:
    explicit GridResimKaynagi(DataGrid *grid) : m_grid(grid) {}
    void oncekine() override;
    void sonrakine() override;
    QString stokKodu() const override;
    QString stokAdi() const override;

private:
    void move(int delta);
    DataGrid *m_grid;
};

// A picture that does not decode.
class ResimHatasi : public std::runtime_error {
public:
    explicit ResimHatasi(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The picture control of one page: a click toggles between fit-to-page and natural size.
class ResimKontrolu : public QLabel {
    Q_OBJECT
public:
    explicit ResimKontrolu(QWidget *parent = nullptr);
    void setPicture(const QPixmap &pm);
    void setAnimation(QMovie *movie); // takes ownership
    bool stretched() const { return m_stretch; }
    bool isAnimated() const { return m_movie != nullptr; }
    const QPixmap &picture() const { return m_pixmap; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QPixmap m_pixmap;
    QMovie *m_movie = nullptr;
    bool m_stretch = true;
};

class TfrmResim : public QDialog {
    Q_OBJECT
public:
    // `kaynak` may be nullptr (openers without a dataset): "Geri" and "İleri" are then hidden.
    TfrmResim(StatementEngine &db, const QString &stokKodu, const QString &stokAdi, TResimKaynagi *kaynak,
              QWidget *parent = nullptr);

    // Destroys the pages and builds one per picture of the code box's product. A picture that does not
    // decode throws ResimHatasi; the pages built before it stay.
    void ResimleriYukle();
    void Geri();
    void Ileri();

    QTabWidget *pages() const { return m_pages; }
    int pageCount() const;

    // Decodes by the extension: BMP, JPG, PNG, GIF (animated); other kinds return false (empty page).
    // Throws ResimHatasi when bytes of a known kind do not decode.
    static bool decode(const QString &uzanti, const QByteArray &bytes, ResimKontrolu *target);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void step(bool forward);
    StatementEngine &m_db;
    TResimKaynagi *m_kaynak;
    QLineEdit *m_kod;
    QLineEdit *m_adi;
    QTabWidget *m_pages;
    QPushButton *m_geri;
    QPushButton *m_ileri;
    bool m_loaded = false;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace varendo
