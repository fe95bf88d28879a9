-- Tax-agency key lists kept in the master database (dropped from every new
-- company): the SII invoice and regime keys with the extra values an invoice
-- may carry, and the payee keys of the withholding summary.
--
-- Sources:
-- - SII keys: Orden HFP/417/2017, de 12 de mayo, and the Agencia Tributaria's
--   published description of the SII web services (version 1.1), lists L2
--   (TipoFactura: L2_EMI issued, L2_RECI received), L3.1 and L3.2
--   (ClaveRegimenEspecialOTrascendencia, issued and received), L0
--   (TipoComunicacion), L9 (CausaExencion) and L6 (SituacionInmueble).
-- - Payee keys and sub-keys: modelo 190, Orden EHA/3127/2009, de 10 de
--   noviembre, and its later amendments, record of type 2 ("Clave de
--   percepción", "Subclave"). Key "Z" is this program's own: income from
--   renting urban property, withheld and declared with modelos 115 and 180.
--
-- FacturasClaveOperacion: Origen "SF" invoice-type keys, "SR" regime keys,
-- "EX" extra values of an invoice; Tipo "R" issued, "S" received ("" for the
-- extra values, which serve both books); Tag is the name an extra value is
-- stored under in the invoice; Valores lists the values it may take.

-- Invoice types (L2).
INSERT INTO FacturasClaveOperacion (Origen, Tipo, Clave, Descrip, Tag, Valores) VALUES
  ('SF', 'R', 'F1', 'Factura (arts. 6, 7.2 y 7.3 del RD 1619/2012)', '', ''),
  ('SF', 'R', 'F2', 'Factura simplificada y facturas sin identificación del destinatario (art. 6.1.d del RD 1619/2012)', '', ''),
  ('SF', 'R', 'F3', 'Factura emitida en sustitución de facturas simplificadas facturadas y declaradas', '', ''),
  ('SF', 'R', 'F4', 'Asiento resumen de facturas', '', ''),
  ('SF', 'R', 'R1', 'Factura rectificativa (error fundado en derecho y art. 80 Uno, Dos y Seis LIVA)', '', ''),
  ('SF', 'R', 'R2', 'Factura rectificativa (art. 80.Tres LIVA)', '', ''),
  ('SF', 'R', 'R3', 'Factura rectificativa (art. 80.Cuatro LIVA)', '', ''),
  ('SF', 'R', 'R4', 'Factura rectificativa (resto)', '', ''),
  ('SF', 'R', 'R5', 'Factura rectificativa en facturas simplificadas', '', ''),
  ('SF', 'S', 'F1', 'Factura (arts. 6, 7.2 y 7.3 del RD 1619/2012)', '', ''),
  ('SF', 'S', 'F2', 'Factura simplificada y facturas sin identificación del destinatario (art. 6.1.d del RD 1619/2012)', '', ''),
  ('SF', 'S', 'F4', 'Asiento resumen de facturas', '', ''),
  ('SF', 'S', 'F5', 'Importaciones (DUA)', '', ''),
  ('SF', 'S', 'F6', 'Justificantes contables', '', ''),
  ('SF', 'S', 'LC', 'Aduanas - Liquidación complementaria', '', ''),
  ('SF', 'S', 'R1', 'Factura rectificativa (error fundado en derecho y art. 80 Uno, Dos y Seis LIVA)', '', ''),
  ('SF', 'S', 'R2', 'Factura rectificativa (art. 80.Tres LIVA)', '', ''),
  ('SF', 'S', 'R3', 'Factura rectificativa (art. 80.Cuatro LIVA)', '', ''),
  ('SF', 'S', 'R4', 'Factura rectificativa (resto)', '', ''),
  ('SF', 'S', 'R5', 'Factura rectificativa en facturas simplificadas', '', '');

-- Regime keys of issued invoices (L3.1).
INSERT INTO FacturasClaveOperacion (Origen, Tipo, Clave, Descrip, Tag, Valores) VALUES
  ('SR', 'R', '01', 'Operación de régimen general', '', ''),
  ('SR', 'R', '02', 'Exportación', '', ''),
  ('SR', 'R', '03', 'Operaciones a las que se aplique el régimen especial de bienes usados, objetos de arte, antigüedades y objetos de colección', '', ''),
  ('SR', 'R', '04', 'Régimen especial del oro de inversión', '', ''),
  ('SR', 'R', '05', 'Régimen especial de las agencias de viajes', '', ''),
  ('SR', 'R', '06', 'Régimen especial grupo de entidades en IVA (nivel avanzado)', '', ''),
  ('SR', 'R', '07', 'Régimen especial del criterio de caja', '', ''),
  ('SR', 'R', '08', 'Operaciones sujetas al IPSI / IGIC', '', ''),
  ('SR', 'R', '09', 'Facturación de las prestaciones de servicios de agencias de viaje que actúan como mediadoras en nombre y por cuenta ajena (D.A. 4ª RD 1619/2012)', '', ''),
  ('SR', 'R', '10', 'Cobros por cuenta de terceros de honorarios profesionales o de derechos de propiedad industrial, de autor u otros, por cuenta de socios, asociados o colegiados', '', ''),
  ('SR', 'R', '11', 'Operaciones de arrendamiento de local de negocio sujetas a retención', '', ''),
  ('SR', 'R', '12', 'Operaciones de arrendamiento de local de negocio no sujetas a retención', '', ''),
  ('SR', 'R', '13', 'Operaciones de arrendamiento de local de negocio sujetas y no sujetas a retención', '', ''),
  ('SR', 'R', '14', 'Factura con IVA pendiente de devengo en certificaciones de obra cuyo destinatario sea una Administración Pública', '', ''),
  ('SR', 'R', '15', 'Factura con IVA pendiente de devengo en operaciones de tracto sucesivo', '', ''),
  ('SR', 'R', '16', 'Primer semestre 2017 y otras facturas anteriores a la inclusión en el SII', '', ''),
  ('SR', 'R', '17', 'Operación acogida a alguno de los regímenes del Capítulo XI del Título IX LIVA (OSS e IOSS)', '', '');

-- Regime keys of received invoices (L3.2).
INSERT INTO FacturasClaveOperacion (Origen, Tipo, Clave, Descrip, Tag, Valores) VALUES
  ('SR', 'S', '01', 'Operación de régimen general', '', ''),
  ('SR', 'S', '02', 'Operaciones por las que los empresarios satisfacen compensaciones en las adquisiciones a personas acogidas al régimen especial de la agricultura, ganadería y pesca', '', ''),
  ('SR', 'S', '03', 'Operaciones a las que se aplique el régimen especial de bienes usados, objetos de arte, antigüedades y objetos de colección', '', ''),
  ('SR', 'S', '04', 'Régimen especial del oro de inversión', '', ''),
  ('SR', 'S', '05', 'Régimen especial de las agencias de viajes', '', ''),
  ('SR', 'S', '06', 'Régimen especial grupo de entidades en IVA (nivel avanzado)', '', ''),
  ('SR', 'S', '07', 'Régimen especial del criterio de caja', '', ''),
  ('SR', 'S', '08', 'Operaciones sujetas al IPSI / IGIC', '', ''),
  ('SR', 'S', '09', 'Adquisiciones intracomunitarias de bienes y prestaciones de servicios', '', ''),
  ('SR', 'S', '12', 'Operaciones de arrendamiento de local de negocio', '', ''),
  ('SR', 'S', '13', 'Factura correspondiente a una importación (informada sin asociar a un DUA)', '', ''),
  ('SR', 'S', '14', 'Primer semestre 2017 y otras facturas anteriores a la inclusión en el SII', '', '');

-- Extra values of an invoice. The invoice editor fills several of them by
-- itself (rectified invoice, exemption, rented property) and the SII
-- register reads them by Tag; an invoice keeps only the tags listed here.
INSERT INTO FacturasClaveOperacion (Origen, Tipo, Clave, Descrip, Tag, Valores) VALUES
  ('EX', '', '01', 'Tipo de comunicación del registro al SII. Vacío equivale a A0.', 'TipoComunicacion',
       replace('A0: Alta de facturas/registro|A1: Modificación de facturas/registros (errores registrales)|A4: Modificación factura régimen de viajeros', '|', char(13) || char(10))),
  ('EX', '', '02', 'Factura rectificativa: fecha de expedición de la factura rectificada (dd-mm-aaaa).', 'FechaRectificada', ''),
  ('EX', '', '03', 'Factura rectificativa: tipo de rectificación.', 'TipoRectificativa',
       replace('S: Por sustitución|I: Por diferencias', '|', char(13) || char(10))),
  ('EX', '', '04', 'Factura rectificativa por sustitución: base imponible de la factura rectificada.', 'BaseRectificada', ''),
  ('EX', '', '05', 'Factura rectificativa por sustitución: cuota de IVA de la factura rectificada.', 'CuotaRectificada', ''),
  ('EX', '', '06', 'Factura rectificativa por sustitución: cuota de recargo de equivalencia de la factura rectificada.', 'CuotaRecargoRectificada', ''),
  ('EX', '', '07', 'Operación no sujeta: clave del tipo de IVA de cuota cero.', 'NoSujeta', ''),
  ('EX', '', '08', 'Operación sujeta y exenta: causa de exención.', 'TipoNoExenta',
       replace('E1: Exenta por el artículo 20|E2: Exenta por el artículo 21|E3: Exenta por el artículo 22|E4: Exenta por los artículos 23 y 24|E5: Exenta por el artículo 25|E6: Exenta por otros', '|', char(13) || char(10))),
  ('EX', '', '09', 'Régimen especial de grupo de entidades (clave 06): base imponible a coste.', 'BaseImponibleACoste', ''),
  ('EX', '', '10', 'Arrendamiento de local de negocio: situación del inmueble.', 'SituacionInmueble',
       replace('1: Inmueble con referencia catastral situado en cualquier punto del territorio español, excepto País Vasco y Navarra|2: Inmueble situado en la Comunidad Autónoma del País Vasco o en la Comunidad Foral de Navarra|3: Inmueble en cualquiera de las situaciones anteriores pero sin referencia catastral|4: Inmueble situado en el extranjero', '|', char(13) || char(10))),
  ('EX', '', '11', 'Arrendamiento de local de negocio: referencia catastral del inmueble.', 'ReferenciaCatastral', '');

-- Payee keys of modelo 190 (SubClave NULL) and the sub-keys (two digits) of
-- keys F, G and H, those of courses and of business and professional payees.
-- Sub-keys of the other keys are typed on the third party as the 190
-- instructions give them.
INSERT INTO PerceptorClave (Clave, SubClave, Nombre) VALUES
  ('A', NULL, 'Rendimientos del trabajo: empleados por cuenta ajena en general'),
  ('B', NULL, 'Rendimientos del trabajo: pensionistas y perceptores de haberes pasivos y demás prestaciones del art. 17.2.a) de la Ley del IRPF'),
  ('C', NULL, 'Rendimientos del trabajo: prestaciones o subsidios por desempleo'),
  ('D', NULL, 'Rendimientos del trabajo: prestaciones por desempleo abonadas en la modalidad de pago único'),
  ('E', NULL, 'Rendimientos del trabajo: retribuciones de consejeros y administradores'),
  ('F', NULL, 'Rendimientos derivados de impartir cursos, conferencias, coloquios, seminarios y similares, o de la elaboración de obras literarias, artísticas o científicas'),
  ('G', NULL, 'Rendimientos de actividades económicas: actividades profesionales'),
  ('H', NULL, 'Rendimientos de actividades económicas: actividades agrícolas, ganaderas y forestales y actividades empresariales en estimación objetiva'),
  ('I', NULL, 'Rendimientos de actividades económicas del art. 75.2.b) del Reglamento del IRPF (propiedad intelectual o industrial, asistencia técnica, arrendamiento de bienes muebles, negocios o minas)'),
  ('J', NULL, 'Imputación de rentas por la cesión de derechos de imagen: ingresos a cuenta del art. 92.8 de la Ley del IRPF'),
  ('K', NULL, 'Premios y ganancias patrimoniales derivadas de los aprovechamientos forestales de los vecinos en montes públicos'),
  ('L', NULL, 'Rentas exentas y dietas exceptuadas de gravamen'),
  ('Z', NULL, 'Rendimientos procedentes del arrendamiento de inmuebles urbanos (modelos 115 y 180)'),
  ('F', '01', 'Cursos, conferencias, coloquios, seminarios y similares'),
  ('F', '02', 'Elaboración de obras literarias, artísticas o científicas con cesión del derecho a su explotación'),
  ('G', '01', 'Actividades profesionales con retención al tipo general'),
  ('G', '02', 'Actividades profesionales con retención al tipo reducido: recaudadores municipales, mediadores de seguros con auxiliares externos y delegados comerciales de Loterías y Apuestas del Estado'),
  ('H', '01', 'Actividades agrícolas y ganaderas en general'),
  ('H', '02', 'Actividades ganaderas de engorde de porcino y avicultura'),
  ('H', '03', 'Actividades forestales'),
  ('H', '04', 'Actividades empresariales en estimación objetiva (art. 95.6.2º del Reglamento del IRPF)');
