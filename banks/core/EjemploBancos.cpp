#include "banks/core/EjemploBancos.h"

#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace bancos {

namespace {

QByteArray num(qint64 n, int nAncho) { return QByteArray::number(n).rightJustified(nAncho, '0').right(nAncho); }
QByteArray txt(const QString& c, int nAncho) { return c.toLatin1().leftJustified(nAncho, ' ', true); }
// Document and reference 1 left blank when there is none.
QByteArray opcional(qint64 n, int nAncho) { return n ? num(n, nAncho) : QByteArray(nAncho, ' '); }
QByteArray fecha(const QDate& d) { return d.toString(QStringLiteral("yyMMdd")).toLatin1(); }

} // namespace

QByteArray EscribeNorma43(const QList<TCuentaExtracto>& aCuentas)
{
    QByteArray d;
    int nRegistros = 0;
    auto linea = [&](const QByteArray& r) {
        d += r;
        d += "\r\n";
        ++nRegistros;
    };
    for (const TCuentaExtracto& c : aCuentas) {
        linea("11" + txt(c.cEntidad, 4) + txt(c.cOficina, 4) + txt(c.cCuenta, 10) + fecha(c.dInicial) + fecha(c.dFinal)
              + (c.nSaldoInicial < 0 ? "1" : "2") + num(qAbs(c.nSaldoInicial), 14) + "978" "3" + txt(QString(), 26) + "   ");
        qint64 nSaldo = c.nSaldoInicial, nDebe = 0, nHaber = 0;
        int nNumDebe = 0, nNumHaber = 0;
        for (const TMovBanco& m : c.aMov) {
            const bool lCargo = m.cEntSal == QLatin1String("S");
            linea("22" "    " + txt(c.cOficina, 4) + fecha(m.dFechaOp) + fecha(m.dFechaVal) + txt(m.cCptoComun, 2)
                  + txt(m.cCptoPropio, 3) + (lCargo ? "1" : "2") + num(m.nImporte, 14) + opcional(m.nDocum, 10)
                  + (m.cRefer1.isEmpty() ? opcional(m.nRefer1, 12) : txt(m.cRefer1, 12)) + txt(m.cRefer2, 16));
            const QStringList a1 = m.cConcepto1.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            const QStringList a2 = m.cConcepto2.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            for (int i = 0; i < std::min<qsizetype>(5, std::max(a1.size(), a2.size())); ++i)
                linea("23" + num(i + 1, 2) + txt(a1.value(i), 38) + txt(a2.value(i), 38));
            (lCargo ? nDebe : nHaber) += m.nImporte;
            ++(lCargo ? nNumDebe : nNumHaber);
            nSaldo += lCargo ? -m.nImporte : m.nImporte;
        }
        linea("33" + txt(c.cEntidad, 4) + txt(c.cOficina, 4) + txt(c.cCuenta, 10) + num(nNumDebe, 5) + num(nDebe, 14)
              + num(nNumHaber, 5) + num(nHaber, 14) + (nSaldo < 0 ? "1" : "2") + num(qAbs(nSaldo), 14) + "978" "    ");
    }
    linea("88" + QByteArray(18, '9') + num(nRegistros + 1, 6) + QByteArray(54, ' '));
    return d;
}

bool CreaEjemploBancos(const QString& cCtaConta, QString& cError)
{
    if (!OSRV || !OSRV->GetDSEmpresa()) {
        cError = QStringLiteral("No hay ninguna empresa abierta");
        return false;
    }
    const QString cGuion = QStringLiteral(
        "FUNCTION ScriptBancos( oRegistro, lAsistido )\r\n"
        "   // Comisiones: el gasto y su IVA soportado no deducible, en un solo apunte de gasto.\r\n"
        "   LOCAL oAsi := oConta:NuevoAsiento()\r\n"
        "   oAsi:cDiario := oRegistro:Diario\r\n"
        "   oAsi:dFecha := oRegistro:FechaOp\r\n"
        "   IF oRegistro:Importe > 100\r\n"
        "      LogError( 'Comisión demasiado alta, revísela: ' + AllTrim( Str( oRegistro:Importe, 14, 2 ) ) )\r\n"
        "      RETURN NIL\r\n"
        "   ENDIF\r\n"
        "   oAsi:AddApunte( '6260000000', 'Comisión ' + AllTrim( oRegistro:Refer2 ), 'D', oRegistro:Importe )\r\n"
        "   oAsi:AddApunte( oRegistro:CtaContaBco, 'Comisión ' + AllTrim( oRegistro:Refer2 ), 'H', oRegistro:Importe )\r\n"
        "RETURN oAsi\r\n");
    // A customer's transfer settles the bill it pays: the open bill of that
    // amount on a customer's (43) or debtor's (44) account, up to the
    // movement's date, as the sample "Prototipo Apunte" shows for payments.
    const QString cCobros = QStringLiteral(
        "FUNCTION ScriptBancos( oRegistro, lAsistido )\r\n"
        "   // Cobro de un cliente: el efecto pendiente por el importe de la transferencia.\r\n"
        "   LOCAL oAsi := oConta:NuevoAsiento()\r\n"
        "   LOCAL nImporte := Round( oRegistro:Importe, 2 )\r\n"
        "   LOCAL cDescrip := 'Cobro ' + AllTrim( oRegistro:Refer2 )\r\n"
        "   LOCAL cCuenta := '43'\r\n"
        "   LOCAL cMsg := ''\r\n"
        "   IF .NOT. oAsi:Puntea( @cCuenta, nImporte, 'D', oRegistro:FechaOp, @cMsg, lAsistido )\r\n"
        "      cCuenta := '44'\r\n"
        "      IF .NOT. oAsi:Puntea( @cCuenta, nImporte, 'D', oRegistro:FechaOp, @cMsg, lAsistido )\r\n"
        "         IF Empty( cMsg )\r\n"
        "            cMsg := 'Ningún cliente tiene pendiente un efecto de ' + AllTrim( Str( nImporte, 14, 2 ) )\r\n"
        "         ENDIF\r\n"
        "         LogError( cMsg )\r\n"
        "         RETURN NIL\r\n"
        "      ENDIF\r\n"
        "   ENDIF\r\n"
        "   oAsi:cDiario := oRegistro:Diario\r\n"
        "   oAsi:dFecha := oRegistro:FechaOp\r\n"
        "   oAsi:AddApunte( oRegistro:CtaContaBco, cDescrip, 'D', nImporte )\r\n"
        "   oAsi:AddApunte( cCuenta, cDescrip, 'H', nImporte )\r\n"
        "RETURN oAsi\r\n");
    return OSRV->EnTransaccion(QStringLiteral("Empresa de prueba: bancos"), true, [&](TMyDataSource& oDs) {
        const QList<QPair<const char*, const char*>> aCuentas = {
            {"4300000001", "Distribuciones Levante, S.L."},
            {"4300000002", "Hostelería del Sur, S.A."}, {"4000000001", "Suministros Eléctricos Iberia"},
            {"6280000000", "Suministros"},           {"6260000000", "Servicios bancarios y similares"},
            {"6400000000", "Sueldos y salarios"},    {"6250000000", "Primas de seguros"}};
        for (const auto& c : aCuentas)
            oDs.run(QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')"),
                    {QString::fromLatin1(c.first), QString::fromUtf8(c.second)});
        oDs.run(QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, 'Banco de Prueba, c/c', 'D')"),
                {cCtaConta});
        oDs.run(QStringLiteral("INSERT OR REPLACE INTO Bancos (Codigo, Nombre, Plaza, CodIban, CodBanco, CodSuc, CodDC, "
                               "CodCuenta, CtaConta) VALUES (1, 'Banco de Prueba', 'Valencia', 'ES19', '2100', '0001', "
                               "'01', '0123456789', ?)"),
                {cCtaConta});
        const QList<QVariantList> aReglas = {
            {"COBROS", "Cobros por transferencia de clientes", 2, 50, "02", "", "2", "1", "", "4", "TRANSFERENCIA", "", "", "", "",
             cCobros},
            {"LUZ", "Recibos de electricidad", 1, 40, "03", "", "3", "1", "", "4", "LUZ", "6280000000", "", "Recibo luz <REFERENCIA2>",
             "Recibo luz <REFERENCIA2>", ""},
            {"NOMINAS", "Pago de nóminas", 1, 30, "04", "", "3", "1", "", "1", "", "6400000000", "", "Nómina <CONCEPTO1[1]>",
             "Nómina <CONCEPTO1[1]>", ""},
            {"COMISION", "Comisiones bancarias", 2, 20, "17", "", "3", "1", "", "1", "", "", "", "", "", cGuion},
        };
        for (const QVariantList& r : aReglas)
            oDs.run(QStringLiteral("INSERT OR REPLACE INTO BancosAuto (Alias, Nombre, Tipo, Prioridad, CptoComun, CptoPropio, "
                                   "Operacion, ImporteOp, Importe, Comentario1Op, Comentario1, ContraDebe, ContraHaber, "
                                   "DescripDebe, DescripHaber, Script) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    r);
    });
}

namespace {

const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                              "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

// A bank's text: capitals without accents.
QString textoBanco(const QString& c)
{
    QString r;
    for (const QChar ch : c.normalized(QString::NormalizationForm_D))
        if (ch.unicode() < 128)
            r += ch;
    return r.toUpper();
}

} // namespace

QByteArray ExtractoEjemplo(qint64 nSaldoInicial, int nAnio, int nMes, const QList<TCobroExtracto>& aCobros)
{
    TCuentaExtracto c;
    c.cEntidad = QStringLiteral("2100");
    c.cOficina = QStringLiteral("0001");
    c.cCuenta = QStringLiteral("0123456789");
    c.dInicial = QDate(nAnio, nMes, 1);
    c.dFinal = c.dInicial.addMonths(1).addDays(-1);
    c.nSaldoInicial = nSaldoInicial;
    // The month's own texts: its payroll, and the electricity of the month before.
    const QString cMes = QString::fromLatin1(kMeses[nMes - 1]);
    const QString cMesAnterior = QString::fromLatin1(kMeses[(nMes + 10) % 12]);
    struct TPlantilla {
        const char* cCpto;
        const char* cPropio;
        bool lCargo;
        qint64 nImporte;
        QString cRef2;
        QString cTexto1;
        QString cTexto2;
    };
    const QString cAnio = QString::number(nAnio);
    const TPlantilla aMov[] = {
        {"02", "015", false, 121000, "FRA " + cAnio + "-001", "TRANSFERENCIA DE DISTRIBUCIONES LEV", "FACTURA " + cAnio + "-001"},
        {"03", "004", true, 18745, "LUZ " + cMesAnterior.left(3), "RECIBO LUZ IBERIA", "PERIODO " + cMesAnterior},
        {"17", "001", true, 1250, "MANT " + cMes.left(3), "COMISION MANTENIMIENTO", ""},
        {"02", "015", false, 54450, "FRA " + cAnio + "-002", "TRANSFERENCIA HOSTELERIA DEL SUR", "FACTURA " + cAnio + "-002"},
        {"04", "010", true, 185000, "NOM " + cMes.left(3), "NOMINA " + cMes, "EMPLEADO 1"},
        {"12", "003", true, 8990, "SEG " + cMes.left(3), "RECIBO SEGURO LOCAL", "POLIZA 55/123"},
        {"17", "002", true, 12500, "DEV " + cMes.left(3), "COMISION DEVOLUCION RECIBO", "COMISION ALTA"},
        {"02", "015", false, 36300, "FRA " + cAnio + "-003", "TRANSFERENCIA DE DISTRIBUCIONES LEV", "FACTURA " + cAnio + "-003"},
        {"99", "000", false, 500, "", "ABONO PROMOCION", ""},
        {"03", "004", true, 2550, "AGUA " + cMesAnterior.left(3), "RECIBO AGUA MUNICIPAL", "PERIODO " + cMesAnterior},
    };
    int nCobro = 0;
    for (int i = 0; i < 30; ++i) {
        const TPlantilla& p = aMov[i % 10];
        TMovBanco m;
        m.dFechaOp = std::min(c.dInicial.addDays(1 + i), c.dFinal);
        m.dFechaVal = m.dFechaOp;
        m.cCptoComun = QString::fromLatin1(p.cCpto);
        m.cCptoPropio = QString::fromLatin1(p.cPropio);
        m.cEntSal = p.lCargo ? QStringLiteral("S") : QStringLiteral("E");
        m.nImporte = p.nImporte + (i / 10) * 1000;
        m.nDocum = 1000 + i;
        // The bank's reference of the operation, numeric as the
        // statement's information mode 3 asks: its date and number.
        m.nRefer1 = m.dFechaOp.toString(QStringLiteral("yyMMdd")).toLongLong() * 1000000 + m.nDocum;
        m.cRefer2 = p.cRef2;
        m.cConcepto1 = p.cTexto1 + QStringLiteral("\r\n");
        if (!p.cTexto2.isEmpty())
            m.cConcepto2 = p.cTexto2 + QStringLiteral("\r\n");
        const bool lCobro = QByteArray(p.cCpto) == "02";
        if (lCobro && !aCobros.isEmpty()) {
            // The given collections take the transfers' places, one each; the
            // places left over are dropped.
            if (nCobro >= aCobros.size())
                continue;
            const TCobroExtracto& o = aCobros.at(nCobro++);
            m.nImporte = o.nImporte;
            m.cRefer2 = textoBanco(o.cFactura).left(16);
            m.cConcepto1 = (QStringLiteral("TRANSFERENCIA ") + textoBanco(o.cCliente)).left(38) + QStringLiteral("\r\n");
            m.cConcepto2 = (QStringLiteral("FACTURA ") + textoBanco(o.cFactura)).left(38) + QStringLiteral("\r\n");
        }
        c.aMov.append(m);
    }
    return EscribeNorma43({c});
}

} // namespace bancos
