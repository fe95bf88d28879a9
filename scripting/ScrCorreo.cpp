// Mail from processes: TCDOMail and TCDOGMail under their own names, over the
// program's SMTP sender with its rules (a login only over TLS, the password
// never in an error text). Attachments come from the folders a process
// writes in (its own and the output folder), so a process cannot mail away
// a database, a settings file or a hidden file of the user's.

#include "scripting/ScriptHost.h"
#include "scripting/ScrEnlaces.h"

#include "shell/TCDOMail.h"

using namespace vscript;
using namespace scrhost;

namespace {

HostClassPtr correoClass(const QString& cNombre)
{
    auto k = std::make_shared<HostClass>(cNombre);
    using M = TCDOMail;
    bindInt<M>(*k, QStringLiteral("NPORT"), &M::nPort);
    bindInt<M>(*k, QStringLiteral("NTIMEOUT"), &M::nTimeout);
    bindBool<M>(*k, QStringLiteral("LAUTHENTICATE"), &M::lAuthenticate);
    bindBool<M>(*k, QStringLiteral("LSSL"), &M::lSSL);
    bindBool<M>(*k, QStringLiteral("LHTML"), &M::lHTML);
    bindList<M>(*k, QStringLiteral("AATTACHMENTS"), &M::aAttachments);
    bindText<M>(*k, QStringLiteral("CSERVER"), &M::cServer);
    bindText<M>(*k, QStringLiteral("CUSER"), &M::cUser);
    bindText<M>(*k, QStringLiteral("CFROM"), &M::cFrom);
    bindText<M>(*k, QStringLiteral("CTO"), &M::cTO);
    bindText<M>(*k, QStringLiteral("CCC"), &M::cCC);
    bindText<M>(*k, QStringLiteral("CBCC"), &M::cBCC);
    bindText<M>(*k, QStringLiteral("CSUBJECT"), &M::cSubject);
    bindText<M>(*k, QStringLiteral("CMESSAGE"), &M::cMessage);
    // The password is set, never read back: a process that prints the
    // object shows no secret.
    k->property(QStringLiteral("CPASSWORD"), [](Runtime&, HostObject&) -> Value { return QString(); },
                [](Runtime&, HostObject& o, const Value& v) { objOf<M>(o).cPassword = v.toString(); });
    k->property(QStringLiteral("LINSTALLED"), [](Runtime&, HostObject& o) -> Value { return objOf<M>(o).lInstalled(); });
    k->property(QStringLiteral("CERROR"), [](Runtime&, HostObject& o) -> Value { return objOf<M>(o).cError(); });
    auto self = [](Runtime&, HostObject& o, Args&) -> Value { return Value(o.shared_from_this()); };
    k->method(QStringLiteral("NEW"), self);
    k->method(QStringLiteral("CREATE"), self);
    k->method(QStringLiteral("FREE"), [](Runtime&, HostObject&, Args&) -> Value { return Value(); });
    k->method(QStringLiteral("END"), [](Runtime&, HostObject&, Args&) -> Value { return Value(); });
    k->method(QStringLiteral("SEND"), [](Runtime& rt, HostObject& o, Args&) -> Value {
        M& m = objOf<M>(o);
        // Attachments come from the process folder or the output folder; a
        // relative name is read as the file functions read it.
        QStringList aAdjuntos;
        for (const QString& c : m.aAttachments) {
            aAdjuntos << ScrFicheroLectura(c);
            if (!ScrEscrituraPermitida(rt, QStringLiteral("TCDOMAIL:SEND"), aAdjuntos.last()))
                return false;
        }
        const QStringList aDados = m.aAttachments;
        m.aAttachments = aAdjuntos;
        const bool lOk = m.Send();
        m.aAttachments = aDados;
        return lOk;
    });
    return HostClassPtr(k);
}

}  // namespace

void ScrRegistraCorreo(Runtime& rt)
{
    static HostClassPtr kMail = correoClass(QStringLiteral("TCDOMAIL"));
    static HostClassPtr kGMail = correoClass(QStringLiteral("TCDOGMAIL"));
    reg(rt, "TCDOMAIL", [](Runtime&, Args&) -> Value {
        return Value(makeHostObject(kMail, std::shared_ptr<TCDOMail>(std::make_shared<TCDOMail>())));
    });
    reg(rt, "TCDOGMAIL", [](Runtime&, Args&) -> Value {
        return Value(makeHostObject(kGMail, std::shared_ptr<TCDOMail>(std::make_shared<TCDOGMail>())));
    });
    const QStringList aMiembros{"NPORT", "LAUTHENTICATE", "LSSL", "AATTACHMENTS", "LHTML", "CSERVER", "CUSER", "CPASSWORD",
                                "CFROM", "CTO", "CCC", "CBCC", "CSUBJECT", "CMESSAGE", "LINSTALLED", "CERROR", "NTIMEOUT",
                                "NEW", "CREATE", "SEND", "FREE"};
    ScrClasesScript() << TClaseScript{QStringLiteral("TCDOMAIL"), QStringLiteral("TCDOMail():New()"),
                                      QStringLiteral("Un correo enviado por un servidor SMTP; con usuario y clave exige TLS."),
                                      aMiembros}
                      << TClaseScript{QStringLiteral("TCDOGMAIL"), QStringLiteral("TCDOGMail():New()"),
                                      QStringLiteral("El mismo correo con el servidor de Gmail ya puesto (puerto 465, SSL)."),
                                      aMiembros};
}
