#pragma once
// The login's rules without screens: the workstation identity, the meaning of every login result,
// the remembered values of Ayarlar.ini, the initial password, and the password change.

#include <QString>

#include <optional>

namespace varendo {

class StatementEngine;
class TProgramUser;

// What a workstation is set up for, fixed at installation time: installation.ini
//   [Workstation] Terminal=<number>  LoginMode=<0 salesperson | 1 customer>  UserCode=<code>
struct WorkstationIdentity {
    bool valid = false;
    int terminalNo = 0;
    int loginMode = 1;
    QString userCode;
};
WorkstationIdentity ReadWorkstationIdentity();
inline constexpr const char *kNoWorkstationMessage =
    "Bu bilgisayarın terminal tanımı bulunamadı. Kurulumu kontrol ediniz.";

// What the login dialog does with a result of KullaniciGirisTest.
struct LoginResultRule {
    QString message;     // attention dialog text; empty: no message
    bool keepOpen = false;
};
LoginResultRule LoginResultFor(int result);

// Ayarlar.ini booleans: written "-1"/"0", read also as "True"/"False" (any case) and "1".
bool IniBool(const QString &text);
QString IniBoolText(bool value);

// The remembered values of Ayarlar.ini [Giris].
struct RememberedLogin {
    QString userCode;  // bayi_kodu
    bool local = false;    // local
    bool remember = false; // PassChk
    QString password;  // Pass decoded when "remember" is ticked (default "80"), else empty
};
RememberedLogin ReadRememberedLogin();
// FormClose: the two boxes and the password (encoded when remembered, else empty).
void WriteLoginBoxes(bool local, bool remember, const QString &password);
// A successful login: the user code and the terminal number.
void WriteSuccessfulLogin(const QString &userCode, int terminalNo);

// Every account starts with this password; logging in with it forces a change. installation.ini
// [Login] InitialPassword, "vuj" when not set.
QString InitialPassword();
bool IsInitialPassword(const QString &typed);

// --- password change
enum class PasswordField { None, Old, New, Confirm };
struct PasswordProblem {
    QString message;
    PasswordField focus = PasswordField::None;
};
// The input checks 1-5, in order; nullopt when the input passes.
std::optional<PasswordProblem> CheckPasswordInput(const QString &oldPassword, const QString &newPassword,
                                                  const QString &confirmation);
// User types 0, 3 and 4 change the customer's terminal password; the others the salesperson password.
bool ChangesCustomerPassword(int userType);
// Steps 6-8: compares the stored hash with the old password and writes the new hash. Returns the
// problem (wrong old password) or nullopt on success. Throws DbError (also for a terminal without
// a password column).
std::optional<PasswordProblem> ChangePassword(StatementEngine &db, const TProgramUser &user,
                                              const QString &oldPassword, const QString &newPassword);
inline constexpr const char *kPasswordChanged = "Şifreniz başarıyla değiştirildi....";
inline constexpr const char *kPasswordObligatory = "İlk şifreyi kesinlikle değiştirmeniz gerekiyor...";

} // namespace varendo
