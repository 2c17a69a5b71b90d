#pragma once
// The basket page (tabSepet): the current customer's basket with its totals, marking, deleting,
// quantity changes, moving marked lines to another customer, the customer choice and the open-basket
// lookups, the order note, the branch choice and "Sipariş Gönder".

#include "basket_store.h"
#include "order_submission.h"
#include "siparis_ekle_dialog.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

// The lookup kinds the page opens (names as in the lookup dialogs).
enum class BasketLookup { rbCari, rbMusteri, rbMusteriAcikSepet, rbPlsAcikSepet, rbTumAcikSepet };

// What the page needs of the main window; every hook is optional.
struct BasketPageHooks {
    std::function<StatementEngine *()> engine;                      // dbSirket (nullptr: not connected)
    std::function<void(const QString &code)> loadCustomer;          // MusteriYukle + showing the customer
    std::function<QString(BasketLookup kind, const QString &restriction)> lookup; // chosen code or empty
    std::function<void(int group, const QString &stokKodu)> showEquivalents;
    std::function<void(const QString &code, const QString &name)> showPicture;
    std::function<void()> overdueWarning;                           // Part of the account pages
    std::function<void()> afterCustomerChosen;                      // lock messages, reminders
    std::function<void()> clearSearch;
    std::function<bool()> checkLink;                                // the database link is up
    std::function<void()> showPaymentPageForOrder;
    std::function<void(const QString &address)> openPaymentAddress;
    std::function<bool()> basketTabShown;
    std::function<SearchGridView()> searchGridView;
    std::function<QString()> arayinizCaption;                       // the legend's "Arayınız.." label
};

class TBasketPage : public QWidget, public OrderSubmissionHost {
    Q_OBJECT
public:
    TBasketPage(TProperties &props, TProgramUser &user, QWidget *parent = nullptr);
    ~TBasketPage() override;

    void setHooks(BasketPageHooks hooks) { m_hooks = std::move(hooks); }

    // Opening the basket: the listing with its totals (and the satisfiable totals when shown).
    void openBasket();
    // The basket check at program close: switches to "Tüm Sepet" and answers whether lines exist;
    // any error counts as an empty basket.
    bool basketHasLinesAtClose();
    int lineCount() const;

    // The "Sevkiyat Yeri" items (LoadBranches); the group is shown only with several branches.
    void fillBranches(const QList<BranchItem> &items, bool cokluSube);
    // The satisfiable totals are shown when the server setting says so.
    void setSatisfiableTotalsShown(bool shown) { m_showSatisfiable = shown; }

    // Commands.
    void markAll();             // "Tümünü Seç" clicked
    void markLine(int row, bool onay);
    void deleteLine();          // "Satır Sil"
    void deleteBasket();        // "Tüm Sepeti Sil"
    void changeQuantity();      // "Miktar Değiştir"
    void moveMarkedLines();     // "Seçili Ürünleri Farklı Cariye aktar"
    void copyCell();            // "Stok Kodu Kopyala"
    void chooseCustomer();      // Ctrl+F1 / Ctrl+1
    void openBasketLookup(BasketLookup kind); // Ctrl+B, Ctrl+M, Ctrl+N
    void sendOrder();           // "Sipariş Gönder"
    void openQuickOrder();      // "Hızlı Sipariş": many lines at once
    // The single add entry for every product grid.
    void SiparisEkle(const QString &stokKodu, const QString &gonderimYeri);
    void showKeyHelp();

    DataGrid *grid() const { return m_grid; }
    const BasketTotals &totals() const { return m_totals; }
    OrderSubmitter &submitter() { return *m_submitter; }
    bool allLinesChosen() const;
    void setAllLines(bool tumu);

    // OrderSubmissionHost
    void postPendingEdit() override;
    void reloadCustomer() override;
    Decimal orderAmount() const override { return m_totals.genelToplam(); }
    bool listingHasRows() const override { return lineCount() > 0; }
    bool allLines() const override { return allLinesChosen(); }
    std::optional<BranchItem> chosenBranch() const override;
    QString orderNote() const override;
    void clearOrderNote() override;
    void reopenBasket() override { openBasket(); }
    void overdueWarning() override;
    std::optional<ShippingChoice> askShipping(const RowSet &types) override;
    void showPaymentPageForOrder() override;
    void openPaymentAddress(const QString &address) override;

    // The dialogs the page opens, replaceable in tests.
    std::function<std::optional<ShippingChoice>(const RowSet &types)> shippingDialog;
    std::function<QuantityDialogRunner()> quantityDialog;

Q_SIGNALS:
    void basketOpened(int lines);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    StatementEngine *engine() const;
    BasketScope scope() const;
    void buildGrid();
    void setTotals(const BasketTotals &t);
    void onDoubleClick(int sourceRow, const QString &columnName);
    void showTotalsFields(bool karsilanabilir);

    TProperties &m_props;
    TProgramUser &m_user;
    BasketPageHooks m_hooks;
    std::unique_ptr<OrderSubmitter> m_submitter;
    StatementEngine *m_submitterEngine = nullptr;
    BasketTotals m_totals;
    QList<BranchItem> m_branches;

    DataGrid *m_grid = nullptr;
    QRadioButton *m_rbKullanici = nullptr;
    QRadioButton *m_rbTum = nullptr;
    QCheckBox *m_tumunuSec = nullptr;
    QLineEdit *m_brut = nullptr, *m_iskonto = nullptr, *m_ara = nullptr, *m_kdv = nullptr, *m_genel = nullptr,
              *m_satirIsk = nullptr;
    QGroupBox *m_karsilanabilir = nullptr;
    QLineEdit *m_kToplam = nullptr, *m_kKdv = nullptr, *m_kGenel = nullptr;
    QPlainTextEdit *m_notlar = nullptr;
    QGroupBox *m_sevkiyat = nullptr;
    QVBoxLayout *m_sevkiyatLayout = nullptr;
    QList<QRadioButton *> m_branchButtons;
    QPushButton *m_gonder = nullptr;
    QPushButton *m_sil = nullptr;
    QAction *m_actFarkliCari = nullptr;
    bool m_opening = false;
    bool m_showSatisfiable = false;
};

} // namespace varendo
