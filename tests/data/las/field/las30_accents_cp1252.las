~Version
VERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP. NO : one line per depth step
DLM. COMMA : comma between values
~Well
STRT.M 545.5 : start
STOP.M 615.0 : stop
STEP.M 0 : step
NULL. -999.25 : null value
CTRY. DE : country
COMP. "Bohrgesellschaft Müller & Söhne" : company
WELL. Jürgen-1 : well name
FLD. Großer Moorbrück : field
LOC. Lörrach – Süd : location
# Kosten in € geschätzt
~Log_Parameter
BHT.°C 35.5 : Sohlentemperatur
~Log_Definition
DEPT.M : depth
CDES. : core description {S}
~Log_Data | Log_Definition
545.5,"Kalkstein, löchrig"
550.6,"Schiefer – grün"
~Tops_Definition
TOPT.M : top depth {F}
TOPN. : top name {S}
~Tops_Data | Tops_Definition
545.50, "Élise-Sandstein"
602.00, "Oberkreide Æ"
