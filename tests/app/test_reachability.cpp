// Every way into a window, page or action of the real program, tried as each demo account: the
// program is started through its real start-up and login dialog, and every toolbar button, menu
// item, pop-up menu item and shortcut is triggered in the real main window. A table of
// (account, trigger, what must happen) drives it.
//
// Adding a row: put it into Rows() below. Triggers:
//   button:NAME        a button of the window (toolbar or page) is clicked; a hidden or disabled
//                      button counts as not reachable (expect "hidden")
//   menu:NAME          a pop-up menu item (QAction) is triggered; it must be in a menu, visible and
//                      enabled, else it counts as not reachable (expect "hidden");
//                      menu:GRID/NAME for an item of the named grid's own pop-up menu
//   key:SEQ            the key sequence is pressed in the window (on the widget that has the focus)
//   key:SEQ@WIDGET     ... with the focus on the named widget first
//   dblclick:GRID      a double click on the current row of the named grid view (or on the named picture)
//   dblclick:GRID@COL  ... on the named column of that row
//   link:LABEL         the link of the named label is clicked
//   type:WIDGET=TEXT   TEXT is typed into the named box (its old text selected first)
// What must happen:
//   page:NAME          that page (or sub-page) is in front
//   dialog:NAME        a modal window of that objectName (or class) opened; it is closed again
//   message:TEXT       a message starting with TEXT;  question:TEXT  a question starting with TEXT
//   asks               some question or message (every question is answered "Hayır")
//   signal:NAME        the search page sent that request (dialogs of areas still to come)
//   focus:NAME         the named widget has the focus
//   toggle:NAME        the named widget was shown or hidden
//   clipboard          the clipboard holds the focused cell's text
//   search             a search ran;   cleared   the search result was cleared
//   typed              the typed text's rows reached the search grid without Enter or "Bul", and
//                      the focus stayed in the box (set-up "typing" ticks "Yazarken Ara" first)
//   hidden             the trigger is not reachable for this account
//   nothing            no page change, no window, no message
// Set-ups (run before the trigger): "search" (a search with rows, the current row a product with a
// picture, equivalents and a price), "basket" (a basket line, the basket page in front), "orders" (the
// customer's waiting orders in front), "approval" (the approval list with a failed order current),
// "finans" (the finance area in front), "movements" (the movements listed, an invoice current),
// "aging" (the region aging list loaded, DEMO01 current), "complementary" (a search whose current row
// belongs to a complementary group), "balance-equivalent" (the order balances with a row that has
// equivalents current), "page:NAME" (that page or sub-page in front).
//
// Every toolbar button, window action and pop-up item must appear in the table or in NotBuiltYet();
// a trigger without a row fails everyTriggerHasARow.

#include "basket_page.h"
#include "embedded_web.h"
#include "report_pages.h"
#include "connection_indicator.h"
#include "connection_state.h"
#include "db_error.h"
#include "data_grid.h"
#include "db_query.h"
#include "file_version.h"
#include "installation_settings.h"
#include "login_dialog.h"
#include "lookup_dialog.h"
#include "main_window.h"
#include "name_lookup.h"
#include "program_fixture.h"
#include "quick_order_dialog.h"
#include "recording_presenter.h"
#include "search_page.h"
#include "startup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace varendo;
using varendo::testing::Program;

namespace {

struct Row {
    const char *account; // DEMO01 (customer), P01 (salesperson), DESTEK (sales support, type 2)
    const char *trigger;
    const char *expect;
    const char *setup = "";
};

// clang-format off
const QList<Row> &Rows()
{
    static const QList<Row> rows = {
        // ---- the main toolbar: one page button each
        {"DEMO01", "button:btnArama", "page:tabArama"},
        {"DEMO01", "button:btnSepet", "page:tabSepet"},
        {"DEMO01", "button:btnSiparis", "page:tab_bekleyensiparistakibi"},
        {"DEMO01", "button:btnStok", "page:tabBugunGirenler"},
        {"DEMO01", "button:btnFinans", "page:tabCariHareket"},
        {"DEMO01", "button:btnKatalog", "page:tabKatalog"},
        {"DEMO01", "button:btnPlasiyer", "hidden"},
        {"DEMO01", "button:btnSatisDestek", "hidden"},
        {"DEMO01", "button:btnOemFiyatlar", "hidden"},
        {"DEMO01", "button:btnSiparisIslem", "hidden"},
        {"P01", "button:btnPlasiyer", "page:tabBugunSiparis"},
        {"P01", "button:btnSatisDestek", "hidden"},
        {"DESTEK", "button:btnSatisDestek", "page:tabSiparisOnay"},
        {"DESTEK", "button:btnPlasiyer", "page:tabBugunSiparis"},
        {"DESTEK", "button:btnSepet", "page:tabSepet"},
        // ---- the small toolbars
        {"DEMO01", "button:btnHelp", "dialog:frmHakkinda"},
        {"DEMO01", "button:btnRemoteDesktop", "message:Uzaktan"},
        {"DEMO01", "button:btnPasswordChange", "dialog:frmUserPasswordChange"},
        {"DEMO01", "button:RzToolButton1", "dialog:frmTusBilgisi"},
        {"P01", "button:RzToolButton1", "dialog:frmTusBilgisi"},
        // DEMO01 has linked accounts in the demo: it chooses among them.
        {"DEMO01", "button:btnCariRehber", "dialog:BaseRehberForm"},
        {"P01", "button:btnCariRehber", "dialog:BaseRehberForm"},
        {"DEMO01", "button:btnMusteriBilgi", "hidden"},
        {"P01", "button:btnMusteriBilgi", "dialog:frmMusteriBilgi"},
        {"DESTEK", "button:btnMusteriBilgi", "dialog:frmMusteriBilgi"},
        // ---- the window's shortcuts
        {"DEMO01", "key:Ctrl+S", "page:tabSepet"},
        {"DEMO01", "key:Ctrl+F", "focus:edtHizliArama", "basket"},
        {"DEMO01", "key:F3", "cleared", "search"},
        {"DEMO01", "key:F12@grdAramaView", "toggle:pnlIskonto", "search"},
        {"DEMO01", "key:Ctrl+R@grdAramaView", "dialog:frmResim", "search"},
        {"DEMO01", "key:Ctrl+H", "dialog:frmHesapMakinesi"},
        {"DEMO01", "key:Ctrl+O", "nothing"},
        {"DEMO01", "key:Ctrl+F1", "dialog:BaseRehberForm"},
        {"DEMO01", "key:Ctrl+1", "dialog:BaseRehberForm"},
        {"DEMO01", "key:Ctrl+M", "nothing"},
        {"DEMO01", "key:Ctrl+B", "nothing"},
        {"DEMO01", "key:Ctrl+N", "nothing"},
        {"DEMO01", "key:Ctrl+X", "nothing"},
        {"P01", "key:Ctrl+F1", "dialog:BaseRehberForm"},
        {"P01", "key:Ctrl+1", "dialog:BaseRehberForm"},
        {"P01", "key:Ctrl+M", "dialog:BaseRehberForm"},
        {"P01", "key:Ctrl+B", "dialog:BaseRehberForm"},
        {"P01", "key:Ctrl+N", "nothing"},
        {"P01", "key:Ctrl+X@grdAramaView", "dialog:frmMusteriBilgi", "search"},
        {"DESTEK", "key:Ctrl+N", "dialog:BaseRehberForm"},
        // ---- the search page: criteria, result grid keys and mouse
        {"DEMO01", "key:Return@edtHizliArama", "search", "search"},
        {"DEMO01", "key:Return@cmbMarka", "search", "search"},
        {"DEMO01", "key:Return@chkKmp", "search", "search"},
        {"DEMO01", "key:Return@cmbDurum", "search", "search"},
        {"DEMO01", "button:btnBul", "search", "search"},
        {"DEMO01", "button:btnTemizle", "cleared", "search"},
        {"DEMO01", "button:btnFirsat", "search"},
        {"DEMO01", "button:btnGorunum", "hidden"},
        {"DEMO01", "button:btnOnceki", "nothing", "search"},
        {"DEMO01", "link:lblTedarikci", "dialog:frmTedarikci"},
        {"DEMO01", "key:Return@grdAramaView", "dialog:frmSiparisEkle", "search"},
        {"DEMO01", "dblclick:grdAramaView", "dialog:frmSiparisEkle", "search"},
        {"DEMO01", "key:Ctrl+D@grdAramaView", "dialog:frmMuadilSiparis", "search"},
        {"DEMO01", "key:Ctrl+W@grdAramaView", "dialog:frmStokHareket", "search"},
        {"DEMO01", "key:Ctrl+Q@grdAramaView", "nothing", "search"},
        {"DEMO01", "key:Ctrl+C@grdAramaView", "clipboard", "search"},
        // ---- the search grid's pop-up menu
        {"DEMO01", "menu:mmTakipListesineEkle", "dialog:frmTakipListesiEkle", "search"},
        {"DEMO01", "menu:mmAlanAyarlari", "dialog:frmKolonAyar", "search"},
        {"DEMO01", "menu:mmResimGoster", "dialog:frmResim", "search"},
        {"DEMO01", "menu:mmMuadilleriniGoster", "dialog:frmMuadilSiparis", "search"},
        {"DEMO01", "dblclick:grdAramaView@grdAramaViewtamamlayici", "dialog:frmTamamlayiciUrun", "complementary"},
        {"DEMO01", "menu:mmTamamlayiciUrunler", "hidden", "search"},
        {"DEMO01", "menu:mnItemArama_Excel", "hidden", "search"},
        {"DESTEK", "menu:mnItemArama_Excel", "dialog:QFileDialog", "search"},
        {"DEMO01", "menu:mmCariBazdaStokHareket", "dialog:frmStokHareket", "search"},
        {"DEMO01", "menu:mmStokHareket", "hidden", "search"},
        {"DEMO01", "menu:mmStokKoduKopyala", "clipboard", "search"},
        {"DEMO01", "menu:mmSiparisBakiye", "hidden", "search"},
        {"DEMO01", "menu:mmSiparisBakiyeCari", "hidden", "search"},
        {"DEMO01", "menu:mmUrunSepetMusteriListesi", "hidden", "search"},
        {"P01", "menu:mmSiparisBakiye", "dialog:frmMusteriSiparis", "search"},
        {"P01", "menu:mmSiparisBakiyeCari", "dialog:frmMusteriSiparisCari", "search"},
        {"P01", "menu:mmUrunSepetMusteriListesi", "dialog:frmUrunSepetListesi", "search"},
        // ---- the basket page and its pop-up menu
        {"DEMO01", "menu:mnSatirSil", "question:Satır silinecek", "basket"},
        {"DEMO01", "menu:mnMiktarDegistir", "dialog:frmSiparisEkle", "basket"},
        {"DEMO01", "menu:mnStokKoduKopyala", "clipboard", "basket"},
        {"DEMO01", "key:Ctrl+C", "clipboard", "basket"},
        {"DEMO01", "menu:mnFarkliCariyeAktar", "hidden", "basket"},
        {"DEMO01", "menu:mnItemSepet_Excel", "hidden", "basket"},
        {"P01", "menu:mnFarkliCariyeAktar", "dialog:frmSepetCariDegistirme", "basket"},
        {"DESTEK", "menu:mnItemSepet_Excel", "dialog:QFileDialog", "basket"},
        {"DEMO01", "button:btnTumSepetiSil", "question:Sepet silinecektir", "basket"},
        {"DEMO01", "button:btnSiparisGonder", "asks", "basket"}, // the first question or refusal of the order
        {"DEMO01", "button:btnHizliSiparis", "dialog:frmHizliSiparis", "basket"},
        {"P01", "button:btnHizliSiparis", "dialog:frmHizliSiparis", "basket"},
        {"DEMO01", "dblclick:grdSepet", "dialog:frmSiparisEkle", "basket"},
        // ---- search as you type ("Yazarken Ara" ticked by the set-up)
        {"DEMO01", "type:edtHizliArama=FREN", "typed", "typing"},
        {"P01", "type:edtHizliArama=FREN", "typed", "typing"},
        // ---- the OEM numbers page and the payment pages
        {"DEMO01", "menu:grdOem/mnItemExcel", "dialog:QFileDialog", "search"},
        {"DEMO01", "button:btnSanalPos", "page:tabPosMakbuz"},
        {"DEMO01", "menu:grdPosMakbuz/mnItemExcel", "dialog:QFileDialog", "receipts"},
        {"DEMO01", "menu:grdPosMakbuz/mnSanalPosMakbuz", "dialog:frmRaporOnizleme", "receipts"},
        // ---- order tracking (customer) and the approval list (staff)
        {"DEMO01", "menu:grdBekleyenSiparis/mnBekleyenSepeteEkle", "question:Siparişin içeriğini sepete", "orders"},
        {"DEMO01", "menu:grdOnaylanmisSiparis/mnOnaylanmisSepeteEkle", "question:Siparişin içeriğini sepete", "orders"},
        {"DEMO01", "menu:grdBekleyenSiparis/mnItemExcel", "dialog:QFileDialog", "orders"},
        {"DEMO01", "menu:grdBekleyenDetay/mnItemExcel", "dialog:QFileDialog", "orders"},
        {"DEMO01", "menu:grdOnaylanmisSiparis/mnItemExcel", "dialog:QFileDialog", "orders"},
        {"DEMO01", "menu:grdOnaylanmisDetay/mnItemExcel", "dialog:QFileDialog", "orders"},
        {"DESTEK", "menu:grdSiparisOnay/mnHataGoster", "dialog:frmHataAciklama", "approval"},
        {"DESTEK", "menu:grdSiparisOnay/mnNetsiseAktar", "message:İrsaliye'ye çevirilecek satırları seçmelisiniz", "approval"},
        {"DESTEK", "menu:grdSiparisOnay/mnCariKoduKopyala", "clipboard", "approval"},
        {"DESTEK", "menu:grdSiparisOnay/mnItemExcel", "dialog:QFileDialog", "approval"},
        {"DESTEK", "button:btnSiparisAc", "dialog:FrmSiparisDetay", "approval"},
        {"DESTEK", "button:btnKilitle", "dialog:frmSiparisKilit", "approval"},
        {"DESTEK", "dblclick:grdSiparisOnay", "dialog:FrmSiparisDetay", "approval"},
        // ---- orders to delivery note, order closing, order balances
        {"DESTEK", "button:btnSiparisIrsaliyelestirme", "dialog:frmSiparisBirlestirme", "rows:tabSdIrsaliye"},
        {"DESTEK", "dblclick:grdSevkeHazir", "dialog:frmSiparisBirlestirme", "rows:tabSdIrsaliye"},
        {"DESTEK", "button:btnYenile_grdSevkeHazir", "nothing", "rows:tabSdIrsaliye"},
        {"DESTEK", "menu:grdSevkeHazir/mnItemExcel", "dialog:QFileDialog", "rows:tabSdIrsaliye"},
        {"DESTEK", "button:btnSiparisKapatma", "dialog:frmSiparisKapatma", "rows:tabSdSiparisKapama"},
        {"DESTEK", "button:btnMarkaSiparisKapatma", "dialog:frmMarkaSiparisKapatma", "rows:tabSdSiparisKapama"},
        {"DESTEK", "button:btnYenile_grdSevkEdilemeyen", "nothing", "rows:tabSdSiparisKapama"},
        {"DESTEK", "menu:grdSevkEdilemeyen/mnItemExcel", "dialog:QFileDialog", "rows:tabSdSiparisKapama"},
        {"DESTEK", "button:btnIslemleriKapat", "question:Sipariş Bakiye İşlemleri Kapatılacak", "rows:tabSdBakiyeIslem"},
        {"DESTEK", "dblclick:grdSdBakiyeIslem", "dialog:frmSiparisKapatma", "rows:tabSdBakiyeIslem"}, // first action: a cancel
        {"DESTEK", "button:btnYenile_grdSdBakiyeIslem", "nothing", "rows:tabSdBakiyeIslem"},
        {"DESTEK", "menu:grdSdBakiyeIslem/mnItemExcel", "dialog:QFileDialog", "rows:tabSdBakiyeIslem"},
        {"P01", "button:btnYenile_grdPlsSiparisBakiye", "nothing", "rows:tabPlsSiparisBakiye"},
        {"P01", "button:btnPlsBakiyeExcel", "dialog:QFileDialog", "rows:tabPlsSiparisBakiye"},
        {"P01", "menu:grdPlsSiparisBakiye/mnItemExcel", "dialog:QFileDialog", "rows:tabPlsSiparisBakiye"},
        {"DEMO01", "button:btnBakiyeGetir", "nothing", "rows:tab_SiparisBakiye"},
        {"DEMO01", "button:btnBakiyeSiparisIslem", "dialog:frmSiparisBakiyeIslem", "rows:tab_SiparisBakiye"},
        {"DEMO01", "menu:grdSiparisBakiye/mnItemExcel", "dialog:QFileDialog", "rows:tab_SiparisBakiye"},
        {"DEMO01", "menu:grdSiparisBakiye/mnBakiyeSepeteEkle", "asks", "rows:tab_SiparisBakiye"}, // the basket's own questions
        // ---- the finance area, the calculator, stock movements
        {"DEMO01", "button:btnVade", "dialog:FrmVade"},
        {"P01", "button:btnVade", "dialog:FrmVade"},
        {"DEMO01", "button:btnCariHesap", "nothing", "finans"},
        {"DEMO01", "button:btnCariHesapYazdir", "dialog:frmRaporOnizleme", "finans"},
        {"DEMO01", "button:btnYaslandirma", "dialog:frmRaporOnizleme", "finans"},
        {"DEMO01", "button:btnOncekiSene", "dialog:frmRaporOnizleme", "finans"},
        {"DEMO01", "dblclick:grdCarihareket", "dialog:FrmFaturaDetay", "movements"},
        {"DEMO01", "menu:grdCarihareket/mnItemExcel", "dialog:QFileDialog", "movements"},
        {"DEMO01", "menu:grdAylikBorc/mnItemExcel", "dialog:QFileDialog", "movements"},
        {"DEMO01", "button:btnEvrakGetir", "nothing", "page:tabEvrakListesi"},
        {"DEMO01", "menu:grdEvrak/mnItemExcel", "dialog:QFileDialog", "page:tabEvrakListesi"},
        {"DEMO01", "menu:grdBABS/mnItemExcel", "dialog:QFileDialog", "page:tabBABS"},
        {"DEMO01", "menu:grdBanka/mnItemExcel", "dialog:QFileDialog", "page:tabBankaHesaplari"},
        {"DEMO01", "button:BtnPuan", "nothing", "page:tabPuan"},
        {"DEMO01", "menu:grdPuan/mnItemExcel", "dialog:QFileDialog", "page:tabPuan"},
        {"DEMO01", "button:btnTahsilatKayit", "hidden"},
        {"P01", "button:btnTahsilatKayit", "dialog:frmTahsilat", "page:tabPlsTahsilat"},
        {"P01", "button:btnTahsilatGetir", "nothing", "page:tabPlsTahsilat"},
        {"P01", "menu:grdUListesi/mnItemExcel", "dialog:QFileDialog", "page:tabPlsTahsilat"},
        {"P01", "button:btnYaslandirmaYenile", "nothing", "page:tabPlsBolgeYaslandirma"},
        {"P01", "button:btnPlsBABSYenile", "nothing", "page:tabPlsBABS"},
        {"P01", "menu:grdPlsBABS/mnItemExcel", "dialog:QFileDialog", "page:tabPlsBABS"},
        {"P01", "menu:mnCariHareketGoster", "dialog:frmRaporOnizleme", "aging"},
        {"P01", "menu:mnYaslandirmaGoster", "dialog:frmRaporOnizleme", "aging"},
        {"P01", "menu:grdBolgeYaslandirma/mnItemExcel", "dialog:QFileDialog", "aging"},
        // ---- equivalents, complementary groups, search-word corrections (staff maintenance)
        {"DESTEK", "button:btnMuadilUrunTanimlama", "dialog:frmStokMuadil", "page:tabIslemler"},
        {"DESTEK", "button:btnTamamlayiciUrunTanimlama", "dialog:frmTamamlayici", "page:tabIslemler"},
        {"DESTEK", "button:btnRobotKelime", "dialog:frmRobot", "page:tabIslemler"},
        // ---- watch list: the toolbar check, adding from the balance list, the own list and the report
        {"DEMO01", "button:btnTakipDenetle", "dialog:frmTakipListesiGelenler"},
        {"P01", "button:btnTakipDenetle", "dialog:frmTakipListesiGelenler"},
        {"DEMO01", "menu:grdSiparisBakiye/mnBakiyeTakipListesi", "dialog:frmTakipListesiEkle", "rows:tab_SiparisBakiye"},
        {"DEMO01", "dblclick:grdSiparisBakiye@muadil", "dialog:frmMuadilSiparis", "balance-equivalent"},
        {"DEMO01", "button:btnYenile_grdTakipListesi", "nothing", "page:tab_stoktakibi"},
        {"DEMO01", "dblclick:grdTakipListesi", "dialog:frmSiparisEkle", "rows:tab_stoktakibi"},
        {"DEMO01", "menu:grdTakipListesi/mnItemExcel", "dialog:QFileDialog", "rows:tab_stoktakibi"},
        {"P01", "button:btnYenile_grdTakipListesiTum", "nothing", "page:tabPlsTakipListesi"},
        {"P01", "menu:grdTakipListesiTum/mnItemExcel", "dialog:QFileDialog", "rows:tabPlsTakipListesi"},
        // ---- the stock lists of the "Stok", "Plasiyer", "Satış Destek", "Kataloglar" and "Oem Fiyatlar" pages
        {"DEMO01", "button:btnGetir_grdBugunGiren", "nothing", "page:tabBugunGirenler"},
        {"DEMO01", "dblclick:grdBugunGiren", "dialog:frmSiparisEkle", "rows:tabBugunGirenler"},
        {"DEMO01", "key:Return@grdBugunGirenView", "dialog:frmSiparisEkle", "rows:tabBugunGirenler"},
        {"DEMO01", "menu:grdBugunGiren/mnItemExcel", "dialog:QFileDialog", "rows:tabBugunGirenler"},
        {"DEMO01", "button:btnGetir_grdBugunCikan", "nothing", "page:tabBugunCikan"},
        {"DEMO01", "dblclick:grdBugunCikan", "dialog:frmSiparisEkle", "rows:tabBugunCikan"},
        {"DEMO01", "menu:grdBugunCikan/mnItemExcel", "dialog:QFileDialog", "rows:tabBugunCikan"},
        {"DEMO01", "button:btnGetir_grdEnCokSatan", "nothing", "page:tabEnCokSatan"},
        {"DEMO01", "dblclick:grdEnCokSatan", "dialog:frmSiparisEkle", "rows:tabEnCokSatan"},
        {"DEMO01", "menu:grdEnCokSatan/mnItemExcel", "dialog:QFileDialog", "rows:tabEnCokSatan"},
        {"DEMO01", "button:btnGetir_grdAlinanUrunler", "nothing", "page:tabAlinanUrunler"},
        {"DEMO01", "dblclick:grdAlinanUrunler", "asks", "rows:tabAlinanUrunler"}, // bought before: the basket asks first
        {"DEMO01", "key:Return@grdAlinanUrunlerView", "nothing", "rows:tabAlinanUrunler"},
        {"DEMO01", "menu:grdAlinanUrunler/mnItemExcel", "hidden", "rows:tabAlinanUrunler"},
        {"P01", "button:btnGetir_grdHareketsizStok", "nothing", "page:tabPlsOluStok"},
        {"P01", "dblclick:grdHareketsizStok", "dialog:frmSiparisEkle", "rows:tabPlsOluStok"},
        {"P01", "menu:grdHareketsizStok/mnItemExcel", "dialog:QFileDialog", "rows:tabPlsOluStok"},
        {"P01", "button:btnGetir_grdFiyatDegisen", "nothing", "page:tabPlsFiyatDegisim"},
        {"P01", "dblclick:grdFiyatDegisen", "dialog:frmSiparisEkle", "rows:tabPlsFiyatDegisim"},
        {"P01", "menu:grdFiyatDegisen/mnItemExcel", "hidden", "rows:tabPlsFiyatDegisim"},
        {"P01", "button:btnGetir_grdAramaSorgulama", "nothing", "page:tabPlsAramaLog"},
        {"P01", "menu:grdAramaSorgulama/mnItemExcel", "dialog:QFileDialog", "rows:tabPlsAramaLog"},
        {"DESTEK", "button:btnYenile_grdKritikStok", "nothing", "page:tabSdKritikStok"},
        {"DESTEK", "menu:grdKritikStok/mnItemExcel", "dialog:QFileDialog", "rows:tabSdKritikStok"},
        {"DEMO01", "button:btnYenile_grdKatalog", "nothing", "page:tabKatalog"},
        {"DEMO01", "menu:grdKatalog/mnItemExcel", "dialog:QFileDialog", "rows:tabKatalog"},
        {"DEMO01", "dblclick:grdKatalog", "page:tabKatalog", "rows:tabKatalog"}, // opens beside the list
        {"DEMO01", "key:Return@grdKatalogView", "page:tabKatalog", "rows:tabKatalog"},
        {"DESTEK", "button:btnYenile_grdOemFiyat", "nothing", "page:TabOemFiyatlar"},
        {"DESTEK", "menu:grdOemFiyat/mnItemExcel", "dialog:QFileDialog", "rows:TabOemFiyatlar"},
        // ---- banners, footer, salesperson notices
        {"DEMO01", "dblclick:imgBannerLeft", "search", "banners"},
        {"DEMO01", "dblclick:imgFooter", "search", "banners"},
        {"DEMO01", "button:btnNext", "nothing", "banners"},
        {"DEMO01", "button:btnPrior", "nothing", "banners"},
        {"DEMO01", "button:btnFooterNext", "nothing", "banners"},
        {"DEMO01", "button:btnFooterPrior", "nothing", "banners"},
        {"DEMO01", "key:F11", "toggle:pnlFooter"}, // hides the footer: after the footer's rows
        {"P01", "menu:grdPlasiyerBildirim/mnItemExcel", "dialog:QFileDialog", "page:tabPlasiyerBildirim"},
        // ---- requests and links (the system browser is replaced for the test)
        {"DEMO01", "button:btnIstekSikayet", "dialog:frmIstekSikayet"},
        {"P01", "button:btnIstekSikayet", "dialog:frmIstekSikayet"},
        {"DEMO01", "button:btnIade", "page:TabIade"},
        {"DEMO01", "button:btnTaccat", "page:tabTeccat"},
        {"DEMO01", "button:btnKampanya", "page:tabKampanyalar"},
        {"DEMO01", "button:btnTeccatRefresh", "nothing", "page:tabTeccat"},
        {"DEMO01", "button:btnDuyuruRefresh", "nothing", "page:tabDuyurular"},
        {"DEMO01", "button:btnKampanyaRefresh", "nothing", "page:tabKampanyalar"},
        {"DEMO01", "button:cxImage2", "nothing"},
        // ---- the customer's brand analysis and the salesperson and staff reports
        {"DEMO01", "button:btnMarkaSatis", "nothing", "page:tabMarkaSatis"},
        {"DEMO01", "menu:grdMarkaSatis/mnItemExcel", "dialog:QFileDialog", "page:tabMarkaSatis"},
        {"DEMO01", "menu:grdMarkaSatisDetay/mnItemExcel", "dialog:QFileDialog", "page:tabMarkaSatis"},
        {"P01", "button:btnPAnalizGetir", "nothing", "page:tabBugunSiparis"},
        {"P01", "menu:grdPAnaliz/mnItemExcel", "dialog:QFileDialog", "page:tabBugunSiparis"},
        {"P01", "menu:grdPAnalizDetay/mnItemExcel", "dialog:QFileDialog", "page:tabBugunSiparis"},
        {"P01", "button:btnPlasiyerPrim", "nothing", "page:tabPlsPrim"},
        {"P01", "menu:grdPlsPrim/mnItemExcel", "dialog:QFileDialog", "page:tabPlsPrim"},
        {"P01", "button:btnTumPlsPrim", "nothing", "page:tabPlsTumPrim"},
        {"P01", "menu:grdPlsTumPrim/mnItemExcel", "dialog:QFileDialog", "page:tabPlsTumPrim"},
        {"P01", "button:btnPlsSanalPos", "nothing", "page:tabPlsSanalPos"},
        {"P01", "menu:grdPlsSanalPos/mnItemExcel", "dialog:QFileDialog", "page:tabPlsSanalPos"},
        {"P01", "button:btnPlasiyerIrsaliye", "nothing", "page:tabBekleyenIrsaliyeler"},
        {"P01", "dblclick:grdBekleyenIrsaliye", "dialog:FrmFaturaDetay", "report:tabBekleyenIrsaliyeler"},
        {"P01", "menu:grdBekleyenIrsaliye/mnItemExcel", "dialog:QFileDialog", "page:tabBekleyenIrsaliyeler"},
        {"P01", "button:btnMarkaPlasiyer", "nothing", "page:tabPlsMarkaSatis"},
        {"P01", "menu:grdPlsMarkaSatis/mnItemExcel", "dialog:QFileDialog", "page:tabPlsMarkaSatis"},
        {"P01", "button:btnTahsilatAnalizi", "nothing", "page:tabPlsTahsilatIade"},
        {"P01", "menu:grdTahsilatAnalizi/mnItemExcel", "dialog:QFileDialog", "page:tabPlsTahsilatIade"},
        {"P01", "button:btnUpdate", "nothing", "page:tabPlsOnlineMusteri"},
        {"P01", "menu:grdOnlineMusteri/mnItemExcel", "dialog:QFileDialog", "page:tabPlsOnlineMusteri"},
        {"P01", "button:btnTumCari", "nothing"},
        {"P01", "button:btnSepetCari", "nothing"},
        {"P01", "button:btnOnlineCari", "nothing"},
        {"P01", "button:btnCariAra", "nothing"},
        {"P01", "menu:grdHizliCari/mnItemExcel", "dialog:QFileDialog"},
        {"DESTEK", "button:btnMarkaAnaliz", "message:Lütfen bir plasiyer kodu seçiniz", "page:tabSdMarkaSatis"}, // none chosen yet
        {"DESTEK", "menu:grdSdMarkaSatis/mnItemExcel", "dialog:QFileDialog", "page:tabSdMarkaSatis"},
        {"DESTEK", "button:btnMarkaAlisGetir", "nothing", "page:tabSdMarkaAlis"},
        {"DESTEK", "menu:grdSdMarkaAlis/mnItemExcel", "dialog:QFileDialog", "page:tabSdMarkaAlis"},
        {"DESTEK", "button:btnSdUpdate", "nothing", "page:tabSdOnlineMusteri"},
        {"DESTEK", "menu:grdSdOnlineMusteri/mnItemExcel", "dialog:QFileDialog", "page:tabSdOnlineMusteri"},
        {"DESTEK", "button:btnSdTumPlsPrim", "message:Lütfen bir plasiyer kodu seçiniz", "page:tabSdTumPrim"},
        {"DESTEK", "menu:grdSdTumPrim/mnItemExcel", "dialog:QFileDialog", "page:tabSdTumPrim"},
    };
    return rows;
}
// clang-format on

// Triggers of areas that are not built yet: they must not be forgotten when those areas come.
const QStringList &NotBuiltYet()
{
    static const QStringList names = {
        "actSepet", // the basket button's action: reached by btnSepet
    };
    return names;
}

QString accountMode(const QString &account) { return account == QLatin1String("DEMO01") ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

class TestReachability : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<RecordingPresenter> m_presenter;
    std::unique_ptr<ScopedPresenter> m_scope;
    std::unique_ptr<Program> m_program;
    QString m_account;

    void setWorkstation(const QString &account)
    {
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("Terminal"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), accountMode(account));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), account);
    }

    // The program as main() starts it, logged in through its login dialog (and, for salespeople, the
    // customer lookup of the start-up, choosing DEMO01).
    bool startAs(const QString &account)
    {
        if (m_account == account && m_program)
            return true;
        stopProgram();
        setWorkstation(account);
        m_program = std::make_unique<Program>();
        Program &p = *m_program;
        p.window.resize(1280, 800);
        p.window.show();
        if (!QTest::qWaitForWindowExposed(&p.window))
            return false;
        bool typed = false;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *login = qobject_cast<TfrmGirisEkrani *>(modal); login && !typed) {
                typed = true;
                login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(account);
                login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
                login->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
            } else if (auto *lookup = qobject_cast<TBaseRehberForm *>(modal)) {
                lookup->Bul();
                const RowSet &rows = lookup->grdRehber->rowSet();
                int pick = 0;
                for (int r = 0; r < rows.rowCount(); ++r)
                    if (asText(rows.value(r, lookup->ReturnField)) == QLatin1String("DEMO01"))
                        pick = r;
                lookup->grdRehber->setCurrentRow(pick);
                lookup->Sec();
                if (lookup->isVisible())
                    lookup->reject();
            }
        });
        driver.start();
        StartupHooks hooks;
        bool terminated = false;
        hooks.terminate = [&] { terminated = true; };
        const bool started = RunStartup(p.window, p.module, hooks);
        driver.stop();
        if (!started || terminated || !typed)
            return false;
        m_account = account;
        p.window.activateWindow();
        return QTest::qWaitFor([&] { return p.window.isActiveWindow(); }, 2000);
    }

    void stopProgram()
    {
        if (!m_program)
            return;
        m_program->window.setLoginFlag(false);
        m_program->window.close();
        m_program.reset();
        m_account.clear();
    }

    // A search whose current row has a picture, equivalents and a price (the best row there is).
    // A sub-page in front whose list has rows, the first one current.
    bool pageWithRows(const QString &page)
    {
        TfrmListeMain &w = m_program->window;
        w.showPage(page);
        if (w.currentSubPageName(w.currentPageName()) != page && w.currentPageName() != page)
            return false;
        // Lists filled on request: their "Getir" / "Yenile" button first.
        if (QWidget *p = w.page(page)) {
            bool rows = false;
            for (DataGrid *g : p->findChildren<DataGrid *>())
                rows = rows || g->rowSet().rowCount() > 0;
            if (!rows)
                for (QPushButton *b : p->findChildren<QPushButton *>())
                    if (b->isVisible() && (b->objectName().startsWith(QLatin1String("btnGetir_")) || b->objectName().startsWith(QLatin1String("btnYenile_"))))
                        b->click();
        }
        for (DataGrid *g : w.findChildren<DataGrid *>()) {
            if (!g->isVisible() || g->rowSet().rowCount() == 0)
                continue;
            g->setCurrentRow(0);
            g->tableView()->setFocus();
            return true;
        }
        return false;
    }

    // The customer's order balances with the first row whose product has equivalents current.
    bool balanceWithEquivalents()
    {
        if (!pageWithRows(QStringLiteral("tab_SiparisBakiye")))
            return false;
        auto *grid = m_program->window.findChild<DataGrid *>(QStringLiteral("grdSiparisBakiye"));
        const RowSet &rows = grid->rowSet();
        for (int r = 0; r < rows.rowCount(); ++r)
            if (asInt(rows.value(r, u"muadil")) > 0) {
                grid->setCurrentRow(r);
                return true;
            }
        return false;
    }

    // A report page after its loader ran, with its first row focused.
    bool reportWithRows(const QString &page)
    {
        TfrmListeMain &w = m_program->window;
        w.showPage(page);
        auto *report = w.page(page) ? w.page(page)->findChild<TReportPage *>() : nullptr;
        if (!report)
            return false;
        report->loader()->click();
        if (report->grid()->rowSet().rowCount() == 0)
            return false;
        report->grid()->setCurrentRow(0);
        report->grid()->tableView()->setFocus();
        return true;
    }

    bool searchWithRows()
    {
        TfrmListeMain &w = m_program->window;
        w.showPage(QStringLiteral("tabArama"));
        TAramaSayfasi *arama = w.searchPage();
        arama->Temizle();
        auto *durum = arama->findChild<QComboBox *>(QStringLiteral("cmbDurum"));
        durum->setCurrentIndex(0); // the blank state item: every product
        arama->Bul();
        const RowSet &rows = arama->sonuc();
        if (rows.isEmpty())
            return false;
        int best = 0, bestScore = -1;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const int score = (asText(rows.value(r, u"IMG")) == QLatin1String("1") ? 4 : 0)
                + (asInt(rows.value(r, u"muadil")) > 0 ? 2 : 0) + (asReal(rows.value(r, u"LISTE_FIAT")) != 0 ? 8 : 0);
            if (score > bestScore) {
                best = r;
                bestScore = score;
            }
        }
        arama->grid()->setCurrentRow(best);
        arama->grid()->tableView()->setFocus();
        return true;
    }

    // A product of a complementary group searched by its code and current.
    bool searchComplementary()
    {
        TfrmListeMain &w = m_program->window;
        DbQuery q(m_program->module.sirket(), QStringLiteral("select min(stok_kodu) as K from tb_tamamlayici_urundetay"));
        q.exec();
        if (!q.next())
            return false;
        const QString kod = q.text(u"K");
        TAramaSayfasi *arama = w.searchPage();
        arama->Temizle();
        arama->findChild<QLineEdit *>(QStringLiteral("edtHizliArama"))->setText(kod);
        arama->Bul();
        const RowSet &rows = arama->sonuc();
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (asText(rows.value(r, u"stok_kodu")) == kod && asInt(rows.value(r, u"tamamlayici")) == 1) {
                arama->grid()->setCurrentRow(r);
                arama->grid()->tableView()->setFocus();
                return true;
            }
        }
        return false;
    }

    // One basket line of the current customer, the basket page in front.
    bool basketWithLine()
    {
        TfrmListeMain &w = m_program->window;
        StatementEngine &db = m_program->module.sirket();
        DbQuery count(db, QStringLiteral("select count(*) as N from tb_sepet where cari_kodu=:C"));
        count.bind(QStringLiteral(":C"), m_program->user.CariKodu);
        count.exec();
        if (!count.next() || count.integer(u"N") == 0) {
            // A product with a price, found by the search.
            if (!searchWithRows())
                return false;
            DbQuery q(db, QStringLiteral("insert into tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no, kayit_id) "
                                         "values (:C, :S, 1, 'H', 1, :C)"));
            q.bind(QStringLiteral(":C"), m_program->user.CariKodu);
            q.bind(QStringLiteral(":S"), w.searchPage()->currentStokKodu());
            q.exec();
        }
        w.showPage(QStringLiteral("tabSepet"));
        TBasketPage *sepet = w.basketPage();
        sepet->openBasket();
        if (sepet->lineCount() == 0)
            return false;
        // The focused cell: the product code.
        QTableView *view = sepet->grid()->tableView();
        view->setCurrentIndex(view->model()->index(0, sepet->grid()->findColumn(QStringLiteral("stok_kodu"))));
        view->setFocus();
        return true;
    }

    // The payment receipts page with a receipt of the customer, its first row current.
    bool receiptsWithRow()
    {
        TfrmListeMain &w = m_program->window;
        w.toolButton(QStringLiteral("btnSanalPos"))->click();
        auto *grid = w.findChild<DataGrid *>(QStringLiteral("grdPosMakbuz"));
        if (!grid || grid->rowSet().isEmpty())
            return false;
        grid->setCurrentRow(0);
        grid->tableView()->setFocus();
        return true;
    }

    // The customer's "Onaylanmamış Siparişler" in front, its first order current.
    bool ordersWithRow()
    {
        TfrmListeMain &w = m_program->window;
        w.showPage(QStringLiteral("tab_bekleyensiparistakibi"));
        auto *grid = w.findChild<DataGrid *>(QStringLiteral("grdBekleyenSiparis"));
        if (!grid || grid->rowSet().isEmpty())
            return false;
        grid->setCurrentRow(0);
        grid->tableView()->setFocus();
        return true;
    }

    QString approvalStates() const
    {
        auto *grid = m_program->window.findChild<DataGrid *>(QStringLiteral("grdSiparisOnay"));
        QStringList states;
        for (int r = 0; grid && r < grid->rowSet().rowCount(); ++r)
            states << asText(grid->rowSet().value(r, u"ONAYLANMIS")) + asText(grid->rowSet().value(r, u"kilitli"));
        return states.join(u',');
    }

    // "Sipariş Onay" in front, an unlocked order whose transfer failed current, nothing selected.
    bool approvalWithFailedOrder()
    {
        TfrmListeMain &w = m_program->window;
        w.showPage(QStringLiteral("tabSatisDestek"), QStringLiteral("tabSiparisOnay"));
        auto *grid = w.findChild<DataGrid *>(QStringLiteral("grdSiparisOnay"));
        if (!grid)
            return false;
        QTest::qWait(20); // the list is reopened when its page is shown
        for (int r = 0; r < grid->rowSet().rowCount(); ++r) {
            if (asText(grid->rowSet().value(r, u"ONAYLANMIS")) == QLatin1String("X")
                && asText(grid->rowSet().value(r, u"kilitli")) == QLatin1String("H")) {
                grid->setCurrentRow(r);
                grid->tableView()->clearSelection();
                grid->tableView()->setFocus();
                return true;
            }
        }
        return false;
    }

    // The finance area with the movements listed, the current cell an invoice's document number.
    bool movementsWithInvoice()
    {
        TfrmListeMain &w = m_program->window;
        w.toolButton(QStringLiteral("btnFinans"))->click();
        w.findChild<QPushButton *>(QStringLiteral("btnCariHesap"))->click();
        auto *grid = w.findChild<DataGrid *>(QStringLiteral("grdCarihareket"));
        const RowSet &rows = grid->rowSet();
        for (int r = rows.rowCount() - 1; r >= 0; --r)
            if (asText(rows.value(r, u"HAREKET_TURU")) == QLatin1String("B")) {
                grid->setCurrentRow(r);
                QTableView *view = grid->tableView();
                view->setCurrentIndex(view->model()->index(view->currentIndex().row(), grid->findColumn(QStringLiteral("BELGE_NO"))));
                view->setFocus();
                return true;
            }
        return false;
    }

    // The salesperson's region aging list loaded, DEMO01's row current.
    bool agingWithRow()
    {
        TfrmListeMain &w = m_program->window;
        w.showPage(QStringLiteral("tabPlsBolgeYaslandirma"));
        w.findChild<QPushButton *>(QStringLiteral("btnYaslandirmaYenile"))->click();
        auto *grid = w.findChild<DataGrid *>(QStringLiteral("grdBolgeYaslandirma"));
        const RowSet &rows = grid->rowSet();
        for (int r = 0; r < rows.rowCount(); ++r)
            if (asText(rows.value(r, u"CARI_KOD")) == QLatin1String("DEMO01")) {
                grid->setCurrentRow(r);
                grid->tableView()->setFocus();
                return true;
            }
        return false;
    }

    QWidget *named(const QString &name) const
    {
        TfrmListeMain &w = m_program->window;
        if (auto *wd = w.findChild<QWidget *>(name))
            return wd;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        QVERIFY(varendo::testing::CreateTestInstallation(m_home.path()));
        m_presenter = std::make_unique<RecordingPresenter>();
        m_presenter->defaultAnswer = false; // nothing is deleted or sent by a question
        m_scope = std::make_unique<ScopedPresenter>(m_presenter.get());
        SetSystemBrowserOpener([](const QUrl &) { return true; }); // the return page, the chat link
        // The server asks for this program's version.
        Program admin;
        admin.user.TerninalNo = 1;
        QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
        DbQuery q(admin.module.sirket(), QStringLiteral("update tb_ayarlar set VERSIYON=:V"));
        q.bind(QStringLiteral(":V"), ProgramVersionText());
        q.exec();
    }

    void init()
    {
        // A name look-up that finds nothing fails the row that caused it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QString::fromLatin1(kNameMissWarning))));
    }

    void cleanupTestCase()
    {
        stopProgram();
        m_scope.reset();
    }

    void trigger_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<QString>("setup");
        // Grouped by account: each account logs in once.
        for (const char *account : {"DEMO01", "P01", "DESTEK"})
            for (const Row &r : Rows())
                if (QLatin1String(r.account) == QLatin1String(account))
                    QTest::addRow("%s %s", r.account, r.trigger) << QString::fromLatin1(r.account) << QString::fromUtf8(r.trigger)
                                                                  << QString::fromUtf8(r.expect) << QString::fromLatin1(r.setup);
    }

    void trigger()
    {
        QFETCH(QString, account);
        QFETCH(QString, trigger);
        QFETCH(QString, expect);
        QFETCH(QString, setup);
        QVERIFY2(startAs(account), qPrintable(m_presenter->messages().join(QStringLiteral(" | "))));
        TfrmListeMain &w = m_program->window;
        TAramaSayfasi *arama = w.searchPage();

        // Set-up.
        w.showPage(QStringLiteral("tabArama"));
        if (setup == QLatin1String("search"))
            QVERIFY2(searchWithRows(), "the search found no rows");
        else if (setup == QLatin1String("basket"))
            QVERIFY2(basketWithLine(), "the basket has no line");
        else if (setup == QLatin1String("receipts"))
            QVERIFY2(receiptsWithRow(), "no payment receipt");
        else if (setup == QLatin1String("orders"))
            QVERIFY2(ordersWithRow(), "no waiting order of the customer");
        else if (setup == QLatin1String("approval"))
            QVERIFY2(approvalWithFailedOrder(), qPrintable(QStringLiteral("no failed order in the approval list: %1").arg(approvalStates())));
        else if (setup == QLatin1String("finans"))
            w.toolButton(QStringLiteral("btnFinans"))->click();
        else if (setup == QLatin1String("movements"))
            QVERIFY2(movementsWithInvoice(), "no invoice among the movements");
        else if (setup.startsWith(QLatin1String("page:")))
            w.showPage(setup.mid(5));
        else if (setup == QLatin1String("aging"))
            QVERIFY2(agingWithRow(), "the region aging list has no DEMO01 row");
        else if (setup == QLatin1String("complementary"))
            QVERIFY2(searchComplementary(), "no product of a complementary group found");
        else if (setup == QLatin1String("balance-equivalent"))
            QVERIFY2(balanceWithEquivalents(), "no order-balance row with equivalents");
        else if (setup == QLatin1String("banners")) { // the workers' first tables are on the strips
            QTRY_VERIFY(!qobject_cast<QLabel *>(named(QStringLiteral("imgBannerLeft")))->pixmap().isNull()
                        && !qobject_cast<QLabel *>(named(QStringLiteral("imgFooter")))->pixmap().isNull());
            // back to the first pictures (search banners), however long the run took
            for (int i = 0; i < 30; ++i)
                for (const char *b : {"btnPrior", "btnFooterPrior"})
                    w.findChild<QAbstractButton *>(QString::fromLatin1(b))->click();
        }
        else if (setup.startsWith(QLatin1String("report:")))
            QVERIFY2(reportWithRows(setup.mid(7)), qPrintable(QStringLiteral("no rows on ") + setup));
        else if (setup.startsWith(QLatin1String("rows:")))
            QVERIFY2(pageWithRows(setup.mid(5)), qPrintable(QStringLiteral("no rows on ") + setup));
        else if (setup == QLatin1String("typing")) {
            auto *box = w.findChild<QAbstractButton *>(QStringLiteral("chkYazarkenAra"));
            QVERIFY2(box && box->isVisible() && box->isEnabled(), "\"Yazarken Ara\" is not reachable");
            if (!box->isChecked())
                box->click();
            QVERIFY(box->isChecked());
        }
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        m_presenter->clear();
        QGuiApplication::clipboard()->clear();

        // What is watched.
        const QString pageBefore = w.currentPageName();
        QStringList modals;
        QTimer watcher;
        watcher.setInterval(15);
        connect(&watcher, &QTimer::timeout, this, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m)
                return;
            const QString name = m->objectName().isEmpty() ? QString::fromLatin1(m->metaObject()->className()) : m->objectName();
            modals << name << QString::fromLatin1(m->metaObject()->className());
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        });
        QStringList signalNames;
        QList<std::shared_ptr<QSignalSpy>> spies;
        const QMetaObject *mo = arama->metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            signalNames << QString::fromLatin1(m.name());
            spies << std::make_shared<QSignalSpy>(arama, m);
        }
        QWidget *toggled = nullptr;
        bool visibleBefore = false;
        if (expect.startsWith(QLatin1String("toggle:"))) {
            toggled = named(expect.mid(7));
            QVERIFY2(toggled, qPrintable(expect));
            visibleBefore = toggled->isVisible();
        }
        const bool resultOpenBefore = arama->sonucAcik();

        // The trigger.
        bool reachable = true;
        watcher.start();
        const QString what = trigger.section(u':', 0, 0);
        const QString arg = trigger.section(u':', 1);
        if (what == QLatin1String("button")) {
            QAbstractButton *b = w.toolButton(arg);
            bool shown = false;
            if (b) {
                shown = b->property("shown").isValid() ? b->property("shown").toBool() && b->isVisible() : b->isVisible();
            } else {
                b = w.findChild<QAbstractButton *>(arg);
                QVERIFY2(b, qPrintable(QStringLiteral("no button ") + arg));
                shown = b->isVisible();
            }
            reachable = shown && b->isEnabled();
            if (reachable)
                b->click();
        } else if (what == QLatin1String("menu")) {
            QAction *a = nullptr;
            if (arg.contains(u'/')) {
                auto *grid = w.findChild<DataGrid *>(arg.section(u'/', 0, 0));
                QVERIFY2(grid, qPrintable(QStringLiteral("no grid ") + arg));
                for (QAction *item : grid->contextMenu()->actions())
                    if (item->objectName() == arg.section(u'/', 1))
                        a = item;
            } else {
                a = w.findChild<QAction *>(arg);
            }
            QVERIFY2(a, qPrintable(QStringLiteral("no menu item ") + arg));
            bool inMenu = false;
            for (QObject *o : a->associatedObjects())
                inMenu = inMenu || qobject_cast<QMenu *>(o);
            QVERIFY2(inMenu, qPrintable(arg + QStringLiteral(" is in no pop-up menu")));
            reachable = a->isVisible() && a->isEnabled();
            if (reachable)
                a->trigger();
        } else if (what == QLatin1String("key")) {
            const QString keys = arg.section(u'@', 0, 0);
            const QString target = arg.section(u'@', 1);
            QWidget *focus = nullptr;
            if (!target.isEmpty()) {
                focus = named(target);
                QVERIFY2(focus, qPrintable(QStringLiteral("no widget ") + target));
                focus->setFocus();
            }
            if (!focus)
                focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            if (keys == QLatin1String("Return"))
                QTest::keyClick(focus, Qt::Key_Return);
            else
                QTest::keySequence(focus, QKeySequence(keys));
        } else if (what == QLatin1String("type")) {
            QWidget *box = named(arg.section(u'=', 0, 0));
            QVERIFY2(box, qPrintable(QStringLiteral("no widget ") + arg));
            reachable = box->isVisible() && box->isEnabled();
            if (reachable) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, arg.section(u'=', 1));
            }
        } else if (what == QLatin1String("link")) {
            auto *label = w.findChild<QLabel *>(arg);
            QVERIFY2(label, qPrintable(QStringLiteral("no label ") + arg));
            reachable = label->isVisible();
            if (reachable)
                Q_EMIT label->linkActivated(QStringLiteral("#"));
        } else if (what == QLatin1String("dblclick") && !w.findChild<QTableView *>(arg.section(u'@', 0, 0))
                   && !w.findChild<DataGrid *>(arg.section(u'@', 0, 0))) {
            auto *picture = w.findChild<QLabel *>(arg); // a banner picture
            QVERIFY2(picture, qPrintable(QStringLiteral("no grid or picture ") + arg));
            reachable = picture->isVisible();
            if (reachable)
                QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());
        } else if (what == QLatin1String("dblclick")) {
            const QString gridName = arg.section(u'@', 0, 0);
            const QString columnName = arg.section(u'@', 1);
            auto *view = w.findChild<QTableView *>(gridName);
            if (!view)
                if (auto *grid = w.findChild<DataGrid *>(gridName))
                    view = grid->tableView();
            QVERIFY2(view, qPrintable(QStringLiteral("no grid ") + gridName));
            QModelIndex index = view->currentIndex();
            if (!columnName.isEmpty()) {
                DataGrid *owner = nullptr;
                for (DataGrid *g : w.findChildren<DataGrid *>())
                    if (g->tableView() == view)
                        owner = g;
                QVERIFY2(owner && owner->findColumn(columnName) >= 0, qPrintable(QStringLiteral("no column ") + columnName));
                index = view->model()->index(index.row(), owner->findColumn(columnName));
            } else {
                // A plain text column of the row (not the picture, equivalents or tick columns).
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    const QString field = view->model()->headerData(c, Qt::Horizontal).toString();
                    if (!view->isColumnHidden(c) && (field.contains(QStringLiteral("STOK ADI")) || field.contains(QStringLiteral("Ürün Adı")))) {
                        index = view->model()->index(index.row(), c);
                        break;
                    }
                }
            }
            QVERIFY(index.isValid());
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown trigger ") + trigger));
        }
        QTest::qWait(60); // a dialog opened by a queued call shows up, and is closed
        watcher.stop();

        // What happened.
        const QString detail = QStringLiteral("page %1, windows [%2], messages [%3], questions [%4]")
                                   .arg(w.currentPageName(), modals.join(u','), m_presenter->messages().join(u'|'),
                                        m_presenter->questions().join(u'|'));
        auto emitted = [&](const QString &name) {
            const int i = signalNames.indexOf(name);
            return i >= 0 && !spies.at(i)->isEmpty();
        };
        const QString kind = expect.section(u':', 0, 0);
        const QString value = expect.section(u':', 1);
        if (kind == QLatin1String("hidden")) {
            QVERIFY2(!reachable, qPrintable(trigger + QStringLiteral(" is reachable; ") + detail));
            return;
        }
        QVERIFY2(reachable, qPrintable(trigger + QStringLiteral(" is hidden or disabled")));
        if (kind == QLatin1String("page")) {
            QVERIFY2(w.currentPageName() == value || w.currentSubPageName(w.currentPageName()) == value, qPrintable(detail));
            if (w.currentPageName() != value)
                QCOMPARE(w.currentSubPageName(w.currentPageName()), value);
        } else if (kind == QLatin1String("dialog")) {
            QVERIFY2(modals.contains(value), qPrintable(detail));
        } else if (kind == QLatin1String("message")) {
            QVERIFY2(m_presenter->messages().value(0).startsWith(value), qPrintable(detail));
        } else if (kind == QLatin1String("question")) {
            QVERIFY2(m_presenter->questions().value(0).startsWith(value), qPrintable(detail));
        } else if (kind == QLatin1String("asks")) {
            QVERIFY2(!m_presenter->entries.isEmpty(), qPrintable(detail));
        } else if (kind == QLatin1String("signal")) {
            QVERIFY2(emitted(value), qPrintable(detail));
        } else if (kind == QLatin1String("focus")) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY2(f && f->objectName() == value, qPrintable(detail + QStringLiteral(", focus ") + (f ? f->objectName() : QString())));
        } else if (kind == QLatin1String("toggle")) {
            QVERIFY2(toggled->isVisible() != visibleBefore, qPrintable(detail));
        } else if (kind == QLatin1String("clipboard")) {
            QVERIFY2(!QGuiApplication::clipboard()->text().isEmpty(), qPrintable(detail));
        } else if (kind == QLatin1String("search")) {
            QVERIFY2(emitted(QStringLiteral("aramaTamamlandi")) || !m_presenter->messages().isEmpty(), qPrintable(detail));
        } else if (kind == QLatin1String("typed")) {
            QWidget *box = named(trigger.section(u':', 1).section(u'=', 0, 0));
            QTRY_VERIFY2_WITH_TIMEOUT(arama->sonucAcik() && arama->sonuc().rowCount() > 0, qPrintable(detail), 10000);
            QVERIFY2(!emitted(QStringLiteral("aramaTamamlandi")), "the typed search went through \"Bul\"");
            QVERIFY2(m_presenter->messages().isEmpty(), qPrintable(detail));
            QCOMPARE(QApplication::focusWidget(), box);
            if (auto *option = w.findChild<QAbstractButton *>(QStringLiteral("chkYazarkenAra")))
                option->click(); // remembered per workstation: later rows start with it off again
        } else if (kind == QLatin1String("cleared")) {
            QVERIFY(resultOpenBefore);
            QVERIFY2(!arama->sonucAcik() && w.currentPageName() == QLatin1String("tabArama"), qPrintable(detail));
        } else if (kind == QLatin1String("equivalents")) {
            // The equivalents dialog is asked for, or the grid lists the group.
            QVERIFY2(emitted(QStringLiteral("muadilDialogIstendi")) || emitted(QStringLiteral("aramaTamamlandi")), qPrintable(detail));
        } else if (kind == QLatin1String("calculator")) {
            QVERIFY2(modals.isEmpty(), qPrintable(detail));
            QVERIFY2(m_presenter->messages().size() <= 1, qPrintable(detail));
        } else if (kind == QLatin1String("nothing")) {
            QVERIFY2(modals.isEmpty() && m_presenter->entries.isEmpty() && w.currentPageName() == pageBefore, qPrintable(detail));
            for (const QString &s : signalNames)
                QVERIFY2(!emitted(s), qPrintable(s));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown expectation ") + expect));
        }
    }

    // What the triggers open follows the server settings and the user's flags of the real start-up.
    void legendFollowsTheServerSetting_data()
    {
        QTest::addColumn<int>("muadilVarYok");
        QTest::newRow("tells in / out of stock") << 1;
        QTest::newRow("one item") << 0;
    }
    void legendFollowsTheServerSetting()
    {
        QFETCH(int, muadilVarYok);
        stopProgram();
        {
            Program admin;
            admin.user.TerninalNo = 1;
            QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
            DbQuery q(admin.module.sirket(), QStringLiteral("update tb_ayarlar set MUADILVARYOK=:M"));
            q.bind(QStringLiteral(":M"), muadilVarYok);
            q.exec();
        }
        QVERIFY(startAs(QStringLiteral("DEMO01")));
        TfrmListeMain &w = m_program->window;
        for (const char *name : {"pnlMuadilT", "pnlMuadilK", "pnlMuadilY"})
            QVERIFY2(w.findChild<QWidget *>(QString::fromLatin1(name)), name);
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("pnlMuadilT"))->isHidden(), muadilVarYok == 1);
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("pnlMuadilK"))->isHidden(), muadilVarYok == 0);
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("pnlMuadilY"))->isHidden(), muadilVarYok == 0);
        stopProgram();
    }

    // The user's column flags reach the search grid and its product panel, and the quantity dialog
    // shows the prices the grid shows.
    void columnFlagsReachGridPanelAndQuantityDialog()
    {
        stopProgram();
        const QString flags = QStringLiteral(
            "update tb_carisabit set kl_kampanya_fiyati=%1, kl_isk1=%2, kl_isk2=%2, kl_isk3=%2, kl_isk4=%1, "
            "kl_liste_fiyati=%2, kl_net_maliyet=%2, kl_kdv_dahil_net_maliyet=%1, kl_stok_adi=1 where cari_kod='DEMO01'");
        auto setFlags = [&](int on, int off) {
            Program admin;
            admin.user.TerninalNo = 1;
            QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
            DbQuery(admin.module.sirket(), flags.arg(on).arg(off)).exec();
        };
        setFlags(1, 0);
        QVERIFY(startAs(QStringLiteral("DEMO01")));
        TfrmListeMain &w = m_program->window;
        DataGrid *grid = w.searchPage()->grid();
        QVERIFY(grid->isColumnVisible(QStringLiteral("KMP_FIAT")));
        QVERIFY(!grid->isColumnVisible(QStringLiteral("LISTE_FIAT")));
        QVERIFY(!grid->isColumnVisible(QStringLiteral("netmaliyet")));
        QVERIFY(grid->isColumnVisible(QStringLiteral("KDVNETMALIYET")));
        // F12 panel: the general rates' row goes, the line rates' row stays.
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("pnlIskontoSatir1"))->isHidden());
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("pnlIskontoSatir2"))->isHidden());
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("lblIsk1"))->isHidden());
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("lblIsk4"))->isHidden());

        // Enter on a row: the quantity dialog without the prices the user may not see.
        QVERIFY(searchWithRows());
        QStringList fields;
        QTimer watcher;
        watcher.setInterval(15);
        connect(&watcher, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || d->objectName() != QLatin1String("frmSiparisEkle"))
                return;
            for (const char *name : {"edtListeFiat", "edtNetFiat", "edtKdvliNetFiyat", "cmbStokDurum"})
                if (d->findChild<QWidget *>(QString::fromLatin1(name)))
                    fields << QString::fromLatin1(name);
            d->reject();
        });
        watcher.start();
        QTest::keyClick(grid->tableView(), Qt::Key_Return);
        QTest::qWait(60);
        watcher.stop();
        QCOMPARE(fields, (QStringList{QStringLiteral("edtKdvliNetFiyat"), QStringLiteral("cmbStokDurum")}));
        stopProgram();
        setFlags(1, 1);
    }

    // Ctrl+Q works from the grid as soon as the stock-movement item is shown.
    void stockMovementKeyFromTheGrid()
    {
        QVERIFY(startAs(QStringLiteral("DEMO01")));
        TfrmListeMain &w = m_program->window;
        QAction *item = w.findChild<QAction *>(QStringLiteral("mmStokHareket"));
        QVERIFY(searchWithRows());
        item->setVisible(true);
        item->setEnabled(true);
        QSignalSpy asked(w.searchPage(), &TAramaSayfasi::stokHareketIstendi);
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        // The request opens the stock movements of the product; the dialog is closed again.
        QString opened;
        QTimer closer;
        closer.setInterval(15);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = d->objectName();
                d->reject();
            }
        });
        closer.start();
        QTest::keySequence(w.searchPage()->grid()->tableView(), QKeySequence(QStringLiteral("Ctrl+Q")));
        closer.stop();
        QCOMPARE(opened, QStringLiteral("frmTumStokHareket"));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toString(), w.searchPage()->currentStokKodu());
        item->setVisible(false);
        item->setEnabled(false);
    }

    // Every toolbar button, window action and pop-up menu item has a row (or waits for its area).
    // The status bar's connection mark in the real window: green after the login, red the moment a
    // statement finds the link closed underneath, green again after the background reconnect.
    void connectionIndicatorFollowsTheLink()
    {
        QVERIFY(startAs(QStringLiteral("DEMO01")));
        TfrmListeMain &w = m_program->window;
        auto *mark = w.findChild<ConnectionIndicator *>(QStringLiteral("lblBaglantiDurumu"));
        QVERIFY(mark);
        QVERIFY(mark->isVisible());
        QCOMPARE(mark->property("state").toInt(), int(ConnectionState::State::Connected));
        QVERIFY(mark->toolTip().contains(QStringLiteral("Son başarılı işlem")));

        StatementEngine *engine = m_program->module.dbSirket();
        QVERIFY(engine);
        engine->close();
        DbQuery q(*engine, QStringLiteral("select VERSIYON from tb_ayarlar"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.exec());
        QCOMPARE(mark->property("state").toInt(), int(ConnectionState::State::Lost));
        QVERIFY(mark->text().contains(QStringLiteral("Bağlantı yok")));
        const QString shots = qEnvironmentVariable("VARENDO_SHOTS"); // pictures of both states, to look at
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/indicator_lost.png"));
        QVERIFY(mark->reconnectPending());

        // The first attempt comes after a second.
        QTRY_COMPARE_WITH_TIMEOUT(mark->property("state").toInt(), int(ConnectionState::State::Connected), 5000);
        QVERIFY(m_program->module.dbSirket()->isOpen());
        QVERIFY(!mark->reconnectPending());
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/indicator_connected.png"));
        DbQuery again(*m_program->module.dbSirket(), QStringLiteral("select VERSIYON from tb_ayarlar"));
        again.exec();
    }

    // The side banners in the real window: once their workers handed the first tables over, both
    // pictures are at least their minimum height, share the side panel's height (up to their largest)
    // and show a picture scaled into the box with its proportions, also after the window is resized.
    // The footer picture fills its strip's height.
    void sideBannersFillTheirPanel()
    {
        QVERIFY(startAs(QStringLiteral("DEMO01")));
        TfrmListeMain &w = m_program->window;
        w.showPage(QStringLiteral("tabArama"));
        auto *side = w.findChild<QWidget *>(QStringLiteral("pnlSag"));
        auto *left = w.findChild<QLabel *>(QStringLiteral("imgBannerLeft"));
        auto *right = w.findChild<QLabel *>(QStringLiteral("imgBannerRight"));
        auto *footer = w.findChild<QLabel *>(QStringLiteral("imgFooter"));
        QVERIFY(side && left && right && footer);
        QTRY_VERIFY_WITH_TIMEOUT(!left->pixmap().isNull() && !right->pixmap().isNull() && !footer->pixmap().isNull(), 10000);
        const QSize original = w.size();
        for (const QSize size : {QSize(1400, 800), QSize(1400, 700), QSize(1600, 1050), QSize(1400, 900)}) {
            w.resize(size);
            QTRY_COMPARE(w.height(), size.height()); // (the window is not narrower than its search page)
            QTest::qWait(50); // the layout's pass
            const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            for (QLabel *l : {left, right}) {
                const QString what = l->objectName() + u' ' + at;
                QVERIFY2(l->isVisible(), qPrintable(what));
                QVERIFY2(l->height() >= 150 && l->height() >= l->minimumHeight(), qPrintable(what + QStringLiteral(": %1 high").arg(l->height())));
                const QPixmap p = l->pixmap();
                QVERIFY2(!p.isNull(), qPrintable(what));
                const QSize box = l->contentsRect().size();
                // Scaled into the box: it fits, and it touches two of the box's sides.
                QVERIFY2(p.width() <= box.width() && p.height() <= box.height(), qPrintable(what));
                QVERIFY2(p.width() >= box.width() - 2 || p.height() >= box.height() - 2,
                         qPrintable(what + QStringLiteral(": %1x%2 in %3x%4").arg(p.width()).arg(p.height()).arg(box.width()).arg(box.height())));
            }
            // Together they take the side panel's height below the representative's card, unless they
            // reached their largest size.
            const int below = side->height() - right->mapTo(side, QPoint(0, right->height())).y();
            QVERIFY2(left->height() == left->maximumHeight() || below < 60, qPrintable(QStringLiteral("%1 px unused below the banners at %2").arg(below).arg(at)));
            QVERIFY2(!footer->pixmap().isNull() && footer->pixmap().height() >= footer->contentsRect().height() - 2, qPrintable(at));
        }
        w.resize(original);
    }

    // The quick order pad stays open while the link drops and comes back: its lines wait on the pad,
    // the background reconnect is not held up by it, and they are sent afterwards.
    void quickOrderPadSendsAfterTheReconnect()
    {
        QVERIFY(startAs(QStringLiteral("DEMO01")));
        TfrmListeMain &w = m_program->window;
        auto *mark = w.findChild<ConnectionIndicator *>(QStringLiteral("lblBaglantiDurumu"));
        QVERIFY(mark);
        DbQuery pick(m_program->module.sirket(),
                     QStringLiteral("select top 1 STOK_KODU from TB_STOKSABIT where AKTIF=1 and LISTE_FIAT>0 "
                                    "and BR1_PAYDA<=1 and BR2_PAYDA<=1 order by STOK_KODU"));
        pick.exec();
        QVERIFY(pick.next());
        const QString code = pick.text(u"STOK_KODU");
        w.toolButton(QStringLiteral("btnSepet"))->click();
        auto *open = w.findChild<QAbstractButton *>(QStringLiteral("btnHizliSiparis"));
        QVERIFY(open && open->isVisible());
        m_presenter->defaultAnswer = true; // a product warning or open-order question: add it anyway
        auto restore = qScopeGuard([this] { m_presenter->defaultAnswer = false; });
        int firstTry = -1, afterReconnect = -1;
        bool waited = false, reconnected = false;
        QTimer::singleShot(0, this, [&] {
            auto *pad = qobject_cast<TfrmHizliSiparis *>(QApplication::activeModalWidget());
            if (!pad)
                return;
            pad->pad()->setPlainText(code + QStringLiteral(";1"));
            pad->check();
            m_program->module.dbSirket()->close(); // the link drops underneath the open pad
            firstTry = pad->addToBasket();
            waited = pad->waitingForLink();
            QElapsedTimer t;
            t.start();
            while (mark->property("state").toInt() != int(ConnectionState::State::Connected) && t.elapsed() < 8000)
                QTest::qWait(50);
            reconnected = mark->property("state").toInt() == int(ConnectionState::State::Connected);
            afterReconnect = pad->addToBasket();
            pad->accept();
        });
        open->click();
        QCOMPARE(firstTry, 0);
        QVERIFY(waited);
        QVERIFY(reconnected);
        QCOMPARE(afterReconnect, 1);
        DbQuery q(m_program->module.sirket(),
                  QStringLiteral("select count(*) as N from tb_sepet where cari_kodu=:C and stok_kodu=:S"));
        q.bind(QStringLiteral(":C"), m_program->user.CariKodu).bind(QStringLiteral(":S"), code);
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.integer(u"N"), 1);
    }

    void everyTriggerHasARow()
    {
        QVERIFY(startAs(QStringLiteral("DESTEK")));
        TfrmListeMain &w = m_program->window;
        // Pages made on their first showing count too.
        w.buildPendingPages();
        QSet<QString> covered;
        for (const Row &r : Rows()) {
            const QString t = QString::fromLatin1(r.trigger);
            covered << t.section(u':', 1).section(u'@', 0, 0);
        }
        for (const QString &n : NotBuiltYet())
            covered << n;
        QStringList missing;
        for (QToolButton *b : w.findChildren<QToolButton *>())
            if (b->property("holder").isValid() && !covered.contains(b->objectName()))
                missing << b->objectName();
        // Window actions are covered by a row that presses one of their keys.
        QList<QKeySequence> pressed;
        for (const Row &r : Rows()) {
            const QString t = QString::fromLatin1(r.trigger);
            if (t.startsWith(QLatin1String("key:")))
                pressed << QKeySequence(t.mid(4).section(u'@', 0, 0));
        }
        for (QAction *a : w.actions()) {
            bool byKey = false;
            for (const QKeySequence &k : a->shortcuts())
                byKey = byKey || pressed.contains(k);
            if (!a->objectName().isEmpty() && !byKey && !covered.contains(a->objectName()))
                missing << a->objectName();
        }
        // Pop-up items: by their own name, or by grid/name for the items every grid has.
        for (DataGrid *g : w.findChildren<DataGrid *>())
            for (QAction *a : g->contextMenu()->actions())
                if (!a->isSeparator() && !a->objectName().isEmpty() && !covered.contains(a->objectName())
                    && !covered.contains(g->objectName() + u'/' + a->objectName()))
                    missing << g->objectName() + u'/' + a->objectName();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("triggers without a row: ") + missing.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestReachability)
#include "test_reachability.moc"
