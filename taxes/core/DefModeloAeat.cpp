#include "taxes/core/DefModeloAeat.h"

#include "platform/sql/MemDataset.h"
#include "platform/sql/SqlDatabase.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "taxes/core/ModelosAeat.h"
#include "taxes/core/TAeatRecord.h"

#include <algorithm>

#include <QDir>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool valida(const std::array<QList<TAeatModelo::TCampo>, TDefModeloAeat::nPaginas>& a, int nPagina, int nPos)
{
    return nPagina >= 0 && nPagina < TDefModeloAeat::nPaginas && nPos >= 0 && nPos < a[nPagina].size();
}

// Page p's text in the agency's file: from its opening tag through its closing one.
QString paginaAgencia(const QString& cFichero, int nModelo, int nPagina)
{
    const QString cMarca = QString::number(nModelo) + QStringLiteral("%1").arg(nPagina, 2, 10, QLatin1Char('0')) + QStringLiteral("000>");
    const int nIni = cFichero.indexOf(QStringLiteral("<T") + cMarca);
    if (nIni < 0)
        return QString();
    const QString cCierre = QStringLiteral("</T") + cMarca;
    const int nFin = cFichero.indexOf(cCierre, nIni);
    if (nFin < 0)
        return QString();
    return cFichero.mid(nIni, nFin + cCierre.size() - nIni);
}

} // namespace

bool TDefModeloAeat::Carga(int nMod, double nVer)
{
    nModelo = nMod;
    nVersion = Importes::Redondea(nVer, 2);
    TAeatModelo o(nModelo, nVersion);
    const bool lHay = !o.IsError() || !o.cNombre.isEmpty();
    cNombre = o.cNombre;
    nOrigenDatos = o.nOrigenDatos;
    cPreCalc = o.cPreCalc;
    cPostCalc = o.cPostCalc;
    lExportable = o.lExportable;
    lInactivo = false;
    if (TMyDataSource* pCon = OSRV ? OSRV->GetDSEmpresa() : nullptr) {
        const QVariant u = pCon->scalar(
            QStringLiteral("SELECT Inactivo FROM Modelos WHERE Modelo = ? AND round( CAST( Version AS REAL ), 2 ) = ?"),
            {QString::number(nModelo), nVersion});
        lInactivo = u.toInt() != 0;
    }
    Reparte(o.aCampos);
    lCambiado = false;
    lPrueba = false;
    return lHay;
}

void TDefModeloAeat::Reparte(const QList<TCampo>& aCampos)
{
    for (auto& a : aPaginas)
        a.clear();
    for (const TCampo& c : aCampos)
        if (c.nPagina >= 0 && c.nPagina < nPaginas)
            aPaginas[c.nPagina] << c;
}

QList<TAeatModelo::TCampo> TDefModeloAeat::Campos() const
{
    QList<TCampo> a;
    for (int p = 0; p < nPaginas; ++p)
        for (int i = 0; i < aPaginas[p].size(); ++i) {
            TCampo c = aPaginas[p].at(i);
            c.nPagina = p;
            c.nOrden = i + 1;
            a << c;
        }
    return a;
}

void TDefModeloAeat::DerivaOffsets(QList<TCampo>& aPagina)
{
    int nOffset = 1;
    for (TCampo& c : aPagina) {
        if (c.nTipo == 0)
            c.nImpLong = 0;
        c.nImpOffset = nOffset;
        nOffset += c.nImpLong;
    }
}

TAeatModelo::TCampo TDefModeloAeat::CampoNuevo(int nPagina)
{
    TCampo c;
    c.nPagina = nPagina;
    c.nTipo = 1;
    c.lVisible = true;
    return c;
}

TAeatModelo::TCampo TDefModeloAeat::Marcador()
{
    TCampo c;
    c.nPagina = 0;
    c.cNombre = QStringLiteral("Contenido del fichero. Zona de inclusión de resto de páginas");
    c.nTipo = 0;
    c.nCasilla = 0;
    c.lVisible = false;
    c.lEditable = false;
    c.lObligatorio = false;
    c.nImpLong = 0;
    return c;
}

void TDefModeloAeat::Anade(int nPagina, const TCampo& c)
{
    if (nPagina < 0 || nPagina >= nPaginas)
        return;
    aPaginas[nPagina] << c;
    aPaginas[nPagina].last().nPagina = nPagina;
    DerivaOffsets(aPaginas[nPagina]);
    lCambiado = true;
}

void TDefModeloAeat::Inserta(int nPagina, int nPos, const TCampo& c)
{
    if (nPagina < 0 || nPagina >= nPaginas)
        return;
    nPos = qBound(0, nPos, int(aPaginas[nPagina].size()));
    aPaginas[nPagina].insert(nPos, c);
    aPaginas[nPagina][nPos].nPagina = nPagina;
    DerivaOffsets(aPaginas[nPagina]);
    lCambiado = true;
}

void TDefModeloAeat::Cambia(int nPagina, int nPos, const TCampo& c)
{
    if (!valida(aPaginas, nPagina, nPos))
        return;
    aPaginas[nPagina][nPos] = c;
    aPaginas[nPagina][nPos].nPagina = nPagina;
    DerivaOffsets(aPaginas[nPagina]);
    lCambiado = true;
}

void TDefModeloAeat::Borra(int nPagina, int nPos)
{
    if (!valida(aPaginas, nPagina, nPos))
        return;
    aPaginas[nPagina].removeAt(nPos);
    DerivaOffsets(aPaginas[nPagina]);
    lCambiado = true;
}

bool TDefModeloAeat::Sube(int nPagina, int nPos)
{
    if (!valida(aPaginas, nPagina, nPos) || nPos == 0)
        return false;
    aPaginas[nPagina].swapItemsAt(nPos, nPos - 1);
    DerivaOffsets(aPaginas[nPagina]);
    lCambiado = true;
    return true;
}

bool TDefModeloAeat::Baja(int nPagina, int nPos)
{
    if (!valida(aPaginas, nPagina, nPos) || nPos + 1 >= aPaginas[nPagina].size())
        return false;
    return Sube(nPagina, nPos + 1);
}

void TDefModeloAeat::InsertaMarcador(int nPos)
{
    Inserta(0, aPaginas[0].isEmpty() ? 0 : qBound(0, nPos + 1, int(aPaginas[0].size())), Marcador());
}

void TDefModeloAeat::CopiaDePagina(int nPagina, int nDesde)
{
    if (nPagina < 0 || nPagina >= nPaginas || nDesde < 0 || nDesde >= nPaginas || nPagina == nDesde)
        return;
    QList<TCampo> a;
    for (TCampo c : aPaginas[nDesde])
        if (c.nTipo != 0) {
            c.nPagina = nPagina;
            a << c;
        }
    aPaginas[nPagina] = a;
    DerivaOffsets(aPaginas[nPagina]);
    lCambiado = true;
}

void TDefModeloAeat::TomaXml(const TModeloXml& oXml)
{
    cPreCalc = oXml.cPreCalc;
    cPostCalc = oXml.cPostCalc;
    Reparte(oXml.aCampos);
    lCambiado = true;
}

bool TDefModeloAeat::XmlDeModelo(int nMod, double nVer, TModeloXml& oXml)
{
    TAeatModelo o(nMod, nVer);
    oXml = TModeloXml();
    oXml.nModelo = nMod;
    oXml.cNombre = o.cNombre;
    oXml.nOrigenDatos = o.nOrigenDatos;
    oXml.cPreCalc = o.cPreCalc;
    oXml.cPostCalc = o.cPostCalc;
    oXml.aCampos = o.aCampos;
    return !o.IsError();
}

bool TDefModeloAeat::TomaDefecto(QString& cError)
{
    TModeloDefecto d;
    QString cMotivo;
    // The form's own version names the period it serves: the default that serves
    // the same period, or the newest when every default starts later.
    if (!ModeloAeatDefecto(nModelo, d, &cMotivo, nVersion)) {
        cError = cMotivo.isEmpty() ? QStringLiteral("No se encontró el modelo. Imposible continuar.")
                                   : QStringLiteral("Error en recuperación de los datos, Imposible continuar");
        return false;
    }
    cNombre = d.oModelo.cNombre;
    nVersion = d.nVersion;
    nOrigenDatos = d.oModelo.nOrigenDatos;
    cPreCalc = d.oModelo.cPreCalc;
    cPostCalc = d.oModelo.cPostCalc;
    Reparte(d.oModelo.aCampos);
    lCambiado = true;
    return true;
}

bool TDefModeloAeat::Guarda(bool lNuevo, QString& cError)
{
    if (nModelo <= 0 || nModelo > 999) {
        cError = QStringLiteral("El código del modelo debe estar entre 1 y 999");
        return false;
    }
    nVersion = Importes::Redondea(nVersion, 2);
    TMyDataSource* pCon = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (lNuevo && pCon && pCon->isOpen()
        && pCon->scalar(QStringLiteral("SELECT COUNT(*) FROM Modelos WHERE Modelo = ? AND round( CAST( Version AS REAL ), 2 ) = ?"),
                        {QString::number(nModelo), nVersion})
                   .toInt()
               > 0) {
        cError = QStringLiteral("Ya existe el modelo ") + QString::number(nModelo) + QStringLiteral(" con la versión ")
                 + TContaServicios::TextoVersionModelo(nVersion);
        return false;
    }
    return graba(true, cError);
}

bool TDefModeloAeat::GuardaCampos(QString& cError) { return graba(false, cError); }

bool TDefModeloAeat::graba(bool lCabecera, QString& cError)
{
    TMyDataSource* pCon = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!pCon || !pCon->isOpen()) {
        cError = QStringLiteral("No hay empresa abierta");
        return false;
    }
    const QString cModelo = QString::number(nModelo);
    try {
        pCon->Begin();
        if (lCabecera) {
            const QVariantList aCab{cNombre, nOrigenDatos, int(lInactivo), cPreCalc, cPostCalc, int(lExportable)};
            pCon->run(QStringLiteral("UPDATE Modelos SET Nombre = ?, OrigenDatos = ?, Inactivo = ?, PreCalc = ?, PostCalc = ?,"
                                     " Exportable = ? WHERE Modelo = ? AND round( CAST( Version AS REAL ), 2 ) = ?"),
                      aCab + QVariantList{cModelo, nVersion});
            if (pCon->changes() == 0)
                pCon->run(QStringLiteral("INSERT INTO Modelos (Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable, Modelo,"
                                         " Version) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          aCab + QVariantList{cModelo, TContaServicios::TextoVersionModelo(nVersion)});
        }
        // The scratch model of a new model's empty structure goes with any save.
        pCon->run(QStringLiteral("DELETE FROM ModelosCampos WHERE Modelo = ?"), {QStringLiteral("-1")});
        const std::unique_ptr<vsql::MemDataset> oDs = TAeatModelo::DatasetDe(Campos());
        if (!OSRV->UpdCamposModeloAeat(oDs.get(), nModelo, nVersion))
            throw vsql::SqlError(pCon->lastError());
        pCon->Commit();
    } catch (const vsql::SqlError& e) {
        pCon->Rollback();
        cError = QStringLiteral("Error de grabación:") + kCrLf + kCrLf + e.message();
        return false;
    }
    lCambiado = false;
    return true;
}

bool TDefModeloAeat::EsAnual() const
{
    return std::any_of(aPaginas[0].cbegin(), aPaginas[0].cend(),
                       [](const TCampo& c) { return c.cValorFijo.trimmed().compare(QLatin1String("0A"), Qt::CaseInsensitive) == 0; });
}

QString TDefModeloAeat::CodigoPrueba(const QString& cEleccion)
{
    const QString c = cEleccion.left(2).toUpper();
    return c == QLatin1String("0A") ? QStringLiteral("A") : c;
}

QString TDefModeloAeat::FicheroPrueba(int nMod)
{
    return QStringLiteral("Tabulon_test.") + QStringLiteral("%1").arg(nMod, 3);
}

bool TDefModeloAeat::Prueba(int nEjercicio, const QString& cEleccion, const QString& cCarpeta, QString& cError)
{
    if (!GuardaCampos(cError))
        return false;
    TAeatModelo o(nModelo, nVersion);
    if (o.IsError()) {
        cError = QStringLiteral("No se encontró el modelo y versión indicados");
        return false;
    }
    const QDate dHoy = QDate::currentDate();
    const int nAnoEmpresa = OSRV ? OSRV->Periodo() : dHoy.year();
    o.dFecha = QDate(nAnoEmpresa, dHoy.month(), qMin(dHoy.day(), QDate(nAnoEmpresa, dHoy.month(), 1).daysInMonth()));
    if (!o.LoadData(nEjercicio, CodigoPrueba(cEleccion))) {
        cError = QStringLiteral("No hay datos para el periodo indicado");
        return false;
    }
    if (!o.Calculate())
        return false;
    // The file first: a figure that does not fit is told and nothing changes.
    const QString cFichero = QDir(cCarpeta).filePath(FicheroPrueba(nModelo));
    QString cTexto;
    if (!o.TextoFichero(cTexto, &cError))
        return false;
    QString cMotivo;
    if (!AeatGrabaFichero(cFichero, cTexto, &cMotivo)) {
        cError = QStringLiteral("Error en creación de archivo ") + cFichero;
        return false;
    }
    aPrueba = o.ExportToArray();
    nInsertPrueba = o.nInsertZone;
    lPrueba = true;
    return true;
}

QString TDefModeloAeat::TextoPrueba(int nPagina, int nPos) const
{
    if (!lPrueba || !valida(aPaginas, nPagina, nPos))
        return QString();
    const TCampo& c = aPaginas[nPagina].at(nPos);
    const QString t = aPrueba.value(nPagina).mid(c.nImpOffset - 1, c.nImpLong);
    if (c.nImpLong > 0 && t.trimmed().isEmpty())
        return QStringLiteral("BLANCOS (") + QString::number(c.nImpLong) + QLatin1Char(')');
    return t;
}

QString TDefModeloAeat::ValorListado(int nPagina, int nPos) const
{
    if (!lPrueba || !valida(aPaginas, nPagina, nPos))
        return QString();
    const TCampo& c = aPaginas[nPagina].at(nPos);
    QString t = aPrueba.value(nPagina).mid(c.nImpOffset - 1, c.nImpLong);
    if (!t.isEmpty() && t.trimmed().isEmpty())
        t.fill(QChar(0x00B7));
    return t;
}

QString TDefModeloAeat::NombreListado(const QString& cNombre, int nAncho)
{
    const QString c = cNombre.trimmed();
    if (c.size() <= nAncho)
        return c;
    int nCorte = c.lastIndexOf(QLatin1Char(' '), nAncho);
    if (nCorte <= 0)
        nCorte = nAncho;
    return c.left(nCorte).trimmed() + QLatin1Char('\n') + c.mid(nCorte).trimmed().left(nAncho);
}

QString TDefModeloAeat::TituloListado(int nPagina) const
{
    return QStringLiteral("Check de definición de liquidación con AEAT - DP") + QString::number(nModelo)
           + QStringLiteral("%1").arg(nPagina, 2, 10, QLatin1Char('0'));
}

QString TDefModeloAeat::Comparacion(const QByteArray& aAgencia) const
{
    QString cFichero = QString::fromLatin1(aAgencia);
    cFichero.remove(kCrLf);
    QString cSalida;
    for (int p = 0; p < nPaginas; ++p) {
        const QList<TCampo>& a = aPaginas[p];
        if (a.isEmpty())
            continue;
        QString cAgencia;
        if (p == 0) {
            const int nUltimo = a.last().nImpLong;
            cAgencia = nInsertPrueba > 0 ? cFichero.left(nInsertPrueba - 1) + cFichero.right(nUltimo) : cFichero;
        } else {
            cAgencia = paginaAgencia(cFichero, nModelo, p);
        }
        const QString cNuestra = aPrueba.value(p);
        QString cLineas;
        for (int i = 0; i < a.size(); ++i) {
            const TCampo& c = a.at(i);
            const QString tA = cAgencia.mid(c.nImpOffset - 1, c.nImpLong);
            const QString tN = cNuestra.mid(c.nImpOffset - 1, c.nImpLong);
            if (tA == tN)
                continue;
            cLineas += QStringLiteral("# ") + QString::number(i + 1) + QStringLiteral(", Pos: ") + QString::number(c.nImpOffset)
                       + QStringLiteral(", Long: ") + QString::number(c.nImpLong) + QStringLiteral("  // ") + c.cNombre + kCrLf
                       + QStringLiteral(" >> ") + tA + QStringLiteral(" // AEAT") + kCrLf + QStringLiteral(" >> ") + tN
                       + QStringLiteral(" // Tabulon") + kCrLf;
        }
        if (!cLineas.isEmpty())
            cSalida += QStringLiteral("DP") + QString::number(nModelo) + QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'))
                       + QStringLiteral(": ") + kCrLf + cLineas + kCrLf;
    }
    return cSalida;
}

QStringList TDefModeloAeat::OpcionesScript(int nOrigen)
{
    QStringList a{"Nif", "RazonSocial", "BancoIban", "BancoCod", "BancoSuc", "BancoDC", "BancoCuenta", "BancoCtaTotal",
                  "Poblacion", "Contacto", "TfFijo", "TfMovil", "Email", "RegDevIva", "CriterioCaja", "Ejercicio", "Periodo",
                  "Titulo", "Dia", "Mes", "Ano", "Casilla( nCasilla, Valor )", "CasillaAnt( nCasilla )",
                  "CasillaTipo( nCasilla )", "CasillaDefecto( nCasilla )", "Posicion( nPos, NewValor )",
                  "PosicionTipo( nPos )"};
    if (nOrigen == 2)
        a << QStringList{"RetPagar( cClave, cSubClave )", "RetPagarNum( cClave, cSubClave )",
                         "RetPagarBase( cClave, cSubClave )", "RetPagarCuota( cClave, cSubClave )",
                         "RetCobrar( cClave, cSubClave )", "RetCobrarNum( cClave, cSubClave )",
                         "RetCobrarBase( cClave, cSubClave )", "RetCobrarCuota( cClave, cSubClave )"};
    else
        a << QStringList{"Repercutido( nPorcen, nClave, lRec, lDed )", "Soportado( nPorcen, nClave, lRec, lDed )",
                         "RepBase( nPorcen, nClave, lRec, lDed )", "RepCuota( nPorcen, nClave, lRec, lDed )",
                         "SopBase( nPorcen, nClave, lRec, lDed )", "SopCuota( nPorcen, nClave, lRec, lDed )",
                         "SopDedBase( nPorcen, nClave, lRec )", "SopDedCuota( nPorcen, nClave, lRec )",
                         "AutoRepercutido( nClave )", "AutoRepBase( nClave )", "AutoRepCuota( nClave )",
                         "DestinatarioCriterioCaja()", "CriterioCajaRep( nBase, nCuota )",
                         "CriterioCajaSop( nBase, nCuota )", "CriterioCajaRepBase()", "CriterioCajaRepCuota()",
                         "CriterioCajaSopBase()", "CriterioCajaSopCuota()"};
    return a;
}

QString TDefModeloAeat::AnadeOpcion(const QString& cScript, const QString& cOpcion)
{
    if (cScript.isEmpty())
        return QStringLiteral("RETURN Modelo:") + cOpcion;
    return cScript + cOpcion;
}
