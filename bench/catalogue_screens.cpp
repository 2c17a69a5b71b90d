// Screen grabs of the catalogue on a demo database (offscreen): the search page with results and the
// product panel, the catalogue view, the OEM page, the picture viewer and the supplier picker.
//
//   catalogue_screens DIR OUTDIR [CUSTOMER] [TEXT]

#include "catalogue_queries.h"
#include "data_grid.h"
#include "db_query.h"
#include "embedded_server.h"
#include "picture_viewer.h"
#include "product_dialogs.h"
#include "product_panel.h"
#include "program_user.h"
#include "properties.h"
#include "search_page.h"
#include "server_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace varendo;

int main(int argc, char **argv)
{
    // The offscreen platform is chosen only when the caller has not set one, so the grabs need no
    // display; it must be set before QApplication is constructed, because the platform is picked
    // then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // VARENDO_HOME is pointed at a temporary folder that lives until main returns; it is set
    // before QApplication is constructed.
    QTemporaryDir home;
    qputenv("VARENDO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // A fixed font and size keeps the grabs independent of the system's default font.
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QStringList args = app.arguments();
    // The program name is args.at(0), so DIR and OUTDIR make three arguments at least.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: catalogue_screens DIR OUTDIR [CUSTOMER] [TEXT]\n");
        return 1;
    }
    const QString out = args.at(2);
    QDir().mkpath(out);
    // The embedded engine is registered before openEngine, which opens the database found in DIR,
    // passed here as the host.
    server::EmbeddedServer::registerEngine();
    ConnectionSpec spec;
    spec.host = args.at(1);
    spec.database = QStringLiteral("VARENDO");
    spec.userName = QStringLiteral("varendo");
    spec.password = QStringLiteral("VarendoDemo2026");
    std::unique_ptr<StatementEngine> db = openEngine(spec, QStringLiteral("screens"));

    TProperties props;
    TProgramUser user;
    user.Plasiyermi = QStringLiteral("H");
    user.Aramayapsin = true;
    // Argument 3 picks the customer, DEMO01 when absent; the loaded customer code is used for the
    // column flags below.
    user.MusteriYukle(*db, args.size() > 3 ? args.at(3) : QStringLiteral("DEMO01"), 1);
    const ServerSettingsEffects effects = LoadServerSettings(*db, props);

    // The page reaches the database through a lambda that holds db by reference; page is declared
    // after db, so it is destroyed first.
    TAramaSayfasi page(props, user, [&]() -> StatementEngine & { return *db; });
    // The dialog callback returns 0 without showing the dialog it gets, so no dialog waits for
    // input during the grabs.
    page.setDialogGosterici([](QDialog *) { return 0; });
    page.resize(1500, 860);
    page.LookupYukle(true);
    page.SunucuAyarlariniUygula(effects);
    DbQuery flags(*db, QStringLiteral("SELECT * FROM tb_carisabit WHERE cari_kod=:kodu"));
    flags.bind(QStringLiteral(":kodu"), user.CariKodu);
    // The column flags come from the customer's own tb_carisabit row, bound by the code loaded at
    // 59.
    page.KolonBayraklariniUygula(flags.exec());
    page.show();

    page.findChild<QLineEdit *>(QStringLiteral("edtHizliArama"))->setText(args.size() > 4 ? args.at(4) : QStringLiteral("FİLTRE"));
    page.Bul();
    // Row 2 is the third result row; it is selected before the panel is shown, so the panel shows
    // that product.
    page.grid()->setCurrentRow(2);
    // The panel is toggled only when hidden, so a panel already visible stays open.
    if (!page.urunPaneli()->isVisible())
        page.UrunPaneliniDegistir();
    // Pending layout and paint events run before each grab, otherwise the picture can miss the
    // latest changes.
    app.processEvents();
    page.grab().save(out + QStringLiteral("/search_page.png"));
    page.urunPaneli()->grab().save(out + QStringLiteral("/product_panel.png"));

    // Tab 1 is grabbed as the OEM page, then tab 0 is restored so the later grabs show the search
    // tab.
    page.findChild<QTabWidget *>(QStringLiteral("pgcAna"))->setCurrentIndex(1);
    app.processEvents();
    page.grab().save(out + QStringLiteral("/oem_page.png"));
    page.findChild<QTabWidget *>(QStringLiteral("pgcAna"))->setCurrentIndex(0);

    // The catalogue view is switched on, searched again, grabbed, then switched off.
    page.KatalogGorunumunuAyarla(true);
    page.Bul();
    app.processEvents();
    page.grab().save(out + QStringLiteral("/catalogue_view.png"));
    page.KatalogGorunumunuAyarla(false);

    // A product with several pictures.
    DbQuery pics(*db, QStringLiteral("SELECT KOD, COUNT(*) AS N FROM TBLEVRAK GROUP BY KOD ORDER BY N DESC, KOD"));
    // Rows come most pictures first, ties by KOD, so the first row is the product with the most
    // pictures; with no rows the viewer grab is skipped.
    pics.exec();
    if (pics.next()) {
        const QString kod = pics.text(u"KOD");
        TfrmResim viewer(*db, kod, kod, nullptr);
        viewer.resize(640, 520);
        viewer.show();
        app.processEvents();
        viewer.grab().save(out + QStringLiteral("/picture_viewer.png"));
    }
    TfrmTedarikci picker(TedarikciListesi(*db));
    picker.show();
    // The picker is moved to the first entry found for "m" before the grab.
    picker.locate(QStringLiteral("m"));
    app.processEvents();
    picker.grab().save(out + QStringLiteral("/supplier_picker.png"));
    // The row count is from the last search, the one run in catalogue view.
    std::printf("rows %d, screens in %s\n", page.sonuc().rowCount(), qPrintable(out));
    return 0;
}
