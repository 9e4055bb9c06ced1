~Version Information
VERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP. NO : one line per depth step
~Well Information
STRT.M 100.0 : start
STOP.M 100.5 : stop
STEP.M 0.5 : step
NULL. -999.25 : null value
CTRY. CA : country
~Parameter Information
BHT.DEGC 35.5 : bottom hole temperature
RMF.OHMM 0.2 : mud filtrate resistivity
~Curve Information
DEPT.M : depth
GR.API : gamma ray | BHT
~ASCII | Curve
100.0 45.2
100.5 46.1
