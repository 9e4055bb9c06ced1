~Version Information
 VERS. 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
 WRAP. NO : one line per depth step
~Well Information
 STRT.M 100.0 : start
 STOP.M 101.0 : stop
 STEP.M 0.5 : step
 NULL. -999.25 : null value
~Curve Information
 DEPT.M : depth
 GR.API : gamma ray
 RHOB.K/M3 : bulk density
~A
100.0	45.2	2650
100.5 	 46.1		2655
101.0    47.0	2660
