/*
 * Runs the basket's send action as one guarded pass. submit sets a busy flag that a scoped guard
 * clears on every exit, so a second press during a dialog's nested event loop returns Busy. run
 * checks, in this order, the send right, the minimum amount, the cargo limit, the branch, the two
 * account locks and a zero amount, and each failed check stops with a message. The
 * ap_OdemeyeYonlendir answer then picks the path: it either records a payment request and opens
 * its page, or asks for shipping and saves through ap_SiparisKaydetDepo. The host supplies every
 * screen value and dialog.
 */
#include "order_submission.h"

#include "db_error.h"
#include "db_query.h"
#include "messages.h"
#include "payment.h"
#include "program_user.h"
#include "properties.h"
#include "statement_engine.h"

namespace varendo {

// Returns -1 with no rows, otherwise row 0. For one particular companyBr value with more than one
// row, it returns row 1 instead. Example: 3 rows with that value give 1, and 3 rows otherwise give
// 0.
int ShippingRules::preselected(int rowCount, const QString &companyBr)
{
    if (rowCount <= 0)
        return -1;
    if (companyBr == QLatin1String("ravlin") && rowCount > 1)
        return 1;
    return 0;
}

bool ShippingRules::acceptable(int rowCount, int chosenRow, const QString &typedText)
{
    // Without rows the trimmed typed text decides, so text of spaces alone is refused.
    if (rowCount <= 0)
        return !typedText.trimmed().isEmpty();
    // Row 0 never passes, so for 3 rows only 1 and 2 close the dialog; the -1 of an empty
    // preselection fails too.
    return chosenRow > 0 && chosenRow < rowCount;
}

SubmissionResult OrderSubmitter::submit(OrderSubmissionHost &host)
{
    if (m_busy)
        return SubmissionResult::Busy;
    m_busy = true;
    // The destructor clears m_busy, so the flag drops whether run returns from any exit or throws.
    struct Release {
        bool &flag;
        ~Release() { flag = false; }
    } release{m_busy};
    return run(host);
}

SubmissionResult OrderSubmitter::run(OrderSubmissionHost &host)
{
    // Posted first so the amount and lines read below include the edit; it is posted again after
    // the branch question.
    host.postPendingEdit();
    host.reloadCustomer();
    if (!m_user.SiparisGecebilme) {
        ShowMessageForm(SubmissionTexts::NoRight, MessageAttention);
        return SubmissionResult::Stopped;
    }
    const Decimal amount = host.orderAmount();
    const bool salesperson = m_user.isSalesperson();
    // Salespersons skip the minimum amount. The limit is a double turned into a Decimal, and an
    // amount equal to it passes.
    if (!salesperson && m_props.SiparisLimitAktif && amount < Decimal::fromDouble(m_props.SiparisLimitTutar)) {
        ShowMessageForm(m_props.SiparisLimitMesaj, MessageAttention);
        return SubmissionResult::Stopped;
    }
    bool nakliye = false;
    // Below the cargo limit the order carries shipping (nakliye true) only if the user confirms.
    // The flag goes to both the payment and the save procedure.
    if (m_user.KargoLimitAktif && amount < Decimal::fromDouble(m_props.KargoLimitTutar)) {
        nakliye = true;
        if (!AskQuestion(m_props.KargoLimitMesaj))
            return SubmissionResult::Stopped;
    }
    const std::optional<BranchItem> branch = host.chosenBranch();
    if (!branch) {
        ShowMessageForm(SubmissionTexts::NoBranch, MessageAttention);
        return SubmissionResult::Stopped;
    }
    // With several branches the user confirms the chosen one by its caption.
    if (m_props.IsCokluSube && !AskQuestion(SubmissionTexts::BranchQuestion(branch->caption)))
        return SubmissionResult::Stopped;
    host.postPendingEdit();
    host.overdueWarning();
    // State B is refused only with the invoice lock setting on, and state C only with the full
    // lock setting.
    if (m_props.FaturaKilit && m_user.Durumu == QLatin1String("B")) {
        ShowMessageForm(m_props.FaturaMesaj, MessageAttention);
        return SubmissionResult::Stopped;
    }
    if (m_props.TumKilit && m_user.Durumu == QLatin1String("C")) {
        ShowMessageForm(m_props.TumMesaj, MessageAttention);
        return SubmissionResult::Stopped;
    }
    // Comes after the limit checks, so a zero amount may already have stopped at the minimum
    // amount message.
    if (amount.isZero()) {
        ShowMessageForm(SubmissionTexts::NothingMarked, MessageAttention);
        return SubmissionResult::Stopped;
    }

    // A salesperson order is sent as E with the salesperson code as sender; a customer order is
    // sent as H with the customer code.
    const QString plasiyermi = salesperson ? QStringLiteral("E") : QStringLiteral("H");
    const QString gonderen = salesperson ? m_user.PlasiyerKodu : m_user.CariKodu;
    DbQuery redirect(m_engine, QStringLiteral("EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI"));
    redirect.bind(QStringLiteral(":CARIKOD"), m_user.CariKodu);
    redirect.bind(QStringLiteral(":TUTAR"), amount.toDouble());
    redirect.bind(QStringLiteral(":NAKLIYE"), nakliye);
    redirect.bind(QStringLiteral(":PLASIYERMI"), salesperson);
    const RowSet &answer = redirect.exec();
    // Row 0 column 0 decides payment first. The amount to pay is column 1, or 0 with one column;
    // an empty answer takes the order path.
    const bool payFirst = !answer.isEmpty() && asBool(answer.value(0, 0));
    const double toPay = !answer.isEmpty() && answer.columnCount() > 1 ? asReal(answer.value(0, 1)) : 0.0;

    if (payFirst) {
        host.showPaymentPageForOrder();
        PaymentRequest r;
        r.cariKodu = m_user.CariKodu;
        r.plasiyermi = plasiyermi;
        r.plasiyerKodu = m_user.PlasiyerKodu;
        r.terminalNo = m_user.TerninalNo;
        r.tumu = host.allLines();
        r.siparisNot = host.orderNote();
        r.gonderenId = gonderen;
        r.nakliye = nakliye ? 1 : 0;
        r.subeKodu = BranchCode(*branch);
        r.depoKodu = QString::number(branch->tag);
        r.tutar = toPay;
        // The request number is kept for lastPaymentNumber and builds the page address; no order
        // is saved on this path.
        m_lastPayment = RecordPaymentRequest(m_engine, r);
        ShowMessageForm(SubmissionTexts::ToPayment, MessagePositive);
        host.openPaymentAddress(PaymentPageAddress(ResolvePaymentBase(m_props.SanalPosUrl), m_lastPayment));
        return SubmissionResult::PaymentOpened;
    }

    // An empty listing stops without a message.
    if (!host.listingHasRows())
        return SubmissionResult::Stopped;
    DbQuery types(m_engine, QStringLiteral("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP"));
    types.bind(QStringLiteral(":CARIKOD"), m_user.CariKodu).bind(QStringLiteral(":TIP"), salesperson);
    const RowSet typeRows = types.exec();
    const std::optional<ShippingChoice> shipping = host.askShipping(typeRows);
    if (!shipping)
        return SubmissionResult::Stopped;

    try {
        StoredProcCommand cmd(m_engine, QStringLiteral("ap_SiparisKaydetDepo"));
        // The parameter list is fetched before any setParameter. @MESAJ starts empty so its output
        // can be read after exec.
        cmd.refreshParameters();
        cmd.setParameter(QStringLiteral("@CARIKOD"), m_user.CariKodu);
        cmd.setParameter(QStringLiteral("@PLASIYERMI"), plasiyermi);
        cmd.setParameter(QStringLiteral("@PLASIYERKODU"), m_user.PlasiyerKodu);
        cmd.setParameter(QStringLiteral("@TERMINALNO"), m_user.TerninalNo);
        cmd.setParameter(QStringLiteral("@TUMU"), host.allLines());
        cmd.setParameter(QStringLiteral("@SIPARISNOT"), host.orderNote());
        cmd.setParameter(QStringLiteral("@SEVKTIPI"), shipping->sevkTipi);
        cmd.setParameter(QStringLiteral("@SEVKFIRMA"), shipping->sevkFirma);
        cmd.setParameter(QStringLiteral("@NAKLIYE"), nakliye);
        cmd.setParameter(QStringLiteral("@SUBEKODU"), BranchCode(*branch));
        cmd.setParameter(QStringLiteral("@DEPOKODU"), branch->tag);
        cmd.setParameter(QStringLiteral("@MESAJ"), QString());
        cmd.setParameter(QStringLiteral("@GONDERENID"), gonderen);
        cmd.exec();
        const QString mesaj = asText(cmd.output(QStringLiteral("@MESAJ")));
        ShowMessageForm(SubmissionTexts::Saved + mesaj, MessagePositive);
    } catch (const DbError &e) {
        ShowMessageForm(SubmissionTexts::NotSaved + e.message(), MessageAttention);
        return SubmissionResult::OrderFailed;
    }
    host.clearOrderNote();
    host.reopenBasket();
    return SubmissionResult::OrderSent;
}

} // namespace varendo
