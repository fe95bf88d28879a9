-- Asset families and asset types every new company starts with.
--
-- Source of the types: Ley 27/2014, de 27 de noviembre, del Impuesto sobre
-- Sociedades, artículo 12.1.a), "Tabla de coeficientes de amortización
-- lineal": each row is one element of the table with its maximum linear
-- coefficient (CoefMax, %) and maximum period in years (PerMax), exactly as
-- the law gives them. The law's wording of each row is in its comment; the
-- name is cut to the 20 characters of ActivosTipo.Nombre.
--
-- Accounts (Plan General de Contabilidad, Real Decreto 1514/2007): the
-- expense is 6810 "Amortización del inmovilizado material" for tangible
-- assets (family 2) and 6800 "Amortización del inmovilizado intangible" for
-- software and productions (family 1); the accumulated depreciation is the
-- 281x / 280x account of the element's kind.

INSERT INTO ActivosFamilia (Codigo, Nombre) VALUES
  ('1', 'Inmovilizado intangible'),
  ('2', 'Inmovilizado material'),
  ('3', 'Inversiones inmobiliarias'),
  ('4', 'Arrendamiento financiero');

INSERT INTO ActivosTipo (ActivoID, Nombre, Familia, CoefMax, PerMax, CuentaDot, CuentaAcum) VALUES
  -- Obra civil
  (1, 'Obra civil general', '2', 2, 100, '6810000000', '2811000000'),    -- Obra civil general
  (2, 'Pavimentos', '2', 6, 34, '6810000000', '2811000000'),             -- Pavimentos
  (3, 'Infraestr. mineras', '2', 7, 30, '6810000000', '2811000000'),     -- Infraestructuras y obras mineras
  -- Centrales
  (4, 'Centr. hidráulicas', '2', 2, 100, '6810000000', '2812000000'),    -- Centrales hidráulicas
  (5, 'Centrales nucleares', '2', 3, 60, '6810000000', '2812000000'),    -- Centrales nucleares
  (6, 'Centrales de carbón', '2', 4, 50, '6810000000', '2812000000'),    -- Centrales de carbón
  (7, 'Centr. renovables', '2', 7, 30, '6810000000', '2812000000'),      -- Centrales renovables
  (8, 'Otras centrales', '2', 5, 40, '6810000000', '2812000000'),        -- Otras centrales
  -- Edificios
  (9, 'Edif. industriales', '2', 3, 68, '6810000000', '2811000000'),     -- Edificios industriales
  (10, 'Terrenos escombreras', '2', 4, 50, '6810000000', '2811000000'),  -- Terrenos dedicados exclusivamente a escombreras
  (11, 'Almacenes/depósitos', '2', 7, 30, '6810000000', '2811000000'),   -- Almacenes y depósitos (gaseosos, líquidos y sólidos)
  (12, 'Edif. comerciales', '2', 2, 100, '6810000000', '2811000000'),    -- Edificios comerciales, administrativos, de servicios y viviendas
  -- Instalaciones
  (13, 'Subestaciones/redes', '2', 5, 40, '6810000000', '2812000000'),   -- Subestaciones. Redes de transporte y distribución de energía
  (14, 'Cables', '2', 7, 30, '6810000000', '2812000000'),                -- Cables
  (15, 'Resto instalaciones', '2', 10, 20, '6810000000', '2815000000'),  -- Resto instalaciones
  (16, 'Maquinaria', '2', 12, 18, '6810000000', '2813000000'),           -- Maquinaria
  (17, 'Equipos médicos', '2', 15, 14, '6810000000', '2813000000'),      -- Equipos médicos y asimilados
  -- Elementos de transporte
  (18, 'Locomotoras/vagones', '2', 8, 25, '6810000000', '2818000000'),   -- Locomotoras, vagones y equipos de tracción
  (19, 'Buques, aeronaves', '2', 10, 20, '6810000000', '2818000000'),    -- Buques, aeronaves
  (20, 'Transporte interno', '2', 10, 20, '6810000000', '2818000000'),   -- Elementos de transporte interno
  (21, 'Transporte externo', '2', 16, 14, '6810000000', '2818000000'),   -- Elementos de transporte externo
  (22, 'Autocamiones', '2', 20, 10, '6810000000', '2818000000'),         -- Autocamiones
  -- Mobiliario y enseres
  (23, 'Mobiliario', '2', 10, 20, '6810000000', '2816000000'),           -- Mobiliario
  (24, 'Lencería', '2', 25, 8, '6810000000', '2816000000'),              -- Lencería
  (25, 'Cristalería', '2', 50, 4, '6810000000', '2816000000'),           -- Cristalería
  (26, 'Útiles/herramientas', '2', 25, 8, '6810000000', '2814000000'),   -- Útiles y herramientas
  (27, 'Moldes y matrices', '2', 33, 6, '6810000000', '2814000000'),     -- Moldes, matrices y modelos
  (28, 'Otros enseres', '2', 15, 14, '6810000000', '2816000000'),        -- Otros enseres
  -- Equipos electrónicos e informáticos. Sistemas y programas
  (29, 'Equipos electrónicos', '2', 20, 10, '6810000000', '2819000000'), -- Equipos electrónicos
  (30, 'Equipos informáticos', '2', 25, 8, '6810000000', '2817000000'),  -- Equipos para procesos de información
  (31, 'Sistemas y programas', '1', 33, 6, '6800000000', '2806000000'),  -- Sistemas y programas informáticos
  -- Producciones cinematográficas, fonográficas, vídeos y series audiovisuales
  (32, 'Producciones audiov.', '1', 33, 6, '6800000000', '2803000000'),
  -- Otros elementos
  (33, 'Otros elementos', '2', 10, 20, '6810000000', '2819000000');      -- Otros elementos

-- The ledger accounts the types post to.
INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES
  ('6800000000', 'Amortización del inmovilizado intangible', 'D'),
  ('6810000000', 'Amortización del inmovilizado material', 'D'),
  ('2803000000', 'Amortización acumulada de propiedad industrial', 'H'),
  ('2806000000', 'Amortización acumulada de aplicaciones informáticas', 'H'),
  ('2811000000', 'Amortización acumulada de construcciones', 'H'),
  ('2812000000', 'Amortización acumulada de instalaciones técnicas', 'H'),
  ('2813000000', 'Amortización acumulada de maquinaria', 'H'),
  ('2814000000', 'Amortización acumulada de utillaje', 'H'),
  ('2815000000', 'Amortización acumulada de otras instalaciones', 'H'),
  ('2816000000', 'Amortización acumulada de mobiliario', 'H'),
  ('2817000000', 'Amort. acumulada de equipos para procesos de información', 'H'),
  ('2818000000', 'Amortización acumulada de elementos de transporte', 'H'),
  ('2819000000', 'Amortización acumulada de otro inmovilizado material', 'H');
