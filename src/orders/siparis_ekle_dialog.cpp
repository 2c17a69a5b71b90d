/*
 * Builds the frameless, modal quantity dialog on top of a QuantityDialogLogic. It shows read-only
 * product fields, disabled stock-status pickers, and editable pocket discount, price, note,
 * special price and quantity fields, each shown or hidden by the logic's state and the search
 * grid's column choices. Leaving the discount or price field asks the logic for the other value.
 * OK passes every field's text to the logic's accept and closes only when the line was written.
 * The top panel and title are watched for mouse events so the window can be dragged, and runner
 * wraps the dialog as a QuantityDialogRunner for SiparisEkle.
 */
#include "siparis_ekle_dialog.h"

#include "catalogue_icons.h"
#include "report_document.h"
#include "stock_presentation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace varendo {

namespace {
// Read-only fields take no focus, so Tab moves only between the editable ones.
QLineEdit *readOnly(const QString &name, const QString &text)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
QString money(double v) { return MoneyText(v); }
} // namespace

TfrmSiparisEkle::TfrmSiparisEkle(QuantityDialogLogic &logic, const SearchGridView &view, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_logic(logic)
{
    setObjectName(QStringLiteral("frmSiparisEkle"));
    setWindowTitle(OrderTexts::DialogCaption);
    setModal(true);
    const OrderProduct &p = logic.product();
    const DialogState &s = logic.state();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("pnlCerceve"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#pnlCerceve { border: 1px solid #8a7a5c; background: #faf8f3; }"));
    outer->addWidget(frame);
    auto *main = new QVBoxLayout(frame);
    main->setContentsMargins(0, 0, 0, 8);

    // Top panel: title, dragged to move the window.
    m_top = new QWidget;
    m_top->setObjectName(QStringLiteral("pnlUst"));
    m_top->setAutoFillBackground(true);
    m_top->setStyleSheet(QStringLiteral("#pnlUst { background: #6b4f2a; } #pnlUst QLabel { color: white; font-weight: bold; }"));
    auto *topLayout = new QHBoxLayout(m_top);
    m_title = new QLabel(s.title);
    m_title->setObjectName(QStringLiteral("lblBaslik"));
    topLayout->addWidget(m_title);
    // Both the panel and its label are watched, so a press anywhere on the title strip starts a
    // drag.
    m_top->installEventFilter(this);
    m_title->installEventFilter(this);
    main->addWidget(m_top);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 8, 10, 0);
    main->addLayout(body);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    body->addLayout(form, 1);

    auto *lblStok = new QLabel(s.productLabel);
    lblStok->setObjectName(QStringLiteral("lblStokKodu"));
    form->addRow(lblStok, readOnly(QStringLiteral("edtStokKodu"), p.StokKodu));
    form->addRow(QStringLiteral("Stok Adı  :"), readOnly(QStringLiteral("edtStokAdi"), p.StokAdi));
    if (view.listeFiat)
        form->addRow(QStringLiteral("Liste Fiyatı :"), readOnly(QStringLiteral("edtListeFiat"), money(p.ListeFiat)));
    if (view.netFiat)
        form->addRow(QStringLiteral("Net Fiyat :"), readOnly(QStringLiteral("edtNetFiat"), money(p.NetFiat)));
    if (view.kdvliNetFiat)
        form->addRow(QStringLiteral("KDV'li Net Fiyat :"),
                     readOnly(QStringLiteral("edtKdvliNetFiyat"), money(p.KdvliNetFiyat)));

    QComboBox *durum = statusPicker(QStringLiteral("cmbStokDurum"), p.StokDurum);
    if (s.stockMissing)
        durum->setStyleSheet(QStringLiteral("QComboBox { background: #c00000; color: white; }"));
    form->addRow(view.captionDurum + QStringLiteral(" :"), durum);
    if (view.durum1)
        form->addRow(view.captionDurum1 + QStringLiteral(" :"), statusPicker(QStringLiteral("cmbStokDurum1"), p.StokDurum1));
    if (view.durum2)
        form->addRow(view.captionDurum2 + QStringLiteral(" :"), statusPicker(QStringLiteral("cmbStokDurum2"), p.StokDurum2));
    // The factory row appears only when the server reports 1 and the grid shows that column.
    if (p.FabrikaDurum == 1 && view.fabrika) {
        auto *f = readOnly(QStringLiteral("edtFabrikaDurum"), QStringLiteral("Fabrikada stok var"));
        form->addRow(view.captionFabrika + QStringLiteral(" :"), f);
    }

    m_cepIsk = new QLineEdit(DecimalFieldText(s.pocketDiscount));
    m_cepIsk->setObjectName(QStringLiteral("edtCepIsk"));
    // The discount accepts an optional minus, up to three digits and up to two decimals after "."
    // or ",", e.g. "-12,5"; ParseDecimalField reads either separator.
    m_cepIsk->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,3}([.,]\\d{0,2})?")), m_cepIsk));
    m_fiyat = new QLineEdit(DecimalFieldText(s.price));
    m_fiyat->setObjectName(QStringLiteral("edtFiyat"));
    // The price takes up to nine digits and two decimals, with no sign.
    m_fiyat->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}([.,]\\d{0,2})?")), m_fiyat));
    // Hidden fields are still created because accept reads the text of every field; the logic
    // replaces a hidden field's value with the state's own.
    if (s.showPocketDiscount) {
        form->addRow(QStringLiteral("Cep İskonto % :"), m_cepIsk);
        form->addRow(QStringLiteral("Fiyat :"), m_fiyat);
    } else {
        m_cepIsk->hide();
        m_fiyat->hide();
    }
    // Programmatic setText does not emit editingFinished, so filling one field from the other does
    // not start a loop between them.
    connect(m_cepIsk, &QLineEdit::editingFinished, this, &TfrmSiparisEkle::recomputePrice);
    connect(m_fiyat, &QLineEdit::editingFinished, this, &TfrmSiparisEkle::recomputeDiscount);

    m_not = new QLineEdit(s.note);
    m_not->setObjectName(QStringLiteral("edtNot"));
    m_not->setMaxLength(MaxLineNote);
    if (s.showNote)
        form->addRow(QStringLiteral("Not :"), m_not);
    else
        m_not->hide();
    m_ozelFiyat = new QLineEdit(DecimalFieldText(s.specialPrice));
    m_ozelFiyat->setObjectName(QStringLiteral("edtOzelFiyat"));
    m_ozelFiyat->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}([.,]\\d{0,2})?")), m_ozelFiyat));
    if (s.showSpecialPrice)
        form->addRow(QStringLiteral("Özel Fiyat :"), m_ozelFiyat);
    else
        m_ozelFiyat->hide();

    m_miktar = new QLineEdit(QString::number(s.quantity));
    m_miktar->setObjectName(QStringLiteral("edtMiktar"));
    // Digits; a point or comma may be typed but is refused with the quantity message on OK (a locale's
    // integer validator would take "12.000" as twelve thousand in one place and twelve in another).
    m_miktar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,9}")), m_miktar));
    m_miktar->setAlignment(Qt::AlignRight);
    QFont big = m_miktar->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_miktar->setFont(big);
    if (s.updateMode)
        m_miktar->setStyleSheet(QStringLiteral("QLineEdit { background: #c00000; color: white; }"));
    auto *qtyRow = new QHBoxLayout;
    qtyRow->addWidget(m_miktar, 1);
    auto *unit = new QLabel(p.Birim);
    unit->setObjectName(QStringLiteral("lblBirim"));
    qtyRow->addWidget(unit);
    form->addRow(QStringLiteral("Miktar :"), qtyRow);
    // Screen readers and automation find the fields by their captions.
    lblStok->setBuddy(findChild<QLineEdit *>(QStringLiteral("edtStokKodu")));
    if (auto *l = qobject_cast<QLabel *>(form->labelForField(qtyRow)))
        l->setBuddy(m_miktar);

    // The label shows EffectiveMinimum of the product's minimum rather than the raw value.
    auto *info = new QLabel(QStringLiteral("Min. Sipariş: %1").arg(EffectiveMinimum(p.MinSiparis)));
    info->setObjectName(QStringLiteral("lblMinSiparis"));
    form->addRow(QString(), info);
    if (s.showCase) {
        auto *koli = new QLabel(QStringLiteral("Koli Adedi: %1 %2").arg(p.KoliAdedi).arg(p.Birim));
        koli->setObjectName(QStringLiteral("pnlKoli"));
        koli->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; border: 1px solid #d8b94a; padding: 3px; }"));
        form->addRow(QString(), koli);
    }
    if (s.showPicture) {
        // The picture button takes no focus, and clicking it does nothing when no opener has been
        // set.
        auto *pic = new QPushButton(KameraIkonu(), QStringLiteral("Resim"));
        pic->setObjectName(QStringLiteral("pnlResim"));
        pic->setFocusPolicy(Qt::NoFocus);
        connect(pic, &QPushButton::clicked, this, [this] {
            if (m_openPicture)
                m_openPicture(m_logic.product().StokKodu, m_logic.product().StokAdi);
        });
        body->addWidget(pic, 0, Qt::AlignTop);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 8, 10, 0);
    buttons->addStretch();
    m_ok = new QPushButton(s.buttonCaption);
    m_ok->setObjectName(QStringLiteral("btnSepeteEkle"));
    m_ok->setDefault(true);
    // OK is the default button and Cancel is not auto-default, so Enter in any field presses OK.
    m_ok->setAutoDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("İptal"));
    cancel->setObjectName(QStringLiteral("btnIptal"));
    cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TfrmSiparisEkle::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(440);
    // Focus is set once the event loop runs and the dialog is shown, so the quantity is focused
    // and selected when the user starts typing.
    QTimer::singleShot(0, this, [this] {
        m_miktar->setFocus();
        m_miktar->selectAll();
    });
}

QComboBox *TfrmSiparisEkle::statusPicker(const QString &name, const QString &code)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    for (const StokDurumBilgi &d : StokDurumTablosu())
        c->addItem(KucukIkon(d.ikon), d.aciklama.isEmpty() ? d.kod : d.aciklama, d.kod);
    // A code that is not in StokDurumTablosu gives -1, which leaves the picker with no item
    // selected.
    const int i = c->findData(code);
    c->setCurrentIndex(i);
    // The pickers only display the statuses, so they are disabled.
    c->setEnabled(false);
    return c;
}

void TfrmSiparisEkle::recomputePrice()
{
    m_fiyat->setText(m_logic.priceForDiscount(m_cepIsk->text()));
}

void TfrmSiparisEkle::recomputeDiscount()
{
    // The current discount is passed so it can be kept when the price yields none.
    m_cepIsk->setText(m_logic.discountForPrice(m_fiyat->text(), m_cepIsk->text()));
}

void TfrmSiparisEkle::accept()
{
    // Disabled while the close runs (questions open nested loops), enabled again on every way out.
    m_ok->setEnabled(false);
    // The guard's destructor enables OK again on every return, including when accept throws the
    // rethrown database error.
    struct Enable {
        QPushButton *b;
        ~Enable() { b->setEnabled(true); }
    } enable{m_ok};
    const QuantityDialogLogic::Result r =
        m_logic.accept(m_miktar->text(), m_cepIsk->text(), m_not->text(), m_ozelFiyat->text());
    if (!r.written) {
        // A refusal on the pocket discount moves focus there only when that field is visible;
        // every other refusal returns focus to the quantity.
        QLineEdit *focus = r.focus == QuantityDecision::PocketDiscount && m_cepIsk->isVisible() ? m_cepIsk : m_miktar;
        focus->setFocus();
        focus->selectAll();
        return;
    }
    // m_written records the write before the dialog closes with Accepted.
    m_written = true;
    QDialog::accept();
}

bool TfrmSiparisEkle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_top || watched == m_title) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::LeftButton) {
                // The offset between the cursor and the window's top-left corner is kept. For
                // example, a press at (500, 300) on a window at (400, 250) stores (100, 50), and
                // moving to (520, 310) then moves the window to (420, 260).
                m_dragging = true;
                m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
                // Consuming the press and the moves keeps the title widgets from handling them;
                // the release is passed on.
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QuantityDialogRunner TfrmSiparisEkle::runner(QWidget *parent, const SearchGridView &view,
                                             std::function<void(const QString &, const QString &)> pictureOpener)
{
    // The parent, the view and the opener are captured by value. Each call builds a dialog on the
    // stack, runs it modally and destroys it when exec returns, which is when SiparisEkle's call
    // to the runner returns.
    return [parent, view, pictureOpener](QuantityDialogLogic &logic) {
        TfrmSiparisEkle dlg(logic, view, parent);
        dlg.setPictureOpener(pictureOpener);
        dlg.exec();
    };
}

} // namespace varendo
