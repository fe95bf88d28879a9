/*
   Automatismo de ejemplo: factura recibida por el importe del movimiento,
   con el 21% de IVA incluido y pagada en el acto con cargo al banco.

   Sustituya la cuenta del proveedor (4100000007), su código de tercero (29),
   la cuenta de gasto (6290000000), el tipo de IVA (6) y la forma de pago (1)
   por los de su empresa.
*/
FUNCTION ScriptBancos( oRegistro, lAsistido )
   LOCAL oFactura := oConta:NuevaFactura()
   LOCAL nImporte := Round( oRegistro:Importe, 2 )
   LOCAL nBase := Round( nImporte / 1.21, 2 )

   oFactura:cTipo := "S"
   oFactura:dFecha := oRegistro:FechaOp
   oFactura:dFechaOp := oRegistro:FechaOp
   oFactura:cDocum := AllTrim( oRegistro:Refer2 )
   oFactura:nSujeto := 29
   oFactura:cCtaSujeto := "4100000007"
   oFactura:cConcepto := "S/ Factura " + AllTrim( oRegistro:Refer2 ) + " según extracto bancario"
   oFactura:nCodIva1 := 6
   oFactura:nBase1 := nBase
   oFactura:nIva1 := nImporte - nBase
   oFactura:cTrasCta1 := "6290000000"
   oFactura:nTrasImp1 := nBase
   oFactura:nContado := nImporte
   oFactura:nFPagoID := 1
   oFactura:lPagoDirect := .T.
   oFactura:cPagoDirect := oRegistro:CtaContaBco
RETURN oFactura
