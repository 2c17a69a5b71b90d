#pragma once
// Requests and links: the request and suggestion text stored on the server, the return request
// that opens the distributor's return page, and the representative's chat link.

#include <QString>

namespace varendo {

class StatementEngine;
class TProgramUser;

// The longest request text the server keeps (TB_ISTEKSIKAYET.MESSAGE).
inline constexpr int kIstekMesajEnFazla = 1000;
inline constexpr const char *kIstekBosMesaj = "Mesaj Boş geçilemez";
// Why the text cannot be sent ("" when it can): empty (only an empty text; spaces are a message),
// or longer than the column.
QString IstekMesajHatasi(const QString &text);

// Stores the request: CARIKOD = the current customer, KAYITID = the customer code in a customer
// login or the salesperson code in a salesperson login, MESSAGE = the text (bound, never part of
// the statement). Throws DbError.
void IstekKaydet(StatementEngine &db, const TProgramUser &user, const QString &text);

// Runs ap_IadeIstekKaydet for the current customer and returns the request number (0: nothing to
// open). A NULL number is an error (DbError).
int IadeIstekKaydet(StatementEngine &db, const TProgramUser &user);
// The return page of a request: IadeUrl + "?iadegirisid=" + number.
QString IadeAdresi(const QString &iadeUrl, int iadeNo);

// The chat link of the representative's mobile number: "9" + the number's digits (a Turkish mobile
// number written with its leading 0 gains the country code 90), at most 299 characters.
QString WhatsAppAdresi(const QString &cepTel);

} // namespace varendo
