#pragma once
// The two stock-list pages that show web pages inside the window: "Kataloglar" (the catalogue list
// beside the browser its rows open in) and the OEM price web page (the "Oem Fiyatlar" button when
// the server setting WebOem is on).

#include "stock_lists.h"

#include <QWidget>

class QStackedLayout;

namespace varendo {

// The address of the OEM price web page.
inline const QString OemFiyatWebAdresi = QStringLiteral("https://oem.torval.example/oem-fiyatlari");

class TKatalogSayfasi : public QWidget {
    Q_OBJECT
public:
    // `host.adresAc` is replaced: a catalogue opens in this page's browser.
    TKatalogSayfasi(TProperties &props, TProgramUser &user, StokListeHost host, QWidget *parent = nullptr);

    TStokListeSayfasi *liste() const { return m_liste; }
    QWidget *browser() const { return m_browser; }
    // Opens a catalogue's address in the page's browser (a refused address is said and not opened).
    void KatalogAc(const QString &adres);

private:
    TStokListeSayfasi *m_liste = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_browser = nullptr;
};

class TOemWebSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit TOemWebSayfasi(QWidget *parent = nullptr);

    QWidget *browser() const { return m_browser; }
    // Loads the OEM price page (on the first showing; "Sayfayı Yenile" reloads it).
    void Ac();
    void Yenile();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_browser = nullptr;
};

} // namespace varendo
