/*
 * Writes the edge cases of the home screen's timed content for `today`: banners and footers that
 * end today or start at its last minute, a banner whose picture bytes are broken, and two
 * messages. Every time is an offset from the start of `today`, so two builds on the same day write
 * the same rows. Each picture is drawn by drawBanner and encoded by encodeImage before it is
 * bound, as JPG at quality 85 for banners and footers and as PNG for the picture message.
 */
#include "demo/demo_messaging.h"

#include "demo/demo_builder.h"
#include "demo/demo_pictures.h"

#include <QTime>

namespace varendo::server::demo {

// `today` must be valid: every start and end time below is derived from it.
void addMessagingSchedule(sqlite3 *db, const QDate &today)
{
    // 00:00 at the start of `today`; the later times are whole days or seconds added to it.
    const QDateTime midnight(today, QTime(0, 0));
    // The last minute of the day: not yet on the screen (the same data on every build of the day).
    const QDateTime lateToday(today, QTime(23, 59));
    Stmt banner(db,
                "INSERT INTO TB_BANNER(KONUM,BASLAMA_ZAMANI,BITIS_ZAMANI,RESIM,ARAMATEXT,MARKA,LINK,ISLINK,SIRA,ACIKLAMA) "
                "VALUES(?,?,?,?,?,?,?,?,?,?)");
    // Ends today: on the screen until midnight.
    banner.run("L", dts(midnight.addDays(-3)), dts(midnight), encodeImage(drawBanner(QStringLiteral("BUGUN SON GUN"), 1, 180, 360), "JPG", 85),
               "BUJİ", "", "", "A", 20, "Bugün son gün: bujilerde kampanya");
    // This right-hand banner ends at 23:00 today (23 × 3600 seconds after midnight), so it is
    // still running during the day.
    banner.run("R", dts(midnight.addDays(-2)), dts(midnight.addSecs(23 * 3600)),
               encodeImage(drawBanner(QStringLiteral("SON GUN RADYATOR"), 3, 180, 360), "JPG", 85), "RADYATÖR", "", "", "A", 21,
               "Radyatörlerde son gün");
    // Starts later today: not shown yet.
    banner.run("R", dts(lateToday), dts(midnight.addDays(20)),
               encodeImage(drawBanner(QStringLiteral("AKSAM FIRSATI"), 5, 180, 360), "JPG", 85), "AKÜ", "", "", "A", 22,
               "Akşam fırsatı");
    // A damaged picture: the strip leaves it out.
    banner.run("L", dts(midnight.addDays(-1)), dts(midnight.addDays(10)), QByteArrayLiteral("\xff\xd8\xff\xe0 damaged"), "FİLTRE", "",
               "", "A", 23, "Bozuk resim");

    Stmt footer(db,
                "INSERT INTO TB_FOOTER(BASLAMA_ZAMANI,BITIS_ZAMANI,RESIM,ARAMATEXT,MARKA,LINK,ISLINK,SIRA,ACIKLAMA) "
                "VALUES(?,?,?,?,?,?,?,?,?)");
    // Both footers are 900 × 90 pictures. This one runs from yesterday 00:00 to today 00:00; the
    // next starts at 23:59 and runs 30 days.
    footer.run(dts(midnight.addDays(-1)), dts(midnight), encodeImage(drawBanner(QStringLiteral("BUGUN SON GUN FILTRE SETI"), 4, 900, 90), "JPG", 85),
               "FİLTRE", "", "", "A", 10, "Filtre setinde son gün");
    footer.run(dts(lateToday), dts(midnight.addDays(30)), encodeImage(drawBanner(QStringLiteral("YAKINDA"), 0, 900, 90), "JPG", 85),
               "", "", "", "A", 11, "Yakında");

    Stmt mesaj(db,
               "INSERT INTO TB_MESAJ(TIP,BASLIK,ACIKLAMA,RESIM,YERI,HEDEF,CARI_KOD,PLASIYER_KODU,BASLAMA_ZAMANI,BITIS_ZAMANI,AKTIF) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,?)");
    // Both messages share one window, from three days before `today` to 30 days after it, and are
    // written with AKTIF = 1.
    const QString from = dts(midnight.addDays(-3)), to = dts(midnight.addDays(30));
    mesaj.run("R", "Plasiyer kampanyası", "Bu ay en çok satan plasiyere hediye çeki.",
              encodeImage(drawBanner(QStringLiteral("PLASIYER KAMPANYASI"), 2, 420, 260), "PNG"), "P", "P", "", "", from, to, 1);
    // An empty QByteArray is bound as the picture, so this reminder has no image; CARI_KOD holds
    // DEMO01, the only value that differs from the message above.
    mesaj.run("M", "Sipariş saatleri", "Cumartesi günü verilen siparişler pazartesi sevk edilir.", QByteArray(), "P", "M",
              "DEMO01", "", from, to, 1);
}

} // namespace varendo::server::demo
