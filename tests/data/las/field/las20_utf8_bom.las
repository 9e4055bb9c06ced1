~Version Information
 VERS. 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
 WRAP. NO : one line per depth step
~Well Information
 STRT.M 100.0 : start
 STOP.M 100.5 : stop
 STEP.M 0.5 : step
 NULL. -999.25 : null value
 WELL. ANY WELL : well name
~Curve Information
 DEPT.M : depth
 GR.API : gamma ray
~A
100.0 45.2
100.5 46.1
