#pragma once
// TfrmSiparisEkle ("Sepete Ürün Ekleme"): the quantity dialog. Borderless, dragged by its top panel;
// everything it decides is in QuantityDialogLogic (siparis_ekle.h).

#include "siparis_ekle.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace varendo {

// Which price and stock columns the search grid shows (the dialog shows the same), and their captions.
struct SearchGridView {
    bool listeFiat = true, netFiat = true, kdvliNetFiat = true;
    bool durum1 = true, durum2 = true, fabrika = true;
    QString captionDurum = QStringLiteral("Stok Durumu");
    QString captionDurum1 = QStringLiteral("Stok Durumu 2");
    QString captionDurum2 = QStringLiteral("Stok Durumu 3");
    QString captionFabrika = QStringLiteral("Fabrika Stok");
};

class TfrmSiparisEkle : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisEkle(QuantityDialogLogic &logic, const SearchGridView &view, QWidget *parent = nullptr);

    // The picture panel's click (the picture dialog of the product).
    void setPictureOpener(std::function<void(const QString &code, const QString &name)> opener)
    {
        m_openPicture = std::move(opener);
    }
    QLineEdit *quantityField() const { return m_miktar; }
    bool written() const { return m_written; }

    // Runs SiparisEkle with this dialog (modal, freed afterwards).
    static QuantityDialogRunner runner(QWidget *parent, const SearchGridView &view = SearchGridView(),
                                       std::function<void(const QString &, const QString &)> pictureOpener = {});

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *statusPicker(const QString &name, const QString &code);
    void recomputePrice();
    void recomputeDiscount();

    QuantityDialogLogic &m_logic;
    QWidget *m_top = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_miktar = nullptr;
    QLineEdit *m_cepIsk = nullptr;
    QLineEdit *m_fiyat = nullptr;
    QLineEdit *m_not = nullptr;
    QLineEdit *m_ozelFiyat = nullptr;
    QPushButton *m_ok = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_written = false;
    std::function<void(const QString &, const QString &)> m_openPicture;
};

} // namespace varendo
