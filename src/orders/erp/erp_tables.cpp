/*
 * Implements the ERP kernel interfaces directly on the ERP tables through one StatementEngine.
 * Kernel hands out a Company that only records the login, and builds order and delivery documents,
 * a query object and a print object against the same link. A document keeps its header and lines
 * in memory (Header, Line) and writes them all in save(), inside a transaction that any exception
 * rolls back. Document numbers are a series character plus 14 digits. A number fetched with
 * nextNumber but taken by save time is replaced with the next free one, while a number the user
 * typed is refused.
 */
#include "erp_tables.h"

#include "db_error.h"
#include "db_query.h"
#include "erp_order_form.h"
#include "report_document.h"
#include "statement_engine.h"

#include <QHash>
#include <QVector>

#include <array>

namespace varendo::erp {

namespace {

// Dates are bound as ISO yyyy-MM-dd text. An invalid date gives an empty QString.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

// The in-memory line behind IFatKalem. It defaults to VAT rate 20, depot 1, currency type 0 and
// six zero discounts.
struct Line : IFatKalem {
    QString kod;
    Decimal miktar, fiyat, brut, kdv = Decimal::fromInt(20);
    std::array<Decimal, 6> isk{};
    int depo = 1, dovizTipi = 0, odemeGunu = 0;
    QDate vade;
    QString aciklama, proje;

    QString stokKodu() const override { return kod; }
    void setMiktar(Decimal v) override { miktar = v; }
    void setDepoKodu(int v) override { depo = v; }
    void setDovizTipi(int v) override { dovizTipi = v; }
    void setFiyat(Decimal v) override { fiyat = v; }
    void setBrutFiyat(Decimal v) override { brut = v; }
    void setKdvOrani(Decimal v) override { kdv = v; }
    // Index 1..6 maps to isk[0..5]. Any other index throws instead of writing outside the array.
    void setIskonto(int i, Decimal v) override
    {
        if (i < 1 || i > 6)
            throw ErpError(QStringLiteral("İskonto sırası 1-6 olmalı: %1").arg(i));
        isk[size_t(i - 1)] = v;
    }
    void setOdemeGunu(int v) override { odemeGunu = v; }
    void setVadeTarihi(const QDate &v) override { vade = v; }
    void setAciklama(const QString &v) override { aciklama = v; }
    void setProjeKodu(const QString &v) override { proje = v; }
    QString siparisNo;
    int siparisSira = 0;
    Decimal netFiyat;
    bool hasNet = false;
    void setSiparisNo(const QString &v) override { siparisNo = v; }
    void setSiparisSira(int v) override { siparisSira = v; }
    void setNetFiyat(Decimal v) override
    {
        netFiyat = v;
        hasNet = true;
    }
};

// The in-memory header behind IFaturaUst. Its values are read only by the document's write().
struct Header : IFaturaUst {
    QString no, cari, plasiyer, aciklama, proje, bayrak;
    std::array<QDate, 6> tarih{};
    std::array<QDateTime, 6> zaman{};
    bool kdvDahil = false;
    std::array<QString, 16> ek{};
    Decimal nakliye;

    void setBelgeNo(const QString &v) override { no = v; }
    QString belgeNo() const override { return no; }
    void setCariKod(const QString &v) override { cari = v; }
    using IFaturaUst::setTarih;
    // Each slot keeps both the date and the full date-time. The writers read only slot 0 as the
    // document date and, for orders, slot 1 as the delivery date.
    void setTarih(int i, const QDateTime &v) override
    {
        if (i < 0 || i > 5)
            throw ErpError(QStringLiteral("Tarih sırası 0-5 olmalı: %1").arg(i));
        tarih[size_t(i)] = v.date();
        zaman[size_t(i)] = v;
    }
    void setKdvDahil(bool v) override { kdvDahil = v; }
    void setPlasiyerKodu(const QString &v) override { plasiyer = v; }
    void setAciklama(const QString &v) override { aciklama = v; }
    // Index 1..16 maps to ek[0..15], which save writes to ACIK1..ACIK16.
    void setEkAciklama(int i, const QString &v) override
    {
        if (i < 1 || i > 16)
            throw ErpError(QStringLiteral("Ek açıklama sırası 1-16 olmalı: %1").arg(i));
        ek[size_t(i - 1)] = v;
    }
    void setNakliyeTutari(Decimal v) override { nakliye = v; }
    void setProjeKodu(const QString &v) override { proje = v; }
    void setKurulumBayragi(const QString &v) override { bayrak = v; }
};

// Holds only the login. close() marks it closed, so companyOf refuses it from then on.
struct Company : ICompany {
    CompanyLogin login;
    bool open = true;
    void close() override { open = false; }
};

// Refuses both an ICompany of another implementation (the cast gives null) and a closed one, with
// the same message.
Company &companyOf(ICompany &c)
{
    auto *company = dynamic_cast<Company *>(&c);
    if (!company || !company->open)
        throw ErpError(QStringLiteral("Şirket açık değil"));
    return *company;
}

// Customer order (kind 7). save writes one TBLSIPAMAS header, one TBLFATUEK extra-text row with
// FKOD '6', and one TBLSIPATRA row per line.
class OrderDocument : public IFatura {
public:
    OrderDocument(StatementEngine &link, const CompanyLogin &login) : m_link(link), m_login(login) {}

    // The option value is accepted and ignored.
    void setOption(int) override {}

    QString nextNumber(const QString &series) override
    {
        if (series.size() != 1)
            throw ErpError(QStringLiteral("Seri tek karakter olmalı: '%1'").arg(series));
        // The series and the number are remembered so that write() can tell a fetched number from
        // a typed one. For example, a last number of A00000000000041 gives A00000000000042.
        const QString next = NextDocumentNumber(series, lastNumber(series));
        m_autoSeries = series;
        m_autoNumber = next;
        return next;
    }

    IFaturaUst &header() override { return m_header; }

    IFatKalem &newLine(const QString &kod) override
    {
        // A blank or whitespace-only stock code is refused at once, before any save.
        if (kod.trimmed().isEmpty())
            throw ErpError(QStringLiteral("Stok kodu boş"));
        m_lines.push_back(std::make_unique<Line>());
        m_lines.back()->kod = kod;
        return *m_lines.back();
    }
    int lineCount() const override { return int(m_lines.size()); }

    // Each call reads the list price and currency type from the stock card of that line. Payment
    // days and due date are filled only when the caller asks for conditions and applyConditions is
    // on. The due date is header date 0 plus the days, for example the document date plus 30.
    // Without a header date the due date stays invalid.
    CalculatedLine calculatedLine(int index, bool withConditions) override
    {
        if (index < 0 || index >= int(m_lines.size()))
            throw ErpError(QStringLiteral("Kalem bulunamadı: %1").arg(index));
        DbQuery q(m_link, QStringLiteral("select LISTE_FIAT, DOVIZ_TIPI from TB_STOKSABIT where STOK_KODU=:kod"));
        q.bind(QStringLiteral("kod"), m_lines[size_t(index)]->kod).exec();
        if (!q.next())
            throw ErpError(QStringLiteral("Stok kartı bulunamadı: %1").arg(m_lines[size_t(index)]->kod));
        CalculatedLine c;
        c.price = Decimal::fromDouble(q.real(u"LISTE_FIAT"));
        c.intValue = q.integer(u"DOVIZ_TIPI");
        if (withConditions && m_conditions) {
            c.paymentDays = paymentDays();
            c.dueDate = m_header.tarih[0].isValid() ? m_header.tarih[0].addDays(c.paymentDays) : QDate();
        }
        return c;
    }

    void applyConditions() override { m_conditions = true; }
    void conditionsOff() override { m_conditions = false; }
    // Order documents refuse balance actions with an error, while pending-copy drops are silently
    // ignored.
    void closeBalanceAction(int, const QString &) override
    {
        throw ErpError(QStringLiteral("Sipariş belgesi bakiye işlemi kapatmaz"));
    }
    void dropPendingCopy(int, const QString &) override {}

    // All checks run before the transaction starts: a 15-character number, a non-blank customer,
    // at least one line and every quantity above zero. A failing rollback is swallowed so that the
    // original exception is the one rethrown.
    void save() override
    {
        if (!IsDocumentNumber(m_header.no))
            throw ErpError(QStringLiteral("Belge numarası 15 karakter olmalı: '%1'").arg(m_header.no));
        if (m_header.cari.trimmed().isEmpty())
            throw ErpError(QStringLiteral("Cari kodu boş"));
        if (m_lines.empty())
            throw ErpError(QStringLiteral("Belgede kalem yok"));
        for (const auto &l : m_lines)
            if (l->miktar <= Decimal())
                throw ErpError(QStringLiteral("Miktar sıfırdan büyük olmalı: %1").arg(l->kod));
        m_link.beginTransaction();
        try {
            write();
            m_link.commit();
        } catch (...) {
            try {
                m_link.rollback();
            } catch (...) {
            }
            throw;
        }
    }

private:
    // Highest 15-character FTIRSIP '6' number matching the LIKE pattern built from the series, or
    // empty when no row comes back. MAX over text works here because the numbers are fixed-width
    // and zero-padded.
    QString lastNumber(const QString &series)
    {
        DbQuery q(m_link, QStringLiteral(
            "select MAX(FATIRS_NO) as SONNO from TBLSIPAMAS where FTIRSIP='6' and FATIRS_NO like :seri and LEN(FATIRS_NO)=15"));
        q.bind(QStringLiteral("seri"), QString(series + QLatin1Char(QLatin1Char(0x25)))).exec();
        return q.next() ? q.text(u"SONNO") : QString();
    }

    // Takes the payment days of the customer's condition code, or the customer's own days when the
    // condition gives none. The result is 0 when the customer is not found.
    int paymentDays()
    {
        DbQuery q(m_link, QStringLiteral(
            "select ISNULL(k.VADE_GUN, c.VADE_GUN) as GUN from tb_carisabit c left join TB_KOSUL k "
            "on k.KOSUL_KODU = c.kosul_kodu where c.cari_kod=:cari"));
        q.bind(QStringLiteral("cari"), m_header.cari).exec();
        return q.next() ? q.integer(u"GUN") : 0;
    }

    // The check is scoped to the login's branch, so the same number under another branch does not
    // count as taken.
    bool numberTaken(const QString &no)
    {
        DbQuery q(m_link, QStringLiteral(
            "select count(*) as ADET from TBLSIPAMAS where FTIRSIP='6' and SUBE_KODU=:sube and FATIRS_NO=:no"));
        q.bind(QStringLiteral("sube"), m_login.subeKodu).bind(QStringLiteral("no"), no).exec();
        return q.next() && q.integer(u"ADET") > 0;
    }

    // Runs inside the transaction in this order: customer check, number check, totals, header
    // insert, extra texts, then the lines. Any throw leaves nothing written.
    void write()
    {
        DbQuery cari(m_link, QStringLiteral("select CARI_KOD, KOSULKODU from TBLCASABIT where CARI_KOD=:cari"));
        cari.bind(QStringLiteral("cari"), m_header.cari).exec();
        if (!cari.next())
            throw ErpError(QStringLiteral("Cari bulunamadı: %1").arg(m_header.cari));
        // The condition code is stored only when applyConditions was called. Otherwise empty text
        // is written.
        const QString kosul = m_conditions ? cari.text(u"KOSULKODU") : QString();
        if (numberTaken(m_header.no)) {
            // A number fetched for this document was taken by another workstation meanwhile: take
            // the next free one. A number given by the user is never changed.
            if (m_header.no != m_autoNumber)
                throw ErpError(QStringLiteral("Belge numarası kullanılmış: %1").arg(m_header.no));
            // The highest number is read again on every pass, so numbers taken meanwhile by other
            // workstations are skipped until a free one turns up.
            do
                m_header.no = NextDocumentNumber(m_autoSeries, lastNumber(m_autoSeries));
            while (numberTaken(m_header.no));
        }
        // Without a header date 0 the document is dated today.
        const QDate tarih = m_header.tarih[0].isValid() ? m_header.tarih[0] : QDate::currentDate();
        const Decimal hundred = Decimal::fromInt(100);
        Decimal brut, satirIsk, kdv;
        int odemeGunu = 0;
        QDate odemeTarihi;
        QVector<Decimal> net;
        net.reserve(int(m_lines.size()));
        // Worked example: gross 100 with discounts 10 and 5 gives f = 0.9 × 0.95 = 0.855 and a net
        // of 85.5. With quantity 2 the amount is 200, the line discount is 200 − 171 = 29 and VAT
        // at 20 is 34.2.
        for (const auto &l : m_lines) {
            Decimal f = Decimal::fromInt(1);
            for (const Decimal &r : l->isk)
                f = f * (Decimal::fromInt(1) - r / hundred);
            const Decimal nf = (l->brut * f).rounded(4);
            net << nf;
            const Decimal amount = l->brut * l->miktar;
            brut += amount;
            satirIsk += amount - nf * l->miktar;
            kdv += nf * l->miktar * l->kdv / hundred;
            // The header takes the largest payment days of any line and the latest valid line due
            // date.
            odemeGunu = std::max(odemeGunu, l->odemeGunu);
            if (l->vade.isValid() && (!odemeTarihi.isValid() || l->vade > odemeTarihi))
                odemeTarihi = l->vade;
        }
        // With the customer's conditions the document carries their general discounts too.
        std::array<Decimal, 3> genelO{}, genelT{};
        // General discount percentages stay zero unless conditions are on, the customer has a
        // condition code and that code is found in TB_KOSUL.
        if (m_conditions && !kosul.isEmpty()) {
            DbQuery k(m_link, QStringLiteral("select GENEL_ISK1, GENEL_ISK2, GENEL_ISK3 from TB_KOSUL where KOSUL_KODU=:kosul"));
            k.bind(QStringLiteral("kosul"), kosul).exec();
            if (k.next())
                for (int i = 0; i < 3; ++i)
                    genelO[size_t(i)] = Decimal::fromDouble(k.real(QStringLiteral("GENEL_ISK%1").arg(i + 1)));
        }
        Decimal rest = brut - satirIsk;
        const Decimal lineNet = rest;
        // The discounts cascade: each one applies to what the previous ones left and is rounded to
        // 2 places. For example, 200 with 10 then 5 gives 20.00, then 9.00, leaving 171.
        for (int i = 0; i < 3; ++i) {
            genelT[size_t(i)] = (rest * genelO[size_t(i)] / hundred).rounded(2);
            rest -= genelT[size_t(i)];
        }
        // VAT follows the general discounts by scaling with rest / lineNet, for example 171 / 200.
        // A zero line net leaves VAT untouched and avoids dividing by zero.
        if (!lineNet.isZero() && rest != lineNet)
            kdv = kdv * rest / lineNet;
        // The grand total is the discounted net plus VAT. The freight amount is stored separately
        // and not added.
        const Decimal geneltoplam = rest + kdv;
        DbQuery h(m_link, QStringLiteral(
            "insert into TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA, PLA_KODU, KOSULKODU, "
            "KDV_DAHILMI, BRUTTUTAR, SAT_ISKT, GEN_ISK1O, GEN_ISK2O, GEN_ISK3O, GEN_ISK1T, GEN_ISK2T, GEN_ISK3T, KDV, GENELTOPLAM, NAKLIYE_TUTAR, ODEMEGUNU, ODEMETARIHI, FATKALEM_ADEDI, "
            "PROJE_KODU, S_YEDEK1, KAYITYAPANKUL) values (:sube, '6', :no, :cari, :tarih, 2, :aciklama, :pla, :kosul, :kdvdahil, "
            ":brut, :satirisk, :g1o, :g2o, :g3o, :g1t, :g2t, :g3t, :kdv, :genel, :nakliye, :odemegunu, :odemetarihi, :adet, :proje, :bayrak, :kul)"));
        // Money amounts are rounded to 2 places and bound as double. VAT-included is stored as E
        // or H.
        h.bind(QStringLiteral("sube"), m_login.subeKodu)
            .bind(QStringLiteral("no"), m_header.no)
            .bind(QStringLiteral("cari"), m_header.cari)
            .bind(QStringLiteral("tarih"), dateText(tarih))
            .bind(QStringLiteral("aciklama"), m_header.aciklama)
            .bind(QStringLiteral("pla"), m_header.plasiyer)
            .bind(QStringLiteral("kosul"), kosul)
            .bind(QStringLiteral("kdvdahil"), m_header.kdvDahil ? QStringLiteral("E") : QStringLiteral("H"))
            .bind(QStringLiteral("brut"), brut.rounded(2).toDouble())
            .bind(QStringLiteral("satirisk"), satirIsk.rounded(2).toDouble())
            .bind(QStringLiteral("g1o"), genelO[0].toDouble())
            .bind(QStringLiteral("g2o"), genelO[1].toDouble())
            .bind(QStringLiteral("g3o"), genelO[2].toDouble())
            .bind(QStringLiteral("g1t"), genelT[0].toDouble())
            .bind(QStringLiteral("g2t"), genelT[1].toDouble())
            .bind(QStringLiteral("g3t"), genelT[2].toDouble())
            .bind(QStringLiteral("kdv"), kdv.rounded(2).toDouble())
            .bind(QStringLiteral("genel"), geneltoplam.rounded(2).toDouble())
            .bind(QStringLiteral("nakliye"), m_header.nakliye.toDouble())
            .bind(QStringLiteral("odemegunu"), odemeGunu)
            .bind(QStringLiteral("odemetarihi"), odemeTarihi.isValid() ? QVariant(dateText(odemeTarihi)) : QVariant())
            .bind(QStringLiteral("adet"), int(m_lines.size()))
            .bind(QStringLiteral("proje"), m_header.proje)
            .bind(QStringLiteral("bayrak"), m_header.bayrak)
            .bind(QStringLiteral("kul"), m_login.kullanici)
            .exec();
        // The extra-text row is inserted even when every text is empty.
        DbQuery ek(m_link, QStringLiteral(
            "insert into TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4, ACIK5, ACIK6, ACIK7, ACIK8, "
            "ACIK9, ACIK10, ACIK11, ACIK12, ACIK13, ACIK14, ACIK15, ACIK16) values (:sube, '6', :no, :cari, :a1, :a2, :a3, "
            ":a4, :a5, :a6, :a7, :a8, :a9, :a10, :a11, :a12, :a13, :a14, :a15, :a16)"));
        ek.bind(QStringLiteral("sube"), m_login.subeKodu)
            .bind(QStringLiteral("no"), m_header.no)
            .bind(QStringLiteral("cari"), m_header.cari);
        for (int i = 0; i < 16; ++i)
            ek.bind(QStringLiteral("a%1").arg(i + 1), m_header.ek[size_t(i)]);
        ek.exec();
        // One prepared statement is rebound for each line.
        DbQuery line(m_link, QStringLiteral(
            "insert into TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, STHAR_GCMIK2, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, "
            "STHAR_BF, STHAR_LISTEFIAT, STHAR_KDV, STHAR_SATISK, STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, "
            "STRA_SATISK6, STHAR_FTIRSIP, STHAR_HTUR, STHAR_ACIKLAMA, STHAR_CARIKOD, STRA_SIPKONT, STHAR_TESTAR, "
            "STHAR_ODEGUN, VADE_TARIHI, STHAR_DOVTIP, EKALAN1, KOSULKODU, DEPO_KODU, SUBE_KODU, PLASIYER_KODU, PROJE_KODU) "
            "values (:kod, :no, :miktar, :miktar, 'C', :tarih, :nf, :bf, :lf, :kdv, :i1, :i2, :i3, :i4, :i5, :i6, '6', 'H', "
            ":cari, :cari, :sira, :teslim, :odegun, :vade, :dovtip, :not, :kosul, :depo, :sube, :pla, :proje)"));
        // The delivery date comes from header slot 1 and falls back to the document date.
        const QDate teslim = m_header.tarih[1].isValid() ? m_header.tarih[1] : tarih;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const Line &l = *m_lines[i];
            line.bind(QStringLiteral("kod"), l.kod)
                .bind(QStringLiteral("no"), m_header.no)
                .bind(QStringLiteral("miktar"), l.miktar.toDouble())
                .bind(QStringLiteral("tarih"), dateText(tarih))
                .bind(QStringLiteral("nf"), net[int(i)].toDouble())
                .bind(QStringLiteral("bf"), l.brut.toDouble())
                .bind(QStringLiteral("lf"), l.fiyat.toDouble())
                .bind(QStringLiteral("kdv"), l.kdv.toDouble())
                // the ERP keeps its first discount as percent / 100000
                .bind(QStringLiteral("i1"), l.isk[0].toDouble() / 100000.0)
                .bind(QStringLiteral("i2"), l.isk[1].toDouble())
                .bind(QStringLiteral("i3"), l.isk[2].toDouble())
                .bind(QStringLiteral("i4"), l.isk[3].toDouble())
                .bind(QStringLiteral("i5"), l.isk[4].toDouble())
                .bind(QStringLiteral("i6"), l.isk[5].toDouble())
                .bind(QStringLiteral("cari"), m_header.cari)
                .bind(QStringLiteral("sira"), int(i) + 1)
                .bind(QStringLiteral("teslim"), dateText(teslim))
                .bind(QStringLiteral("odegun"), l.odemeGunu)
                .bind(QStringLiteral("vade"), l.vade.isValid() ? QVariant(dateText(l.vade)) : QVariant())
                .bind(QStringLiteral("dovtip"), l.dovizTipi)
                .bind(QStringLiteral("not"), l.aciklama)
                .bind(QStringLiteral("kosul"), kosul)
                .bind(QStringLiteral("depo"), l.depo)
                .bind(QStringLiteral("sube"), m_login.subeKodu)
                .bind(QStringLiteral("pla"), m_header.plasiyer)
                .bind(QStringLiteral("proje"), l.proje)
                .exec();
        }
    }

    StatementEngine &m_link;
    // The copy of the login supplies the branch code and the recording user for every insert.
    CompanyLogin m_login;
    Header m_header;
    std::vector<std::unique_ptr<Line>> m_lines;
    bool m_conditions = false;
    // Both stay empty until nextNumber is called, so a typed number that is already taken is
    // refused in write().
    QString m_autoSeries, m_autoNumber;
};

// A sales delivery note (kind 2): TBLFATUIRS header, TBLFATUEK extra texts, TBLSTHAR lines, the
// delivered quantity added to the order lines and taken from the depot, and the program records
// settled with it, all in one transaction. Every line delivers an open order line: the open quantity
// is read again inside the transaction, so two notes can never deliver the same quantity twice.
class DeliveryDocument : public IFatura {
public:
    DeliveryDocument(StatementEngine &link, const CompanyLogin &login) : m_link(link), m_login(login) {}

    void setOption(int) override {}

    QString nextNumber(const QString &series) override
    {
        if (series.size() != 1)
            throw ErpError(QStringLiteral("Seri tek karakter olmalı: '%1'").arg(series));
        m_autoSeries = series;
        m_autoNumber = NextDocumentNumber(series, lastNumber(series));
        return m_autoNumber;
    }

    IFaturaUst &header() override { return m_header; }

    IFatKalem &newLine(const QString &kod) override
    {
        if (kod.trimmed().isEmpty())
            throw ErpError(QStringLiteral("Stok kodu boş"));
        m_lines.push_back(std::make_unique<Line>());
        m_lines.back()->kod = kod;
        return *m_lines.back();
    }
    int lineCount() const override { return int(m_lines.size()); }
    // Returns only the net price set on the line. It runs no query, ignores the conditions flag
    // and leaves the other fields at zero.
    CalculatedLine calculatedLine(int index, bool) override
    {
        if (index < 0 || index >= int(m_lines.size()))
            throw ErpError(QStringLiteral("Kalem bulunamadı: %1").arg(index));
        CalculatedLine c;
        c.price = m_lines[size_t(index)]->netFiyat;
        return c;
    }
    void applyConditions() override { m_conditions = true; }
    void conditionsOff() override { m_conditions = false; }
    // Both calls only record their arguments in call order. write() runs them after the lines,
    // inside the same transaction.
    void closeBalanceAction(int incKeyNo, const QString &kapatan) override { m_actions.append({incKeyNo, kapatan}); }
    void dropPendingCopy(int siparisNo, const QString &stokKodu) override { m_pending.append({siparisNo, stokKodu}); }

    void save() override
    {
        if (!IsDocumentNumber(m_header.no))
            throw ErpError(QStringLiteral("Belge numarası 15 karakter olmalı: '%1'").arg(m_header.no));
        if (m_header.cari.trimmed().isEmpty())
            throw ErpError(QStringLiteral("Cari kodu boş"));
        if (m_lines.empty())
            throw ErpError(QStringLiteral("Belgede kalem yok"));
        for (const auto &l : m_lines) {
            if (l->miktar <= Decimal())
                throw ErpError(QStringLiteral("Miktar sıfırdan büyük olmalı: %1").arg(l->kod));
            // A line without an order number cannot be delivered, so the note is refused before
            // the transaction starts.
            if (l->siparisNo.isEmpty())
                throw ErpError(QStringLiteral("Kalemin sipariş numarası yok: %1").arg(l->kod));
        }
        m_link.beginTransaction();
        try {
            write();
            m_link.commit();
        } catch (...) {
            try {
                m_link.rollback();
            } catch (...) {
            }
            throw;
        }
    }

private:
    // Same as the order's lookup, over FTIRSIP '3' notes in TBLFATUIRS.
    QString lastNumber(const QString &series)
    {
        DbQuery q(m_link, QStringLiteral(
            "select MAX(FATIRS_NO) as SONNO from TBLFATUIRS where FTIRSIP='3' and FATIRS_NO like :seri and LEN(FATIRS_NO)=15"));
        q.bind(QStringLiteral("seri"), QString(series + QLatin1Char(QLatin1Char(0x25)))).exec();
        return q.next() ? q.text(u"SONNO") : QString();
    }
    bool numberTaken(const QString &no)
    {
        DbQuery q(m_link, QStringLiteral(
            "select count(*) as ADET from TBLFATUIRS where FTIRSIP='3' and SUBE_KODU=:sube and FATIRS_NO=:no"));
        q.bind(QStringLiteral("sube"), m_login.subeKodu).bind(QStringLiteral("no"), no).exec();
        return q.next() && q.integer(u"ADET") > 0;
    }

    void write()
    {
        DbQuery cari(m_link, QStringLiteral("select CARI_KOD, KOSULKODU from TBLCASABIT where CARI_KOD=:cari"));
        cari.bind(QStringLiteral("cari"), m_header.cari).exec();
        if (!cari.next())
            throw ErpError(QStringLiteral("Cari bulunamadı: %1").arg(m_header.cari));
        const QString kosul = m_conditions ? cari.text(u"KOSULKODU") : QString();
        // Same renumbering rule as orders: only a number fetched by nextNumber is replaced.
        if (numberTaken(m_header.no)) {
            if (m_header.no != m_autoNumber)
                throw ErpError(QStringLiteral("Belge numarası kullanılmış: %1").arg(m_header.no));
            do
                m_header.no = NextDocumentNumber(m_autoSeries, lastNumber(m_autoSeries));
            while (numberTaken(m_header.no));
        }
        // The order lines, read again now that the transaction holds the database: what is still open.
        DbQuery open(m_link, QStringLiteral(
            "select INCKEYNO, STHAR_GCMIK - FIRMA_DOVTUT as KALAN, STHAR_KDV from TBLSIPATRA where FISNO=:fis and "
            "STRA_SIPKONT=:kn and STOK_KODU=:kod and STHAR_GCKOD='C' and STHAR_HTUR='H' and STHAR_FTIRSIP='6'"));
        // keys and kdvs are used only when every line passes, so index i of each matches
        // m_lines[i].
        QVector<qint64> keys;
        QVector<double> kdvs;
        QStringList short_;
        for (const auto &l : m_lines) {
            open.bind(QStringLiteral("fis"), l->siparisNo).bind(QStringLiteral("kn"), l->siparisSira)
                .bind(QStringLiteral("kod"), l->kod).exec();
            // The open quantity is the ordered quantity minus FIRMA_DOVTUT, the amount delivered
            // so far. A missing order line counts as 0 open. For example, 10 ordered with 7
            // delivered leaves 3, so a line for 4 is listed as short.
            const double kalan = open.next() ? open.real(u"KALAN") : 0.0;
            if (open.rows().isEmpty() || l->miktar.toDouble() > kalan + 1e-9) {
                short_ << QStringLiteral("%1 / %2 %3: kalan %4").arg(l->siparisNo).arg(l->siparisSira).arg(l->kod)
                              .arg(QString::number(std::max(kalan, 0.0), 'g', 10));
                continue;
            }
            keys << open.rows().value(0, u"INCKEYNO").toLongLong();
            kdvs << open.real(u"STHAR_KDV");
        }
        // Every short line is reported in one message before anything is written.
        if (!short_.isEmpty())
            throw ErpError(QStringLiteral("Teslim edilecek miktar başka bir belgeyle teslim edilmiş. Kalan miktarlar:\n")
                           + short_.join(u'\n'));
        const QDate tarih = m_header.tarih[0].isValid() ? m_header.tarih[0] : QDate::currentDate();
        Decimal brut, net, kdv;
        // Header totals: gross is gross price × quantity and net is net price × quantity. VAT uses
        // each order line's own rate, for example 85.5 × 2 at 20 gives 34.2. The discount stored
        // is gross minus net.
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const Line &l = *m_lines[i];
            brut += l.brut * l.miktar;
            net += l.netFiyat * l.miktar;
            kdv += l.netFiyat * l.miktar * Decimal::fromDouble(kdvs[int(i)]) / Decimal::fromInt(100);
        }
        DbQuery h(m_link, QStringLiteral(
            "insert into TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI, ACIKLAMA, KOSULKODU, "
            "PLA_KODU, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, SIPARIS_NO, IRSALIYE_NO, IRSALIYE_TARIH, "
            "KAYITYAPANKUL) values (:sube, '3', :no, :cari, :tarih, 2, :kdvdahil, :aciklama, :kosul, :pla, :adet, :brut, "
            ":isk, :kdv, :genel, :sipno, :no, :tarih, :kul)"));
        // SIPARIS_NO takes the first line's order only. IRSALIYE_NO and IRSALIYE_TARIH reuse the
        // note's number and date.
        h.bind(QStringLiteral("sube"), m_login.subeKodu)
            .bind(QStringLiteral("no"), m_header.no)
            .bind(QStringLiteral("cari"), m_header.cari)
            .bind(QStringLiteral("tarih"), dateText(tarih))
            .bind(QStringLiteral("kdvdahil"), m_header.kdvDahil ? QStringLiteral("E") : QStringLiteral("H"))
            .bind(QStringLiteral("aciklama"), m_header.aciklama)
            .bind(QStringLiteral("kosul"), kosul)
            .bind(QStringLiteral("pla"), m_header.plasiyer)
            .bind(QStringLiteral("adet"), int(m_lines.size()))
            .bind(QStringLiteral("brut"), brut.rounded(2).toDouble())
            .bind(QStringLiteral("isk"), (brut - net).rounded(2).toDouble())
            .bind(QStringLiteral("kdv"), kdv.rounded(2).toDouble())
            .bind(QStringLiteral("genel"), (net + kdv).rounded(2).toDouble())
            .bind(QStringLiteral("sipno"), m_lines.front()->siparisNo)
            .bind(QStringLiteral("kul"), m_login.kullanici)
            .exec();
        DbQuery ek(m_link, QStringLiteral(
            "insert into TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4, ACIK5, ACIK6, ACIK7, ACIK8, "
            "ACIK9, ACIK10, ACIK11, ACIK12, ACIK13, ACIK14, ACIK15, ACIK16) values (:sube, '3', :no, :cari, :a1, :a2, :a3, "
            ":a4, :a5, :a6, :a7, :a8, :a9, :a10, :a11, :a12, :a13, :a14, :a15, :a16)"));
        ek.bind(QStringLiteral("sube"), m_login.subeKodu).bind(QStringLiteral("no"), m_header.no)
            .bind(QStringLiteral("cari"), m_header.cari);
        for (int i = 0; i < 16; ++i)
            ek.bind(QStringLiteral("a%1").arg(i + 1), m_header.ek[size_t(i)]);
        ek.exec();
        DbQuery line(m_link, QStringLiteral(
            "insert into TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_GCMIK, STHAR_GCMIK2, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, "
            "STHAR_BF, STHAR_KDV, STHAR_SATISK, STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, STRA_SATISK6, "
            "STHAR_FTIRSIP, STHAR_HTUR, STHAR_BGTIP, STHAR_ACIKLAMA, STHAR_CARIKOD, STHAR_SIPNUM, STRA_SIPKONT, STHAR_ODEGUN, "
            "VADE_TARIHI, SUBE_KODU, DEPO_KODU, PLASIYER_KODU, IRSALIYE_NO, IRSALIYE_TARIH, EKALAN, KOSULKODU, PROJE_KODU) "
            "values (:kod, :no, :sira, :miktar, :miktar, 'C', :tarih, :nf, :bf, :kdv, :i1, :i2, :i3, :i4, :i5, :i6, '3', 'H', "
            "'I', :cari, :cari, :sipno, :kn, :odegun, :vade, :sube, :depo, :pla, :no, :tarih, :not, :kosul, :proje)"));
        // The condition checks the open quantity again in the same statement, with a 0.000001
        // tolerance. Anything other than exactly one updated row fails the whole note.
        DbQuery deliver(m_link, QStringLiteral(
            "update TBLSIPATRA set FIRMA_DOVTUT = FIRMA_DOVTUT + :miktar where INCKEYNO = :key and STHAR_HTUR = 'H' "
            "and STHAR_GCMIK - FIRMA_DOVTUT >= :miktar - 0.000001"));
        // The depot balance is reduced by the delivered quantity. The number of affected rows is
        // not checked here.
        DbQuery stock(m_link, QStringLiteral(
            "update TB_STOKDEPO set BAKIYE = BAKIYE - :miktar where STOK_KODU = :kod and DEPO_KODU = :depo"));
        // For each line: mark the order line delivered, insert the movement, then reduce the depot
        // stock.
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const Line &l = *m_lines[i];
            deliver.bind(QStringLiteral("miktar"), l.miktar.toDouble()).bind(QStringLiteral("key"), keys[int(i)]).exec();
            if (deliver.rowsAffected() != 1)
                throw ErpError(QStringLiteral("Sipariş satırı teslim edilemedi: %1 / %2").arg(l.siparisNo).arg(l.siparisSira));
            line.bind(QStringLiteral("kod"), l.kod)
                .bind(QStringLiteral("no"), m_header.no)
                .bind(QStringLiteral("sira"), int(i) + 1)
                .bind(QStringLiteral("miktar"), l.miktar.toDouble())
                .bind(QStringLiteral("tarih"), dateText(tarih))
                .bind(QStringLiteral("nf"), l.netFiyat.toDouble())
                .bind(QStringLiteral("bf"), l.brut.toDouble())
                .bind(QStringLiteral("kdv"), kdvs[int(i)])
                .bind(QStringLiteral("i1"), l.isk[0].toDouble() / 100000.0)
                .bind(QStringLiteral("i2"), l.isk[1].toDouble())
                .bind(QStringLiteral("i3"), l.isk[2].toDouble())
                .bind(QStringLiteral("i4"), l.isk[3].toDouble())
                .bind(QStringLiteral("i5"), l.isk[4].toDouble())
                .bind(QStringLiteral("i6"), l.isk[5].toDouble())
                .bind(QStringLiteral("cari"), m_header.cari)
                .bind(QStringLiteral("sipno"), l.siparisNo)
                .bind(QStringLiteral("kn"), l.siparisSira)
                .bind(QStringLiteral("odegun"), l.odemeGunu)
                .bind(QStringLiteral("vade"), l.vade.isValid() ? QVariant(dateText(l.vade)) : QVariant())
                .bind(QStringLiteral("sube"), m_login.subeKodu)
                .bind(QStringLiteral("depo"), l.depo)
                .bind(QStringLiteral("pla"), m_header.plasiyer)
                .bind(QStringLiteral("not"), l.aciklama)
                .bind(QStringLiteral("kosul"), kosul)
                .bind(QStringLiteral("proje"), l.proje)
                .exec();
            stock.bind(QStringLiteral("miktar"), l.miktar.toDouble()).bind(QStringLiteral("kod"), l.kod)
                .bind(QStringLiteral("depo"), l.depo).exec();
        }
        // Only actions still in state A are closed. They record the closing user and the server's
        // time.
        for (const auto &[key, kapatan] : m_actions)
            DbQuery(m_link, QStringLiteral(
                "update tb_siparisbakiyeislem set durum='K', kapatan_kullanici=:kapatan, kapatma_tarihi=GETDATE() "
                "where inc_key_no=:key and durum='A'"))
                .bind(QStringLiteral("kapatan"), kapatan).bind(QStringLiteral("key"), key).exec();
        for (const auto &[siparisNo, kod] : m_pending) {
            try {
                DbQuery(m_link, QStringLiteral("delete from tb_siparis_temp where siparis_no=:siparis_no and stok_kodu=:stok_kodu"))
                    .bind(QStringLiteral("siparis_no"), siparisNo).bind(QStringLiteral("stok_kodu"), kod).exec();
            } catch (const DbError &) {
                // the pending copy is the program's convenience; a note is not refused for it
            }
        }
    }

    StatementEngine &m_link;
    CompanyLogin m_login;
    Header m_header;
    std::vector<std::unique_ptr<Line>> m_lines;
    bool m_conditions = false;
    QString m_autoSeries, m_autoNumber;
    // Stored in call order; repeated entries are kept and run again.
    QList<std::pair<int, QString>> m_actions;
    QList<std::pair<int, QString>> m_pending;
};

// The component's query object names the order-line and stock-movement tables SIPATRA and STHAR;
// in the ERP database they are TBLSIPATRA and TBLSTHAR. An update of either goes to the table itself
// (a view under the component's name would compile its update trigger for every statement).
QString onErpTables(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    // Only statements that begin with UPDATE followed by whitespace are examined. Any other
    // statement passes through unchanged.
    if (QStringView(sql).mid(i, 6).compare(u"UPDATE", Qt::CaseInsensitive) != 0 || i + 6 >= sql.size() || !sql.at(i + 6).isSpace())
        return sql;
    qsizetype from = i + 6;
    while (from < sql.size() && sql.at(from).isSpace())
        ++from;
    qsizetype to = from;
    // The table name must be letters, digits or underscores followed by whitespace. "update
    // dbo.STHAR set" stops at the dot and stays unchanged.
    while (to < sql.size() && (sql.at(to).isLetterOrNumber() || sql.at(to) == u'_'))
        ++to;
    if (to >= sql.size() || !sql.at(to).isSpace())
        return sql;
    const QStringView name = QStringView(sql).mid(from, to - from);
    // Only exact names are rewritten, ignoring case. "update sthar set x=1" becomes "update
    // TBLSTHAR set x=1", while "TBLSTHAR" is left alone.
    for (const char *table : {"SIPATRA", "STHAR"})
        if (name.compare(QLatin1StringView(table), Qt::CaseInsensitive) == 0)
            return sql.left(from) + QStringLiteral("TBL") + QLatin1StringView(table) + sql.mid(to);
    return sql;
}

class Query : public IQuery {
public:
    explicit Query(StatementEngine &link) : m_link(link) {}
    // Runs the statement without table renaming and returns the field of the first row as text, or
    // empty when there are no rows.
    QString fieldText(const QString &sql, const QString &field) override
    {
        const RowSet rows = m_link.execute(sql, {});
        if (rows.isEmpty())
            return QString();
        return asText(rows.value(0, field));
    }
    void exec(const QString &sql) override { m_link.execute(onErpTables(sql), {}); }

private:
    StatementEngine &m_link;
};

class Print : public IPrint {
public:
    Print(StatementEngine &link, PrintSink sink) : m_link(link), m_sink(std::move(sink)) {}
    void print(DocumentKind kind, const QString &no, const QString &cari) override
    {
        if (kind != DocumentKind::CustomerOrder && kind != DocumentKind::DeliveryNote)
            throw ErpError(QStringLiteral("Bu belge türü basılamıyor: %1").arg(int(kind)));
        // The report is built before the sink is checked, so a missing document reports its own
        // error even when no printer is set.
        const Report report = kind == DocumentKind::CustomerOrder ? CustomerOrderFormReport(m_link, no, cari)
                                                                  : DeliveryNoteFormReport(m_link, no, cari);
        if (!m_sink)
            throw ErpError(QStringLiteral("Yazıcı tanımlı değil"));
        m_sink(report);
    }

private:
    StatementEngine &m_link;
    PrintSink m_sink;
};

// Holds only the link and the print sink. Freeing it does nothing, so the session's free never
// fails with this kernel.
class Kernel : public IKernel {
public:
    Kernel(StatementEngine &link, PrintSink sink) : m_link(link), m_sink(std::move(sink)) {}

    // Checks that the link is open, the user is not blank and the branch is not negative. The
    // password is only carried in the stored login.
    std::unique_ptr<ICompany> openCompany(const CompanyLogin &login) override
    {
        if (!m_link.isOpen())
            throw ErpError(QStringLiteral("ERP bağlantısı açık değil"));
        if (login.kullanici.trimmed().isEmpty())
            throw ErpError(QStringLiteral("ERP kullanıcısı tanımlı değil"));
        if (login.subeKodu < 0)
            throw ErpError(QStringLiteral("Geçersiz şube kodu: %1").arg(login.subeKodu));
        auto c = std::make_unique<Company>();
        c->login = login;
        return c;
    }
    // Kind 2 gives a delivery document and kind 7 an order. Any other value cast into the enum
    // throws.
    std::unique_ptr<IFatura> newDocument(ICompany &company, DocumentKind kind) override
    {
        Company &c = companyOf(company);
        if (kind == DocumentKind::DeliveryNote)
            return std::make_unique<DeliveryDocument>(m_link, c.login);
        if (kind != DocumentKind::CustomerOrder)
            throw ErpError(QStringLiteral("Bu belge türü desteklenmiyor: %1").arg(int(kind)));
        return std::make_unique<OrderDocument>(m_link, c.login);
    }
    std::unique_ptr<IQuery> newQuery(ICompany &company) override
    {
        // Called only for its check, so a closed or foreign company is refused.
        companyOf(company);
        return std::make_unique<Query>(m_link);
    }
    std::unique_ptr<IPrint> newPrint(ICompany &company) override
    {
        companyOf(company);
        return std::make_unique<Print>(m_link, m_sink);
    }
    void free() override {}

private:
    StatementEngine &m_link;
    PrintSink m_sink;
};

} // namespace

// Every object made from this kernel holds a reference to the link, so the link must outlive the
// kernel and all of them.
std::unique_ptr<IKernel> CreateTableKernel(StatementEngine &erpLink, PrintSink printSink)
{
    return std::make_unique<Kernel>(erpLink, std::move(printSink));
}

bool IsDocumentNumber(const QString &no)
{
    // Only the length and the first character are checked; the digits are not.
    return no.size() == 15 && !no.at(0).isSpace();
}

// The digits after the first character are parsed. A last number that is not 15 characters long,
// or not numeric, restarts the count, so an empty last gives A00000000000001 for series A. Only
// the first character of the series is used.
QString NextDocumentNumber(const QString &series, const QString &last)
{
    qint64 n = 0;
    if (last.size() == 15) {
        bool ok = false;
        n = last.mid(1).toLongLong(&ok);
        if (!ok)
            n = 0;
    }
    return series.left(1) + QStringLiteral("%1").arg(n + 1, 14, 10, QLatin1Char('0'));
}

} // namespace varendo::erp
