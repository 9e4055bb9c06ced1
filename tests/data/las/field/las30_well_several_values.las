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
COMP. 12, ABC : company
WELL. 7, 8 : well name
UWI. 0123456 : unique well id
DATE. 13/12/1986 21:47:38 : log date {DD/MM/YYYY hh:mm:ss}
~Log_Parameter
BHT.DEGC 35.5 : bottom hole temperature
~Log_Definition
DEPT.M : depth
~Log_Data | Log_Definition
100.0
100.5
