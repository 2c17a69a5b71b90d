// The main window's wiring of the column settings, the watch list and the ready-made stock lists:
// the search page's requests, the balance grid's watch-list item, the hourly check and its toolbar
// button, and one page per list, made when the page is first shown.

#include "catalogue_lists_wiring.h"

#include "basket_page.h"
#include "catalogue_web_pages.h"
#include "column_settings.h"
#include "data_grid.h"
#include "data_liste_modul.h"
#include "db_query.h"
#include "main_window.h"
#include "name_lookup.h"
#include "picture_viewer.h"
#include "program_user.h"
#include "properties.h"
#include "search_page.h"
#include "stock_lists.h"
#include "watch_list.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QTimer>

namespace varendo {

namespace {

// Lists that fill themselves whenever their page comes to front (after the login).
class ShowRefresher : public QObject {
public:
    ShowRefresher(TStokListeSayfasi *page, std::function<bool()> loggedIn)
        : QObject(page), m_page(page), m_loggedIn(std::move(loggedIn))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::Show && m_loggedIn())
            m_page->Getir();
        return false;
    }

private:
    TStokListeSayfasi *m_page;
    std::function<bool()> m_loggedIn;
};

} // namespace

void InstallCatalogueLists(TfrmListeMain &w)
{
    TfrmListeMain *win = &w;
    auto engine = [win]() -> StatementEngine * {
        return win->dataModule() ? win->dataModule()->dbSirket() : nullptr;
    };
    auto loggedIn = [win] { return win->loginFlag() && win->dataModule() && win->dataModule()->dbSirket(); };
    TProgramUser &user = w.programUser();

    // ---- column settings ("Alan Ayarları" of the search grid)
    TAramaSayfasi *arama = w.searchPage();
    if (arama) {
        QObject::connect(arama, &TAramaSayfasi::alanAyarlariIstendi, win, [win, engine, loggedIn] {
            StatementEngine *db = engine();
            if (!db || !loggedIn())
                return;
            TfrmKolonAyar d(*db, win->properties(), win->programUser(), [win] { win->GetGridValues(); }, win);
            d.exec();
        });
    }

    // ---- watch list: adding from the search grid and from the order-balance grid
    auto addToWatchList = [win, engine, loggedIn](const QString &stokKodu, const QString &stokAdi) {
        StatementEngine *db = engine();
        if (!db || !loggedIn() || stokKodu.isEmpty())
            return;
        TfrmTakipListesiEkle d(*db, win->programUser().CariKodu, stokKodu, stokAdi, win);
        d.exec();
    };
    if (arama) {
        QObject::connect(arama, &TAramaSayfasi::takipListesineEkle, win, [arama, addToWatchList](const QString &kod) {
            addToWatchList(kod, arama->grid()->currentValue(QStringLiteral("stok_adi")).toString());
        });
    }
    if (DataGrid *bakiye = w.findChild<DataGrid *>(QStringLiteral("grdSiparisBakiye"))) {
        QMenu *menu = bakiye->contextMenu();
        auto *takip = new QAction(QStringLiteral("Takip Listesine Ekle"), menu);
        takip->setObjectName(QStringLiteral("mnBakiyeTakipListesi"));
        menu->insertAction(menu->actions().value(0), takip);
        QObject::connect(takip, &QAction::triggered, win, [bakiye, addToWatchList] {
            const int r = bakiye->currentRow();
            if (r < 0)
                return;
            const RowSet &rows = bakiye->rowSet();
            const int ad = rows.columnIndex(u"stok_Adi");
            addToWatchList(asText(rows.value(r, u"stok_kodu")), ad >= 0 ? asText(rows.value(r, ad)) : QString());
        });
    } else {
        ReportNameMiss(QStringLiteral("grid"), QStringLiteral("grdSiparisBakiye"), w.objectName());
    }

    // ---- the hourly arrival check and the toolbar button (which restarts the rhythm)
    auto *denetim = new TTakipDenetimi(engine, user, w.windowTimer(QStringLiteral("tmrTakipListesi")), win);
    denetim->setObjectName(QStringLiteral("TakipDenetimi"));
    denetim->setPencere([win] { return win; });
    denetim->setSepetDegisti([win] {
        if (win->currentPageName() == QLatin1String("tabSepet") && win->basketPage())
            win->basketPage()->openBasket();
    });
    w.setTimerHandler(QStringLiteral("tmrTakipListesi"), [denetim, loggedIn] {
        if (loggedIn())
            denetim->Denetle();
    });
    w.setActionHandler(QStringLiteral("btnTakipDenetle"), [denetim, loggedIn] {
        if (loggedIn())
            denetim->Denetle();
    });

    // ---- the lists
    StokListeHost host;
    host.db = engine;
    host.girisTamam = loggedIn;
    host.siparisEkle = [win](const QString &kod) { win->SiparisEkle(kod, QStringLiteral("liste")); };
    host.muadil = [win](const QString &muadilKod, const QString &stokKodu) {
        // The equivalents dialog listens to the search page's request.
        if (TAramaSayfasi *a = win->searchPage())
            Q_EMIT a->muadilDialogIstendi(muadilKod, stokKodu);
    };
    host.resim = [win, engine](DataGrid *grid, const QString &kod, const QString &ad) {
        StatementEngine *db = engine();
        if (!db)
            return;
        GridResimKaynagi kaynak(grid);
        TfrmResim d(*db, kod, ad, grid ? &kaynak : nullptr, win);
        d.exec();
    };
    // Each list is made the first time its page is shown (or looked into).
    for (const StokListeTanimi &t : StokListeTanimlari()) {
        const StokListesi liste = t.liste;
        w.setPageFactory(QString::fromLatin1(t.sayfa), [win, liste, host, loggedIn]() -> QWidget * {
            TProperties &props = win->properties();
            TProgramUser &user = win->programUser();
            QWidget *content = nullptr;
            TStokListeSayfasi *page = nullptr;
            if (liste == StokListesi::Katalog) {
                // The catalogues open beside their list, in the page's own browser.
                auto *katalog = new TKatalogSayfasi(props, user, host);
                page = katalog->liste();
                content = katalog;
            } else {
                page = new TStokListeSayfasi(liste, props, user, host);
                content = page;
            }
            win->registerLayoutGrid(page->grid());
            switch (liste) {
            case StokListesi::BugunGiren:   // every time the "Stok" tab is shown
            case StokListesi::TakipListesi: // every time the page is shown
            case StokListesi::Katalog:      // the "Kataloglar" button
            case StokListesi::OemFiyat:     // the "Oem Fiyatlar" button
                new ShowRefresher(page, loggedIn);
                break;
            default:
                break;
            }
            return content;
        });
    }
    // The OEM prices from the web (server setting WebOem): the button opens this page instead.
    w.setPageFactory(QStringLiteral("tabOemWeb"), [] { return new TOemWebSayfasi; });
}

} // namespace varendo
