/*
 * Checks and stores a customer's request text, registers a return request through a stored
 * procedure, and builds the return-page and chat links. IstekKaydet runs IstekMesajHatasi first,
 * so an invalid text throws DbError before any statement is prepared. The two link builders only
 * assemble strings and never touch the database.
 */
#include "requests.h"

#include "db_error.h"
#include "db_query.h"
#include "program_user.h"

#include <QUrl>

namespace varendo {

// An empty text gives the fixed empty-text message. A text over kIstekMesajEnFazla reports both
// counts: a 1005-character text reports 1000 and 1005. QString::size counts UTF-16 code units, so
// a character outside the basic plane counts as two.
QString IstekMesajHatasi(const QString &text)
{
    if (text.isEmpty())
        return QString::fromUtf8(kIstekBosMesaj);
    if (text.size() > kIstekMesajEnFazla)
        return QStringLiteral("Mesaj en fazla %1 karakter olabilir; yazdığınız mesaj %2 karakter.")
            .arg(kIstekMesajEnFazla)
            .arg(text.size());
    return QString();
}

void IstekKaydet(StatementEngine &db, const TProgramUser &user, const QString &text)
{
    const QString error = IstekMesajHatasi(text);
    if (!error.isEmpty())
        throw DbError(error);
    DbQuery q(db, QStringLiteral("INSERT INTO TB_ISTEKSIKAYET(CARI_KOD,KAYITID,MESSAGE) VALUES(:CARIKOD,:KAYITID,:MESSAGE)"));
    q.bind(QStringLiteral(":CARIKOD"), user.CariKodu);
    // KAYITID records who entered the request, while CARI_KOD always holds the customer the
    // request belongs to.
    q.bind(QStringLiteral(":KAYITID"), user.isSalesperson() ? user.PlasiyerKodu : user.CariKodu);
    q.bind(QStringLiteral(":MESSAGE"), text);
    q.exec();
}

int IadeIstekKaydet(StatementEngine &db, const TProgramUser &user)
{
    StoredProcCommand cmd(db, QStringLiteral("ap_IadeIstekKaydet"));
    const bool pls = user.isSalesperson();
    cmd.clearParameters();
    cmd.addParameter(QStringLiteral("@CARIKOD"), QMetaType::QString, ParamDirection::Input, user.CariKodu);
    cmd.addParameter(QStringLiteral("@ROLE"), QMetaType::QString, ParamDirection::Input, user.IadeYetki);
    // KULLID is the salesperson code for salespeople and the terminal number as text for everyone
    // else. KULLISIM is sent empty for salespeople.
    cmd.addParameter(QStringLiteral("@KULLID"), QMetaType::QString, ParamDirection::Input,
                     pls ? user.PlasiyerKodu : QString::number(user.TerninalNo));
    cmd.addParameter(QStringLiteral("@KULLISIM"), QMetaType::QString, ParamDirection::Input, pls ? QString() : user.Cariisim);
    cmd.addParameter(QStringLiteral("@PLASIYERMI"), QMetaType::Bool, ParamDirection::Input, pls);
    // The output starts at 0. Only a NULL after exec counts as failure, so a 0 written by the
    // procedure is returned to the caller unchanged.
    cmd.addParameter(QStringLiteral("@IADENO"), QMetaType::Int, ParamDirection::Output, 0);
    cmd.exec();
    const QVariant no = cmd.output(QStringLiteral("@IADENO"));
    if (no.isNull())
        throw DbError(QStringLiteral("İade isteği numarası alınamadı."));
    return no.toInt();
}

QString IadeAdresi(const QString &iadeUrl, int iadeNo)
{
    // Only the base is trimmed: " X " and 42 give "X?iadegirisid=42".
    return iadeUrl.trimmed() + QStringLiteral("?iadegirisid=") + QString::number(iadeNo);
}

QString WhatsAppAdresi(const QString &cepTel)
{
    QString digits;
    for (const QChar c : cepTel)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    const QString link = QStringLiteral("https://api.whatsapp.com/send?phone=9") + digits;
    // An empty or digit-free number still yields the prefix ending in "9". The cut to 299
    // characters bounds the link for long input.
    return link.left(299);
}

} // namespace varendo
