~Version
VERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP. NO : one line per depth step
DLM. COMMA : comma between values
~Well
STRT.M 100.0 : start
STOP.M 100.5 : stop
STEP.M 0.5 : step
NULL. -999.25 : null value
CTRY. CA : country
~Log_Definition
DEPT.M : depth
GR.API : gamma ray
~Log_Data | Log_Definition
100.0,45.2
100.5,46.1
~Tops_Definition
TOPT.M : top depth {F}
TOPN. : top name {S}
~Tops_Data | Tops_Definition
545.50,Viking
602.00,Colony
~Core_Parameter
CORED.M 12 : cored length
~Core_Definition
CORET.M : core top {F}
COREB.M : core bottom {F}
~Core_Data | Core_Definition
545.50,550.60
