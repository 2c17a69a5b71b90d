#pragma once
// The pop-up messages, the card-payment notices, the scrolling texts and the salesperson notices:
// who asks (the identity rule), the server calls and the display record. No widgets here.

#include <QByteArray>
#include <QString>

#include <optional>

namespace varendo {

class RowSet;
class StatementEngine;
class TProgramUser;

// Who the server is asked for: a salesperson sends PLAKODU (CARIKOD empty), a customer CARIKOD
// (PLAKODU empty); the display record is kept under the code that was sent.
struct MessageIdentity {
    QString plaKodu;
    QString cariKod;
    int terminalNo = 0;
    QString musteriId;
};
MessageIdentity IdentityOf(const TProgramUser &user);

// The three checks: at login ("A", nothing recorded), periodic ("P", recorded by an insert) and the
// reminder check (recorded by an update of the display time).
enum class MessageCheck { Startup, Periodic, Reminder };

extern const char *const kGetMessageSql;
extern const char *const kGetMessage2Sql;
extern const char *const kReklamDetayInsertSql;
extern const char *const kReklamDetayUpdateSql;
extern const char *const kPosMessageSql;
extern const char *const kYuruyenYaziSql;
extern const char *const kPlasiyerBildirimSql;

struct MessageRow {
    int key = 0;          // INCKEYNO
    QString tip;          // TIP: "M" text, "R" picture
    QString aciklama;     // ACIKLAMA
    QByteArray resim;     // RESIM (PNG)
    QString yeri;         // "A" or "P"
    QString islem;        // "INSERT" or "UPDATE"
};

// The check's first row, if any. Throws DbError when the server refuses.
std::optional<MessageRow> FetchMessage(StatementEngine &db, MessageCheck check, const MessageIdentity &who);
// Records that the message was shown (nothing for a start-up message).
void RecordDisplay(StatementEngine &db, const MessageRow &message, const MessageIdentity &who);

// One card payment the staff was not told about yet: the alert's text and count.
struct PosNotice {
    QString message;    // first column + " " + second column
    QString countText;  // third column as "###,##0.00" + " TL Ödeme"
};
std::optional<PosNotice> FetchPosNotice(StatementEngine &db);
// 1500.5 -> "1.500,50 TL Ödeme".
QString PosCountText(double amount);

// The scrolling texts for the user (columns yazi, sure).
RowSet FetchScrollingTexts(StatementEngine &db, const MessageIdentity &who);

} // namespace varendo
