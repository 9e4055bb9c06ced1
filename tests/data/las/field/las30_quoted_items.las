~Version
VERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP. NO : one line per depth step
DLM. COMMA : comma between values
~Well
STRT.M 545.5 : start
STOP.M 615.0 : stop
STEP.M 0 : step
NULL. -999.25 : null value
CTRY. CA : country
COMP. "Smith, Jones & Co." : company
~Log_Parameter
BHT.DEGC 35.5 : bottom hole temperature
~Log_Definition
DEPT.M : depth
CDES. : core description {S}
~Log_Data | Log_Definition
545.5,"Limestone, vuggy"
550.6,"Shale"
~Tops_Definition
TOPT.M : top depth {F}
TOPN. : top name {S}
~Tops_Data | Tops_Definition
545.50, "Smith, J."
602.00, "Colony"
