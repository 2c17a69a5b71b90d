/*
 * Describes each sales and customer report as plain data, and turns one description plus the
 * signed-in user and the form's inputs into a statement with its bound parameters. The report
 * table is built once and looked up by page name. DefaultReportInputs seeds the form,
 * PlanReportCall decides whether the call runs and fills its binds, PlanDetailCall reuses those
 * binds for the detail grid, and RunReportCall executes the plan. The salesperson helpers and the
 * quick customer query follow the same rule: a user with a salesperson code only ever sees that
 * code.
 */
#include "field_reports.h"

#include "ansi_text.h"
#include "db_query.h"
#include "program_user.h"

#include <QDateTime>

namespace varendo {

// A user without a salesperson code binds a null QVariant rather than an empty string; otherwise
// their own code is bound.
QVariant PlasiyerScope(const TProgramUser &user)
{
    return user.CariPlasiyerKodu.isEmpty() ? QVariant() : QVariant(user.CariPlasiyerKodu);
}

// An unrestricted user may pick from every code; a user with a code gets a one-element list
// holding their own code, even when allCodes does not contain it.
QStringList ChoosableSalespeople(const TProgramUser &user, const QStringList &allCodes)
{
    if (user.CariPlasiyerKodu.isEmpty())
        return allCodes;
    return {user.CariPlasiyerKodu};
}

QStringList LoadSalespersonCodes(StatementEngine &db)
{
    // GROUP BY gives one row per code, and the ISNULL test drops null and empty codes; only
    // PLASIYER_KODU is read, so the PLS1 alias is not used here.
    DbQuery q(db, QStringLiteral("SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM TB_CARISABIT WHERE ISNULL(PLASIYER_KODU,'') "
                                 "<> '' GROUP BY (PLASIYER_KODU) ORDER BY (PLASIYER_KODU)"));
    q.exec();
    QStringList codes;
    while (q.next())
        codes << q.text(u"PLASIYER_KODU");
    return codes;
}

// Built on the first call and kept as a function-local static; the twelve names are in calendar
// order.
const QStringList &MonthNames()
{
    static const QStringList names = {
        QStringLiteral("Ocak"),  QStringLiteral("Şubat"),   QStringLiteral("Mart"),   QStringLiteral("Nisan"),
        QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
        QStringLiteral("Eylül"), QStringLiteral("Ekim"),    QStringLiteral("Kasım"),  QStringLiteral("Aralık")};
    return names;
}

namespace {

const char *kMoney = ",0.00;-,0.00";
const char *kFooter = "#,###.##";

// Footer total for a column, captioned "Toplam" unless another text is given; an empty text, as in
// the order analysis, shows the figure alone.
GridSummary sum(const QString &field, const QString &text = QStringLiteral("Toplam"))
{
    GridSummary s;
    s.fieldName = field;
    s.displayText = text;
    s.kind = SummaryKind::Sum;
    s.format = QString::fromLatin1(kFooter);
    return s;
}

// Row counter for the footer, shown as a whole number.
GridSummary count(const QString &field, const QString &text)
{
    GridSummary s;
    s.fieldName = field;
    s.displayText = text;
    s.kind = SummaryKind::Count;
    s.format = QStringLiteral("0");
    return s;
}

// The fourth member is true only for money columns, which col leaves false; captions are decoded
// as UTF-8 because they carry Turkish letters, while field names are Latin-1.
FieldReportColumn money(const char *caption, const char *field, int width)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width, true};
}

FieldReportColumn col(const char *caption, const char *field, int width = 100)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width, false};
}

// A date column, shown as 31.12.2026 (with the time: 31.12.2026 14:05).
FieldReportColumn date(const char *caption, const char *field, bool withTime = false)
{
    // The width grows from 85 to 125 when the time is shown; the format strings are passed on as
    // written.
    return {QString::fromUtf8(caption), QString::fromLatin1(field), withTime ? 125 : 85, false,
            withTime ? QStringLiteral("dd.mm.yyyy hh:nn") : QStringLiteral("dd.mm.yyyy")};
}

// PRIM must remain the last column: DefaultReportInputs recognises premium reports by the field of
// the last column.
QList<FieldReportColumn> premiumColumns()
{
    return {col("Tipi", "TIPI", 95),      col("Belge No", "BELGE_NO", 125), date("Tarih", "TARIH"),
            date("Vade", "VADE_TARIHI"),  col("Cari Kod", "CARI_KOD", 80), col("Cari İsim", "CARI_ISIM", 250),
            col("Açıklama", "ACIKLAMA", 165), money("Tutar", "TUTAR", 125), money("Prim", "PRIM", 125)};
}

QList<FieldReportColumn> onlineColumns()
{
    return {col("Cari Kodu", "cari_kod"),         col("Cari Adı", "cari_isim", 250), col("İp Adresi", "UIP", 110),
            col("Terminal", "UTERM", 60),         col("Versiyon", "UVERSIYON", 70), col("Sorgu Adedi", "SORGU_SAYISI", 80),
            col("Aktif Sure (dk)", "AKTIF_SURE", 90), date("Bağlantı Başlangıcı", "UTIME", true), col("Süre", "PERIOD", 90)};
}

// Two columns, brand and one money figure, shared by the sales and purchase brand reports.
QList<FieldReportColumn> brandColumns(const char *caption, const char *field)
{
    return {col("MARKA", "marka", 200), money(caption, field, 150)};
}

// chosen switches three things together: the caption, whether the salesperson comes from the user
// or from the picker, and which rows open an invoice.
ReportDefinition premium(const QString &page, const QString &button, const QString &grid, bool chosen)
{
    ReportDefinition r;
    r.page = page;
    r.caption = chosen ? QStringLiteral("Tüm Plasiyer Prim Hesabı") : QStringLiteral("Plasiyer Prim Hesabı");
    r.button = button;
    r.grid = grid;
    // Dates reports bind periodParams in order, so :BASLAMA gets the start date and :BITIS the end
    // date.
    r.statement = QStringLiteral("EXEC ap_PlasiyerPrim :PLASIYERKODU,:BASLAMA,:BITIS");
    r.scopeParam = QStringLiteral(":PLASIYERKODU");
    r.periodParams = {QStringLiteral(":BASLAMA"), QStringLiteral(":BITIS")};
    r.period = ReportPeriod::Dates;
    r.scope = chosen ? ReportScope::Chosen : ReportScope::User;
    r.onlyLoggedIn = true;
    r.columns = premiumColumns();
    r.summaries = {sum(QStringLiteral("TUTAR")), sum(QStringLiteral("PRIM"))};
    r.invoice = chosen ? ReportDefinition::Invoice::BelgeHareketi : ReportDefinition::Invoice::SatisPrim;
    // Row fields that identify the document when a row opens an invoice.
    r.invoiceFields = {QStringLiteral("BELGE_NO"), QStringLiteral("CARI_KOD"), QStringLiteral("TARIH"),
                       QStringLiteral("CARI_ISIM")};
    return r;
}

// No period parameters; :COMPANY is listed in extraParams so PlanReportCall binds the company
// input to it.
ReportDefinition online(const QString &page, const QString &button, const QString &grid)
{
    ReportDefinition r;
    r.page = page;
    r.caption = QStringLiteral("Online Müşteri");
    r.button = button;
    r.grid = grid;
    r.statement = QStringLiteral("EXEC ap_OnlineMusteri :PLASIYERKODU,:COMPANY");
    r.scopeParam = QStringLiteral(":PLASIYERKODU");
    r.scope = ReportScope::User;
    r.extraParams = {QStringLiteral(":COMPANY")};
    r.columns = onlineColumns();
    r.summaries = {count(QStringLiteral("cari_kod"), QStringLiteral("Adet"))};
    return r;
}

// Month-based brand sales, shared by the salesperson page with User scope and the staff page with
// Chosen scope.
ReportDefinition brandSales(const QString &page, const QString &caption, const QString &button, const QString &grid,
                            ReportScope scope)
{
    ReportDefinition r;
    r.page = page;
    r.caption = caption;
    r.button = button;
    r.grid = grid;
    r.statement = QStringLiteral("EXEC ap_PlsMarkaAnaliz :PLASIYERKODU,:STARTMONTH,:ENDMONTH");
    r.scopeParam = QStringLiteral(":PLASIYERKODU");
    r.periodParams = {QStringLiteral(":STARTMONTH"), QStringLiteral(":ENDMONTH")};
    r.period = ReportPeriod::Months;
    r.scope = scope;
    r.waitWindow = true;
    r.columns = brandColumns("SATIŞ TUTARI", "satis_tutari");
    r.summaries = {sum(QStringLiteral("satis_tutari"))};
    return r;
}

// The order of this list is the order FieldReports returns. Page names must stay unique, because
// FindFieldReport returns only the first match.
QList<ReportDefinition> buildReports()
{
    QList<ReportDefinition> list;
    {
        ReportDefinition r;
        r.page = QStringLiteral("tabBugunSiparis");
        r.caption = QStringLiteral("Plasiyer Sipariş Analiz");
        r.button = QStringLiteral("btnPAnalizGetir");
        r.grid = QStringLiteral("grdPAnaliz");
        r.statement = QStringLiteral("EXEC ap_SiparisAnaliz :PLASIYERKODU,:BASLANGIC,:BITIS");
        r.scopeParam = QStringLiteral(":PLASIYERKODU");
        r.periodParams = {QStringLiteral(":BASLANGIC"), QStringLiteral(":BITIS")};
        r.period = ReportPeriod::Dates;
        r.scope = ReportScope::User;
        r.columns = {col("Bölge", "KOD1"),           col("Siparis No", "siparis_no", 80),
                     col("Cari Plasiyer Kodu", "PLSKODU", 130), col("Cari Kod", "cari_kod"),
                     col("Cari İsim", "cari_isim", 220), date("Tarih", "tarih", true),
                     col("Sevk Tipi", "SEVKTIPI", 70), col("Sevk Firma", "SEVKFIRMA", 130),
                     col("Entegre No", "entegre_no", 120), col("Onaylanmışmı?", "onaylanmis", 90),
                     col("Plasiyermi?", "plasiyermi", 80), col("Plasiyer Kodu", "plasiyer_kodu", 90),
                     money("Genel Toplam", "genel_toplam", 110), col("Mesaj", "siparis_not", 200),
                     col("Not ?", "IS_NOT", 50), col("Yanıt", "siparis_yanit", 200)};
        // The order total has no caption text; the order count is shown as "Adet".
        r.summaries = {sum(QStringLiteral("genel_toplam"), QString()), count(QStringLiteral("siparis_no"), QStringLiteral("Adet"))};
        // PlanDetailCall copies every master bind, so the detail statement must take the same
        // parameters as the master. The detail grid is linked to the master by detailKey.
        r.detailStatement = QStringLiteral("EXEC ap_SiparisAnalizDetay :PLASIYERKODU,:BASLANGIC,:BITIS");
        r.detailGrid = QStringLiteral("grdPAnalizDetay");
        r.detailKey = QStringLiteral("siparis_no");
        r.detailColumns = {col("Stok Kodu", "stok_kodu", 130), col("Stok Adı", "stok_adi", 220),
                           col("Cari Kodu", "CARI_KODU"),      col("Miktar", "miktar", 60),
                           col("Stok Durumu", "STOK_DURUM", 80), col("İsk 1", "ISK1", 45),
                           col("İsk 2", "ISK2", 45),           col("İsk 3", "ISK3", 45),
                           col("İsk 4", "ISK4", 45),           col("İsk 5", "ISK5", 45),
                           col("İsk 6", "ISK6", 45),           col("Kaydeden", "KAYIT_ID", 80),
                           col("Gönderen", "GONDEREN_ID", 80), money("Net Fiyat", "net_fiat", 90),
                           money("Net Tutar", "nettutar", 100), money("Kdv Dahil Net Tutar ", "kdvnettutar", 120)};
        list << r;
    }
    // The same premium report appears on two pages here, once limited to the user and once for a
    // picked salesperson, and again on the staff page.
    list << premium(QStringLiteral("tabPlsPrim"), QStringLiteral("btnPlasiyerPrim"), QStringLiteral("grdPlsPrim"), false);
    list << premium(QStringLiteral("tabPlsTumPrim"), QStringLiteral("btnTumPlsPrim"), QStringLiteral("grdPlsTumPrim"), true);
    {
        ReportDefinition r;
        r.page = QStringLiteral("tabPlsSanalPos");
        r.caption = QStringLiteral("Sanal POS Raporu");
        r.button = QStringLiteral("btnPlsSanalPos");
        r.grid = QStringLiteral("grdPlsSanalPos");
        r.statement = QStringLiteral("EXEC ap_SanalPOSOdeme :PLASIYERKODU,:BASLAMA,:BITIS");
        r.scopeParam = QStringLiteral(":PLASIYERKODU");
        r.periodParams = {QStringLiteral(":BASLAMA"), QStringLiteral(":BITIS")};
        r.period = ReportPeriod::Dates;
        r.scope = ReportScope::User;
        r.onlyLoggedIn = true;
        r.columns = {col("Cari Kod", "cari_kod"),           col("Cari İsim", "cari_isim", 300),
                     col("Plasiyer", "PLASIYER_KODU", 70),  date("Tarih", "ISLEMTARIHI", true),
                     col("Banka", "BANKAADI", 200),         col("Taksit", "TAKSITSAYISI", 50),
                     col("Kart Sahibi", "KARTUZERINDEKIISIM", 190), col("3D", "IS3D", 35), money("Tutar", "TUTAR", 110)};
        // A single footer total over TUTAR, with no count.
        r.summaries = {sum(QStringLiteral("TUTAR"))};
        list << r;
    }
    {
        ReportDefinition r;
        r.page = QStringLiteral("tabBekleyenIrsaliyeler");
        r.caption = QStringLiteral("Bekleyen İrsaliyeler");
        r.button = QStringLiteral("btnPlasiyerIrsaliye");
        r.grid = QStringLiteral("grdBekleyenIrsaliye");
        r.statement = QStringLiteral("EXEC ap_PlsIrsaliye :PLASIYERKODU");
        r.scopeParam = QStringLiteral(":PLASIYERKODU");
        r.scope = ReportScope::User;
        r.onlyLoggedIn = true;
        r.columns = {date("Tarih", "TARIH"),         col("Belge No", "FATIRS_NO", 135), col("Sevk Tipi", "ACIK4", 135),
                     col("Cari Kod", "CARI_KODU", 80), col("Cari İsim", "CARI_ISIM", 230), col("Plasiyer Kodu", "PLA_KODU", 95),
                     col("Sevk No", "ACIKLAMA", 135), col("Kalem Adedi", "FATKALEM_ADEDI", 85),
                     money("Genel toplam", "GENELTOPLAM", 120)};
        r.summaries = {sum(QStringLiteral("GENELTOPLAM")), count(QStringLiteral("TARIH"), QStringLiteral("Adet"))};
        // Every row of this grid opens its invoice, identified by the four fields below.
        r.invoice = ReportDefinition::Invoice::AllRows;
        r.invoiceFields = {QStringLiteral("FATIRS_NO"), QStringLiteral("CARI_KODU"), QStringLiteral("TARIH"),
                           QStringLiteral("CARI_ISIM")};
        list << r;
    }
    list << brandSales(QStringLiteral("tabPlsMarkaSatis"), QStringLiteral("Marka Satış Analizi"),
                       QStringLiteral("btnMarkaPlasiyer"), QStringLiteral("grdPlsMarkaSatis"), ReportScope::User);
    {
        ReportDefinition r;
        r.page = QStringLiteral("tabPlsTahsilatIade");
        r.caption = QStringLiteral("Tahsilat ve İade Analizi");
        r.button = QStringLiteral("btnTahsilatAnalizi");
        r.grid = QStringLiteral("grdTahsilatAnalizi");
        r.statement = QStringLiteral("EXEC ap_PlsOdemeAnalizi :PLASIYERKODU,:BAS,:BIT");
        r.scopeParam = QStringLiteral(":PLASIYERKODU");
        r.periodParams = {QStringLiteral(":BAS"), QStringLiteral(":BIT")};
        r.period = ReportPeriod::Months;
        r.scope = ReportScope::User;
        // No summaries; the statement returns label and percentage rows.
        r.columns = {col("Tahsilat ve İadenin Toplam satışa Oranı", "ISLEM", 300), col("Yüzde", "MIKTAR", 100)};
        list << r;
    }
    list << online(QStringLiteral("tabPlsOnlineMusteri"), QStringLiteral("btnUpdate"), QStringLiteral("grdOnlineMusteri"));
    // Staff page.
    list << brandSales(QStringLiteral("tabSdMarkaSatis"), QStringLiteral("Marka Satiş Analizi"),
                       QStringLiteral("btnMarkaAnaliz"), QStringLiteral("grdSdMarkaSatis"), ReportScope::Chosen);
    {
        ReportDefinition r;
        r.page = QStringLiteral("tabSdMarkaAlis");
        r.caption = QStringLiteral("Marka Alış Analizi");
        r.button = QStringLiteral("btnMarkaAlisGetir");
        r.grid = QStringLiteral("grdSdMarkaAlis");
        // No scope parameter is set here: the statement takes only the two months, so no
        // salesperson code is bound.
        r.statement = QStringLiteral("EXEC ap_MarkaAlisAnaliz :STARTMONTH,:ENDMONTH");
        r.periodParams = {QStringLiteral(":STARTMONTH"), QStringLiteral(":ENDMONTH")};
        r.period = ReportPeriod::Months;
        r.columns = brandColumns("ALIŞ TUTARI", "alis_tutari");
        r.summaries = {sum(QStringLiteral("alis_tutari"))};
        list << r;
    }
    list << online(QStringLiteral("tabSdOnlineMusteri"), QStringLiteral("btnSdUpdate"), QStringLiteral("grdSdOnlineMusteri"));
    list << premium(QStringLiteral("tabSdTumPrim"), QStringLiteral("btnSdTumPlsPrim"), QStringLiteral("grdSdTumPrim"), true);
    // The customer's own brand analysis ("Stok").
    {
        ReportDefinition r;
        r.page = QStringLiteral("tabMarkaSatis");
        r.caption = QStringLiteral("Marka Satış Analizi");
        r.button = QStringLiteral("btnMarkaSatis");
        r.grid = QStringLiteral("grdMarkaSatis");
        // Bound from the user's own customer code; PlanReportCall skips the call when the user has
        // none.
        r.statement = QStringLiteral("EXEC ap_CariMarkaAnaliz :CARIKOD,:STARTMONTH,:ENDMONTH");
        r.scopeParam = QStringLiteral(":CARIKOD");
        r.periodParams = {QStringLiteral(":STARTMONTH"), QStringLiteral(":ENDMONTH")};
        r.period = ReportPeriod::Months;
        r.scope = ReportScope::CustomerCode;
        r.waitWindow = true;
        r.columns = brandColumns("SATIŞ TUTARI", "satis_tutari");
        r.summaries = {sum(QStringLiteral("satis_tutari"))};
        r.detailStatement = QStringLiteral("EXEC ap_CariMarkaAnalizDetay :CARIKOD,:STARTMONTH,:ENDMONTH");
        r.detailGrid = QStringLiteral("grdMarkaSatisDetay");
        // Detail rows are keyed by brand, so choosing a brand in the master grid selects its stock
        // lines.
        r.detailKey = QStringLiteral("MARKA");
        r.detailColumns = {col("Stok Kodu", "STOK_KODU", 140), col("Stok Adı", "STOK_ADI", 260),
                           col("Toplam Miktar", "MIKTAR", 100)};
        list << r;
    }
    return list;
}

} // namespace

// Built on the first call; as a function-local static the list lives until exit, so references and
// pointers into it stay valid.
const QList<ReportDefinition> &FieldReports()
{
    static const QList<ReportDefinition> reports = buildReports();
    return reports;
}

// Linear search by page name; returns nullptr when no report has that page.
const ReportDefinition *FindFieldReport(const QString &page)
{
    for (const ReportDefinition &r : FieldReports())
        if (r.page == page)
            return &r;
    return nullptr;
}

// An out-of-range row never opens an invoice. Otherwise the report's invoice rule decides from the
// row's own TIPI or HAREKET_TURU value.
bool RowOpensInvoice(const ReportDefinition &report, const RowSet &rows, int row)
{
    if (row < 0 || row >= rows.rowCount())
        return false;
    switch (report.invoice) {
    case ReportDefinition::Invoice::None:
        return false;
    case ReportDefinition::Invoice::AllRows:
        return true;
    case ReportDefinition::Invoice::SatisPrim:
        return asText(rows.value(row, u"TIPI")) == QLatin1String("Satis Prim");
    case ReportDefinition::Invoice::BelgeHareketi: {
        const QString tur = asText(rows.value(row, u"HAREKET_TURU"));
        return tur == QLatin1String("B") || tur == QLatin1String("C");
    }
    }
    // Reached only by a value outside the enum.
    return false;
}

// Worked example for 15.03.2026: a premium report gets from 01.02.2026 and to 15.03.2026; any
// other report gets both dates as 15.03.2026. Both months start at March (3).
ReportInputs DefaultReportInputs(const ReportDefinition &report, const QDate &today)
{
    ReportInputs in;
    in.to = today;
    // Premium reports are recognised by the shape of their columns, not by a flag; an empty column
    // list counts as not premium.
    const bool premium = !report.columns.isEmpty() && report.columns.last().field == QLatin1String("PRIM");
    in.from = premium ? QDate(today.year(), today.month(), 1).addMonths(-1) : today;
    in.startMonth = today.month();
    in.endMonth = today.month();
    return in;
}

// Every early return leaves the call without runs set to true and with only the binds made so far,
// so callers must check runs before executing.
ReportCall PlanReportCall(const ReportDefinition &report, const TProgramUser &user, bool loggedIn,
                          const ReportInputs &inputs)
{
    ReportCall call;
    if (report.onlyLoggedIn && !loggedIn)
        return call;
    switch (report.scope) {
    case ReportScope::None:
        break;
    case ReportScope::User:
        call.binds.insert(report.scopeParam, PlasiyerScope(user));
        break;
    // A blank choice does not run. A user with a salesperson code may only name that code,
    // compared case-insensitively; the trimmed text is what gets bound.
    case ReportScope::Chosen:
        if (inputs.chosenSalesperson.trimmed().isEmpty())
            return call;
        // A salesperson with a scope can only ask for their own figures.
        if (!user.CariPlasiyerKodu.isEmpty()
            && inputs.chosenSalesperson.compare(user.CariPlasiyerKodu, Qt::CaseInsensitive) != 0)
            return call;
        call.binds.insert(report.scopeParam, inputs.chosenSalesperson.trimmed());
        break;
    case ReportScope::CustomerCode:
        // CustomerCode reports need a user tied to a customer; without one nothing runs.
        if (user.CariKodu.isEmpty())
            return call;
        call.binds.insert(report.scopeParam, user.CariKodu);
        break;
    }
    // Both Dates and Months require periodParams to hold at least two names, since at() is used.
    // Both dates are bound at midnight, so the end date is the start of that day.
    if (report.period == ReportPeriod::Dates) {
        call.binds.insert(report.periodParams.at(0), QDateTime(inputs.from, QTime(0, 0)));
        call.binds.insert(report.periodParams.at(1), QDateTime(inputs.to, QTime(0, 0)));
    } else if (report.period == ReportPeriod::Months) {
        call.binds.insert(report.periodParams.at(0), inputs.startMonth);
        call.binds.insert(report.periodParams.at(1), inputs.endMonth);
    }
    // Only reports that list :COMPANY get the company input bound.
    if (report.extraParams.contains(QStringLiteral(":COMPANY")))
        call.binds.insert(QStringLiteral(":COMPANY"), inputs.company);
    call.statement = report.statement;
    call.runs = true;
    return call;
}

// The detail call takes the master's binds unchanged and runs only when the master runs and a
// detail statement exists.
ReportCall PlanDetailCall(const ReportDefinition &report, const ReportCall &master)
{
    ReportCall call = master;
    call.statement = report.detailStatement;
    call.runs = master.runs && !report.detailStatement.isEmpty();
    return call;
}

RowSet RunReportCall(StatementEngine &db, const ReportCall &call)
{
    // Each bind is applied by name, so the map may hold its entries in any order.
    DbQuery q(db, call.statement);
    for (auto it = call.binds.cbegin(); it != call.binds.cend(); ++it)
        q.bind(it.key(), it.value());
    return q.exec();
}

// Builds the customer list with each balance and an ageing figure for the given overdue days. The
// filter adds at most one condition, and each non-blank restriction is appended verbatim as a
// further SQL line.
QuickCustomerQuery BuildQuickCustomerQuery(QuickCustomerFilter filter, const QString &searchText,
                                           const QStringList &restrictions, int vadeGecmisGun,
                                           const QString &databaseName)
{
    QuickCustomerQuery q;
    QStringList lines;
    // WHERE 1=1 lets each following line begin with AND, whichever of them are present.
    lines << QStringLiteral("SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) "
                            "as GECIKME from VW_CARIBAKIYE WHERE 1=1");
    switch (filter) {
    case QuickCustomerFilter::All:
        break;
    case QuickCustomerFilter::Basket:
        lines << QStringLiteral("AND CARI_KOD IN (SELECT CARI_KODU FROM TB_SEPET)");
        break;
    case QuickCustomerFilter::Search:
        lines << QStringLiteral("AND CARI_KOD + CARI_ISIM LIKE :ARA");
        // The search text goes through ToLatinChars and is wrapped in % on both sides, then
        // matched against the code and the name joined together.
        q.binds.insert(QStringLiteral(":ARA"), QString(QStringLiteral("%") + ToLatinChars(searchText) + QStringLiteral("%")));
        break;
    case QuickCustomerFilter::Online:
        // Keeps customers with a live connection to the named database: the part of program_name
        // before the first ".t" must equal the customer code.
        lines << QStringLiteral("AND CARI_KOD IN (SELECT CARI_KOD\tfrom master.sys.dm_exec_connections")
              << QStringLiteral("inner join master.sys.sysprocesses on (spid = session_id)")
              << QStringLiteral("INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = "
                                "TB_CARISABIT.CARI_KOD)")
              << QStringLiteral("AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE '%.t%')");
        q.binds.insert(QStringLiteral(":DBFILTER"), databaseName);
        break;
    }
    for (const QString &r : restrictions)
        if (!r.trimmed().isEmpty())
            lines << r;
    // ORDER BY comes after the restrictions, so they always stay inside the WHERE clause.
    lines << QStringLiteral("ORDER BY CARI_KOD");
    // :VADE is bound for every filter, since the selected ageing column always uses it.
    q.binds.insert(QStringLiteral(":VADE"), vadeGecmisGun);
    // Lines are joined with newlines, so each appended line must be a complete clause.
    q.statement = lines.join(u'\n');
    return q;
}

} // namespace varendo
