/*
 * Holds the SQL texts and the small functions that turn a user into a message identity, fetch
 * pop-up messages, card-payment notices and scrolling texts, and record that a message was shown.
 * Each function builds a DbQuery on the given engine, binds named parameters, and reads either the
 * first row or the whole row set. FetchMessage fills yeri and islem, so that RecordDisplay can
 * later choose between insert, update and nothing.
 */
#include "message_rules.h"

#include "db_query.h"
#include "program_user.h"
#include "row_set.h"

#include <QLocale>

namespace varendo {

const char *const kGetMessageSql = "EXEC ap_GetMessage :PLAKODU,:CARIKOD,:TERMINALNO,:YERI";
const char *const kGetMessage2Sql = "EXEC ap_GetMessage2 :PLAKODU,:CARIKOD,:TERMINALNO";
const char *const kReklamDetayInsertSql = "insert into tb_reklamdetay(reklam_id,terminal_no,musteri_id)\n"
                                          "values(:reklam_id,:terminal_no,:musteri_id)";
const char *const kReklamDetayUpdateSql = "UPDATE TB_REKLAMDETAY SET GOSTERIM_ZAMANI = GETDATE() WHERE REKLAM_ID=:REKLAM_ID "
                                          "AND TERMINAL_NO=:TERMINAL_NO AND MUSTERI_ID=:MUSTERI_ID";
const char *const kPosMessageSql = "EXEC ap_PosMessage";
const char *const kYuruyenYaziSql = "EXEC ap_GetYuruyenYazi :PLAKODU,:CARIKOD";
const char *const kPlasiyerBildirimSql = "EXEC ap_PlasiyerBildirim";

// A salesperson is identified by PlasiyerKodu and a customer by CariKodu; musteriId always repeats
// whichever code is sent, so the display record matches the query.
MessageIdentity IdentityOf(const TProgramUser &user)
{
    MessageIdentity who;
    who.terminalNo = user.TerninalNo;
    if (user.isSalesperson()) {
        who.plaKodu = user.PlasiyerKodu;
        who.musteriId = user.PlasiyerKodu;
    } else {
        who.cariKod = user.CariKodu;
        who.musteriId = user.CariKodu;
    }
    return who;
}

std::optional<MessageRow> FetchMessage(StatementEngine &db, MessageCheck check, const MessageIdentity &who)
{
    // The reminder procedure takes no :YERI, so that parameter is bound only for the startup and
    // periodic checks.
    DbQuery q(db, QString::fromLatin1(check == MessageCheck::Reminder ? kGetMessage2Sql : kGetMessageSql));
    q.bind(QStringLiteral(":PLAKODU"), who.plaKodu);
    q.bind(QStringLiteral(":CARIKOD"), who.cariKod);
    q.bind(QStringLiteral(":TERMINALNO"), who.terminalNo);
    if (check != MessageCheck::Reminder)
        q.bind(QStringLiteral(":YERI"), check == MessageCheck::Startup ? QStringLiteral("A") : QStringLiteral("P"));
    q.exec();
    // Only the first row is used; an empty result gives no message.
    if (!q.next())
        return std::nullopt;
    MessageRow m;
    m.key = q.integer(u"inckeyno");
    m.tip = q.text(u"tip").trimmed();
    // ACIKLAMA and RESIM are read only when the result has those columns; otherwise they stay
    // empty.
    if (q.hasColumn(u"ACIKLAMA"))
        m.aciklama = q.text(u"ACIKLAMA");
    if (q.hasColumn(u"RESIM"))
        m.resim = q.value(u"RESIM").toByteArray();
    // yeri and islem come from the check, not from the row: Startup gives A/INSERT, Periodic
    // P/INSERT and Reminder P/UPDATE.
    m.yeri = check == MessageCheck::Startup ? QStringLiteral("A") : QStringLiteral("P");
    m.islem = check == MessageCheck::Reminder ? QStringLiteral("UPDATE") : QStringLiteral("INSERT");
    return m;
}

void RecordDisplay(StatementEngine &db, const MessageRow &message, const MessageIdentity &who)
{
    // Start-up messages (yeri "A") are never recorded; the rest are inserted or updated under the
    // message key, the terminal and musteriId.
    if (message.yeri != QLatin1String("P"))
        return;
    if (message.islem == QLatin1String("INSERT")) {
        DbQuery q(db, QString::fromLatin1(kReklamDetayInsertSql));
        q.bind(QStringLiteral(":reklam_id"), message.key);
        q.bind(QStringLiteral(":terminal_no"), who.terminalNo);
        q.bind(QStringLiteral(":musteri_id"), who.musteriId);
        q.exec();
    } else {
        DbQuery q(db, QString::fromLatin1(kReklamDetayUpdateSql));
        q.bind(QStringLiteral(":REKLAM_ID"), message.key);
        q.bind(QStringLiteral(":TERMINAL_NO"), who.terminalNo);
        q.bind(QStringLiteral(":MUSTERI_ID"), who.musteriId);
        q.exec();
    }
}

QString PosCountText(double amount)
{
    // This uses Turkish grouping and decimal signs with two fixed decimals: 1500.5 becomes
    // "1.500,50".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(amount, 'f', 2) + QStringLiteral(" TL Ödeme");
}

std::optional<PosNotice> FetchPosNotice(StatementEngine &db)
{
    DbQuery q(db, QString::fromLatin1(kPosMessageSql));
    const RowSet &rows = q.exec();
    // No rows, or fewer than three columns, means no notice; only row 0 is read.
    if (rows.isEmpty() || rows.columnCount() < 3)
        return std::nullopt;
    PosNotice n;
    n.message = asText(rows.value(0, 0)) + QLatin1Char(' ') + asText(rows.value(0, 1));
    n.countText = PosCountText(asReal(rows.value(0, 2)));
    return n;
}

// Unlike the message checks, the terminal number is not sent here.
RowSet FetchScrollingTexts(StatementEngine &db, const MessageIdentity &who)
{
    DbQuery q(db, QString::fromLatin1(kYuruyenYaziSql));
    q.bind(QStringLiteral(":PLAKODU"), who.plaKodu);
    q.bind(QStringLiteral(":CARIKOD"), who.cariKod);
    return q.exec();
}

} // namespace varendo
