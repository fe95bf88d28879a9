// libFuzzer target of the three XML importers. Byte 0 chooses the reader:
// 0 the bank rules exchange file (bancos::LeeXml), 1 a return model
// (ModeloDeXml), 2 the company data import (TImpExp::Import of an XML file
// into a company, through its read, its integrity checks against the
// master's rules and its merge). The rest of the input is the file. The
// variable TABULON_FUZZ_XML ("reglas", "modelo" or "empresa") fixes the
// reader instead, so each can be run on its own.
#include "banks/core/BancosAutoDatos.h"
#include "maintenance/core/TImpExp.h"
#include "platform/ui/VlmMsg.h"
#include "services/TMyDataSource.h"
#include "services/TemplateDb.h"
#include "taxes/core/AeatModeloXml.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

namespace {

// Without a key: every import makes and attaches a temporary database of the
// company's key, and deriving a key twice per input would be most of the run.
const QString kClave;

// A master built from the shipped scripts and a company made from it, as
// the program makes them, kept for the whole run.
struct TLibros {
    QTemporaryDir oDir;
    TMyDataSource oMaster, oEmpresa;
    bool lOk = false;
    TLibros()
    {
        const QString cMaster = oDir.filePath(QStringLiteral("General.db"));
        const QString cEmpresa = oDir.filePath(QStringLiteral("Empresa.db"));
        if (!TemplateDb::create(cMaster, kClave, nullptr) || !QFile::copy(cMaster, cEmpresa))
            return;
        for (auto* p : {&oMaster, &oEmpresa}) {
            p->SetKey(kClave);
            p->cFile = p == &oMaster ? cMaster : cEmpresa;
            if (!p->Connect())
                return;
        }
        for (const QString& t : TemplateDb::masterOnlyTables())
            oEmpresa.tryRun(QStringLiteral("DROP TABLE IF EXISTS ") + t);
        oEmpresa.tryRun(QStringLiteral("INSERT INTO Config (Nombre, Version, Periodo) VALUES ('Fuzz', ?, 2024)"),
                        {TemplateDb::DbVersion});
        lOk = true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static int nArgc = 1;
    static char cNombre[] = "fuzz_xml_import";
    static char* aArgv[] = {cNombre, nullptr};
    static QCoreApplication oApp(nArgc, aArgv);
    static TScopedRecordingPresenter oMensajes;
    if (nSize < 1)
        return 0;
    const QByteArray a(reinterpret_cast<const char*>(pData + 1), int(nSize - 1));
    static const int nFijo = [] {
        const QByteArray c = qgetenv("TABULON_FUZZ_XML");
        return c == "reglas" ? 0 : c == "modelo" ? 1 : c == "empresa" ? 2 : -1;
    }();
    switch (nFijo >= 0 ? nFijo : pData[0] % 3) {
    case 0: {
        QList<bancos::TRegistroXml> aReglas;
        QString cError;
        if (bancos::LeeXml(a, aReglas, cError))
            for (const bancos::TRegistroXml& r : aReglas)
                bancos::LineaRegistro(r);
        break;
    }
    case 1: {
        TModeloXml oModelo;
        QString cError;
        ModeloDeXml(a, oModelo, &cError);
        break;
    }
    default: {
        static TLibros oLibros;
        if (!oLibros.lOk)
            __builtin_trap();
        const QString cFichero = oLibros.oDir.filePath(QStringLiteral("datos.xml"));
        {
            QFile f(cFichero);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(a);
        }
        TImpExp oImp(oLibros.oEmpresa, &oLibros.oMaster, kClave);
        oImp.Import({QStringLiteral("Cuentas"), QStringLiteral("Diarios"), QStringLiteral("Apuntes"), QStringLiteral("Notas")},
                    TImpExp::FormatoXML, TImpExp::OpActualizar, cFichero);
        // A run that leaves a transaction open would hold the books.
        if (oLibros.oEmpresa.inTransaction())
            __builtin_trap();
        oMensajes->aShown.clear();
        break;
    }
    }
    return 0;
}
