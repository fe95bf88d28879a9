#include "components/TExcel.h"

#include "platform/fichero/Ficheros.h"
#include "platform/ui/VlmMsg.h"
#include "platform/xlsx/VlmXlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Excel's colour (red in the low byte) as libxlsxwriter's 0xRRGGBB.
lxw_color_t rgb(int n)
{
    const unsigned v = unsigned(n) & 0xFFFFFFu;
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

uint8_t estiloLxw(int nExcel, int nPeso)
{
    switch (nExcel) {
    case -4142: return LXW_BORDER_NONE;
    case -4119: return LXW_BORDER_DOUBLE;
    case -4118: return LXW_BORDER_DOTTED;
    case -4115: return nPeso == -4138 ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case 4: return nPeso == -4138 ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case 5: return nPeso == -4138 ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case 13: return LXW_BORDER_SLANT_DASH_DOT;
    default:
        return nPeso == 1 ? LXW_BORDER_HAIR : nPeso == -4138 ? LXW_BORDER_MEDIUM : nPeso == 4 ? LXW_BORDER_THICK
                                                                                                : LXW_BORDER_THIN;
    }
}

uint8_t alineaH(int n)
{
    switch (n) {
    case -4131: return LXW_ALIGN_LEFT;
    case -4108: return LXW_ALIGN_CENTER;
    case -4152: return LXW_ALIGN_RIGHT;
    case -4130: return LXW_ALIGN_JUSTIFY;
    default: return LXW_ALIGN_NONE;
    }
}

uint8_t alineaV(int n)
{
    switch (n) {
    case -4117: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    case -4160: return LXW_ALIGN_VERTICAL_TOP;
    case -4108: return LXW_ALIGN_VERTICAL_CENTER;
    case -4130: return LXW_ALIGN_VERTICAL_JUSTIFY;
    default: return LXW_ALIGN_VERTICAL_BOTTOM;
    }
}

// Excel's chart type as the nearest the file writer draws (its charts are
// flat: a 3-D type gives its flat kind, depth and gap depth stay in the model).
uint8_t tipoGrafico(int n)
{
    switch (n) {
    case 1: case -4098: return LXW_CHART_AREA;                    // xlArea, xl3DArea
    case 76: case 78: return LXW_CHART_AREA_STACKED;
    case 77: case 79: return LXW_CHART_AREA_STACKED_PERCENT;
    case 57: case -4099: case 60: return LXW_CHART_BAR;           // xlBarClustered, xl3DBar
    case 58: case 61: return LXW_CHART_BAR_STACKED;
    case 59: case 62: return LXW_CHART_BAR_STACKED_PERCENT;
    case 52: case 55: return LXW_CHART_COLUMN_STACKED;
    case 53: case 56: return LXW_CHART_COLUMN_STACKED_PERCENT;
    case 4: case 65: case -4101: return LXW_CHART_LINE;           // xlLine, xlLineMarkers, xl3DLine
    case 63: case 66: return LXW_CHART_LINE_STACKED;
    case 64: case 67: return LXW_CHART_LINE_STACKED_PERCENT;
    case 5: case -4102: case 69: case 70: return LXW_CHART_PIE;   // xlPie, xl3DPie, exploded
    case -4120: case 80: return LXW_CHART_DOUGHNUT;
    case -4169: return LXW_CHART_SCATTER;
    case 74: return LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS;
    case 75: return LXW_CHART_SCATTER_STRAIGHT;
    case 72: return LXW_CHART_SCATTER_SMOOTH_WITH_MARKERS;
    case 73: return LXW_CHART_SCATTER_SMOOTH;
    case -4151: return LXW_CHART_RADAR;
    case 81: return LXW_CHART_RADAR_WITH_MARKERS;
    case 82: return LXW_CHART_RADAR_FILLED;
    default: return LXW_CHART_COLUMN;                             // xlColumnClustered, xl3DColumn and the rest
    }
}

bool esCero(const QVariant& u)
{
    const int t = u.typeId();
    return (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float) &&
           u.toDouble() == 0;
}

bool esNumero(const QVariant& u)
{
    const int t = u.typeId();
    return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float ||
           t == QMetaType::UInt || t == QMetaType::ULongLong;
}

} // namespace

// ---------------------------------------------------------------- constants

int TExcel::AlineacionH(int n)
{
    static const int a[] = {1, -4131, -4108, -4152, -4130};
    return n >= 0 && n <= 4 ? a[n] : 1;
}

int TExcel::AlineacionV(int n)
{
    static const int a[] = {-4117, -4160, -4108, -4107, -4130};
    return n >= 0 && n <= 4 ? a[n] : -4107;
}

int TExcel::EstiloLinea(int n)
{
    static const int a[] = {1, -4119, -4118, -4115, 4, 5, -4142, 13};
    return n >= 1 && n <= 8 ? a[n - 1] : 1;
}

int TExcel::Peso(int n)
{
    static const int a[] = {2, 1, -4138, 4};
    return n >= 1 && n <= 4 ? a[n - 1] : 2;
}

// ---------------------------------------------------------------- addresses

QString TExcel::MakeRange(double nRow1, double nCol1, double nRow2, double nCol2)
{
    QString c = ColumnLetter(int(nCol1)) + QString::number(qint64(nRow1));
    if (nRow2 > 0 && nCol2 > 0)
        c += QLatin1Char(':') + ColumnLetter(int(nCol2)) + QString::number(qint64(nRow2));
    return c;
}

int TExcel::ColumnNumber(const QString& cColumn)
{
    return VlmXlsx::NumeroColumna(cColumn.trimmed());
}

QString TExcel::ColumnLetter(int nColumn)
{
    return VlmXlsx::LetrasColumna(nColumn);
}

QList<int> TExcel::aPosition(const QString& cCell)
{
    const QString c = cCell.trimmed().toUpper();
    int i = 0;
    while (i < c.size() && c.at(i) >= QLatin1Char('A') && c.at(i) <= QLatin1Char('Z'))
        ++i;
    return {ColumnNumber(c.left(i)), c.mid(i).toInt()};
}

QRect TExcel::Rango(const QVariant& uCell)
{
    if (uCell.typeId() == QMetaType::QVariantList || uCell.typeId() == QMetaType::QStringList) {
        const QVariantList a = uCell.toList();
        if (a.size() < 2)
            return {};
        const int f1 = a.at(0).toInt(), c1 = a.at(1).toInt();
        const int f2 = a.size() >= 4 ? a.at(2).toInt() : f1, c2 = a.size() >= 4 ? a.at(3).toInt() : c1;
        if (f1 < 1 || c1 < 1 || f2 < 1 || c2 < 1)
            return {};
        return QRect(QPoint(qMin(c1, c2), qMin(f1, f2)), QPoint(qMax(c1, c2), qMax(f1, f2)));
    }
    const QStringList a = uCell.toString().split(QLatin1Char(':'));
    if (a.isEmpty() || a.size() > 2)
        return {};
    int f1 = 0, c1 = 0;
    if (!VlmXlsx::Referencia(a.at(0), f1, c1))
        return {};
    int f2 = f1, c2 = c1;
    if (a.size() == 2 && !VlmXlsx::Referencia(a.at(1), f2, c2))
        return {};
    return QRect(QPoint(qMin(c1, c2), qMin(f1, f2)), QPoint(qMax(c1, c2), qMax(f1, f2)));
}

QRect TExcel::bloque(const QVariant& uCell) const
{
    return uCell.isValid() && !(uCell.typeId() == QMetaType::QString && uCell.toString().isEmpty()) ? Rango(uCell)
                                                                                                     : m_oSeleccion;
}

const TExcel::TCelda* TExcel::Celda(int nFila, int nColumna) const
{
    const THoja* o = Hoja();
    if (!o)
        return nullptr;
    auto it = o->hCeldas.constFind(clave(nFila, nColumna));
    return it == o->hCeldas.constEnd() ? nullptr : &it.value();
}

void TExcel::cadaCelda(const QVariant& uCell, const std::function<void(TCelda&)>& b)
{
    THoja* o = hoja();
    const QRect r = bloque(uCell);
    if (!o || r.isEmpty())
        return;
    for (int f = r.top(); f <= r.bottom(); ++f)
        for (int c = r.left(); c <= r.right(); ++c) {
            const qint64 k = clave(f, c);
            auto it = o->hCeldas.find(k);
            if (it == o->hCeldas.end()) {
                TCelda n;
                n.cFormato = o->hFormatoColumna.value(c);
                it = o->hCeldas.insert(k, n);
            }
            b(it.value());
        }
}

// ---------------------------------------------------------------- the program's path

bool TExcel::New()
{
    // Nothing to attach to: the workbook lives in this object.
    lInstalled = true;
    cError.clear();
    return true;
}

bool TExcel::Open(const QString& cFile, const QString& cPassword, bool lReadOnly)
{
    Q_UNUSED(cPassword)
    if (!QFileInfo(cFile).isFile()) {
        cError = QStringLiteral("No se ha encontrado el archivo Excel ") + kCrLf + kCrLf + cFile;
        VLMMSGSTOP(cError, QStringLiteral("Error de apertura"));
        return false;
    }
    VlmXlsx::TLibro oLibro;
    QString cErr;
    if (!VlmXlsx::Lee(cFile, oLibro, &cErr)) {
        cError = cErr;
        return false;
    }
    if (lLibro)
        m_aOtrosLibros << guardaLibro();
    aHojas.clear();
    lLibroProtegido = false;
    cClaveLibro.clear();
    for (const VlmXlsx::THoja& h : oLibro.aHojas) {
        THoja o;
        o.cNombre = h.cNombre;
        for (auto it = h.hCeldas.cbegin(); it != h.hCeldas.cend(); ++it) {
            const int f = VlmXlsx::THoja::FilaDe(it.key()), c = VlmXlsx::THoja::ColumnaDe(it.key());
            TCelda n;
            n.uValor = it.value();
            n.cFormato = h.Formato(f, c);
            o.hCeldas.insert(clave(f, c), n);
        }
        aHojas << o;
    }
    lLibro = true;
    cFileName = cFile;
    nFileFormat = cFile.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? 56 : 51;
    m_lDeFichero = true;
    m_lSoloLectura = lReadOnly;
    tomaHoja(0);
    cError.clear();
    return true;
}

int TExcel::RowsCount() const
{
    const THoja* o = Hoja();
    if (!o || o->hCeldas.isEmpty())
        return 0;
    int nMin = INT_MAX, nMax = 0;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
        const int f = int(it.key() >> 16);
        nMin = qMin(nMin, f);
        nMax = qMax(nMax, f);
    }
    return nMax - nMin + 1;
}

int TExcel::ColsCount() const
{
    const THoja* o = Hoja();
    if (!o || o->hCeldas.isEmpty())
        return 0;
    int nMin = INT_MAX, nMax = 0;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
        const int c = int(it.key() & 0xFFFF);
        nMin = qMin(nMin, c);
        nMax = qMax(nMax, c);
    }
    return nMax - nMin + 1;
}

void TExcel::End(bool lQuit)
{
    // Without Excel there is no application to quit: either way every
    // workbook is closed and the kept block released.
    Q_UNUSED(lQuit)
    aHojas.clear();
    lLibro = false;
    m_nHoja = -1;
    m_lDeFichero = false;
    m_oFind = QPoint();
    m_aOtrosLibros.clear();
    m_oClp = TPortapapeles();
}

// ---------------------------------------------------------------- workbooks and sheets

void TExcel::tomaHoja(int n)
{
    m_nHoja = n;
    m_oActiva = QPoint(1, 1);
    m_oSeleccion = QRect(1, 1, 1, 1);
}

bool TExcel::NewDoc(const QString& cName)
{
    if (!AddWorkBook())
        return false;
    cFileName = cName;
    return true;
}

bool TExcel::AddWorkBook()
{
    if (!lInstalled) {
        cError = QStringLiteral("ERROR! Excel worksheet not available. [No se ha llamado a New]");
        return false;
    }
    if (lLibro)
        m_aOtrosLibros << guardaLibro();
    aHojas.clear();
    THoja o;
    o.cNombre = QStringLiteral("Hoja1");
    aHojas << o;
    // A new workbook never takes another's file name: saving it would
    // write over that file.
    cFileName = QStringLiteral("Libro%1").arg(m_aOtrosLibros.size() + 1);
    lLibroProtegido = false;
    cClaveLibro.clear();
    lLibro = true;
    m_lDeFichero = false;
    m_lSoloLectura = false;
    nFileFormat = 51;
    tomaHoja(0);
    return true;
}

bool TExcel::SaveAs(const QString& cFile, const QString& cPassword)
{
    Q_UNUSED(cPassword)  // .xlsx files written here carry no file password
    QString c = cFile.isEmpty() ? cFileName : cFile;
    if (!lLibro) {
        cError = QStringLiteral("No hay ningún libro que guardar");
        return false;
    }
    if (c.isEmpty()) {
        cError = QStringLiteral("Indique el nombre del fichero en el que guardar el libro");
        return false;
    }
    if (QFileInfo(c).suffix().isEmpty())
        c += QStringLiteral(".xlsx");
    QString cErr;
    if (!escribe(c, cErr)) {
        cError = cErr;
        return false;
    }
    cFileName = c;
    m_lDeFichero = false;  // what is on disk now is this model, written whole
    nFileFormat = 51;
    cError.clear();
    return true;
}

bool TExcel::Save()
{
    // A workbook read from a file may hold charts, macros or pictures this
    // model does not keep: writing it back would lose them.
    if (m_lDeFichero) {
        cError = QStringLiteral("El libro se abrió desde el fichero ") + cFileName +
                 QStringLiteral(" y guardarlo encima perdería lo que no se ha leído de él (gráficos, macros, imágenes). "
                                "Guárdelo con otro nombre.");
        return false;
    }
    return SaveAs();
}

bool TExcel::Close(bool lSave)
{
    if (!lLibro)
        return false;
    if (lSave && !Save())
        return false;
    aHojas.clear();
    lLibro = false;
    m_nHoja = -1;
    m_lDeFichero = false;
    m_oFind = QPoint();
    // The workbook opened before it becomes current again.
    if (!m_aOtrosLibros.isEmpty())
        tomaLibro(m_aOtrosLibros.takeLast());
    return true;
}

TExcel::TLibroAbierto TExcel::guardaLibro() const
{
    return TLibroAbierto{aHojas, cFileName, nFileFormat, lLibroProtegido, cClaveLibro, m_nHoja, m_lDeFichero,
                         m_lSoloLectura};
}

void TExcel::tomaLibro(const TLibroAbierto& o)
{
    aHojas = o.aHojas;
    cFileName = o.cFileName;
    nFileFormat = o.nFileFormat;
    lLibroProtegido = o.lLibroProtegido;
    cClaveLibro = o.cClaveLibro;
    m_lDeFichero = o.lDeFichero;
    m_lSoloLectura = o.lSoloLectura;
    lLibro = true;
    tomaHoja(o.nHoja);
}

bool TExcel::DuplicateWorkBook()
{
    if (!lLibro)
        return false;
    const QList<THoja> aCopia = aHojas;
    const int nHoja = m_nHoja;
    m_aOtrosLibros << guardaLibro();
    aHojas = aCopia;
    cFileName = QStringLiteral("Libro%1").arg(m_aOtrosLibros.size() + 1);
    nFileFormat = 51;
    lLibroProtegido = false;
    cClaveLibro.clear();
    m_lDeFichero = false;
    m_lSoloLectura = false;
    tomaHoja(nHoja);
    return true;
}

bool TExcel::IsReadOnly(bool lShowMsg) const
{
    if (m_lSoloLectura && lShowMsg)
        VLMMSGINFO(QStringLiteral(" El archivo ") + cFileName + QStringLiteral(" está abierto en otra sesión."));
    return m_lSoloLectura;
}

void TExcel::Protect(const QString& cPassword)
{
    ProtectBook(cPassword);
    ProtectSheet(cPassword);
}

void TExcel::UnProtect(const QString& cPassword)
{
    UnProtectBook(cPassword);
    UnProtectSheet(cPassword);
}

void TExcel::ProtectBook(const QString& cPassword)
{
    lLibroProtegido = true;
    cClaveLibro = cPassword;
}

void TExcel::UnProtectBook(const QString& cPassword)
{
    if (cClaveLibro.isEmpty() || cClaveLibro == cPassword)
        lLibroProtegido = false;
}

void TExcel::ProtectSheet(const QString& cPassword)
{
    if (THoja* o = hoja()) {
        o->lProtegida = true;
        o->cClave = cPassword;
    }
}

void TExcel::UnProtectSheet(const QString& cPassword)
{
    if (THoja* o = hoja(); o && (o->cClave.isEmpty() || o->cClave == cPassword))
        o->lProtegida = false;
}

QStringList TExcel::ArrayOfBooks() const
{
    QStringList a;
    for (const TLibroAbierto& o : m_aOtrosLibros)
        a << QFileInfo(o.cFileName).fileName();
    if (lLibro)
        a << QFileInfo(cFileName).fileName();
    return a;
}

int TExcel::SeekBook(const QString& cName) const
{
    return ArrayOfBooks().indexOf(cName) + 1;
}

bool TExcel::AddSheet(const QString& cName)
{
    if (!lLibro)
        return false;
    THoja o;
    int n = aHojas.size() + 1;
    while (SeekSheet(QStringLiteral("Hoja%1").arg(n)))
        ++n;
    o.cNombre = cName.isEmpty() ? QStringLiteral("Hoja%1").arg(n) : cName;
    aHojas << o;
    tomaHoja(int(aHojas.size()) - 1);
    return true;
}

bool TExcel::DeleteSheet(const QString& cName, bool lSilent)
{
    Q_UNUSED(lSilent)
    const int n = cName.isEmpty() ? m_nHoja : SeekSheet(cName) - 1;
    if (n < 0 || n >= aHojas.size() || aHojas.size() == 1)
        return false;
    aHojas.removeAt(n);
    tomaHoja(qMin(n, int(aHojas.size()) - 1));
    return true;
}

bool TExcel::MoveSheet()
{
    const int n = SeekSheet(QStringLiteral("Hoja1")) - 1;
    if (n < 0 || m_nHoja < 0 || n == m_nHoja)
        return false;
    const THoja o = aHojas.takeAt(m_nHoja);
    const int nDestino = m_nHoja < n ? n - 1 : n;
    aHojas.insert(nDestino, o);
    m_nHoja = nDestino;
    return true;
}

bool TExcel::SelectSheet(const QString& cName)
{
    if (cName.isEmpty())
        return m_nHoja >= 0;
    const int n = SeekSheet(cName);
    if (n == 0)
        return false;
    tomaHoja(n - 1);
    return true;
}

QString TExcel::GetSheetName() const
{
    return Hoja() ? Hoja()->cNombre : QString();
}

bool TExcel::ReNameSheet(const QString& cName, const QString& cNewName)
{
    const int n = cName.isEmpty() ? m_nHoja + 1 : SeekSheet(cName);
    if (n == 0 || cNewName.isEmpty() || (SeekSheet(cNewName) && SeekSheet(cNewName) != n))
        return false;
    aHojas[n - 1].cNombre = cNewName;
    return true;
}

QStringList TExcel::ArrayOfSheets() const
{
    QStringList a;
    for (const THoja& o : aHojas)
        a << o.cNombre;
    return a;
}

int TExcel::SeekSheet(const QString& cName) const
{
    for (int i = 0; i < aHojas.size(); ++i)
        if (aHojas.at(i).cNombre.compare(cName, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// ---------------------------------------------------------------- Excel's window

namespace {
QString sinVentana(const char* cOp)
{
    return QStringLiteral("%1: no hay ninguna ventana de Excel que manejar; guarde el libro y ábralo con su hoja de "
                          "cálculo")
        .arg(QLatin1String(cOp));
}
} // namespace

bool TExcel::View(int)
{
    cError = sinVentana("View");
    return false;
}
bool TExcel::Hide()
{
    cError = sinVentana("Hide");
    return false;
}
bool TExcel::WebPagePreview()
{
    cError = sinVentana("WebPagePreview");
    return false;
}
bool TExcel::Preview()
{
    cError = sinVentana("Preview");
    return false;
}
bool TExcel::Print()
{
    cError = sinVentana("Print");
    return false;
}
bool TExcel::CheckSpelling()
{
    cError = sinVentana("CheckSpelling");
    return false;
}

void TExcel::FreezePanes(bool lFreeze)
{
    if (THoja* o = hoja())
        o->oInmoviliza = lFreeze ? m_oActiva : QPoint();
}

// ---------------------------------------------------------------- page set-up

void TExcel::SetLandScape()
{
    if (THoja* o = hoja())
        o->lApaisado = true;
}
void TExcel::SetPortrait()
{
    if (THoja* o = hoja())
        o->lApaisado = false;
}
void TExcel::Zoom(int n)
{
    if (THoja* o = hoja())
        o->nZoom = qBound(10, n, 400);
}
void TExcel::SetPage(int nPaperSize)
{
    if (THoja* o = hoja())
        o->nPapel = nPaperSize;
}
void TExcel::lCenterH(bool l)
{
    if (THoja* o = hoja())
        o->lCentrarH = l;
}
void TExcel::lCenterV(bool l)
{
    if (THoja* o = hoja())
        o->lCentrarV = l;
}
void TExcel::Headers(int nPos, const QString& cText)
{
    if (THoja* o = hoja(); o && nPos >= 1 && nPos <= 3)
        o->aCabecera[nPos - 1] = cText;
}
void TExcel::Footers(int nPos, const QString& cText)
{
    if (THoja* o = hoja(); o && nPos >= 1 && nPos <= 3)
        o->aPie[nPos - 1] = cText;
}
void TExcel::Margins(int nSide, double nValue)
{
    THoja* o = hoja();
    if (!o)
        return;
    if (nSide == 0)
        for (double& m : o->aMargenes)
            m = nValue;
    else if (nSide >= 1 && nSide <= 6)
        o->aMargenes[nSide - 1] = nValue;
}
void TExcel::SetPrintArea(const QVariant& uCell)
{
    if (THoja* o = hoja())
        o->oAreaImpresion = Rango(uCell);
}
void TExcel::TitleRows(const QVariant& uCell)
{
    if (THoja* o = hoja())
        o->oFilasTitulo = Rango(uCell);
}

// ---------------------------------------------------------------- cells

void TExcel::SetPos(const QVariant& uCell)
{
    const QRect r = Rango(uCell);
    if (r.isEmpty())
        return;
    m_oSeleccion = r;
    m_oActiva = r.topLeft();
}

QString TExcel::GetCell() const
{
    return MakeRange(m_oActiva.y(), m_oActiva.x());
}

void TExcel::Merge(const QVariant& uCell)
{
    THoja* o = hoja();
    const QRect r = bloque(uCell);
    if (!o || r.isEmpty() || (r.width() == 1 && r.height() == 1))
        return;
    for (const QRect& m : o->aCombinadas)
        if (m.intersects(r))
            return;
    o->aCombinadas << r;
}

void TExcel::MultiLine(const QVariant& uCell, bool lOn)
{
    cadaCelda(uCell, [lOn](TCelda& c) { c.lAjustar = lOn; });
}

void TExcel::ProtectCell(const QVariant& uCell)
{
    cadaCelda(uCell, [](TCelda& c) { c.lBloqueada = true; });
}

void TExcel::UnProtectCell(const QVariant& uCell)
{
    cadaCelda(uCell, [](TCelda& c) { c.lBloqueada = false; });
}

void TExcel::AutoFit(const QVariant& uColumn)
{
    THoja* o = hoja();
    if (!o)
        return;
    const int nCol = uColumn.typeId() == QMetaType::QString ? (ColumnNumber(uColumn.toString()) ? ColumnNumber(uColumn.toString())
                                                                                                : Rango(uColumn).left())
                                                            : uColumn.toInt();
    if (nCol < 1)
        return;
    int nMax = 0;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it)
        if (int(it.key() & 0xFFFF) == nCol)
            nMax = qMax(nMax, int(it.value().uValor.toString().size()));
    o->hAnchos.insert(nCol, qBound(2, nMax + 2, 255));
}

void TExcel::InsertRow(const QVariant& uCell)
{
    THoja* o = hoja();
    const QRect r = uCell.isValid() ? Rango(uCell) : QRect(m_oActiva, m_oActiva);
    if (!o || r.isEmpty())
        return;
    const int nFila = r.top();
    QMap<qint64, TCelda> h;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
        const int f = int(it.key() >> 16), c = int(it.key() & 0xFFFF);
        h.insert(f >= nFila ? clave(f + 1, c) : it.key(), it.value());
    }
    o->hCeldas = h;
}

void TExcel::InsertColumn(const QVariant& uCell)
{
    THoja* o = hoja();
    const QRect r = uCell.isValid() ? Rango(uCell) : QRect(m_oActiva, m_oActiva);
    if (!o || r.isEmpty())
        return;
    const int nCol = r.left();
    QMap<qint64, TCelda> h;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
        const int f = int(it.key() >> 16), c = int(it.key() & 0xFFFF);
        h.insert(c >= nCol ? clave(f, c + 1) : it.key(), it.value());
    }
    o->hCeldas = h;
}

void TExcel::HiddeRow(const QVariant& uCell)
{
    const QRect r = uCell.isValid() ? Rango(uCell) : QRect(m_oActiva, m_oActiva);
    if (THoja* o = hoja(); o && !r.isEmpty())
        for (int f = r.top(); f <= r.bottom(); ++f)
            o->aFilasOcultas.insert(f);
}

void TExcel::HiddeColumn(const QVariant& uCell)
{
    const QRect r = uCell.isValid() ? Rango(uCell) : QRect(m_oActiva, m_oActiva);
    if (THoja* o = hoja(); o && !r.isEmpty())
        for (int c = r.left(); c <= r.right(); ++c)
            o->aColumnasOcultas.insert(c);
}

void TExcel::RowHeight(const QVariant& uCell, double n)
{
    const QRect r = bloque(uCell);
    if (THoja* o = hoja(); o && !r.isEmpty())
        for (int f = r.top(); f <= r.bottom(); ++f)
            o->hAltos.insert(f, n);
}

void TExcel::ColumnWidth(const QVariant& uCell, double n)
{
    const QRect r = bloque(uCell);
    if (THoja* o = hoja(); o && !r.isEmpty())
        for (int c = r.left(); c <= r.right(); ++c)
            o->hAnchos.insert(c, n);
}

void TExcel::ColFormat(const QVariant& uColumn, const QString& cFormat)
{
    THoja* o = hoja();
    const int nCol = uColumn.typeId() == QMetaType::QString ? ColumnNumber(uColumn.toString()) : uColumn.toInt();
    if (!o || nCol < 1)
        return;
    o->hFormatoColumna.insert(nCol, cFormat);
    for (auto it = o->hCeldas.begin(); it != o->hCeldas.end(); ++it)
        if (int(it.key() & 0xFFFF) == nCol)
            it.value().cFormato = cFormat;
}

QVariant TExcel::Get(const QVariant& uCell) const
{
    const QRect r = Rango(uCell);
    if (r.isEmpty())
        return {};
    if (r.width() == 1 && r.height() == 1) {
        const TCelda* c = Celda(r.top(), r.left());
        return c ? c->uValor : QVariant();
    }
    QVariantList aFilas;
    for (int f = r.top(); f <= r.bottom(); ++f) {
        QVariantList aFila;
        for (int c = r.left(); c <= r.right(); ++c) {
            const TCelda* o = Celda(f, c);
            aFila << (o ? o->uValor : QVariant());
        }
        aFilas << QVariant(aFila);
    }
    return aFilas;
}

QVariantList TExcel::GetAll() const
{
    const THoja* o = Hoja();
    if (!o || o->hCeldas.isEmpty())
        return {};
    int nF = 0, nC = 0;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
        if (!it.value().uValor.isValid() && it.value().cFormula.isEmpty())
            continue;
        nF = qMax(nF, int(it.key() >> 16));
        nC = qMax(nC, int(it.key() & 0xFFFF));
    }
    if (nF == 0)
        return {};
    if (nF == 1 && nC == 1)
        return {QVariant(QVariantList{Get(QStringLiteral("A1"))})};
    return Get(QStringLiteral("A1:") + MakeRange(nF, nC)).toList();
}

QVariantList TExcel::Transpose(const QVariantList& aList)
{
    if (aList.isEmpty())
        return {};
    // A list of single values is one column.
    QList<QVariantList> aFilas;
    for (const QVariant& u : aList)
        aFilas << (u.typeId() == QMetaType::QVariantList ? u.toList() : QVariantList{u});
    int nCols = 0;
    for (const QVariantList& a : aFilas)
        nCols = qMax(nCols, int(a.size()));
    QVariantList aOut;
    for (int j = 0; j < nCols; ++j) {
        QVariantList a;
        for (const QVariantList& f : aFilas)
            a << f.value(j);
        aOut << QVariant(a);
    }
    return aOut;
}

void TExcel::Say(const QVariant& uCell, const QVariant& uValue, const QString& cFormat, int nFontColor, int nBackColor,
                 int nLineStyle, int nBorderColor, const QVariant& cFont_, const QVariant& nSize, const QVariant& lBold_,
                 const QVariant& lItalic_, const QVariant& lUnderline, const QVariant& nHAlign_,
                 const QVariant& nVAlign_, int nOrientation, bool lLocked, bool lWriteZero)
{
    const QVariant uDonde = uCell.isValid() ? uCell : QVariant(QStringLiteral("A1"));
    CellFormat(uDonde, cFormat, nFontColor, nBackColor, nLineStyle, nBorderColor);
    CellFont(uDonde, cFont_, nSize, lBold_, lItalic_, lUnderline);
    const QRect r = Rango(uDonde);
    if (r.isEmpty())
        return;
    if (uValue.typeId() == QMetaType::QVariantList) {
        // A block of rows from the cell on.
        const QVariantList aFilas = uValue.toList();
        for (int i = 0; i < aFilas.size(); ++i) {
            const QVariantList aFila = aFilas.at(i).typeId() == QMetaType::QVariantList ? aFilas.at(i).toList()
                                                                                         : QVariantList{aFilas.at(i)};
            for (int j = 0; j < aFila.size(); ++j)
                cadaCelda(MakeRange(r.top() + i, r.left() + j), [&](TCelda& c) { c.uValor = aFila.at(j); });
        }
    } else if (esNumero(uValue)) {
        if (!esCero(uValue) || lWriteZero)
            cadaCelda(uDonde, [&](TCelda& c) { c.uValor = uValue.toDouble(); });
    } else if (uValue.typeId() == QMetaType::QDate && cFormat == QLatin1String("@")) {
        cadaCelda(uDonde, [&](TCelda& c) { c.uValor = uValue.toDate().toString(QStringLiteral("dd/MM/yyyy")); });
    } else {
        cadaCelda(uDonde, [&](TCelda& c) { c.uValor = uValue; });
    }
    const int nH = AlineacionH(nHAlign_.isValid() ? nHAlign_.toInt() : nHAlign);
    const int nV = AlineacionV(nVAlign_.isValid() ? nVAlign_.toInt() : nVAlign);
    cadaCelda(uDonde, [&](TCelda& c) {
        c.nHAlign = nH;
        c.nVAlign = nV;
        c.nOrientacion = nOrientation;
        c.lBloqueada = lLocked;
    });
}

void TExcel::Say_Simp(const QVariant& uCell, const QVariant& uValue)
{
    cadaCelda(uCell, [&](TCelda& c) { c.uValor = uValue; });
}

void TExcel::CellFormat(const QVariant& uCell, const QString& cFormat, int nFontColor, int nBackColor, int nLineStyle,
                        int nBorderColor)
{
    const int nEstilo = EstiloLinea(nLineStyle);
    cadaCelda(uCell, [&](TCelda& c) {
        c.cFormato = cFormat == QLatin1String("General") ? QString() : cFormat;
        c.nColorFuente = nFontColor;
        c.nColorFondo = nBackColor;
        for (TBorde& b : c.aBordes) {
            b.nEstilo = nEstilo;
            b.nColor = nBorderColor;
        }
    });
}

void TExcel::CellFont(const QVariant& uCell, const QVariant& cFont_, const QVariant& nSize, const QVariant& lBold_,
                      const QVariant& lItalic_, const QVariant& lUnderline)
{
    cadaCelda(uCell, [&](TCelda& c) {
        c.cFuente = cFont_.isValid() ? cFont_.toString() : cFont;
        c.nTamano = nSize.isValid() ? nSize.toDouble() : nFontSize;
        c.lNegrita = lBold_.isValid() ? lBold_.toBool() : lBold;
        c.lCursiva = lItalic_.isValid() ? lItalic_.toBool() : lItalic;
        c.lSubrayado = lUnderline.isValid() ? lUnderline.toBool() : lUnderLine;
    });
}

void TExcel::CellFontBold(const QVariant& uCell, bool l)
{
    cadaCelda(uCell, [l](TCelda& c) { c.lNegrita = l; });
}

void TExcel::Borders(const QVariant& uCell, int nStyle, int nColor, int nWeight, bool lTop, bool lLeft, bool lRight,
                     bool lBottom, bool lInside)
{
    const QRect r = bloque(uCell);
    if (r.isEmpty())
        return;
    const int nEstilo = EstiloLinea(nStyle);
    const bool lTodos = !lTop && !lLeft && !lRight && !lBottom && !lInside;
    // With no side chosen the weight is Excel's own value; with sides, an index.
    const int nPeso = lTodos ? nWeight : Peso(nWeight);
    for (int f = r.top(); f <= r.bottom(); ++f)
        for (int c = r.left(); c <= r.right(); ++c)
            cadaCelda(MakeRange(f, c), [&](TCelda& o) {
                const bool aLado[4] = {lTodos || (lTop && f == r.top()) || (lInside && f > r.top()),
                                       lTodos || (lLeft && c == r.left()) || (lInside && c > r.left()),
                                       lTodos || (lRight && c == r.right()) || (lInside && c < r.right()),
                                       lTodos || (lBottom && f == r.bottom()) || (lInside && f < r.bottom())};
                for (int i = 0; i < 4; ++i)
                    if (aLado[i])
                        o.aBordes[i] = TBorde{nEstilo, nColor, nPeso};
            });
}

void TExcel::RangeColor(const QVariant& uCell, int nFont, int nBack, int nBorder)
{
    cadaCelda(uCell, [&](TCelda& c) {
        c.nColorFuente = nFont;
        c.nColorFondo = nBack;
        for (TBorde& b : c.aBordes)
            b.nColor = nBorder;
    });
}

void TExcel::AddComment(const QVariant& uCell, const QString& cText, int nWidth, int nHeight, bool lVisible)
{
    THoja* o = hoja();
    const QRect r = bloque(uCell);
    if (!o || r.isEmpty() || cText.isEmpty())
        return;
    o->hComentarios.insert(clave(r.top(), r.left()), TComentario{cText, nWidth, nHeight, lVisible});
}

void TExcel::Formula(const QVariant& uCell, const QString& cFormula)
{
    const QString c = cFormula.startsWith(QLatin1Char('=')) ? cFormula : QLatin1Char('=') + cFormula;
    cadaCelda(uCell, [&](TCelda& o) {
        o.cFormula = c;
        o.uValor = QVariant();
    });
}

void TExcel::Clear(const QVariant& uCell)
{
    cadaCelda(uCell, [](TCelda& c) {
        c.uValor = QVariant();
        c.cFormula.clear();
    });
}

void TExcel::Style(const QVariant& uCell, const QString& cStyle)
{
    cadaCelda(uCell, [&](TCelda& c) { c.cEstilo = cStyle; });
}

void TExcel::CellAligment(const QVariant& uCell, int nHorizontal, int nVertical)
{
    cadaCelda(uCell, [&](TCelda& c) {
        c.nHAlign = nHorizontal;
        c.nVAlign = nVertical;
    });
}

void TExcel::SelectAll()
{
    const int nF = RowsCount(), nC = ColsCount();
    m_oSeleccion = QRect(1, 1, qMax(1, nC), qMax(1, nF));
}

void TExcel::SelectRow(int n)
{
    if (n >= 1)
        m_oSeleccion = QRect(1, n, VlmXlsx::kMaxColumnas, 1);
}

void TExcel::SelectColumn(const QVariant& x)
{
    const int n = x.typeId() == QMetaType::QString ? ColumnNumber(x.toString()) : x.toInt();
    if (n >= 1)
        m_oSeleccion = QRect(n, 1, 1, VlmXlsx::kMaxFilas);
}

void TExcel::UnSelect()
{
    SetPos(QStringLiteral("A1"));
}

bool TExcel::Find(const QString& cText, bool lNext, bool lContains)
{
    if (cText.isEmpty())
        return false;
    const THoja* o = Hoja();
    if (!o)
        return false;
    const QPoint oInicio = m_oActiva;
    m_oFind = QPoint();
    m_cBuscado = cText;
    // As a sheet searches: the cells holding the text, in reading order from
    // the one after the active cell, coming round to the start.
    QList<QPoint> aTras, aAntes;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
        const int f = int(it.key() >> 16), c = int(it.key() & 0xFFFF);
        if (!it.value().uValor.toString().contains(cText, Qt::CaseInsensitive))
            continue;
        (f > oInicio.y() || (f == oInicio.y() && c > oInicio.x()) ? aTras : aAntes) << QPoint(c, f);
    }
    const QList<QPoint> aOrden = aTras + aAntes;
    for (const QPoint& p : aOrden) {
        const QString v = Celda(p.y(), p.x())->uValor.toString();
        if ((!lNext && lContains) || (lContains ? v.contains(cText) : v == cText)) {
            m_oFind = p;
            SetPos(MakeRange(p.y(), p.x()));
            return true;
        }
    }
    return false;
}

bool TExcel::FindNext()
{
    const THoja* o = Hoja();
    if (m_oFind.isNull() || !o)
        return false;
    const QPoint oAntes = m_oActiva;
    for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
        const int f = int(it.key() >> 16), c = int(it.key() & 0xFFFF);
        if (f < m_oFind.y() || (f == m_oFind.y() && c <= m_oFind.x()))
            continue;
        if (it.value().uValor.toString().contains(m_cBuscado, Qt::CaseInsensitive)) {
            m_oFind = QPoint(c, f);
            SetPos(MakeRange(f, c));
            return true;
        }
    }
    // The next one would be back before the last: the search is over.
    SetPos(MakeRange(oAntes.y(), oAntes.x()));
    m_oFind = QPoint();
    return false;
}

int TExcel::Replace(const QString& cFind, const QString& cReplace, bool lNext, bool lContains, bool lAll, bool lWhole,
                    int nLineStyle)
{
    const THoja* o = Hoja();
    if (!o || cFind.isEmpty())
        return 0;
    QList<QPoint> aCeldas;
    if (!lAll) {
        if (!Find(cFind, lNext, lContains))
            return 0;
        aCeldas << m_oFind;
    } else {
        for (auto it = o->hCeldas.constBegin(); it != o->hCeldas.constEnd(); ++it) {
            const QString v = it.value().uValor.toString();
            if (lContains ? v.contains(cFind, Qt::CaseInsensitive) : v == cFind)
                aCeldas << QPoint(int(it.key() & 0xFFFF), int(it.key() >> 16));
        }
    }
    for (const QPoint& p : aCeldas) {
        const QString cCelda = MakeRange(p.y(), p.x());
        cadaCelda(cCelda, [&](TCelda& c) {
            c.uValor = lWhole ? cReplace : c.uValor.toString().replace(cFind, cReplace, Qt::CaseInsensitive);
            c.cFormula.clear();
        });
        if (nLineStyle > 0)
            Borders(cCelda, nLineStyle);
    }
    if (!aCeldas.isEmpty())
        SetPos(MakeRange(aCeldas.last().y(), aCeldas.last().x()));
    return int(aCeldas.size());
}

// ---------------------------------------------------------------- clipboard

namespace {
std::function<void(const QString&)>& portapapelesSistema()
{
    static std::function<void(const QString&)> fn;
    return fn;
}
} // namespace

void TExcel::SetPortapapelesSistema(std::function<void(const QString&)> fn)
{
    portapapelesSistema() = std::move(fn);
}

int TExcel::TipoPegado(int n)
{
    static const int a[] = {-4104, -4123, -4163, -4122, -4144, 7};
    return n >= 1 && n <= 6 ? a[n - 1] : -4104;
}

QRect TExcel::usado() const
{
    const int nF = RowsCount(), nC = ColsCount();
    return nF && nC ? QRect(1, 1, nC, nF) : QRect();
}

bool TExcel::copia(const QRect& r, bool lCortar)
{
    const THoja* o = Hoja();
    if (!o || r.isEmpty()) {
        cError = QStringLiteral("No hay ningún bloque que copiar");
        return false;
    }
    m_oClp = TPortapapeles();
    m_oClp.lLleno = true;
    m_oClp.lCortar = lCortar;
    m_oClp.cHoja = o->cNombre;
    m_oClp.oOrigen = r;
    for (int f = r.top(); f <= r.bottom(); ++f)
        for (int c = r.left(); c <= r.right(); ++c) {
            const qint64 k = clave(f - r.top(), c - r.left());
            if (const TCelda* p = Celda(f, c))
                m_oClp.hCeldas.insert(k, *p);
            auto it = o->hComentarios.constFind(clave(f, c));
            if (it != o->hComentarios.constEnd())
                m_oClp.hComentarios.insert(k, it.value());
        }
    m_oSeleccion = r;
    if (portapapelesSistema())
        portapapelesSistema()(TextoPortapapeles());
    return true;
}

QString TExcel::TextoPortapapeles() const
{
    if (!m_oClp.lLleno)
        return {};
    QStringList aFilas;
    for (int f = 0; f < m_oClp.oOrigen.height(); ++f) {
        QStringList a;
        for (int c = 0; c < m_oClp.oOrigen.width(); ++c) {
            const TCelda o = m_oClp.hCeldas.value(clave(f, c));
            a << (o.cFormula.isEmpty() ? o.uValor.toString() : o.cFormula);
        }
        aFilas << a.join(QLatin1Char('\t'));
    }
    return aFilas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool TExcel::Cut(const QVariant& uCell)
{
    return copia(bloque(uCell), true);
}

bool TExcel::Copy(const QVariant& uCell)
{
    return copia(bloque(uCell), false);
}

bool TExcel::CutAll()
{
    return copia(usado(), true);
}

bool TExcel::CopyAll()
{
    return copia(usado(), false);
}

bool TExcel::pega(const QRect& oDestino, int nTipo)
{
    THoja* o = hoja();
    if (!o || oDestino.isEmpty())
        return false;
    if (!m_oClp.lLleno) {
        cError = QStringLiteral("No hay nada copiado que pegar");
        return false;
    }
    const QRect r = m_oClp.oOrigen;
    const QPoint p0 = oDestino.topLeft();
    if (p0.x() + r.width() - 1 > VlmXlsx::kMaxColumnas || p0.y() + r.height() - 1 > VlmXlsx::kMaxFilas) {
        cError = QStringLiteral("El bloque copiado no cabe en la hoja a partir de ") + MakeRange(p0.y(), p0.x());
        return false;
    }
    const int dF = p0.y() - r.top(), dC = p0.x() - r.left();
    // A cut block leaves its place first (the two may overlap).
    if (m_oClp.lCortar) {
        const int nHoja = SeekSheet(m_oClp.cHoja) - 1;
        if (nHoja >= 0) {
            THoja& h = aHojas[nHoja];
            for (int f = r.top(); f <= r.bottom(); ++f)
                for (int c = r.left(); c <= r.right(); ++c) {
                    h.hCeldas.remove(clave(f, c));
                    h.hComentarios.remove(clave(f, c));
                }
        }
    }
    const bool lValores = nTipo == -4104 || nTipo == -4123 || nTipo == -4163 || nTipo == 7;
    const bool lFormatos = nTipo == -4104 || nTipo == -4122 || nTipo == 7;
    const bool lComentarios = nTipo == -4104 || nTipo == -4144 || nTipo == 7;
    for (int f = 0; f < r.height(); ++f)
        for (int c = 0; c < r.width(); ++c) {
            const qint64 kOrigen = clave(f, c);
            const qint64 k = clave(p0.y() + f, p0.x() + c);
            const TCelda oFuente = m_oClp.hCeldas.value(kOrigen);
            TCelda& d = o->hCeldas[k];
            if (lFormatos) {
                const TCelda oAntes = d;
                d = oFuente;
                d.uValor = oAntes.uValor;
                d.cFormula = oAntes.cFormula;
                if (nTipo == 7)
                    for (int i = 0; i < 4; ++i)
                        d.aBordes[i] = oAntes.aBordes[i];
            }
            if (lValores) {
                d.uValor = oFuente.uValor;
                // A moved formula keeps its references; a copied one follows.
                d.cFormula = nTipo == -4163 || oFuente.cFormula.isEmpty()
                                 ? QString()
                                 : m_oClp.lCortar ? oFuente.cFormula : DesplazaFormula(oFuente.cFormula, dF, dC);
            }
            if (lComentarios) {
                auto it = m_oClp.hComentarios.constFind(kOrigen);
                if (it != m_oClp.hComentarios.constEnd())
                    o->hComentarios.insert(k, it.value());
                else if (nTipo == -4104 || m_oClp.lCortar)
                    o->hComentarios.remove(k);
            }
        }
    // A cut block is pasted once.
    if (m_oClp.lCortar)
        m_oClp = TPortapapeles();
    SetPos(MakeRange(p0.y(), p0.x(), p0.y() + r.height() - 1, p0.x() + r.width() - 1));
    cError.clear();
    return true;
}

bool TExcel::Paste()
{
    return pega(m_oSeleccion, -4104);
}

bool TExcel::PasteSpecial(const QVariant& uCell, int nType)
{
    if (m_oClp.lCortar) {
        cError = QStringLiteral("Un bloque cortado solo puede pegarse entero");
        return false;
    }
    return pega(bloque(uCell), TipoPegado(nType));
}

QString TExcel::DesplazaFormula(const QString& cFormula, int nFilas, int nColumnas)
{
    static const QRegularExpression oRef(
        QStringLiteral("(?<![A-Za-z0-9_.])(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})(?![A-Za-z0-9_(])"));
    QString cOut;
    // Texts between quotes are left as they are.
    const QStringList aTrozos = cFormula.split(QLatin1Char('"'));
    for (int i = 0; i < aTrozos.size(); ++i) {
        if (i)
            cOut += QLatin1Char('"');
        if (i % 2) {
            cOut += aTrozos.at(i);
            continue;
        }
        const QString& t = aTrozos.at(i);
        int nDesde = 0;
        for (auto it = oRef.globalMatch(t); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            cOut += t.mid(nDesde, m.capturedStart() - nDesde);
            nDesde = int(m.capturedEnd());
            int c = VlmXlsx::NumeroColumna(m.captured(2).toUpper());
            int f = m.captured(4).toInt();
            if (c == 0) {
                cOut += m.captured(0);
                continue;
            }
            if (m.captured(1).isEmpty())
                c += nColumnas;
            if (m.captured(3).isEmpty())
                f += nFilas;
            if (c < 1 || f < 1 || c > VlmXlsx::kMaxColumnas || f > VlmXlsx::kMaxFilas)
                cOut += QStringLiteral("#REF!");
            else
                cOut += m.captured(1) + ColumnLetter(c) + m.captured(3) + QString::number(f);
        }
        cOut += t.mid(nDesde);
    }
    return cOut;
}

// ---------------------------------------------------------------- pictures and charts

bool TExcel::MedidasImagen(const QByteArray& a, int& nAncho, int& nAlto)
{
    auto be16 = [&](int i) { return (uchar(a.at(i)) << 8) | uchar(a.at(i + 1)); };
    auto le16 = [&](int i) { return uchar(a.at(i)) | (uchar(a.at(i + 1)) << 8); };
    auto be32 = [&](int i) { return qint64(be16(i)) << 16 | be16(i + 2); };
    auto le32 = [&](int i) { return qint64(le16(i)) | qint64(le16(i + 2)) << 16; };
    nAncho = nAlto = 0;
    if (a.size() >= 24 && a.startsWith("\x89PNG\r\n\x1a\n") && a.mid(12, 4) == "IHDR") {
        nAncho = int(qMin<qint64>(be32(16), INT_MAX));
        nAlto = int(qMin<qint64>(be32(20), INT_MAX));
    } else if (a.size() >= 10 && (a.startsWith("GIF87a") || a.startsWith("GIF89a"))) {
        nAncho = le16(6);
        nAlto = le16(8);
    } else if (a.size() >= 26 && a.startsWith("BM")) {
        nAncho = int(qMin<qint64>(le32(18), INT_MAX));
        nAlto = int(qAbs(qint32(le32(22))));
    } else if (a.size() >= 4 && uchar(a.at(0)) == 0xFF && uchar(a.at(1)) == 0xD8) {
        // The first frame header (SOF0 to SOF15 but the DHT, JPG and DAC markers).
        int i = 2;
        while (i + 9 < a.size()) {
            if (uchar(a.at(i)) != 0xFF)
                return false;
            const int m = uchar(a.at(i + 1));
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                nAlto = be16(i + 5);
                nAncho = be16(i + 7);
                break;
            }
            i += 2 + be16(i + 2);
        }
    }
    return nAncho > 0 && nAlto > 0;
}

namespace {
// A picture's bytes, or the reason it cannot be one.
bool leeImagen(const QString& cFile, QByteArray& aDatos, int& nAncho, int& nAlto, QString& cError)
{
    QFile f(cFile);
    if (!QFileInfo(cFile).isFile() || !f.open(QIODevice::ReadOnly)) {
        cError = QStringLiteral("No se ha encontrado la imagen ") + cFile;
        return false;
    }
    constexpr qint64 kMaxImagen = 64ll << 20;
    if (f.size() > kMaxImagen) {
        cError = QStringLiteral("La imagen %1 es demasiado grande").arg(cFile);
        return false;
    }
    aDatos = f.readAll();
    if (!TExcel::MedidasImagen(aDatos, nAncho, nAlto)) {
        cError = QStringLiteral("%1 no es una imagen PNG, JPEG, GIF o BMP").arg(cFile);
        return false;
    }
    return true;
}
} // namespace

bool TExcel::AddPicture(const QVariant& uCell, const QString& cFile)
{
    THoja* o = hoja();
    const QRect r = bloque(uCell);
    if (!o || r.isEmpty())
        return false;
    TImagen oImg;
    int nAncho = 0, nAlto = 0;
    if (!leeImagen(cFile, oImg.aDatos, nAncho, nAlto, cError))
        return false;
    oImg.cFichero = QFileInfo(cFile).fileName();
    oImg.nFila = r.top();
    oImg.nColumna = r.left();
    o->aImagenes << oImg;
    return true;
}

bool TExcel::AddPicture2(const QString& cFile, double nTop, double nLeft, double nWidth, double nHeight)
{
    THoja* o = hoja();
    if (!o)
        return false;
    TImagen oImg;
    int nAncho = 0, nAlto = 0;
    if (!leeImagen(cFile, oImg.aDatos, nAncho, nAlto, cError))
        return false;
    // Points as the sheet gives them, pixels as the file measures them.
    constexpr double kPx = 96.0 / 72.0;
    oImg.cFichero = QFileInfo(cFile).fileName();
    oImg.nDespX = int(qBound(0.0, nLeft, 1.0e6) * kPx);
    oImg.nDespY = int(qBound(0.0, nTop, 1.0e6) * kPx);
    oImg.nEscalaX = nWidth > 0 ? nWidth * kPx / nAncho : 1;
    oImg.nEscalaY = nHeight > 0 ? nHeight * kPx / nAlto : 1;
    o->aImagenes << oImg;
    return true;
}

bool TExcel::Chart(const QVariant& uCell, int nType, const QVariant& cTitleCell, const QVariant& aSeriesCell,
                   int nDepth, int nGap)
{
    THoja* o = hoja();
    const QRect r = bloque(uCell);
    if (!o || r.isEmpty()) {
        cError = QStringLiteral("Indique el bloque de datos del gráfico");
        return false;
    }
    SetPos(MakeRange(r.top(), r.left(), r.bottom(), r.right()));
    TGrafico g;
    g.oDatos = r;
    g.nTipo = nType;
    g.nProfundidad = nDepth;
    g.nHueco = nGap;
    if (cTitleCell.isValid() && !Rango(cTitleCell).isEmpty())
        g.cTitulo = Get(cTitleCell).toString();
    const QRect rSeries = aSeriesCell.isValid() ? Rango(aSeriesCell) : QRect();
    for (int f = rSeries.top(); !rSeries.isEmpty() && f <= rSeries.bottom(); ++f)
        for (int c = rSeries.left(); c <= rSeries.right(); ++c) {
            const TCelda* p = Celda(f, c);
            g.aSeries << (p ? p->uValor.toString() : QString());
        }
    o->aGraficos << g;
    return true;
}

// ---------------------------------------------------------------- writing

bool TExcel::escribe(const QString& cFichero, QString& cErr) const
{
    // Written beside its destination under a new name of its own, and put
    // in place only once whole: never through a link at the name.
    const QString cTemp = ficheros::Temporal(cFichero, &cErr);
    if (cTemp.isEmpty())
        return false;
    lxw_workbook_options oOpc = {};
    oOpc.constant_memory = LXW_FALSE;
    QByteArray aTemp = QFile::encodeName(cTemp);
    lxw_workbook* wb = workbook_new_opt(aTemp.constData(), &oOpc);
    if (!wb) {
        QFile::remove(cTemp);
        cErr = QStringLiteral("No se puede crear el fichero ") + cFichero;
        return false;
    }
    QHash<QString, lxw_format*> hFormatos;
    auto formato = [&](const TCelda& c, const QVariant& uValor) -> lxw_format* {
        QString cNum = c.cFormato;
        if (cNum.isEmpty() && uValor.typeId() == QMetaType::QDate)
            cNum = QStringLiteral("dd/mm/yyyy");
        else if (cNum.isEmpty() && uValor.typeId() == QMetaType::QDateTime)
            cNum = QStringLiteral("dd/mm/yyyy hh:mm:ss");
        QString k = cNum + QLatin1Char('|') + c.cFuente + QLatin1Char('|') + QString::number(c.nTamano) +
                    QLatin1Char('|') + QString::number(int(c.lNegrita) | int(c.lCursiva) << 1 | int(c.lSubrayado) << 2) +
                    QLatin1Char('|') + QString::number(c.nColorFuente) + QLatin1Char('|') + QString::number(c.nColorFondo) +
                    QLatin1Char('|') + QString::number(c.nHAlign) + QLatin1Char('|') + QString::number(c.nVAlign) +
                    QLatin1Char('|') + QString::number(c.nOrientacion) + QLatin1Char('|') + QString::number(c.lBloqueada) +
                    QLatin1Char('|') + QString::number(c.lAjustar);
        for (const TBorde& b : c.aBordes)
            k += QStringLiteral("|%1,%2,%3").arg(b.nEstilo).arg(b.nColor).arg(b.nPeso);
        if (lxw_format* f = hFormatos.value(k))
            return f;
        lxw_format* f = workbook_add_format(wb);
        if (!cNum.isEmpty())
            format_set_num_format(f, cNum.toUtf8().constData());
        format_set_font_name(f, c.cFuente.toUtf8().constData());
        format_set_font_size(f, c.nTamano > 0 ? c.nTamano : 10);
        if (c.lNegrita)
            format_set_bold(f);
        if (c.lCursiva)
            format_set_italic(f);
        if (c.lSubrayado)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (c.nColorFuente > 0)
            format_set_font_color(f, rgb(c.nColorFuente));
        if (c.nColorFondo >= 0 && c.nColorFondo != kBlanco) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(c.nColorFondo));
        }
        if (alineaH(c.nHAlign) != LXW_ALIGN_NONE)
            format_set_align(f, alineaH(c.nHAlign));
        format_set_align(f, alineaV(c.nVAlign));
        if (c.nOrientacion != 0)
            format_set_rotation(f, int16_t(qBound(-90, c.nOrientacion, 90)));
        if (!c.lBloqueada)
            format_set_unlocked(f);
        if (c.lAjustar)
            format_set_text_wrap(f);
        const TBorde& t = c.aBordes[0];
        const TBorde& l = c.aBordes[1];
        const TBorde& r = c.aBordes[2];
        const TBorde& b = c.aBordes[3];
        // A white border is how the sheet says "no visible border".
        auto pinta = [](const TBorde& o) { return o.nEstilo != -4142 && o.nColor != kBlanco; };
        if (pinta(t)) {
            format_set_top(f, estiloLxw(t.nEstilo, t.nPeso));
            format_set_top_color(f, rgb(t.nColor));
        }
        if (pinta(l)) {
            format_set_left(f, estiloLxw(l.nEstilo, l.nPeso));
            format_set_left_color(f, rgb(l.nColor));
        }
        if (pinta(r)) {
            format_set_right(f, estiloLxw(r.nEstilo, r.nPeso));
            format_set_right_color(f, rgb(r.nColor));
        }
        if (pinta(b)) {
            format_set_bottom(f, estiloLxw(b.nEstilo, b.nPeso));
            format_set_bottom_color(f, rgb(b.nColor));
        }
        hFormatos.insert(k, f);
        return f;
    };
    bool lOk = true;
    for (const THoja& h : aHojas) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, h.cNombre.toUtf8().constData());
        if (!ws) {
            cErr = QStringLiteral("Nombre de hoja no válido: ") + h.cNombre;
            lOk = false;
            break;
        }
        QSet<qint64> aEnCombinada;
        for (const QRect& r : h.aCombinadas)
            for (int f = r.top(); f <= r.bottom(); ++f)
                for (int c = r.left(); c <= r.right(); ++c)
                    if (f != r.top() || c != r.left())
                        aEnCombinada.insert(clave(f, c));
        for (auto it = h.hCeldas.constBegin(); it != h.hCeldas.constEnd(); ++it) {
            if (aEnCombinada.contains(it.key()))
                continue;
            const lxw_row_t f = lxw_row_t((it.key() >> 16) - 1);
            const lxw_col_t c = lxw_col_t((it.key() & 0xFFFF) - 1);
            const TCelda& o = it.value();
            lxw_format* fmt = formato(o, o.uValor);
            const QVariant& u = o.uValor;
            if (!o.cFormula.isEmpty()) {
                worksheet_write_formula(ws, f, c, o.cFormula.mid(1).toUtf8().constData(), fmt);
            } else if (u.typeId() == QMetaType::QDate || u.typeId() == QMetaType::QDateTime) {
                const QDateTime d = u.typeId() == QMetaType::QDate ? QDateTime(u.toDate(), QTime(0, 0)) : u.toDateTime();
                worksheet_write_number(ws, f, c, VlmXlsx::ASerie(d), fmt);
            } else if (u.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(ws, f, c, u.toBool(), fmt);
            } else if (esNumero(u)) {
                worksheet_write_number(ws, f, c, u.toDouble(), fmt);
            } else if (u.isValid() && !u.toString().isEmpty()) {
                worksheet_write_string(ws, f, c, u.toString().toUtf8().constData(), fmt);
            } else {
                worksheet_write_blank(ws, f, c, fmt);
            }
        }
        for (const QRect& r : h.aCombinadas) {
            const TCelda* o = nullptr;
            auto it = h.hCeldas.constFind(clave(r.top(), r.left()));
            TCelda oVacia;
            o = it == h.hCeldas.constEnd() ? &oVacia : &it.value();
            const QString cTexto = o->uValor.typeId() == QMetaType::QString ? o->uValor.toString() : QString();
            worksheet_merge_range(ws, lxw_row_t(r.top() - 1), lxw_col_t(r.left() - 1), lxw_row_t(r.bottom() - 1),
                                  lxw_col_t(r.right() - 1), cTexto.toUtf8().constData(), formato(*o, o->uValor));
            if (o->uValor.isValid() && o->uValor.typeId() != QMetaType::QString) {
                if (esNumero(o->uValor))
                    worksheet_write_number(ws, lxw_row_t(r.top() - 1), lxw_col_t(r.left() - 1), o->uValor.toDouble(),
                                           formato(*o, o->uValor));
                else if (o->uValor.typeId() == QMetaType::QDate)
                    worksheet_write_number(ws, lxw_row_t(r.top() - 1), lxw_col_t(r.left() - 1),
                                           VlmXlsx::ASerie(QDateTime(o->uValor.toDate(), QTime(0, 0))),
                                           formato(*o, o->uValor));
            }
        }
        QSet<int> aFilas(h.aFilasOcultas);
        for (auto it = h.hAltos.constBegin(); it != h.hAltos.constEnd(); ++it)
            aFilas.insert(it.key());
        for (int f : aFilas) {
            lxw_row_col_options oOpt = {};
            oOpt.hidden = h.aFilasOcultas.contains(f);
            worksheet_set_row_opt(ws, lxw_row_t(f - 1), h.hAltos.value(f, LXW_DEF_ROW_HEIGHT), nullptr, &oOpt);
        }
        QSet<int> aCols(h.aColumnasOcultas);
        for (auto it = h.hAnchos.constBegin(); it != h.hAnchos.constEnd(); ++it)
            aCols.insert(it.key());
        for (int c : aCols) {
            lxw_row_col_options oOpt = {};
            oOpt.hidden = h.aColumnasOcultas.contains(c);
            worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), h.hAnchos.value(c, LXW_DEF_COL_WIDTH),
                                     nullptr, &oOpt);
        }
        for (auto it = h.hComentarios.constBegin(); it != h.hComentarios.constEnd(); ++it) {
            lxw_comment_options oOpt = {};
            oOpt.visible = it.value().lVisible ? LXW_COMMENT_DISPLAY_VISIBLE : LXW_COMMENT_DISPLAY_HIDDEN;
            oOpt.width = uint16_t(qBound(10, it.value().nAncho, 2000));
            oOpt.height = uint16_t(qBound(10, it.value().nAlto, 2000));
            worksheet_write_comment_opt(ws, lxw_row_t((it.key() >> 16) - 1), lxw_col_t((it.key() & 0xFFFF) - 1),
                                        it.value().cTexto.toUtf8().constData(), &oOpt);
        }
        for (const TImagen& i : h.aImagenes) {
            lxw_image_options oOpt = {};
            oOpt.x_offset = i.nDespX;
            oOpt.y_offset = i.nDespY;
            oOpt.x_scale = i.nEscalaX;
            oOpt.y_scale = i.nEscalaY;
            const QByteArray cDesc = i.cFichero.toUtf8();
            oOpt.description = const_cast<char*>(cDesc.constData());
            const lxw_error e = worksheet_insert_image_buffer_opt(ws, lxw_row_t(i.nFila - 1), lxw_col_t(i.nColumna - 1),
                                                                  reinterpret_cast<const unsigned char*>(i.aDatos.constData()),
                                                                  size_t(i.aDatos.size()), &oOpt);
            if (e != LXW_NO_ERROR) {
                cErr = QStringLiteral("No se pudo guardar la imagen %1: %2").arg(i.cFichero, QString::fromUtf8(lxw_strerror(e)));
                lOk = false;
            }
        }
        const QByteArray cHoja = h.cNombre.toUtf8();
        for (const TGrafico& g : h.aGraficos) {
            lxw_chart* ch = workbook_add_chart(wb, tipoGrafico(g.nTipo));
            if (!ch)
                continue;
            // Series run along the longer side; a first column (or row) of
            // texts names the categories.
            const QRect& r = g.oDatos;
            const bool lPorColumnas = r.height() >= r.width();
            auto esTexto = [&](int f, int c) {
                auto it = h.hCeldas.constFind(clave(f, c));
                return it != h.hCeldas.constEnd() && it.value().uValor.typeId() == QMetaType::QString;
            };
            bool lCategorias = (lPorColumnas ? r.width() : r.height()) > 1;
            for (int k = lPorColumnas ? r.top() : r.left(); lCategorias && k <= (lPorColumnas ? r.bottom() : r.right()); ++k)
                lCategorias = lPorColumnas ? esTexto(k, r.left()) : esTexto(r.top(), k);
            const int nPrimera = (lPorColumnas ? r.left() : r.top()) + (lCategorias ? 1 : 0);
            const int nUltima = lPorColumnas ? r.right() : r.bottom();
            QList<QByteArray> aNombres;
            for (int n = nPrimera; n <= nUltima; ++n) {
                lxw_chart_series* se = chart_add_series(ch, nullptr, nullptr);
                if (lPorColumnas) {
                    chart_series_set_values(se, cHoja.constData(), lxw_row_t(r.top() - 1), lxw_col_t(n - 1),
                                            lxw_row_t(r.bottom() - 1), lxw_col_t(n - 1));
                    if (lCategorias)
                        chart_series_set_categories(se, cHoja.constData(), lxw_row_t(r.top() - 1), lxw_col_t(r.left() - 1),
                                                    lxw_row_t(r.bottom() - 1), lxw_col_t(r.left() - 1));
                } else {
                    chart_series_set_values(se, cHoja.constData(), lxw_row_t(n - 1), lxw_col_t(r.left() - 1),
                                            lxw_row_t(n - 1), lxw_col_t(r.right() - 1));
                    if (lCategorias)
                        chart_series_set_categories(se, cHoja.constData(), lxw_row_t(r.top() - 1), lxw_col_t(r.left() - 1),
                                                    lxw_row_t(r.top() - 1), lxw_col_t(r.right() - 1));
                }
                const int nSerie = n - nPrimera;
                if (nSerie < g.aSeries.size()) {
                    aNombres << g.aSeries.at(nSerie).toUtf8();
                    chart_series_set_name(se, aNombres.last().constData());
                }
            }
            if (g.aSeries.isEmpty())
                chart_legend_set_position(ch, LXW_CHART_LEGEND_NONE);
            const QByteArray cTitulo = g.cTitulo.toUtf8();
            if (g.cTitulo.isEmpty())
                chart_title_off(ch);
            else
                chart_title_set_name(ch, cTitulo.constData());
            lxw_chart_line oBorde = {};
            oBorde.color = LXW_COLOR_BLACK;
            oBorde.width = 0.75f;  // Excel's thin weight
            chart_chartarea_set_line(ch, &oBorde);
            chart_plotarea_set_line(ch, &oBorde);
            lxw_chart_fill oFondo = {};
            oFondo.color = LXW_COLOR_WHITE;
            chart_plotarea_set_fill(ch, &oFondo);
            // Beside the data, one column away from it.
            worksheet_insert_chart(ws, lxw_row_t(r.top() - 1), lxw_col_t(qMin(r.right() + 1, VlmXlsx::kMaxColumnas - 1)), ch);
        }
        if (h.lApaisado)
            worksheet_set_landscape(ws);
        worksheet_set_paper(ws, uint8_t(qBound(0, h.nPapel, 255)));
        if (h.nZoom != 100)
            worksheet_set_print_scale(ws, uint16_t(h.nZoom));
        if (h.lCentrarH)
            worksheet_center_horizontally(ws);
        if (h.lCentrarV)
            worksheet_center_vertically(ws);
        auto cabecera = [](const QString* a) {
            QString c;
            if (!a[1].isEmpty())
                c += QStringLiteral("&L") + a[1];
            if (!a[0].isEmpty())
                c += QStringLiteral("&C") + a[0];
            if (!a[2].isEmpty())
                c += QStringLiteral("&R") + a[2];
            return c.toUtf8();
        };
        const QByteArray cCab = cabecera(h.aCabecera), cPie = cabecera(h.aPie);
        lxw_header_footer_options oCab = {h.aMargenes[5], nullptr, nullptr, nullptr};
        lxw_header_footer_options oPie = {h.aMargenes[4], nullptr, nullptr, nullptr};
        worksheet_set_header_opt(ws, cCab.constData(), &oCab);
        worksheet_set_footer_opt(ws, cPie.constData(), &oPie);
        worksheet_set_margins(ws, h.aMargenes[2], h.aMargenes[0], h.aMargenes[1], h.aMargenes[3]);
        if (!h.oAreaImpresion.isEmpty())
            worksheet_print_area(ws, lxw_row_t(h.oAreaImpresion.top() - 1), lxw_col_t(h.oAreaImpresion.left() - 1),
                                 lxw_row_t(h.oAreaImpresion.bottom() - 1), lxw_col_t(h.oAreaImpresion.right() - 1));
        if (!h.oFilasTitulo.isEmpty())
            worksheet_repeat_rows(ws, lxw_row_t(h.oFilasTitulo.top() - 1), lxw_row_t(h.oFilasTitulo.bottom() - 1));
        if (!h.oInmoviliza.isNull())
            worksheet_freeze_panes(ws, lxw_row_t(h.oInmoviliza.y() - 1), lxw_col_t(h.oInmoviliza.x() - 1));
        if (h.lProtegida) {
            lxw_protection oProt = {};
            const QByteArray cClave = h.cClave.toUtf8();
            worksheet_protect(ws, h.cClave.isEmpty() ? nullptr : cClave.constData(), &oProt);
        }
    }
    const lxw_error e = workbook_close(wb);
    if (lOk && e != LXW_NO_ERROR) {
        cErr = QStringLiteral("No se pudo escribir el fichero %1: %2").arg(cFichero, QString::fromUtf8(lxw_strerror(e)));
        lOk = false;
    }
    if (!lOk) {
        QFile::remove(cTemp);
        return false;
    }
    return ficheros::Coloca(cTemp, cFichero, &cErr);
}
