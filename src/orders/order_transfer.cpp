/*
 * Moves one order into the ERP as a customer order document, guarded by a claim on tb_siparis.
 * transfer claims the order by switching onaylanmis from H to E while entegre stays H. It then
 * either reuses an ERP document already carrying the order number as its description, or builds
 * and saves a new one, and finally marks the order integrated with the document number. A failure
 * before the ERP save gives the claim back. A failure after it leaves the order claimed, and
 * RecoverUnfinished later settles it by looking the document up again. transferSelected runs this
 * over a list of order numbers.
 */
#include "order_transfer.h"

#include "db_error.h"
#include "db_query.h"
#include "statement_engine.h"

#include <QDateTime>

namespace varendo {

using erp::ErpError;

// Conditions apply only when the branch's C_YEDEK16 is E (NULL read as H) and the order has
// isKosul. The branch code is an int, so only digits enter the text.
bool ConditionsApply(erp::IQuery &query, int subeKodu, bool isKosul)
{
    const QString c = query.fieldText(
        QStringLiteral("SELECT ISNULL(C_YEDEK16,'H') as C_YEDEK16 FROM TBLSFATUPRM WHERE SUBE_KODU =")
            + QString::number(subeKodu),
        QStringLiteral("C_YEDEK16"));
    return c == QLatin1String("E") && isKosul;
}

void BuildErpOrder(erp::IFatura &doc, bool conditions, const SiparisHeader &h, const QList<SiparisLine> &lines,
                   const TransferRequest &request, const TransferSettings &settings)
{
    erp::IFaturaUst &u = doc.header();
    u.setBelgeNo(request.belgeNo);
    u.setCariKod(h.kayitCariKodu);
    // The same request date fills all five header date slots.
    for (int i = 0; i < 5; ++i)
        u.setTarih(i, request.tarih);
    u.setKdvDahil(settings.kdvDahil);
    if (conditions) {
        doc.applyConditions();
        doc.applyConditions();
    } else {
        doc.conditionsOff();
    }
    // An empty request salesperson falls back to the one on the customer card.
    u.setPlasiyerKodu(request.plasiyerKodu.isEmpty() ? h.kartPlasiyerKodu : request.plasiyerKodu);
    // The order number as description is what existingDocument searches for, which lets recovery
    // find a saved document.
    u.setAciklama(QString::number(h.siparisNo));
    u.setEkAciklama(3, h.sevkTipi);
    u.setEkAciklama(4, h.sevkFirma);
    const std::array<QString, 3> note = SplitOrderNote(h.siparisNot);
    // The note fills extra texts 8 to 10 in 100 character pieces, and extra text 11 takes the
    // sender.
    u.setEkAciklama(8, note[0]);
    u.setEkAciklama(9, note[1]);
    u.setEkAciklama(10, note[2]);
    u.setEkAciklama(11, OrderSender(h.plasiyermi, h.kayitCariKodu, h.plasiyerKodu));
    if (h.isNakliye) {
        u.setEkAciklama(14, SiparisTexts::NakliyeYazilacak);
        u.setNakliyeTutari(h.nakliyeTutar);
    }
    if (settings.companyBr.compare(QLatin1String("zumrak"), Qt::CaseInsensitive) == 0)
        u.setKurulumBayragi(QStringLiteral("E"));
    if (settings.projeAktif)
        u.setProjeKodu(settings.projeKodu);
    for (int i = 0; i < lines.size(); ++i) {
        const SiparisLine &l = lines.at(i);
        erp::IFatKalem &k = doc.newLine(ErpStockCode(l.stokKodu));
        k.setMiktar(l.miktar);
        // Read by index i after the line is added and its quantity set, so the index follows the
        // order of the lines list.
        const erp::CalculatedLine c = doc.calculatedLine(i, conditions);
        k.setDepoKodu(l.depoKodu);
        k.setDovizTipi(c.intValue);
        // The ERP's calculated price is scaled by the customer multiplier (1 by default). Payment
        // days and due date are taken only with conditions.
        k.setFiyat(c.price * h.cariCarpan);
        k.setKdvOrani(l.kdvOrani);
        for (int r = 0; r < 6; ++r)
            k.setIskonto(r + 1, l.isk[size_t(r)]);
        k.setBrutFiyat(l.brutfiyat);
        if (conditions) {
            k.setOdemeGunu(c.paymentDays);
            k.setVadeTarihi(c.dueDate);
        }
        k.setAciklama(l.spNot);
        if (settings.projeAktif)
            k.setProjeKodu(settings.projeKodu);
    }
}

OrderTransfer::OrderTransfer(StatementEngine &main, erp::KernelFactory kernel, TransferSettings settings)
    : m_main(main), m_kernel(std::move(kernel)), m_settings(std::move(settings))
{
}

erp::CompanyLogin OrderTransfer::login(int subeKodu) const
{
    erp::CompanyLogin l;
    l.sirket = m_settings.aktarimSirketi;
    l.kullanici = m_settings.erpUser;
    l.sifre = m_settings.erpPassword;
    l.subeKodu = subeKodu;
    return l;
}

bool OrderTransfer::claim(int siparisNo)
{
    // Only an order still unapproved and unlocked matches, so of two concurrent transfers only one
    // sees one affected row.
    DbQuery q(m_main, QStringLiteral(
        "update tb_siparis set onaylanmis='E', entegre='H', aktaran=:aktaran, onay_tarih=GETDATE() "
        "where siparis_no=:siparis_no and onaylanmis='H' and kilitli='H'"));
    q.bind(QStringLiteral("aktaran"), m_settings.userCode).bind(QStringLiteral("siparis_no"), siparisNo).exec();
    return q.rowsAffected() == 1;
}

void OrderTransfer::giveBack(int siparisNo)
{
    // Undoes a claim only while the order is not integrated, so an order already marked E is never
    // reopened.
    DbQuery(m_main, QStringLiteral(
        "update tb_siparis set onaylanmis='H', aktaran='', onay_tarih=NULL "
        "where siparis_no=:siparis_no and onaylanmis='E' and entegre='H'"))
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .exec();
}

void OrderTransfer::mark(int siparisNo, const QString &belgeNo, const QString &cevap)
{
    DbQuery q(m_main, QStringLiteral(
        "update tb_siparis set siparis_yanit=:siparis_yanit, onaylanmis='E', onay_tarih=GETDATE(), aktaran=:aktaran, "
        "entegre='E', entegre_no=:entegre_no where siparis_no=:siparis_no and onaylanmis='E' and entegre='H'"));
    // The reply is cut to 280 characters. The update needs a claimed, not yet integrated order, so
    // no matching row throws, and a second mark of the same order throws too.
    q.bind(QStringLiteral("siparis_yanit"), cevap.left(280))
        .bind(QStringLiteral("aktaran"), m_settings.userCode)
        .bind(QStringLiteral("entegre_no"), belgeNo)
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .exec();
    if (q.rowsAffected() != 1)
        throw ErpError(QStringLiteral("Sipariş işaretlenemedi: %1").arg(siparisNo));
}

// Looks for an order document (FTIRSIP 6) whose description is the order number; an empty text
// means none was saved.
static QString existingDocument(erp::IQuery &query, int siparisNo)
{
    // siparis_no is an integer: nothing from outside reaches the statement text.
    return query.fieldText(QStringLiteral("SELECT FATIRS_NO FROM TBLSIPAMAS WHERE FTIRSIP='6' AND ACIKLAMA='")
                               + QString::number(siparisNo) + QStringLiteral("'"),
                           QStringLiteral("FATIRS_NO"));
}

TransferOutcome OrderTransfer::transfer(const SiparisHeader &h, const QList<SiparisLine> &lines, TransferRequest &request)
{
    TransferOutcome out;
    // These checks run before the claim, so a refused request writes nothing. A given number must
    // have 15 characters; an empty one is drawn from the series.
    if (h.kayitCariKodu.trimmed().isEmpty())
        throw ErpError(SiparisTexts::UstBilgiYok);
    if (lines.isEmpty())
        throw ErpError(SiparisTexts::KalemYok);
    if (!request.belgeNo.isEmpty() && request.belgeNo.size() != 15)
        throw ErpError(QStringLiteral("Sipariş No 15 karakter olmalıdır."));
    // An unclaimable order returns the default outcome with nothing written.
    if (!claim(h.siparisNo))
        return out;
    bool saved = false;
    try {
        if (afterClaim)
            afterClaim();
        erp::ErpSession session(m_kernel);
        session.openCompany(login(h.subeKodu));
        erp::IQuery &query = session.query();
        const QString earlier = existingDocument(query, h.siparisNo);
        // A document found here was saved by an earlier run that did not mark it. Its number is
        // adopted and marked, so no second document is saved.
        if (!earlier.isEmpty()) {
            saved = true;
            request.belgeNo = earlier;
            out.recovered = true;
        } else {
            erp::IFatura &doc = session.newDocument(erp::DocumentKind::CustomerOrder);
            doc.setOption(0);
            if (request.belgeNo.isEmpty()) {
                try {
                    // Uses the request's series, else the configured one. A numbering error is
                    // rewrapped here and gets the warning prefix in the outer handler.
                    request.belgeNo = doc.nextNumber(request.seri.isEmpty() ? m_settings.seriNo : request.seri);
                } catch (const ErpError &e) {
                    throw ErpError(SiparisTexts::NumaraAlinamadi(e.message()));
                }
            }
            const bool conditions = ConditionsApply(query, h.subeKodu, h.isKosul);
            BuildErpOrder(doc, conditions, h, lines, request, m_settings);
            doc.save();
            saved = true;
            request.belgeNo = doc.header().belgeNo(); // the number may have moved on at the save
            if (afterErpSave)
                afterErpSave();
        }
        // Inside the try after saved is set, so a failed mark keeps the claim for recovery.
        mark(h.siparisNo, request.belgeNo, request.cevap);
        out.status = TransferOutcome::Transferred;
        out.belgeNo = request.belgeNo;
    } catch (const std::exception &e) {
        // Before the ERP save nothing was written there: the order waits again. After it the claim
        // stays, so the order cannot become a second document; recovery completes it.
        if (!saved) {
            // Errors of the give-back are swallowed so the original failure is the one rethrown.
            try {
                giveBack(h.siparisNo);
            } catch (const std::exception &) {
            }
        }
        const ErpError *erpError = dynamic_cast<const ErpError *>(&e);
        const DbError *dbError = dynamic_cast<const DbError *>(&e);
        // Every failure leaves as an ErpError with the warning prefix; the text comes from
        // ErpError, DbError or what(), in that order.
        const QString text = erpError ? erpError->message() : dbError ? dbError->message() : QString::fromUtf8(e.what());
        throw ErpError(SiparisTexts::NetsisUyari(text));
    }
    // Printing follows the mark and uses the outcome's document number; print failures go to
    // printFailed and leave the outcome as it is.
    if (request.print)
        print(h.subeKodu, out.belgeNo, h.cariKodu);
    return out;
}

void OrderTransfer::print(int subeKodu, const QString &belgeNo, const QString &cariKodu)
{
    try {
        erp::ErpSession session(m_kernel);
        session.openCompany(login(subeKodu));
        session.printer().print(erp::DocumentKind::CustomerOrder, belgeNo, cariKodu);
    } catch (const ErpError &e) {
        if (printFailed)
            printFailed(QStringLiteral("Hata: ") + e.message());
    } catch (const std::exception &e) {
        if (printFailed)
            printFailed(QStringLiteral("Hata: ") + QString::fromUtf8(e.what()));
    }
}

int OrderTransfer::RecoverUnfinished(int olderThanSeconds)
{
    // Orders claimed at or before this local time text are settled.
    const QString cutoff =
        QDateTime::currentDateTime().addSecs(-olderThanSeconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    DbQuery q(m_main, QStringLiteral(
        "select siparis_no, SUBE_KODU from tb_siparis where onaylanmis='E' and entegre='H' and onay_tarih <= :cutoff"));
    q.bind(QStringLiteral("cutoff"), cutoff).exec();
    int settled = 0;
    while (q.next()) {
        const int no = q.integer(u"siparis_no");
        erp::ErpSession session(m_kernel);
        // Each order opens its own session on its branch. Without a document the claim is given
        // back, otherwise the order is marked with an empty reply; both count as settled.
        session.openCompany(login(q.integer(u"SUBE_KODU")));
        const QString doc = existingDocument(session.query(), no);
        if (doc.isEmpty())
            giveBack(no);
        else
            mark(no, doc, QString());
        ++settled;
    }
    return settled;
}

int OrderTransfer::transferSelected(const QList<int> &siparisNos)
{
    int done = 0;
    for (int no : siparisNos) {
        std::optional<SiparisHeader> h = LoadOrderHeader(m_main, no);
        // Only orders that are H in both approval and lock are tried, and orders without lines are
        // skipped.
        if (!h || h->onaylanmis != QLatin1String("H") || h->kilitli != QLatin1String("H"))
            continue;
        const QList<SiparisLine> lines = LinesFromRows(LoadOrderLineRows(m_main, no));
        TransferRequest r;
        r.seri = m_settings.seriNo;
        r.tarih = QDate::currentDate();
        r.print = true;
        if (lines.isEmpty())
            continue;
        // Each transfer also prints. An exception from one order ends the loop, and the orders
        // before it stay transferred.
        if (transfer(*h, lines, r).status == TransferOutcome::Transferred)
            ++done;
    }
    return done;
}

} // namespace varendo
