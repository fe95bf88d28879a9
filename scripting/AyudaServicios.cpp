// The help topic of the services object for script writers, written from the
// table scripts are served from, so that it lists exactly what they can call.

#include "scripting/ScriptHost.h"

#include <QXmlStreamWriter>
#include <algorithm>

namespace {

QString retorno(QChar cTipo)
{
    switch (cTipo.unicode()) {
    case 'L': return QStringLiteral("Lógico");
    case 'N': return QStringLiteral("Numérico");
    case 'C': return QStringLiteral("Cadena de caracteres");
    case 'D': return QStringLiteral("Fecha");
    case 'A': return QStringLiteral("Array");
    case 'H': return QStringLiteral("Hash con los campos del registro, o NIL cuando no existe");
    case 'O': return QStringLiteral("Objeto (dataset u objeto de documento), o NIL cuando la lectura falló");
    default: return QStringLiteral("NIL");
    }
}

QString descripcion(const TEnlaceServicio& e)
{
    switch (e.nUso) {
    case TUsoServicio::Escritor:
        return QStringLiteral("Escribe en los libros de la empresa abierta en una transacción propia. Un usuario de "
                              "solo lectura recibe el aviso de SOLOLECTURA y el resultado es .F.");
    case TUsoServicio::Miembro: return QStringLiteral("Miembro del objeto de servicios (oConta:") + e.cNombre + QLatin1Char(')');
    case TUsoServicio::Protegido: return QStringLiteral("Valor protegido: leído desde un proceso da un valor neutro");
    default: return QStringLiteral("Consulta de la empresa abierta; no cambia los libros");
    }
}

void fila(QXmlStreamWriter& x, const QString& c1, const QString& c2)
{
    x.writeStartElement(QStringLiteral("row"));
    x.writeTextElement(QStringLiteral("cell"), c1);
    x.writeTextElement(QStringLiteral("cell"), c2);
    x.writeEndElement();
}

}  // namespace

QString ScrAyudaServicios()
{
    QList<TEnlaceServicio> aFilas = ScrTablaServicios();
    std::sort(aFilas.begin(), aFilas.end(), [](const TEnlaceServicio& a, const TEnlaceServicio& b) { return a.cNombre < b.cNombre; });
    auto esMiembro = [](const TEnlaceServicio& e) { return e.nUso == TUsoServicio::Miembro || e.nUso == TUsoServicio::Protegido; };

    QString cXml;
    QXmlStreamWriter x(&cXml);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("topic"));
    x.writeAttribute(QStringLiteral("title"), QStringLiteral("Clase TContaServicios"));
    x.writeAttribute(QStringLiteral("context"), QStringLiteral("6010"));
    x.writeTextElement(QStringLiteral("para"),
                       QStringLiteral("Los procesos de usuario llegan al objeto de servicios como oConta (y OSRV). "
                                      "Los parámetros con @ se pasan por referencia."));

    x.writeStartElement(QStringLiteral("table"));
    fila(x, QStringLiteral("Miembro"), QStringLiteral("Descripción"));
    for (const TEnlaceServicio& e : aFilas)
        if (esMiembro(e))
            fila(x, e.cNombre, descripcion(e));
    x.writeEndElement();

    for (const TEnlaceServicio& e : aFilas) {
        if (esMiembro(e))
            continue;
        x.writeStartElement(QStringLiteral("table"));
        fila(x, QStringLiteral("Nombre"), e.cNombre);
        fila(x, QStringLiteral("Descripción"), descripcion(e));
        x.writeStartElement(QStringLiteral("row"));
        x.writeTextElement(QStringLiteral("cell"), QStringLiteral("Parámetros"));
        x.writeStartElement(QStringLiteral("cell"));
        const QStringList aParams = e.cParams.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (aParams.isEmpty()) {
            x.writeCharacters(QStringLiteral("Ninguno"));
        } else {
            x.writeStartElement(QStringLiteral("list"));
            for (const QString& p : aParams) {
                const QString c = p.trimmed();
                x.writeTextElement(QStringLiteral("li"), c.startsWith(QLatin1Char('@'))
                                                             ? c.mid(1) + QStringLiteral(": por referencia")
                                                             : c);
            }
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        fila(x, QStringLiteral("Valor retorno"), retorno(e.cTipo));
        x.writeEndElement();
    }

    // The functions processes call by name, and the classes they build.
    x.writeTextElement(QStringLiteral("para"),
                       QStringLiteral("Carpetas: un nombre de fichero sin carpeta es, para leer, la carpeta de procesos "
                                      "(o la de salidas cuando el fichero sólo está allí) y, para escribir, la carpeta "
                                      "Salidas de la carpeta de datos; nunca la carpeta desde la que se arrancó el "
                                      "programa. Se lee en la carpeta del usuario, la de datos y la de procesos; se "
                                      "escribe sólo en la de procesos y en la de salidas."));
    auto funciones = [&x](QList<TFuncionScript> a, const QString& cIntro) {
        std::sort(a.begin(), a.end(), [](const TFuncionScript& p, const TFuncionScript& q) { return p.cNombre < q.cNombre; });
        x.writeTextElement(QStringLiteral("para"), cIntro);
        x.writeStartElement(QStringLiteral("table"));
        fila(x, QStringLiteral("Función"), QStringLiteral("Valor retorno"));
        for (const TFuncionScript& o : a)
            fila(x, o.cNombre + QStringLiteral("( ") + o.cParams + QStringLiteral(" )"), retorno(o.cTipo));
        x.writeEndElement();
    };
    funciones(ScrTablaFunciones(), QStringLiteral("Funciones del programa que un proceso llama por su nombre. Las que "
                                                  "necesitan pantalla devuelven .F. cuando no la hay."));
    funciones(ScrFuncionesAreas(), QStringLiteral("Funciones de los modelos, los bancos, la importación, el motor de "
                                                  "procesos y los errores."));
    x.writeStartElement(QStringLiteral("table"));
    fila(x, QStringLiteral("Función no disponible"), QStringLiteral("Motivo"));
    for (const TFuncionExcluida& o : ScrFuncionesExcluidas())
        fila(x, o.cNombre, o.cMotivo);
    x.writeEndElement();
    // The program's other public names a process does not call, and why.
    x.writeStartElement(QStringLiteral("table"));
    fila(x, QStringLiteral("Clase o función no disponible"), QStringLiteral("Motivo"));
    for (const TFuncionExcluida& o : ScrNombresExcluidos())
        fila(x, o.cNombre.endsWith(QLatin1Char('*')) ? o.cNombre.chopped(1) + QStringLiteral("...") : o.cNombre, o.cMotivo);
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("table"));
    fila(x, QStringLiteral("Clase"), QStringLiteral("Descripción"));
    for (const TClaseScript& o : ScrClasesScript())
        fila(x, o.cCrear, o.cDescripcion + QStringLiteral(" Miembros y métodos: ") + o.aMiembros.join(QStringLiteral(", ")));
    x.writeEndElement();

    x.writeEndElement();
    x.writeEndDocument();
    return cXml;
}
