#pragma once
// The stored form of a user's password (Usuarios.Clave). New and rewritten
// rows hold a salted, slow digest: "pbkdf2_sha256$<rounds>$<salt>$<digest>"
// (salt and digest in base64). Rows of older files hold 32 lower-case hex
// digits, the MD5 of name + ";" + password; they are still accepted once and
// rewritten in the new form by the next successful login.

#include <QString>

namespace ClaveUsuario {

// Rounds of a new digest.
constexpr int kRondas = 100000;

// A new stored form of the password, with a fresh random salt.
QString Cifra(const QString& cPassword);

// Whether the password matches the stored form of user cNombre. *pAntigua
// tells whether the stored form is the old MD5 one (to be rewritten).
bool Comprueba(const QString& cGuardada, const QString& cNombre, const QString& cPassword, bool* pAntigua = nullptr);

// Whether a stored form is the old MD5 one.
bool EsAntigua(const QString& cGuardada);

} // namespace ClaveUsuario
