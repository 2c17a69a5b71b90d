// Banners, footer, pop-up messages, card-payment notices, scrolling texts and salesperson notices.
//
// A banner (and a footer picture) is current from its start on until the end of the day its end
// falls on. Messages and scrolling texts follow one identity rule: a salesperson asks with PLAKODU
// (CARIKOD empty), a customer with CARIKOD (PLAKODU empty).

#include "procedure_registry.h"
#include "server_functions.h"

#include <QDate>
#include <QDateTime>

namespace varendo::server {

namespace {

// Rows per banner or footer page. IPOS is a row offset, so IPOS 20 gives the third page.
constexpr int kBannerPage = 10;

// NOW filters start times. TODAY is today's date, and an item passes while its end is on or after
// it. For example, a banner ending at 14:00 today is still shown at 18:00.
QVariantHash currentWindow()
{
    return {{QStringLiteral("NOW"), toServerDateTime(QDateTime::currentDateTime())},
            {QStringLiteral("TODAY"), toServerDateTime(QDate::currentDate())}};
}

RowSet bannerPage(ProcContext &ctx)
{
    QVariantHash p = currentWindow();
    // A negative offset is clamped to 0 so OFFSET never gets a negative value.
    p.insert(QStringLiteral("IPOS"), qMax(0, ctx.integer(u"IPOS")));
    p.insert(QStringLiteral("KONUM"), ctx.text(u"KONUM"));
    p.insert(QStringLiteral("N"), kBannerPage);
    return ctx.query(QStringLiteral(
                         "SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK FROM TB_BANNER "
                         "WHERE BASLAMA_ZAMANI <= :NOW AND BITIS_ZAMANI >= :TODAY AND KONUM = :KONUM "
                         "ORDER BY INCKEYNO LIMIT :N OFFSET :IPOS"),
                     p);
}

RowSet footerPage(ProcContext &ctx)
{
    QVariantHash p = currentWindow();
    p.insert(QStringLiteral("IPOS"), qMax(0, ctx.integer(u"IPOS")));
    p.insert(QStringLiteral("N"), kBannerPage);
    // Footers are listed newest first and have no KONUM filter, unlike banners.
    return ctx.query(QStringLiteral(
                         "SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK FROM TB_FOOTER "
                         "WHERE BASLAMA_ZAMANI <= :NOW AND BITIS_ZAMANI >= :TODAY "
                         "ORDER BY INCKEYNO DESC LIMIT :N OFFSET :IPOS"),
                     p);
}

// Who asks: the code the display record is kept under, and the audience condition on a table with
// HEDEF, CARI_KOD and PLASIYER_KODU.
struct Audience {
    // True when the call came with a salesperson code.
    bool salesperson = false;
    // The trimmed PLAKODU or CARIKOD, which is bound as :CODE.
    QString code;
};

Audience audienceOf(ProcContext &ctx)
{
    // A non-blank PLAKODU wins even when CARIKOD is also given.
    const QString pla = ctx.text(u"PLAKODU").trimmed();
    if (!pla.isEmpty())
        return {true, pla};
    return {false, ctx.text(u"CARIKOD").trimmed()};
}

// A salesperson sees targets H and P, never customer-addressed rows, and only general rows or rows
// addressed to their own code. A customer sees the mirror case with M. The alias lets TB_MESAJ and
// TB_YURUYENYAZI share the text. The caller must bind :CODE.
QString audienceCondition(const Audience &a, const QString &alias)
{
    if (a.salesperson)
        return QStringLiteral("%1.HEDEF IN ('H','P') AND %1.CARI_KOD = '' AND (%1.PLASIYER_KODU = '' OR %1.PLASIYER_KODU = :CODE)")
            .arg(alias);
    return QStringLiteral("%1.HEDEF IN ('H','M') AND %1.PLASIYER_KODU = '' AND (%1.CARI_KOD = '' OR %1.CARI_KOD = :CODE)")
        .arg(alias);
}

// Pending messages, addressed ones first. A start-up ("A") message is shown at every login; a
// periodic ("P") one until this user acknowledged it on this workstation.
RowSet getMessage(ProcContext &ctx)
{
    const Audience a = audienceOf(ctx);
    // Any YERI other than P, including empty, is treated as A.
    const QString yeri = ctx.text(u"YERI").trimmed().toUpper() == QLatin1String("P") ? QStringLiteral("P")
                                                                                       : QStringLiteral("A");
    // Without a code, the call returns an empty result with the columns and runs no query.
    if (a.code.isEmpty())
        return RowSet({QStringLiteral("INCKEYNO"), QStringLiteral("TIP"), QStringLiteral("ACIKLAMA"), QStringLiteral("RESIM")});
    QVariantHash p = currentWindow();
    p.insert(QStringLiteral("CODE"), a.code);
    p.insert(QStringLiteral("YERI"), yeri);
    p.insert(QStringLiteral("TERMINALNO"), ctx.integer(u"TERMINALNO"));
    QString sql = QStringLiteral(
                      "SELECT m.INCKEYNO, m.TIP, m.ACIKLAMA, m.RESIM FROM TB_MESAJ m "
                      "WHERE m.AKTIF = 1 AND m.BASLAMA_ZAMANI <= :NOW AND m.BITIS_ZAMANI >= :NOW "
                      "AND m.YERI IN (:YERI, 'B') AND %1 ")
                      .arg(audienceCondition(a, QStringLiteral("m")));
    if (yeri == QLatin1String("P"))
        sql += QStringLiteral("AND NOT EXISTS (SELECT 1 FROM tb_reklamdetay d WHERE d.reklam_id = m.INCKEYNO "
                              "AND d.musteri_id = :CODE AND d.terminal_no = :TERMINALNO) ");
    // The addressed-row test is 1 for addressed rows, so sorting it DESC puts them before general
    // ones.
    sql += QStringLiteral("ORDER BY (m.CARI_KOD <> '' OR m.PLASIYER_KODU <> '') DESC, m.INCKEYNO");
    return ctx.query(sql, p);
}

// Reminders: periodic messages this user acknowledged on this workstation before today come back
// once a day; showing one updates its display time.
RowSet getMessage2(ProcContext &ctx)
{
    const Audience a = audienceOf(ctx);
    // The empty result's column names follow this procedure's lower-case tip and inckeyno.
    if (a.code.isEmpty())
        return RowSet({QStringLiteral("tip"), QStringLiteral("inckeyno"), QStringLiteral("ACIKLAMA"), QStringLiteral("RESIM")});
    QVariantHash p = currentWindow();
    p.insert(QStringLiteral("CODE"), a.code);
    p.insert(QStringLiteral("TERMINALNO"), ctx.integer(u"TERMINALNO"));
    // A row needs an acknowledgement on this terminal and none with a display time today or later.
    return ctx.query(QStringLiteral(
                         "SELECT m.TIP AS tip, m.INCKEYNO AS inckeyno, m.ACIKLAMA, m.RESIM FROM TB_MESAJ m "
                         "WHERE m.AKTIF = 1 AND m.BASLAMA_ZAMANI <= :NOW AND m.BITIS_ZAMANI >= :NOW "
                         "AND m.YERI IN ('P', 'B') AND %1 "
                         "AND EXISTS (SELECT 1 FROM tb_reklamdetay d WHERE d.reklam_id = m.INCKEYNO "
                         "AND d.musteri_id = :CODE AND d.terminal_no = :TERMINALNO) "
                         "AND NOT EXISTS (SELECT 1 FROM tb_reklamdetay d WHERE d.reklam_id = m.INCKEYNO "
                         "AND d.musteri_id = :CODE AND d.terminal_no = :TERMINALNO AND d.GOSTERIM_ZAMANI >= :TODAY) "
                         "ORDER BY m.INCKEYNO")
                         .arg(audienceCondition(a, QStringLiteral("m"))),
                     p);
}

// The oldest card payment the staff has not been told about; telling marks it.
RowSet posMessage(ProcContext &ctx)
{
    // NULLIF turns an empty name into NULL, so a blank or missing customer name falls back to the
    // code.
    RowSet rows = ctx.query(QStringLiteral(
        "SELECT IFNULL(NULLIF(c.cari_isim, ''), p.CARI_KOD) AS CARI_ISIM, p.BANKAADI, p.TUTAR, p.INCKEYNO "
        "FROM TB_SANALPOS p LEFT JOIN tb_carisabit c ON c.cari_kod = p.CARI_KOD "
        "WHERE p.BASARILI = 1 AND p.BILDIRILDI = 0 ORDER BY p.ISLEMTARIHI, p.INCKEYNO LIMIT 1"));
    if (!rows.isEmpty())
        ctx.exec(QStringLiteral("UPDATE TB_SANALPOS SET BILDIRILDI = 1 WHERE INCKEYNO = :K"),
                 {{QStringLiteral("K"), rows.value(0, 3)}});
    return rows;
}

RowSet yuruyenYazi(ProcContext &ctx)
{
    // An empty code is still queried. The customer branch then matches only texts with empty
    // CARI_KOD.
    const Audience a = audienceOf(ctx);
    QVariantHash p = currentWindow();
    p.insert(QStringLiteral("CODE"), a.code);
    return ctx.query(QStringLiteral("SELECT y.yazi, y.sure FROM TB_YURUYENYAZI y "
                                    "WHERE y.BASLAMA_ZAMANI <= :NOW AND y.BITIS_ZAMANI >= :NOW AND %1 "
                                    "ORDER BY y.SIRA, y.INCKEYNO")
                         .arg(audienceCondition(a, QStringLiteral("y"))),
                     p);
}

RowSet plasiyerBildirim(ProcContext &ctx)
{
    // There is no audience filter here, only notices whose end is today or later, newest first.
    return ctx.query(QStringLiteral("SELECT BASLIK, ACIKLAMA FROM TB_PLASIYERBILDIRIM WHERE BITIS_ZAMANI >= :TODAY "
                                    "ORDER BY TARIH DESC, INCKEYNO DESC"),
                     currentWindow());
}

} // namespace

VARENDO_PROCEDURE_GROUP(presentation)
{
    registry.add({"ap_GetBannerTr", {{"KONUM", QMetaType::QString}, {"IPOS", QMetaType::Int}}, bannerPage});
    registry.add({"ap_GetFooterTr", {{"IPOS", QMetaType::Int}}, footerPage});
    registry.add({"ap_GetMessage",
                  {{"PLAKODU", QMetaType::QString},
                   {"CARIKOD", QMetaType::QString},
                   {"TERMINALNO", QMetaType::Int},
                   {"YERI", QMetaType::QString}},
                  getMessage});
    registry.add({"ap_GetMessage2",
                  {{"PLAKODU", QMetaType::QString}, {"CARIKOD", QMetaType::QString}, {"TERMINALNO", QMetaType::Int}},
                  getMessage2});
    registry.add({"ap_PosMessage", {}, posMessage, ProcedureDef::Writes});
    registry.add({"ap_GetYuruyenYazi", {{"PLAKODU", QMetaType::QString}, {"CARIKOD", QMetaType::QString}}, yuruyenYazi});
    registry.add({"ap_PlasiyerBildirim", {}, plasiyerBildirim});
}

} // namespace varendo::server
