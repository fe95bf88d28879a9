/*
   Automatismo de ejemplo: pago de recibos domiciliados y de transferencias,
   con posibles gastos bancarios descontados del importe.

   Busca en las cuentas de proveedores (40) y de acreedores (41) un apunte
   pendiente al haber por el importe del movimiento o por el importe menos
   los gastos, lo puntea y devuelve el asiento del pago. Solo mira los
   apuntes con fecha igual o anterior a la del movimiento, del más cercano
   al más lejano: un apunte posterior no puede ser el que el banco pagó.

   Para adaptarlo a cobros: cambie las cuentas "40" y "41" por "43" y "44",
   el lado "H" de las llamadas a Puntea por "D" e intercambie el debe y el
   haber de los apuntes del asiento.
*/
FUNCTION ScriptBancos( oRegistro, lAsistido )
   LOCAL oAsiento := oConta:NuevoAsiento()
   LOCAL nGastos := 0.29
   LOCAL nImporte := Round( oRegistro:Importe, 2 )
   LOCAL nPunteo := nImporte
   LOCAL cDescrip := "N/ Pago " + LTrim( Str( oRegistro:Docum ) )
   LOCAL cMsg := ""
   LOCAL cError := ""
   LOCAL cCuenta := ""
   LOCAL aPruebas := { { "40", 0 }, { "40", 1 }, { "41", 0 }, { "41", 1 } }
   LOCAL lEncontrado := .F.
   LOCAL i

   // nGastos: los gastos que cobra su banco en cada operación; cámbielos.
   FOR i := 1 TO Len( aPruebas )
      cCuenta := aPruebas[ i ][ 1 ]
      nPunteo := nImporte - aPruebas[ i ][ 2 ] * nGastos
      IF oAsiento:Puntea( @cCuenta, nPunteo, "H", oRegistro:FechaOp, @cMsg, lAsistido )
         lEncontrado := .T.
         EXIT
      ENDIF
      // El primer motivo es el que explica el fallo (varios candidatos...).
      IF Empty( cError )
         cError := cMsg
      ENDIF
   NEXT

   IF .NOT. lEncontrado
      cMsg := cError
      IF Empty( cMsg )
         cMsg := "No se encontró ningún apunte pendiente de " + AllTrim( Str( nImporte, 14, 2 ) ) + ;
                 " con fecha " + DToC( oRegistro:FechaOp )
      ENDIF
      LogError( cMsg )
      RETURN NIL
   ENDIF

   oAsiento:cDiario := oRegistro:Diario
   oAsiento:dFecha := oRegistro:FechaOp
   oAsiento:AddApunte( cCuenta, cDescrip, "D", nPunteo )
   oAsiento:AddApunte( oRegistro:CtaContaBco, cDescrip, "H", nImporte )
   IF nPunteo <> nImporte
      oAsiento:AddApunte( "6690000000", cDescrip, "D", nImporte - nPunteo )
   ENDIF
RETURN oAsiento
