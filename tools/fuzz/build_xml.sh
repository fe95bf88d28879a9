#!/usr/bin/env bash
# Builds the libFuzzer target of the XML importers (bank rules, return
# models, company data) with clang (not part of the normal build or suite).
# The importers' own sources are compiled here with the fuzzer's coverage and
# the sanitizers; the rest of the program is linked from the normal build
# (build/, made first), so a report names the importers' code. Usage:
#   tools/fuzz/build_xml.sh && build-fuzz/fuzz_xml_import -max_total_time=300 -timeout=60 build-fuzz/corpus_xml
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v clang++ >/dev/null || { echo "clang++ is not installed"; exit 1; }
[ -f build/services/libservices.a ] || { echo "build the program first (build/)"; exit 1; }
out=build-fuzz
mkdir -p "$out/corpus_xml"
b=build
srcs="maintenance/core/TImpExp.cpp maintenance/core/TEstructuraCampos.cpp banks/core/BancosAutoDatos.cpp taxes/core/AeatModeloXml.cpp"
libs="$b/maintenance/libmaintenance_core.a $b/banks/libbanks_core.a $b/taxes/libtaxes_core.a $b/statements/libstatements_core.a
 $b/scripting/libscripting.a $b/journal/libjournal_core.a $b/invoices/libinvoices.a $b/portfolio/libportfolio_core.a
 $b/masters/libmasters_core.a $b/assets/libassets_core.a $b/shell/libshell_core.a $b/components/libcomponents_core.a
 $b/platform/script/libplatform_script.a $b/platform/net/libplatform_net.a $b/platform/xlsx/libplatform_xlsx.a
 $b/platform/ini/libplatform_ini.a $b/platform/dbf/libplatform_dbf.a $b/services/libservices.a $b/platform/zip/libplatform_zip.a
 $b/platform/error/libplatform_error.a $b/platform/ui/libplatform_ui.a $b/platform/sql/libplatform_sql.a"
# shellcheck disable=SC2046,SC2086
nice -n 10 clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. -isystem /usr/include/sqlcipher -include tools/fuzz/source_location_clang14.h $(pkg-config --cflags Qt6Core Qt6Gui Qt6Network) \
  tools/fuzz/fuzz_xml_import.cpp $srcs \
  -Wl,--start-group $libs -Wl,--end-group \
  $(pkg-config --libs Qt6Core Qt6Gui Qt6Network libzip freexl libcurl) -lsqlcipher -lxlsxwriter -lqpdf -lz -lm \
  -o "$out/fuzz_xml_import"
# Seeds: a rule file, a return model and company data as the program writes them.
printf '\000<?xml version="1.0" encoding="ISO-8859-1"?>\n<AutomatismosBancarios><Registro><Alias>Recibo luz</Alias><Prioridad>1</Prioridad><Script>IF x\\r\\nENDIF</Script><Activo>#NULL#</Activo></Registro></AutomatismosBancarios>\n' > "$out/corpus_xml/reglas"
printf '\001<?xml version="1.0" encoding="ISO-8859-1"?>\n<Root><Estructura><Modelo Tipo="C">303</Modelo><Version Tipo="N">2024</Version><Nombre Tipo="C">IVA</Nombre></Estructura><Campos><Campo><Pagina Tipo="N">1</Pagina><Orden Tipo="N">1</Orden><Casilla Tipo="C">01</Casilla><Tipo Tipo="N">2</Tipo><Editable Tipo="L">.T.</Editable></Campo></Campos></Root>\n' > "$out/corpus_xml/modelo"
printf '\002<?xml version="1.0" encoding="ISO-8859-1"?>\n<Empresa><Cuentas><Registro><Codigo>6290000001</Codigo><Nombre>Nueva</Nombre><Tipo>D</Tipo></Registro></Cuentas><Apuntes><Registro><ID>500</ID><Asiento>7</Asiento><Diario>1</Diario><Fecha>20240301</Fecha><Cuenta>6290000001</Cuenta><Tipo>D</Tipo><Importe>10.00</Importe><FecVencim>#NULL#</FecVencim></Registro></Apuntes><Notas><Registro><AsientoID>7</AsientoID><Nota>L\\u00ednea\\r\\nDos</Nota></Registro></Notas></Empresa>\n' > "$out/corpus_xml/empresa"
echo "built $out/fuzz_xml_import"
