/*
 * Connects the search page, the order-balance grid and the "İşlemler" page (built the first time
 * it is shown) to the equivalents, complementary-group and search-word-correction dialogs. Every
 * handler first asks the window's data module for its statement engine and does nothing when there
 * is none; each dialog is run modally with exec() on the window. hooksOf gives the group dialogs
 * closures over the window for stock movements and lookups. SearchGridEquivalentsView copies the
 * search grid's column visibility at the moment a dialog opens. InstallCatalogueGroups looks up
 * the search page and the grdSiparisBakiye grid once, so both must exist before it runs.
 */
#include "catalogue_groups_host.h"

#include "basket_page.h"
#include "data_grid.h"
#include "data_liste_modul.h"
#include "db_error.h"
#include "db_query.h"
#include "finance_pages.h"
#include "group_dialogs.h"
#include "lookup_dialog.h"
#include "main_window.h"
#include "name_lookup.h"
#include "robot_dialog.h"
#include "search_page.h"

#include <QAction>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>

namespace varendo {

namespace {

StatementEngine *engineOf(const TfrmListeMain &w)
{
    // Null while the window has no data module, which lets every caller bail out with one check.
    return w.dataModule() ? w.dataModule()->dbSirket() : nullptr;
}

GroupDialogHooks hooksOf(TfrmListeMain &w)
{
    GroupDialogHooks h;
    // The closure holds the window by reference, so the hooks must not outlive it; the finance
    // pages are looked up at call time and the call is skipped when there are none.
    h.stokHareket = [&w](const QString &kod, const QString &ad, bool perCustomer) {
        if (w.financePages())
            w.financePages()->StokHareketAc(kod, ad, perCustomer);
    };
    // Visibility is copied once, when the hooks are built; without the action the field keeps its
    // default.
    if (QAction *a = w.namedAction(QStringLiteral("mmStokHareket")))
        h.stokHareketGorunur = a->isVisible();
    h.lookup = [&w](const QString &kind) {
        // Any kind other than "rbTamamlayici" opens the stock lookup, including an empty string.
        const TRehberListType type = kind == QLatin1String("rbTamamlayici") ? rbTamamlayici : rbStok;
        return TRehber::RehberCreate(type, false, {}, &w);
    };
    return h;
}

void openEquivalents(TfrmListeMain &w, const QString &muadilKod)
{
    StatementEngine *db = engineOf(w);
    // A blank or whitespace-only code opens nothing.
    if (!db || muadilKod.trimmed().isEmpty())
        return;
    // The column view is read again at every opening, so changes made to the search grid since the
    // last opening show up.
    TfrmMuadilSiparis d(*db, w.programUser(), muadilKod, SearchGridEquivalentsView(w), hooksOf(w), &w);
    d.exec();
    // The basket shown behind the dialog gets the new line.
    if (d.siparisVerildi() && w.currentPageName() == QLatin1String("tabSepet") && w.basketPage())
        w.basketPage()->openBasket();
}

void openComplementaryPicker(TfrmListeMain &w, const QString &stokKodu)
{
    StatementEngine *db = engineOf(w);
    TAramaSayfasi *arama = w.searchPage();
    if (!db || !arama)
        return;
    TfrmTamamlayiciUrun d(*db, stokKodu, &w);
    // The handler runs while exec() below is running; `arama` is captured as a raw pointer taken
    // before the dialog opened.
    QObject::connect(&d, &TfrmTamamlayiciUrun::grupSecildi, &w, [arama](const QString &liste) {
        auto *edt = arama->findChild<QLineEdit *>(QStringLiteral("edtTamamlayici"));
        if (!edt) {
            ReportNameMiss(QStringLiteral("line edit"), QStringLiteral("edtTamamlayici"), arama->objectName());
            return;
        }
        // The search is cleared first, then the chosen list goes into the field so Bul searches by
        // it; the guard empties the field after Bul returns or throws, so the list does not stay
        // in later searches.
        arama->Temizle();
        edt->setText(liste);
        auto reset = qScopeGuard([edt] { edt->clear(); });
        arama->Bul();
    });
    d.exec();
}

} // namespace

MuadilGorunum SearchGridEquivalentsView(const TfrmListeMain &w)
{
    MuadilGorunum g;
    TAramaSayfasi *arama = w.searchPage();
    if (!arama)
        return g;
    DataGrid *grid = arama->grid();
    // The two arrays are parallel: index 1, for example, pairs grdAramaViewStokDurum1 with
    // grdAramaViewBakiye1.
    const char *durum[3] = {"grdAramaViewStokDurum", "grdAramaViewStokDurum1", "grdAramaViewStokDurum2"};
    const char *bakiye[3] = {"grdAramaViewBakiye", "grdAramaViewBakiye1", "grdAramaViewBakiye2"};
    for (int i = 0; i < 3; ++i) {
        g.durum[i] = grid->isColumnVisible(QString::fromLatin1(durum[i]));
        g.bakiye[i] = grid->isColumnVisible(QString::fromLatin1(bakiye[i]));
        const int c = grid->findColumn(QString::fromLatin1(bakiye[i]));
        // A missing balance column is reported and its caption keeps its default.
        if (c >= 0)
            g.bakiyeCaption[i] = grid->columns().at(c).caption;
        else
            ReportNameMiss(QStringLiteral("column"), QString::fromLatin1(bakiye[i]), grid->objectName());
    }
    g.koli = grid->isColumnVisible(QStringLiteral("grdAramaViewbr2_payda"));
    return g;
}

void InstallCatalogueGroups(TfrmListeMain &w)
{
    if (TAramaSayfasi *arama = w.searchPage()) {
        QObject::connect(arama, &TAramaSayfasi::muadilDialogIstendi, &w,
                         [&w](const QString &muadilKod, const QString &) { openEquivalents(w, muadilKod); });
        QObject::connect(arama, &TAramaSayfasi::tamamlayiciIstendi, &w,
                         [&w](const QString &stokKodu) { openComplementaryPicker(w, stokKodu); });
    }
    // A double click on the "Muadil" cell of the order balances opens the equivalents of its row.
    if (auto *bakiye = w.findChild<DataGrid *>(QStringLiteral("grdSiparisBakiye"))) {
        QObject::connect(bakiye->tableView(), &QTableView::doubleClicked, &w, [&w, bakiye](const QModelIndex &index) {
            // Clicks outside the "muadil" column are ignored; its index is looked up on each
            // click.
            if (index.column() != bakiye->findColumn(QStringLiteral("muadil")))
                return;
            // The view row is mapped to the model's source row so the row set is read at the row
            // that was clicked.
            const int row = bakiye->model()->sourceRow(index.row());
            const RowSet &rows = bakiye->rowSet();
            // Only rows whose "muadil" value is above zero open the dialog.
            if (row >= 0 && asInt(rows.value(row, u"muadil")) > 0)
                openEquivalents(w, asText(rows.value(row, u"muadil_kod")));
        });
    } else {
        ReportNameMiss(QStringLiteral("grid"), QStringLiteral("grdSiparisBakiye"), w.objectName());
    }
    // "İşlemler" is built the first time it is shown.
    w.setPageFactory(QStringLiteral("tabIslemler"), [&w]() -> QWidget * {
        // Each of the page's three commands runs its dialog only while an engine exists.
        auto *islemler = new TIslemlerSayfasi;
        QObject::connect(islemler, &TIslemlerSayfasi::muadilTanimlama, &w, [&w] {
            if (StatementEngine *db = engineOf(w)) {
                TfrmStokMuadil d(*db, &w);
                d.exec();
            }
        });
        QObject::connect(islemler, &TIslemlerSayfasi::tamamlayiciTanimlama, &w, [&w] {
            if (StatementEngine *db = engineOf(w)) {
                TfrmTamamlayici d(*db, hooksOf(w), &w);
                d.exec();
            }
        });
        QObject::connect(islemler, &TIslemlerSayfasi::robotKelime, &w, [&w] {
            if (StatementEngine *db = engineOf(w)) {
                TfrmRobot d(*db, &w);
                d.exec();
            }
        });
        return islemler;
    });
}

} // namespace varendo
